#pragma once
// SceneManager: loads scene files additively by name and unloads them asynchronously. It owns the
// component registry and Resources of its World and publishes all three as World services.
//
// - LoadScene(name): the scene's objects are created at the start of the next frame (BeginFrame),
//   all fields and references set before any Awake; then OnSceneLoaded(name) is raised. A missing
//   or unreadable file gives a warning and loads nothing. Loading a name twice gives two scenes.
// - UnloadSceneAsync(name): the oldest loaded scene of that name is destroyed over the next frame
//   (OnDestroy at its end); once its objects are gone OnSceneUnloaded(name) is raised. A load of the
//   name still waiting for its frame is cancelled instead.
// - DontDestroyOnLoad(object): moves the object's root tree to the keep-alive scene.
// The first scene it loads becomes the World's active scene (where parentless new objects go).
// A frame with nothing to load or unload costs two empty checks.
// Main thread only.

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"

#include <string>
#include <vector>

class World;
class Scene;
class GameObject;

class SceneManager final : public WorldSystem {
public:
    explicit SceneManager(World& world, std::string contentRoot = Resources::DefaultContentRoot());
    ~SceneManager() override;

    ComponentRegistry& Registry() { return _registry; }
    Resources& GetResources() { return _resources; }

    void LoadScene(const std::string& name);
    void UnloadSceneAsync(const std::string& name);
    // Loads at once, outside the frame (start-up, tools, tests). Null when the file is missing.
    Scene* LoadSceneNow(const std::string& name);
    void DontDestroyOnLoad(GameObject& object);

    // Scenes loaded through this manager and not being unloaded, oldest first.
    std::vector<Scene*> LoadedScenes() const;
    bool IsLoaded(const std::string& name) const;
    bool IsBusy() const { return !_toLoad.empty() || !_toUnload.empty() || !_unloading.empty(); }

    Event<const std::string&> OnSceneLoaded;
    Event<const std::string&> OnSceneUnloaded;

    void BeginFrame() override;
    void EndFrame() override;

private:
    World& _world;
    ComponentRegistry _registry;
    Resources _resources;
    std::vector<std::string> _toLoad;
    std::vector<Scene*> _toUnload;   // requested, not yet started
    std::vector<Scene*> _unloading;  // objects marked, waiting for them to go
    std::vector<Scene*> _loaded;
    Scene* _firstScene = nullptr;
};
