#include "game/compose/GameControllers.h"

#include "game/camera/CameraController.h"
#include "game/economy/CollectableController.h"
#include "game/enemies/EnemyController.h"
#include "game/hazards/ObjectSpawnerController.h"
#include "game/input/InputController.h"
#include "game/level/GameModeController.h"
#include "game/player/PlayerController.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/SDKController.h"
#include "game/skins/SkinController.h"
#include "game/ui/UIController.h"

// The order of construction, of Initialize and of both frame passes.
ControllerList GameControllers()
{
    return {
        Construct<SDKController>(),
        Construct<RemoteConfigController>(),
        GameModeControllerEntry(),  // loads the stored level on the first frame
        Construct<InputController>(),
        PlayerControllerEntry(),    // the player character is created here and handed over
        CameraControllerEntry(),    // given the camera rig and the player to follow
        Construct<EnemyController>(),
        Construct<CollectableController>(),
        UIControllerEntry(),        // given the player, whose skins the shop lists
        Construct<ObjectSpawnerController>(),
        Construct<SkinController>(),
    };
}
