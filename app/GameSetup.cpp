/*
 * Brings a World to the point where the start scene is loaded. It finds or adds the SceneManager,
 * registers components and asset types with it, then adds one system that owns the store,
 * controllers and settings and publishes these as services. The scene loads only after that, so
 * its objects can find them. An autoplayer may take over the pointer input at the end.
 */
#include "app/GameSetup.h"

#include "engine/app/CommandLine.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/input/PointerInput.h"
#include "engine/store/KeyValueStore.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/all/RegisterAll.h"
#include "game/compose/GameControllers.h"
#include "game/core/GameSettings.h"

#include <memory>
#include <string>

namespace {

// Keeps the game's services alive as long as the World: systems are torn down after every
// object, so the store is still open while the last components go (and flushes when it closes).
class GameServices final : public WorldSystem {
public:
    GameServices(Log& log, const std::string& storePath) : store(log, storePath), settings(&store, log) {}
    // Must stay above settings: members are built in declaration order and destroyed in reverse,
    // so the store outlives the settings that point to it.
    KeyValueStore store;
    ControllerList controllers = GameControllers();
    GameSettings settings;
};

const char* const kStartScene = "Start";

}  // namespace

bool SetUpGame(World& world, const CommandLine& options)
{
    Log& log = world.GetLog();
    auto* scenes = world.GetSystem<SceneManager>();
    if (!scenes) {
        std::string root = options.contentDir.empty() ? Resources::DefaultContentRoot() : options.contentDir;
        scenes = &world.AddSystem<SceneManager>(world, root);
    } else if (!options.contentDir.empty()) {
        // An existing manager keeps its own root when no content directory is given.
        scenes->GetResources().SetContentRoot(options.contentDir);
    }
    RegisterAllComponents(scenes->Registry());
    RegisterAllAssetTypes(scenes->GetResources());

    std::string storePath = options.storePath.empty() ? KeyValueStore::DefaultPath() : options.storePath;
    auto& services = world.AddSystem<GameServices>(log, storePath);
    world.SetService<KeyValueStore>(&services.store);
    world.SetService<ControllerList>(&services.controllers);
    world.SetService<GameSettings>(&services.settings);

    if (!scenes->LoadSceneNow(kStartScene)) {
        log.Warning("The start scene {} could not be loaded; the game cannot start", kStartScene);
        return false;
    }
    if (options.autoplay) {
        auto* input = world.GetSystem<PointerInput>();
        if (!input) {
            // Setup still returns true here: the game runs on, just without autoplay.
            log.Warning("Autoplay needs pointer input; it does not run");
        } else {
            if (input->Source()) log.Warning("Autoplay replaces the input script");
            // A level count of zero or below becomes 1.
            input->SetSource(std::make_unique<AutoPlayer>(world, options.levels > 0 ? options.levels : 1));
        }
    }
    return true;
}
