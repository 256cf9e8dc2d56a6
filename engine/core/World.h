#pragma once
// World: owns the objects, the scenes, the engine systems and the frame loop.
//
// One frame, in order: time advances from the Clock; systems' BeginFrame (scene loads, input);
// fixed steps (each: FixedUpdate, then systems' FixedStep; none while the time scale is 0, at most
// kMaxFixedSteps after a long frame); Start for new components, then Update; due delayed calls and
// routines; systems' Animate; LateUpdate; systems' LateFrame; destruction of the objects marked
// during the frame (children first, OnDestroy); systems' EndFrame.
// Single-threaded: everything here runs on the main thread.

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handles.h"
#include "engine/core/LocalDate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

class World {
public:
    static constexpr int kMaxFixedSteps = 5;
    static constexpr const char* kKeepAliveSceneName = "DontDestroyOnLoad";

    explicit World(Clock& clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- services ---
    Log& GetLog() { return _log; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Random& GetRandom() { return _random; }
    LocalDate Today() const { return _dateSource ? _dateSource() : SystemLocalDate(); }
    void SetDateSource(LocalDateSource source) { _dateSource = std::move(source); }
    Clock& GetClock() { return _clock; }
    HandleTable& Handles() { return _handles; }

    template <class T, class... A>
    T& AddSystem(A&&... args)
    {
        auto system = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *system;
        _systems.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const
    {
        for (const auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Non-owning services that are not frame systems (the store, the ad network ...).
    template <class T>
    void SetService(T* service)
    {
        _services[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* GetService() const
    {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- scenes ---
    Scene& CreateScene(const std::string& name);
    Scene* FindScene(const std::string& name) const;
    std::vector<Scene*> Scenes() const;
    Scene& KeepAliveScene();
    // New objects without an explicit scene go here.
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }
    // Moves a root object (with its children) into the keep-alive scene.
    void DontDestroyOnLoad(GameObject& object);
    // Marks every object of the scene for destruction at the end of this frame.
    void DestroySceneObjects(Scene& scene);
    // Forgets a scene whose objects are all gone.
    void RemoveScene(Scene& scene);
    size_t CountObjectsIn(const Scene& scene) const;

    // --- objects ---
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr, Scene* scene = nullptr);
    // Marks the object and its children; they are destroyed at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // While a batch is open, Awake is held back until the batch closes, so a scene file or a copy
    // can set every field and reference first. Batches nest.
    void BeginBatch() { ++_batchDepth; }
    void EndBatch();

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    GameObject* FindObject(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        for (const auto& o : _objects) {
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (const auto& o : _objects) {
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            o->GetComponents(out);
        }
        return out;
    }

    // --- the frame ---
    void RunFrame();
    void SetApplicationPaused(bool paused);
    // The one way a run ends, whoever asks (a closed window, the end of the frames, the autoplayer):
    // every live component hears OnApplicationQuit once, however often this is called, and the run
    // loop stops after the current frame. `exitCode` is what the process returns; the first non-zero
    // code asked for is kept.
    void Quit(int exitCode = 0);
    bool QuitRequested() const { return _quitRequested; }
    int ExitCode() const { return _exitCode; }

    // --- used by Component ---
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    void ScheduleInvoke(Component& owner, void (*thunk)(Component&, const unsigned char*), const void* method,
                        size_t size, float seconds);
    void CancelInvoke(const Component& owner, void (*thunk)(Component&, const unsigned char*), const void* method,
                      size_t size);
    bool IsInvoking(const Component& owner, void (*thunk)(Component&, const unsigned char*), const void* method,
                    size_t size) const;
    void OnComponentAttached(Component& component);
    void OnActivityChanged(Component& component, bool nowActive);
    // A component was switched on: one waiting for its Start may now be due.
    void NoteActivation() { _activationSeen = true; }

private:
    void AwakeComponent(Component& component);
    void RunStarts();
    void RunInvokes();
    void RunRoutines();
    void ResumeRoutine(size_t index);
    void CompactRoutines();
    void ProcessDestruction();
    // One of the frame's passes over the components that may use it, in creation order.
    enum Pass { kFixedPass, kUpdatePass, kLatePass, kPassCount };
    template <class Call>
    void RunPass(Pass pass, Call call);
    void ForgetUnusedHooks(Pass pass);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);

    Clock& _clock;
    Log _log;
    Time _time;
    Random _random;
    LocalDateSource _dateSource;
    HandleTable _handles;

    std::vector<std::unique_ptr<WorldSystem>> _systems;
    std::unordered_map<std::type_index, void*> _services;

    std::vector<std::unique_ptr<Scene>> _scenes;
    int _nextSceneId = 1;
    Scene* _activeScene = nullptr;
    Scene* _keepAliveScene = nullptr;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;       // every live component, creation order
    // Per pass, the live components whose type may use it (creation order), and the types found
    // to leave it to Component.
    std::vector<Component*> _passLists[kPassCount];
    std::vector<std::type_index> _typesWithoutPass[kPassCount];
    bool _passListStale[kPassCount] = {};
    std::vector<Component*> _pendingStart;
    size_t _pendingInactive = 0;  // the first ones of _pendingStart, found inactive last pass
    bool _activationSeen = false;
    std::vector<Component*> _pendingAwake;     // held back by an open batch
    std::vector<GameObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    std::vector<GameObject*> _scratchObjects;
    std::vector<Component*> _scratchComponents;
    int _batchDepth = 0;

    struct InvokeEntry {
        Component* owner;
        Handle handle;
        void (*thunk)(Component&, const unsigned char*);
        unsigned char method[Component::kInvokeMethodSize];
        size_t size;
        double due;
        bool removed;
    };
    std::vector<InvokeEntry> _invokes;

    struct RoutineEntry {
        Component* owner;
        Handle handle;
        Routine::Handle coroutine;
        RoutineId id;
        bool stopped;
        bool running;
    };
    std::vector<RoutineEntry> _routines;
    RoutineId _nextRoutineId = 1;

    bool _clockStarted = false;
    double _lastClock = 0.0;
    double _fixedAccumulator = 0.0;
    bool _quitRequested = false;
    int _exitCode = 0;
};
