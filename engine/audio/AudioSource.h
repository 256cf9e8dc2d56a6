#pragma once
// AudioSource: a sound that belongs to an object: it plays while the object is active (from its
// first frame when _playOnStart) and, when _spatial, is heard from where the object is: louder
// as the listener passes, panned to its side. A looping whirr on a moving saw is one of these.

#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/scene/Asset.h"

class AudioClip;
class Fields;

class AudioSource : public Component {
public:
    static void Describe(Fields& f);

    // For sources made in code; takes effect at the next Play.
    void SetClip(Asset<AudioClip> clip) { _clip = std::move(clip); }
    void SetSpatial(bool spatial, float minDistance, float maxDistance)
    {
        _spatial = spatial;
        _minDistance = minDistance;
        _maxDistance = maxDistance;
    }
    void SetLoop(bool loop) { _loop = loop; }

    void Play();
    void Stop();
    bool IsPlaying();
    VoiceId Voice() const { return _voice; }
    // A positional voice is playing: AudioSystem moves it with the object each frame.
    bool FollowsItsObject() const { return _spatial && _voice; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Asset<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    int _bus = 0;
    bool _loop = false;
    bool _spatial = true;
    bool _playOnStart = true;
    float _minDistance = 3.0f;
    float _maxDistance = 40.0f;

    VoiceId _voice;
    bool _started = false;
    bool _registered = false;
};
