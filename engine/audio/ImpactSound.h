#pragma once
// ImpactSound: plays a clip where its body hits something, as loud as the hit is hard: silent
// below _minSpeed (the relative speed of the contact), full from _fullSpeed. A pause after each
// sound (_cooldown, seconds of game time) keeps a body settling on the ground from rattling.

#include "engine/core/Component.h"
#include "engine/scene/Asset.h"

class AudioClip;
class Fields;

class ImpactSound : public Component {
public:
    static void Describe(Fields& f);
    void OnCollisionEnter(Collision& collision) override;

    // The gain a hit at `speed` gets (0 when too soft).
    float GainFor(float speed) const;

private:
    Asset<AudioClip> _clip;
    float _volume = 1.0f;
    int _bus = 0;
    float _minSpeed = 1.5f;
    float _fullSpeed = 8.0f;
    float _cooldown = 0.25f;
    float _pitchJitter = 0.08f;  // each hit a little higher or lower, so repeats do not sound canned
    float _minDistance = 4.0f;
    float _maxDistance = 45.0f;

    double _lastTime = -1e9;
};
