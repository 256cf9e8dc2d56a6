#pragma once
// GameControllerFactory: the game's ControllerFactory, the one place that knows every room's
// controller class. The main controller (game/core) calls its slots in the fixed order; a room
// adds its controller by overriding its own slot here, so no room depends on another and the
// order never changes.

#include "game/core/ControllerFactory.h"

class GameControllerFactory final : public ControllerFactory {
public:
    Made CreateSDKController(MainController& main) override;
    Made CreateRemoteConfigController(MainController& main) override;
    Made CreateGameModeController(MainController& main) override;
    Made CreateInputController(MainController& main) override;
    Made CreatePlayerController(MainController& main) override;
    void SetPlayer(BaseController& playerController, GameObject& player) override;
    Made CreateCameraController(MainController& main, GameObject* cameraRig, GameObject* pursued) override;
    Made CreateCollectableController(MainController& main) override;
    Made CreateSkinController(MainController& main) override;
    Made CreateUIController(MainController& main, GameObject* player) override;
    Made CreateEnemyController(MainController& main) override;
    Made CreateObjectSpawnerController(MainController& main) override;
    void LoadLevel(BaseController& gameModeController) override;
};
