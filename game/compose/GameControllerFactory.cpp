/*
 * Builds the concrete controllers behind the abstract factory slots, so the caller handles them
 * only as BaseController. Constructing a controller already registers it with the main controller,
 * and the returned pointer then passes ownership to the caller. SetPlayer and LoadLevel work on
 * controllers made earlier by these slots and cast them back to their concrete class to reach
 * methods the base does not have.
 */
#include "game/compose/GameControllerFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/camera/CameraController.h"
#include "engine/core/World.h"
#include "game/core/MainController.h"
#include "game/economy/CollectableController.h"
#include "game/enemies/EnemyController.h"
#include "game/hazards/ObjectSpawnerController.h"
#include "game/input/InputController.h"
#include "game/level/GameModeController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerView.h"
#include "game/skins/SkinController.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/SDKController.h"
#include "game/ui/UIController.h"

// The slots in their order, and the room each one belongs to:
//  1. SDKController            (services)
//  2. RemoteConfigController   (services)
//  3. GameModeController       (level)
//  4. InputController          (input)
//  5. PlayerController         (player)    - SetPlayer hands it the character
//  6. CameraController         (camera)    - gets the rig and the player
//  7. EnemyController          (enemies)
//  8. CollectableController    (economy)
//  9. UIController             (ui)        - gets the player
// 10. ObjectSpawnerController  (hazards)
// 11. SkinController           (skins)

ControllerFactory::Made GameControllerFactory::CreateSDKController(MainController& main)
{
    // The constructor has registered the raw pointer by the time this returns, and
    // BaseController's destructor does not take it back, so the caller must keep the result alive
    // for as long as the main controller lists it.
    return std::make_unique<SDKController>(main);
}

ControllerFactory::Made GameControllerFactory::CreateRemoteConfigController(MainController& main)
{
    return std::make_unique<RemoteConfigController>(main);
}

ControllerFactory::Made GameControllerFactory::CreateGameModeController(MainController& main)
{
    return std::make_unique<GameModeController>(main);
}

ControllerFactory::Made GameControllerFactory::CreateInputController(MainController& main)
{
    return std::make_unique<InputController>(main);
}

ControllerFactory::Made GameControllerFactory::CreateCameraController(MainController& main, GameObject* cameraRig,
                                                                   GameObject* pursued)
{
    // Goes through the camera room's own builder instead of make_unique, because the rig has to be
    // set before the pursued object. Either pointer may be null.
    return MakeCameraController(main, cameraRig, pursued);
}

ControllerFactory::Made GameControllerFactory::CreateObjectSpawnerController(MainController& main)
{
    return std::make_unique<ObjectSpawnerController>(main);
}

ControllerFactory::Made GameControllerFactory::CreateCollectableController(MainController& main)
{
    return std::make_unique<CollectableController>(main);
}

ControllerFactory::Made GameControllerFactory::CreateSkinController(MainController& main)
{
    return std::make_unique<SkinController>(main);
}

ControllerFactory::Made GameControllerFactory::CreateEnemyController(MainController& main)
{
    return std::make_unique<EnemyController>(main);
}

ControllerFactory::Made GameControllerFactory::CreatePlayerController(MainController& main)
{
    return std::make_unique<PlayerController>(main);
}

void GameControllerFactory::SetPlayer(BaseController& playerController, GameObject& player)
{
    // The pointer form of dynamic_cast gives null for a different controller class, so the call
    // then does nothing instead of throwing.
    auto* controller = dynamic_cast<PlayerController*>(&playerController);
    if (!controller) return;
    // The controller is given the view, not the object; without a PlayerView it receives nothing
    // and only the warning tells of it.
    if (auto* view = player.GetComponent<PlayerView>())
        controller->SetPlayer(view);
    else
        player.GetWorld().GetLog().Warning("The player object {} has no PlayerView; nobody steers it", player.Name());
}

ControllerFactory::Made GameControllerFactory::CreateUIController(MainController& main, GameObject* player)
{
    // The player goes in through the constructor, so it must have been created before this slot is
    // called; it is passed on unchecked, null included.
    return std::make_unique<UIController>(main, player);
}

void GameControllerFactory::LoadLevel(BaseController& gameModeController)
{
    // Same cast as in SetPlayer: a controller of another class loads no level and logs nothing.
    if (auto* gameMode = dynamic_cast<GameModeController*>(&gameModeController)) gameMode->LoadLevel();
}
