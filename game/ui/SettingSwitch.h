#pragma once
// SettingSwitch: a button that turns one of the player's settings (sound, music, vibration) on or
// off. It shows the setting as a switch: a track coloured when on, a knob at the on or off end,
// and a label saying "On" or "Off". Without the game's settings (a bare test world) it shows on
// and does nothing. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/GameSettings.h"

class Fields;
class RectTransform;
class Text;
class UIImage;

class SettingSwitch final : public Component {
public:
    static void Describe(Fields& f);

    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Toggle();

    GameSettings::Switch _setting = GameSettings::Switch::Sound;
    Ref<UIImage> _track;
    Ref<RectTransform> _knob;
    Ref<Text> _state;
    Vector4 _onColor{0.22f, 0.70f, 0.30f, 1.0f};
    Vector4 _offColor{0.36f, 0.40f, 0.49f, 1.0f};
    float _knobTravel = 40.0f;  // the knob's distance from the track's centre, canvas units
    bool _subscribed = false;
};
