/*
 * Queues scene loads and unloads by name and carries them out at the edges of a frame. BeginFrame
 * destroys the objects of scenes due to go and then builds those due to come; EndFrame removes a
 * scene once it holds no objects. A scene on its way out moves from _toUnload to _unloading but
 * stays in _loaded until removed, so searches of _loaded have to filter against both lists.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/World.h"
#include "engine/scene/ObjectBuilder.h"

#include <algorithm>

SceneManager::SceneManager(World& world, std::string contentRoot)
    : _world(world), _resources(world.GetLog(), std::move(contentRoot))
{
    // These pointers lead to this object and its members, so the destructor has to withdraw them.
    _world.SetService<SceneManager>(this);
    _world.SetService<ComponentRegistry>(&_registry);
    _world.SetService<Resources>(&_resources);
}

SceneManager::~SceneManager()
{
    // If another manager has published itself since, its services are left in place.
    if (_world.GetService<SceneManager>() == this) {
        _world.SetService<SceneManager>(nullptr);
        _world.SetService<ComponentRegistry>(nullptr);
        _world.SetService<Resources>(nullptr);
    }
}

void SceneManager::LoadScene(const std::string& name)
{
    _toLoad.push_back(name);
}

void SceneManager::UnloadSceneAsync(const std::string& name)
{
    // _loaded is in load order, so the oldest match goes first. Scenes already leaving are passed
    // over, so two calls unload two scenes of the same name.
    for (Scene* scene : _loaded) {
        if (scene->Name() != name) continue;
        if (std::find(_toUnload.begin(), _toUnload.end(), scene) != _toUnload.end()) continue;
        if (std::find(_unloading.begin(), _unloading.end(), scene) != _unloading.end()) continue;
        _toUnload.push_back(scene);
        return;
    }
    // Searches from the back, so the newest request is cancelled: A, B, A becomes A, B. Testing
    // before the decrement keeps the unsigned index from wrapping.
    for (size_t i = _toLoad.size(); i-- > 0;) {
        if (_toLoad[i] == name) {
            _toLoad.erase(_toLoad.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    _world.GetLog().Warning("Cannot unload the scene '{}': it is not loaded", name);
}

Scene* SceneManager::LoadSceneNow(const std::string& name)
{
    auto data = _resources.LoadSceneData(name);
    if (!data) {
        _world.GetLog().Warning("The scene '{}' cannot be loaded; nothing was loaded", name);
        return nullptr;
    }
    Scene& scene = _world.CreateScene(name);
    _loaded.push_back(&scene);
    // Also true after the first scene was unloaded, as EndFrame clears the pointer; the next scene
    // loaded then becomes active.
    if (!_firstScene) {
        _firstScene = &scene;
        _world.SetActiveScene(scene);
    }
    // The batch encloses the whole build, Finish included, and the event is raised only after it
    // has closed.
    _world.BeginBatch();
    {
        ObjectBuilder builder(_world, _registry, _resources);
        builder.BuildScene(*data, scene);
        builder.Finish();
    }
    _world.EndBatch();
    OnSceneLoaded.Raise(name);
    return &scene;
}

void SceneManager::DontDestroyOnLoad(GameObject& object)
{
    _world.DontDestroyOnLoad(object);
}

std::vector<Scene*> SceneManager::LoadedScenes() const
{
    std::vector<Scene*> out;
    for (Scene* scene : _loaded)
        if (std::find(_toUnload.begin(), _toUnload.end(), scene) == _toUnload.end() &&
            std::find(_unloading.begin(), _unloading.end(), scene) == _unloading.end())
            out.push_back(scene);
    return out;
}

bool SceneManager::IsLoaded(const std::string& name) const
{
    for (Scene* scene : LoadedScenes())
        if (scene->Name() == name) return true;
    return false;
}

void SceneManager::BeginFrame()
{
    if (!_toUnload.empty()) {
        std::vector<Scene*> batch;
        // Swapping empties the queue first, so requests made during the loop wait for the next
        // frame and cannot invalidate the iteration.
        batch.swap(_toUnload);
        for (Scene* scene : batch) {
            _world.DestroySceneObjects(*scene);
            _unloading.push_back(scene);
        }
    }
    if (!_toLoad.empty()) {
        std::vector<std::string> batch;
        // A LoadScene call from an OnSceneLoaded handler likewise lands in the emptied queue and
        // runs next frame.
        batch.swap(_toLoad);
        for (const std::string& name : batch) LoadSceneNow(name);
    }
}

void SceneManager::EndFrame()
{
    if (_unloading.empty()) return;
    // The index advances only past a scene that stays; an erase moves the next one into the same
    // slot.
    for (size_t i = 0; i < _unloading.size();) {
        Scene* scene = _unloading[i];
        if (_world.CountObjectsIn(*scene) > 0) {
            // Something was created in it during its last frame: that goes over the next one.
            _world.DestroySceneObjects(*scene);
            ++i;
            continue;
        }
        // Copied because the event needs the name after RemoveScene, when the scene is no longer
        // used.
        std::string name = scene->Name();
        _unloading.erase(_unloading.begin() + static_cast<std::ptrdiff_t>(i));
        std::erase(_loaded, scene);
        if (_firstScene == scene) _firstScene = nullptr;
        // Has to be asked before the scene is removed. The oldest scene left in _loaded then takes
        // over.
        bool wasActive = &_world.ActiveScene() == scene;
        _world.RemoveScene(*scene);
        if (wasActive && !_loaded.empty()) _world.SetActiveScene(*_loaded.front());
        OnSceneUnloaded.Raise(name);
    }
}
