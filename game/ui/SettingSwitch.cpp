/*
 * Shows one of the GameSettings switches and passes clicks on to it. Toggle draws nothing itself:
 * the redraw comes through the OnChanged subscription, and Refresh reads the setting anew each
 * time instead of keeping a copy.
 */
#include "game/ui/SettingSwitch.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

void SettingSwitch::Describe(Fields& f)
{
    f.Add("_setting", &SettingSwitch::_setting, {"Sound", "Music", "Vibration"});
    f.Add("_track", &SettingSwitch::_track);
    f.Add("_knob", &SettingSwitch::_knob);
    f.Add("_state", &SettingSwitch::_state);
    f.Add("_onColor", &SettingSwitch::_onColor);
    f.Add("_offColor", &SettingSwitch::_offColor);
    f.Add("_knobTravel", &SettingSwitch::_knobTravel);
}

void SettingSwitch::Awake()
{
    // A missing button only costs the clicks; the subscription and the drawing below still take
    // place.
    if (Button* button = GetGameObject().GetComponent<Button>()) button->AddListener([this] { Toggle(); });
    else GetLog().Warning("Setting switch {} has no Button; it cannot be switched", GetGameObject().Name());
    if (GameSettings* settings = GameSettings::Of(GetWorld())) {
        settings->OnChanged.Subscribe(this, &SettingSwitch::Refresh);
        // Remembered so that OnDestroy does not try to remove a subscription that was never made.
        _subscribed = true;
    }
    Refresh();
}

void SettingSwitch::OnEnable() { Refresh(); }

void SettingSwitch::OnDestroy()
{
    if (_subscribed)
        if (GameSettings* settings = GameSettings::Of(GetWorld())) settings->OnChanged.Unsubscribe(this, &SettingSwitch::Refresh);
}

void SettingSwitch::Toggle()
{
    if (GameSettings* settings = GameSettings::Of(GetWorld())) settings->Toggle(_setting);
}

void SettingSwitch::Refresh()
{
    bool on = GameSettings::IsOn(GetWorld(), _setting);
    if (UIImage* track = _track.Get()) track->SetColor(on ? _onColor : _offColor);
    // The travel is counted from the centre to either side: with 40 the knob sits at x = 40 or x =
    // -40, 80 units apart.
    if (RectTransform* knob = _knob.Get()) knob->SetAnchoredPosition(Vector2(on ? _knobTravel : -_knobTravel, 0.0f));
    if (Text* state = _state.Get()) state->SetText(on ? "On" : "Off");
}
