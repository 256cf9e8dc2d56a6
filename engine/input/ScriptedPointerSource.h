#pragma once
// ScriptedPointerSource: a timeline of pointer actions (press, move, release, cancel, back) for
// tests, headless runs and the autoplayer. Each action is due at a frame number (the World's frame
// count, the first frame is 1) or at a real time in seconds; it is handed out in the first frame
// in which it is due. Actions are handed out in the order they were added: one that is not due
// yet holds back the ones after it, as a timeline should.
//
// A script can also be read from JSON:
//   [ {"frame": 1, "action": "press", "x": 200, "y": 400},
//     {"time": 0.5, "action": "move", "x": 260, "y": 400, "device": "mouse"},
//     {"frame": 40, "action": "release"} ]
// "device" is "touch" (default) or "mouse"; "finger" picks the finger (default 0); "action" is
// press, move, release, cancel or back. Bad entries are skipped with a warning.

#include "engine/input/PointerSource.h"

#include <cstdint>
#include <string>
#include <vector>

class Log;

enum class PointerDevice { Touch, Mouse };

struct PointerAction {
    enum class Kind { Press, Move, Release, Cancel, Back };
    Kind kind = Kind::Press;
    PointerDevice device = PointerDevice::Touch;
    int finger = 0;  // touches: which finger; mouse: which button
    Vector2 position{0.0f};
    int64_t frame = -1;  // due at this frame, or
    double time = -1.0;  // due at this real time (when frame < 0)
};

class ScriptedPointerSource final : public PointerSource {
public:
    ScriptedPointerSource& Add(const PointerAction& action);
    ScriptedPointerSource& PressAt(int64_t frame, Vector2 position, PointerDevice device = PointerDevice::Touch,
                                   int finger = 0);
    ScriptedPointerSource& MoveAt(int64_t frame, Vector2 position, PointerDevice device = PointerDevice::Touch,
                                  int finger = 0);
    ScriptedPointerSource& ReleaseAt(int64_t frame, Vector2 position, PointerDevice device = PointerDevice::Touch,
                                     int finger = 0);
    ScriptedPointerSource& CancelAt(int64_t frame, Vector2 position, int finger = 0);
    ScriptedPointerSource& BackAt(int64_t frame);
    // Press at `from` in `startFrame`, one move per frame in a straight line reaching `to` after
    // `frames` frames, release there in the frame after.
    ScriptedPointerSource& DragAt(int64_t startFrame, Vector2 from, Vector2 to, int frames,
                                  PointerDevice device = PointerDevice::Touch, int finger = 0);

    // Reads the JSON form above; unreadable text gives an empty script and a warning.
    static ScriptedPointerSource FromJson(const std::string& text, Log& log);
    static ScriptedPointerSource FromFile(const std::string& path, Log& log);

    bool Finished() const { return _next >= _actions.size(); }
    size_t Size() const { return _actions.size(); }

    void Poll(const Time& time, std::vector<InputEvent>& out) override;

private:
    std::vector<PointerAction> _actions;
    size_t _next = 0;
};
