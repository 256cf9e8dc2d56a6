#pragma once
// ControllerList: the controllers the main controller builds, in the order it builds them. The
// game's own list is GameControllers() in game/compose; a test installs a shorter one.
//
// When the main controller wakes it walks the list once: each entry constructs its controller
// (which registers itself in the main controller's list from its constructor) and may ask the
// ControllerSetup for the camera rig or the player character. On the main controller's first
// frame, after every controller's Initialize, the entries' FirstFrame hooks run in list order.
//
// Most controllers are made from the main controller alone (Construct<T>); a room whose controller
// needs more offers its own entry beside the controller (PlayerControllerEntry and the like).
//
// Reached as a World service (World::SetService<ControllerList>); it must outlive the main
// controller's waking. Main thread only.

#include "game/core/BaseController.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class GameObject;
class MainController;

// What an entry may ask for while it builds its controller. Made by the main controller for one
// walk of the list.
class ControllerSetup {
public:
    explicit ControllerSetup(MainController& main) : _main(main) {}

    MainController& Main() const { return _main; }
    // The scene's camera rig (the main controller's _mainCameraPrefab), or null.
    GameObject* CameraRig() const;
    // The player character. It is created at the start point the first time an entry asks, so
    // after the controller of that entry was constructed; null when it could not be made.
    GameObject* Player();

private:
    MainController& _main;
    bool _playerCreated = false;
};

struct ControllerEntry {
    using Make = std::function<std::unique_ptr<BaseController>(ControllerSetup& setup)>;
    using FirstFrame = std::function<void(BaseController& made)>;

    ControllerEntry(Make make, FirstFrame firstFrame = {}) : make(std::move(make)), firstFrame(std::move(firstFrame)) {}

    // Constructs the controller; may return null to leave it out.
    Make make;
    // Runs on the first frame once every controller is initialised; may be empty.
    FirstFrame firstFrame;
};

// The entry of a controller that is made from the main controller alone.
template <class T>
ControllerEntry Construct()
{
    return {[](ControllerSetup& setup) -> std::unique_ptr<BaseController> { return std::make_unique<T>(setup.Main()); }};
}

class ControllerList {
public:
    ControllerList(std::initializer_list<ControllerEntry> entries) : _entries(entries) {}

    const std::vector<ControllerEntry>& Entries() const { return _entries; }

private:
    std::vector<ControllerEntry> _entries;
};
