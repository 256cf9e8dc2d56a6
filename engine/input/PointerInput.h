#pragma once
// PointerInput: the touches and the mouse as the game reads them in a frame (an engine system that
// works in BeginFrame, before any game code runs).
//
// Events come from the platform (Push, for the window's touches, mouse and back key) and from an
// optional PointerSource (a script). They are folded into one state per frame:
// - each touch changes at most once per frame: an event that would give a touch a second phase
//   in the same frame (a release right after the press, a move right after the press) waits for
//   the next frame, consecutive moves are merged into one;
// - a mouse button that goes down and up within one frame is down in that frame and up in the
//   next, so "held" is seen at least once;
// - unless turned off, the first finger also acts as the primary mouse button (as phones do), so
//   a game that reads the mouse works with touches; a real mouse wins over it.
// Nothing allocates per frame once the buffers have grown. Main thread only.

#include "engine/core/WorldSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/PointerSource.h"
#include "engine/input/Touch.h"

#include <memory>
#include <vector>

class World;

class PointerInput final : public WorldSystem {
public:
    static constexpr int kMouseButtons = 3;

    explicit PointerInput(World& world);

    // A live event; it counts from the next BeginFrame.
    void Push(const InputEvent& event);
    // An extra source polled every frame (nullptr: none). Its events come after the pushed ones.
    void SetSource(std::unique_ptr<PointerSource> source) { _source = std::move(source); }
    PointerSource* Source() const { return _source.get(); }
    void SetSimulateMouseWithTouches(bool on) { _simulateMouse = on; }

    // --- what the game reads ---
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Touches in the order their fingers went down. An index out of range gives a Canceled touch.
    const Touch& GetTouch(int index) const;
    bool GetMouseButtonDown(int button) const;  // went down this frame
    bool GetMouseButton(int button) const;      // held this frame (also in the frame it went down)
    bool GetMouseButtonUp(int button) const;    // went up this frame
    Vector2 MousePosition() const { return _mousePosition; }
    // The phone's back key (Esc on a computer) was pressed this frame.
    bool BackPressed() const { return _back; }

    void BeginFrame() override;

private:
    struct Slot {
        int64_t sourceId;
        Touch touch;
        bool changed;  // has had its one change this frame
    };
    struct Button {
        bool held = false, down = false, up = false;
    };

    void Apply(const InputEvent& e, bool& mouseBlocked);
    bool ApplyTouch(const InputEvent& e);
    int FreeFingerId() const;
    Slot* FindSlot(int64_t sourceId);
    void SimulateMouse();

    World& _world;
    std::unique_ptr<PointerSource> _source;
    bool _simulateMouse = true;
    std::vector<InputEvent> _pending;
    std::vector<InputEvent> _deferred;
    std::vector<int64_t> _deferredFingers;
    std::vector<Slot> _touches;
    Button _buttons[kMouseButtons];
    Vector2 _mousePosition{0.0f};
    bool _back = false;
    bool _realMouseActive = false;  // a real button is held, or changed this frame
    int _mouseFinger = -1;          // fingerId acting as the mouse, or -1
    bool _simHeld = false, _simDown = false, _simUp = false;
};
