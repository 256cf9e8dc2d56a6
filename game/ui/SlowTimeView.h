#pragma once
// SlowTimeView: shows slow time in play. While a slow-time period runs, a tint lies over the
// screen and a ring empties over the period's real seconds with the whole seconds left in it;
// while the player can still start it this attempt, a small ready mark shows in the ring's place.
// The period comes from OnStartSlowMode and OnEndingSlowMode; its length is the player's.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Fields;
class GameObject;
class PlayerView;
class Text;
class UIImage;

class SlowTimeView final : public Component {
public:
    static void Describe(Fields& f);

    bool IsSlow() const { return _slow; }
    // The share of the period still to run, 1 down to 0 (0 outside a period).
    float Remaining() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnAttemptStart();
    void OnStart();
    void OnEnd();
    void Show();

    Ref<GameObject> _tint;
    Ref<GameObject> _countdown;  // the ring and the seconds, shown while the period runs
    Ref<UIImage> _ring;
    Ref<Text> _seconds;
    Ref<GameObject> _readyMark;

    Ref<PlayerView> _player;
    bool _slow = false;
    double _startedAt = 0.0;
    float _duration = 3.0f;
    int _shownSeconds = -1;
};
