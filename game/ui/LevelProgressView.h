#pragma once
// LevelProgressView: the in-play gauge of the course: "LEVEL n" (n counts every level played to the
// end, so it keeps rising in the challenge rounds) and a bar that fills as the player runs from the
// start marker towards the finish box. The two ends are taken once at each level start; every
// frame only the player's position is read. The bar never moves back, so a step sideways or back
// does not make it twitch.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Fields;
class PlayerView;
class RectTransform;
class Text;

class LevelProgressView final : public Component {
public:
    static void Describe(Fields& f);

    // From 0 (at the start marker) to 1 (at the finish box).
    float Progress() const { return _progress; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelStart();
    void ShowProgress(float progress);

    Ref<Text> _levelText;
    Ref<RectTransform> _fill;  // stretched from the left edge to the progress

    Ref<PlayerView> _player;
    Vector3 _start{0.0f};
    Vector3 _towardsFinish{0.0f};  // from the start to the finish box, over its length squared
    bool _hasCourse = false;
    float _progress = 0.0f;
};
