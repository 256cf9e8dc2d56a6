/*
 * Plays back a list of pointer actions as input events. The builder calls and the JSON reader both
 * end in Add, which appends to one list, and Poll walks that list with a cursor that only moves
 * forward, so a script plays once. Nothing sorts the list: the order of adding decides the order
 * of playing, whatever the due times say. Trouble while loading ends in a warning, with an empty
 * script for an unusable file or text and a single entry left out for a bad entry.
 */
#include "engine/input/ScriptedPointerSource.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>

// New actions go to the end of the list, so one added after playback has started is still reached.
ScriptedPointerSource& ScriptedPointerSource::Add(const PointerAction& action)
{
    _actions.push_back(action);
    return *this;
}

namespace {
// Leaves `time` at its default; a frame of 0 or more is what makes Poll go by the frame count.
PointerAction At(int64_t frame, PointerAction::Kind kind, Vector2 position, PointerDevice device, int finger)
{
    PointerAction a;
    a.kind = kind;
    a.device = device;
    a.finger = finger;
    a.position = position;
    a.frame = frame;
    return a;
}
}  // namespace

ScriptedPointerSource& ScriptedPointerSource::PressAt(int64_t frame, Vector2 p, PointerDevice d, int finger)
{
    return Add(At(frame, PointerAction::Kind::Press, p, d, finger));
}

ScriptedPointerSource& ScriptedPointerSource::MoveAt(int64_t frame, Vector2 p, PointerDevice d, int finger)
{
    return Add(At(frame, PointerAction::Kind::Move, p, d, finger));
}

ScriptedPointerSource& ScriptedPointerSource::ReleaseAt(int64_t frame, Vector2 p, PointerDevice d, int finger)
{
    return Add(At(frame, PointerAction::Kind::Release, p, d, finger));
}

ScriptedPointerSource& ScriptedPointerSource::CancelAt(int64_t frame, Vector2 p, int finger)
{
    return Add(At(frame, PointerAction::Kind::Cancel, p, PointerDevice::Touch, finger));
}

// Back needs no place or finger, so the zero position, Touch and finger 0 only fill the slots.
ScriptedPointerSource& ScriptedPointerSource::BackAt(int64_t frame)
{
    return Add(At(frame, PointerAction::Kind::Back, Vector2(0.0f), PointerDevice::Touch, 0));
}

// With startFrame 10, from x = 0 to x = 100 and 4 frames: press in 10, moves to 25, 50, 75 and 100
// in 11 to 14, release in 15.
ScriptedPointerSource& ScriptedPointerSource::DragAt(int64_t startFrame, Vector2 from, Vector2 to, int frames,
                                                     PointerDevice device, int finger)
{
    // Keeps the division below away from zero; 0 frames gives one move straight to `to`.
    if (frames < 1) frames = 1;
    PressAt(startFrame, from, device, finger);
    for (int i = 1; i <= frames; ++i) MoveAt(startFrame + i, from + (to - from) * (float(i) / float(frames)), device, finger);
    return ReleaseAt(startFrame + frames + 1, to, device, finger);
}

void ScriptedPointerSource::Poll(const Time& time, std::vector<InputEvent>& out)
{
    while (_next < _actions.size()) {
        const PointerAction& a = _actions[_next];
        // The small margin absorbs rounding in the clock, so an action at 0.5 s is not put off a
        // frame by a reading a hair below it.
        bool due = a.frame >= 0 ? time.FrameCount() >= a.frame : time.RealTimeExact() + 1e-9 >= a.time;
        // Stops instead of skipping ahead: an action for frame 3 added after one for frame 5 comes
        // out in frame 5 too.
        if (!due) break;
        ++_next;
        InputEvent e;
        e.position = a.position;
        // One number fills both fields: it is the finger for a touch and the button for a mouse.
        e.fingerId = a.finger;
        e.button = a.finger;
        bool mouse = a.device == PointerDevice::Mouse;
        switch (a.kind) {
        case PointerAction::Kind::Press: e.type = mouse ? InputEventType::MouseDown : InputEventType::TouchDown; break;
        case PointerAction::Kind::Move: e.type = mouse ? InputEventType::MouseMove : InputEventType::TouchMove; break;
        case PointerAction::Kind::Release: e.type = mouse ? InputEventType::MouseUp : InputEventType::TouchUp; break;
        // A cancelled mouse action becomes a plain button release.
        case PointerAction::Kind::Cancel: e.type = mouse ? InputEventType::MouseUp : InputEventType::TouchCancel; break;
        case PointerAction::Kind::Back: e.type = InputEventType::Back; break;
        }
        out.push_back(e);
    }
}

