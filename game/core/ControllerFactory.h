#pragma once
// ControllerFactory: how the main controller gets the controllers of rooms that game/core does not
// know. The main controller calls the slots in their fixed order; each slot constructs its room's
// controller (which registers itself in the main controller's list from its constructor) and hands
// it over. A slot that returns null leaves its controller absent, so a room that has not been
// written yet simply has no entry and the order of the others never changes.
//
// The factory also makes the few calls the main controller makes on controllers whose classes it
// cannot name (handing over the player, loading the first level).
//
// The game's factory is reached as a World service (World::SetService<ControllerFactory>); it must
// outlive the main controller. Used on the main thread only.

#include "game/core/BaseController.h"

#include <memory>

class GameObject;
class MainController;

class ControllerFactory {
public:
    virtual ~ControllerFactory() = default;

    using Made = std::unique_ptr<BaseController>;

    // The slots, in the order the main controller calls them.
    virtual Made CreateSDKController(MainController&) { return nullptr; }
    virtual Made CreateRemoteConfigController(MainController&) { return nullptr; }
    virtual Made CreateGameModeController(MainController&) { return nullptr; }
    virtual Made CreateInputController(MainController&) { return nullptr; }
    virtual Made CreatePlayerController(MainController&) { return nullptr; }
    // Hands the player character that was just created to the player controller.
    virtual void SetPlayer(BaseController& /*playerController*/, GameObject& /*player*/) {}
    // Constructs the camera controller, then gives it the camera rig and the object to follow
    // (either may be null).
    virtual Made CreateCameraController(MainController&, GameObject* /*cameraRig*/, GameObject* /*pursued*/)
    {
        return nullptr;
    }
    virtual Made CreateEnemyController(MainController&) { return nullptr; }
    virtual Made CreateCollectableController(MainController&) { return nullptr; }
    virtual Made CreateUIController(MainController&, GameObject* /*player*/) { return nullptr; }
    virtual Made CreateObjectSpawnerController(MainController&) { return nullptr; }
    virtual Made CreateSkinController(MainController&) { return nullptr; }

    // Loads the level scene of the stored level number (the main controller's first frame).
    virtual void LoadLevel(BaseController& /*gameModeController*/) {}
};