ScriptedPointerSource ScriptedPointerSource::FromJson(const std::string& text, Log& log)
{
    ScriptedPointerSource script;
    // The `false` turns exceptions off; a parse error gives a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        log.Warning("The input script is not a JSON list of actions; no input will be played");
        return script;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& entry = doc[i];
        auto skip = [&](const std::string& why) { log.Warning("Input script entry {}: {}; skipped", i, why); };
        if (!entry.is_object()) {
            skip("not an object");
            continue;
        }
        // A missing key gives the fallback, while a value of the wrong type gives nullopt, so
        // callers can tell the two apart.
        auto text = [&](const char* key, const char* fallback) -> std::optional<std::string> {
            auto it = entry.find(key);
            if (it == entry.end()) return std::string(fallback);
            if (!it->is_string()) return std::nullopt;
            return it->get<std::string>();
        };
        PointerAction a;
        std::string action = text("action", "").value_or("");
        if (action == "press") a.kind = PointerAction::Kind::Press;
        else if (action == "move") a.kind = PointerAction::Kind::Move;
        else if (action == "release") a.kind = PointerAction::Kind::Release;
        else if (action == "cancel") a.kind = PointerAction::Kind::Cancel;
        else if (action == "back") a.kind = PointerAction::Kind::Back;
        else {
            skip("unknown action \"" + action + "\"");
            continue;
        }
        auto frame = entry.find("frame");
        auto time = entry.find("time");
        // A valid frame wins over a time. An unusable one falls through: frame -1 with time 0.5 is
        // due at 0.5 s.
        if (frame != entry.end() && frame->is_number_integer() && frame->get<int64_t>() >= 0) {
            a.frame = frame->get<int64_t>();
        } else if (time != entry.end() && time->is_number() && time->get<double>() >= 0.0) {
            a.time = time->get<double>();
        } else {
            skip("needs a \"frame\" (whole number >= 0) or a \"time\" (seconds >= 0)");
            continue;
        }
        // A missing coordinate passes and keeps its default of 0; only a value that is not a
        // number fails.
        auto number = [&](const char* key, float& out) {
            auto it = entry.find(key);
            if (it == entry.end()) return true;
            if (!it->is_number()) return false;
            out = it->get<float>();
            return true;
        };
        if (!number("x", a.position.x) || !number("y", a.position.y)) {
            skip("x and y must be numbers");
            continue;
        }
        // A device that is not a string turns into "?", which matches no device and is refused
        // below.
        std::string device = text("device", "touch").value_or("?");
        if (device == "mouse") a.device = PointerDevice::Mouse;
        else if (device != "touch") {
            skip("unknown device \"" + device + "\"");
            continue;
        }
        auto finger = entry.find("finger");
        if (finger != entry.end()) {
            // The range is checked in 64 bits before the value is narrowed to int.
            if (!finger->is_number_integer() || finger->get<int64_t>() < 0 || finger->get<int64_t>() > 9) {
                skip("finger must be a whole number 0..9");
                continue;
            }
            a.finger = finger->get<int>();
        }
        script.Add(a);
    }
    return script;
}

ScriptedPointerSource ScriptedPointerSource::FromFile(const std::string& path, Log& log)
{
    std::ifstream in(path);
    if (!in) {
        log.Warning("Cannot read the input script {}; no input will be played", path);
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), log);
}
