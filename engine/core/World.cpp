/*
 * Runs a single-threaded game world: RunFrame drives components, delayed calls, coroutines and
 * engine systems through one frame. New components enter through OnComponentAttached, are awoken
 * at once or when a batch closes, get Start from RunStarts and then join the passes. Removal takes
 * two steps: Destroy queues, and ProcessDestruction calls back and deletes near the frame's end.
 * Callbacks can add to the lists being walked, so loops that make them go by index, and cancelling
 * sets a flag for a later sweep.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

// The clock is held by reference and must outlive the world.
World::World(Clock& clock) : _clock(clock)
{
    // What a frame in play destroys goes through these; they keep their storage between frames.
    _destroyQueue.reserve(64);
    _scratchObjects.reserve(64);
    _componentDestroyQueue.reserve(16);
    _scratchComponents.reserve(16);
}

World::~World()
{
    // Tear down without callbacks into game code: components may refer to each other freely.
    for (auto& r : _routines)
        if (r.coroutine) r.coroutine.destroy();
    _routines.clear();
    // Freed after the routines: destroying a coroutine runs the destructors of its locals, which
    // may still refer to components.
    _objects.clear();
    _systems.clear();
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(const std::string& name)
{
    // Each scene sits behind its own pointer, so the returned reference survives growth of the
    // list until RemoveScene.
    _scenes.push_back(std::make_unique<Scene>(_nextSceneId++, name));
    return *_scenes.back();
}

// Skipping unloading scenes lets a new scene be found while an old one of the same name is still
// emptying. Among duplicates the oldest wins.
Scene* World::FindScene(const std::string& name) const
{
    for (const auto& s : _scenes)
        if (s->Name() == name && !s->IsUnloading()) return s.get();
    return nullptr;
}

std::vector<Scene*> World::Scenes() const
{
    std::vector<Scene*> out;
    for (const auto& s : _scenes) out.push_back(s.get());
    return out;
}

Scene& World::KeepAliveScene()
{
    if (!_keepAliveScene) _keepAliveScene = &CreateScene(kKeepAliveSceneName);
    return *_keepAliveScene;
}

Scene& World::ActiveScene()
{
    if (!_activeScene) _activeScene = &CreateScene("Untitled");
    return *_activeScene;
}

// Moves the whole hierarchy even when handed a child. DestroySceneObjects starts from roots, so a
// root left behind would take the moved child down with it.
void World::DontDestroyOnLoad(GameObject& object)
{
    GameObject& root = object.Root();
    Scene& keep = KeepAliveScene();
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->_scene = &keep;
        for (GameObject* c : o->_children) stack.push_back(c);
    }
}

void World::DestroySceneObjects(Scene& scene)
{
    // Set first, so FindScene stops returning the scene at once and ProcessDestruction knows to
    // clear _loaded when it is empty.
    scene._unloading = true;
    // Only roots are passed on, as Destroy marks the children itself. It does not touch _objects,
    // so the iteration stays valid.
    for (const auto& o : _objects)
        if (o->_scene == &scene && !o->_parent) Destroy(*o);
}

void World::RemoveScene(Scene& scene)
{
    // Objects hold raw pointers to their scene, so it must be empty by now. ActiveScene and
    // KeepAliveScene create a new one when next asked.
    if (_activeScene == &scene) _activeScene = nullptr;
    if (_keepAliveScene == &scene) _keepAliveScene = nullptr;
    std::erase_if(_scenes, [&](const auto& s) { return s.get() == &scene; });
}

size_t World::CountObjectsIn(const Scene& scene) const
{
    size_t n = 0;
    for (const auto& o : _objects)
        if (o->_scene == &scene) ++n;
    return n;
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, GameObject* parent, Scene* scene)
{
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *object;
    o._handle = _handles.Add(&o);
    // A parent's scene wins over the scene argument; the active scene is the fallback.
    o._scene = parent ? parent->_scene : (scene ? scene : &ActiveScene());
    _objects.push_back(std::move(object));
    if (parent) o.SetParent(parent, false);
    return o;
}

GameObject* World::FindObject(std::string_view name) const
{
    for (const auto& o : _objects)
        if (o->Name() == name && !o->_destroyed) return o.get();
    return nullptr;
}

// Queues depth first, parent before child: for A with children B and C, and D under B, the order
// is A, B, D, C. ProcessDestruction walks it backwards, so D comes before B and A is last. The
// flag makes a repeated call do nothing.
void World::Destroy(GameObject& object)
{
    if (object._destroyed) return;
    object._destroyed = true;
    _destroyQueue.push_back(&object);
    for (GameObject* c : object._children) Destroy(*c);
}

// Does not set _destroyed, which is left to DestroyComponentNow, so the component keeps working
// until the end of the frame. A repeated request is therefore caught by searching the queue.
void World::Destroy(Component& component)
{
    if (component._destroyed) return;
    if (std::find(_componentDestroyQueue.begin(), _componentDestroyQueue.end(), &component) ==
        _componentDestroyQueue.end())
        _componentDestroyQueue.push_back(&component);
}

void World::OnComponentAttached(Component& c)
{
    c._handles = &_handles;
    c._handle = _handles.Add(&c);
    _components.push_back(&c);
    // The dynamic type is needed here, so a component must be fully constructed before it is
    // attached; inside a base constructor typeid would name the base.
    const std::type_index type(typeid(c));
    for (int pass = 0; pass < kPassCount; ++pass) {
        const auto& without = _typesWithoutPass[pass];
        if (std::find(without.begin(), without.end(), type) == without.end()) _passLists[pass].push_back(&c);
    }
    if (_batchDepth > 0)
        _pendingAwake.push_back(&c);
    else
        AwakeComponent(c);
}

// Only the outermost close releases the waiting components: at depth 2 the first call just lowers
// it to 1. An unmatched call is ignored.
void World::EndBatch()
{
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    std::vector<Component*> pending;
    // Swapped out because an Awake may open another batch and append to _pendingAwake during the
    // loop.
    pending.swap(_pendingAwake);
    for (Component* c : pending)
        if (!c->_destroyed) AwakeComponent(*c);
}

// Inactive components are awoken and queued for Start too; RunStarts holds them until they are
// active.
void World::AwakeComponent(Component& c)
{
    c._awoken = true;
    c.Awake();
    // Read after Awake, which may have switched the component or its object off.
    if (!c._destroyed && c._enabled && c._gameObject->ActiveInHierarchy()) c.OnEnable();
    _pendingStart.push_back(&c);
}

void World::OnActivityChanged(Component& c, bool nowActive)
{
    // Recorded even when no callback follows, so that RunStarts looks again at everything waiting.
    if (nowActive) _activationSeen = true;
    // A component not yet awoken is left alone, as AwakeComponent sends its first OnEnable.
    if (!c._awoken || !c._enabled || c._destroyed) return;
    if (nowActive)
        c.OnEnable();
    else
        c.OnDisable();
}

// ---------------------------------------------------------------- the frame

template <class Call>
void World::RunPass(Pass pass, Call call)
{
    // Same order as enum Pass, which indexes it.
    constexpr unsigned char kBits[] = {Component::kFixedUpdatePass, Component::kUpdatePass, Component::kLateUpdatePass};
    std::vector<Component*>& list = _passLists[pass];
    const unsigned char bit = kBits[pass];
    // Components attached during the pass wait for the next frame (they have not started).
    const size_t n = list.size();
    // Goes by index because a callback can attach components and move the vector's storage.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->_started || c->_destroyed || !c->IsActiveAndEnabled()) continue;
        call(*c);
        // The hook was left to Component, so the whole type is dropped from this pass after the
        // loop and later frames save the empty calls. Erasing here would shift entries still to be
        // visited.
        if (c->_passesUnused & bit) {
            const std::type_index type(typeid(*c));
            auto& without = _typesWithoutPass[pass];
            if (std::find(without.begin(), without.end(), type) == without.end()) without.push_back(type);
            _passListStale[pass] = true;
        }
    }
    if (_passListStale[pass]) ForgetUnusedHooks(pass);
}

// Compares exact types, so a derived class that does use the hook stays listed when its base is
// dropped.
void World::ForgetUnusedHooks(Pass pass)
{
    _passListStale[pass] = false;
    const auto& without = _typesWithoutPass[pass];
    std::erase_if(_passLists[pass], [&](Component* c) {
        return std::find(without.begin(), without.end(), std::type_index(typeid(*c))) != without.end();
    });
}

void World::RunFrame()
{
    double now = _clock.Now();
    // The first frame has no earlier reading and advances by zero.
    double raw = _clockStarted ? now - _lastClock : 0.0;
    _clockStarted = true;
    _lastClock = now;
    // A clock that steps back gives 0, and a long stall gives at most kMaxDeltaTime.
    float unscaled = static_cast<float>(std::clamp(raw, 0.0, static_cast<double>(Time::kMaxDeltaTime)));
    _time._unscaledDeltaTime = unscaled;
    _time._realTime += unscaled;
    _time._deltaTime = unscaled * _time._timeScale;
    _time._gameTime += _time._deltaTime;
    ++_time._frameCount;

    for (auto& s : _systems) s->BeginFrame();

    _fixedAccumulator += _time._deltaTime;
    int steps = 0;
    // The 1e-9 in the loop test keeps rounding in the accumulator from putting off a step that is
    // due.
    constexpr double fixed = Time::kFixedDeltaTime;
    // A stopped game runs no step, even with a step's worth left over from a long frame.
    while (_time._timeScale > 0.0f && _fixedAccumulator >= fixed - 1e-9 && steps < kMaxFixedSteps) {
        _fixedAccumulator -= fixed;
        ++steps;
        _time._inFixedStep = true;
        RunPass(kFixedPass, [](Component& c) { c.FixedUpdate(); });
        for (auto& s : _systems) s->FixedStep(Time::kFixedDeltaTime);
        _time._inFixedStep = false;
    }
    // At the limit, cut the backlog to one step: 8 steps' worth runs 5 now, and the 3 left shrink
    // to 1. Otherwise slow frames would pile up ever more work.
    if (steps == kMaxFixedSteps) _fixedAccumulator = std::min(_fixedAccumulator, fixed);

    // Placed right before Update, so an active component attached earlier in the frame gets Start
    // and its first Update now; RunPass skips whatever has not started.
    RunStarts();
    RunPass(kUpdatePass, [](Component& c) { c.Update(); });
    RunInvokes();
    RunRoutines();

    for (auto& s : _systems) s->Animate();

    RunPass(kLatePass, [](Component& c) { c.LateUpdate(); });

    for (auto& s : _systems) s->LateFrame();

    ProcessDestruction();
    // ProcessDestruction sweeps routines only when something was destroyed; this frees finished
    // ones on other frames.
    CompactRoutines();

    for (auto& s : _systems) s->EndFrame();
}

void World::RunStarts()
{
    // Components that come into being during a Start get theirs in the same pass. The ones kept
    // waiting last time were all inactive; unless something was switched on since, only the
    // newcomers behind them need a look.
    size_t kept = _activationSeen ? 0 : std::min(_pendingInactive, _pendingStart.size());
    // Cleared before the loop, so an activation made by a Start still counts next time.
    _activationSeen = false;
    // Compacts in place, as kept never passes i. With 3 known waiters and 2 newcomers, the first
    // inactive, the loop begins at 3, keeps that one in slot 3, starts the other, and resize
    // leaves 4.
    for (size_t i = kept; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        if (c->_destroyed || c->_started) continue;
        if (!c->IsActiveAndEnabled()) {
            _pendingStart[kept++] = c;  // waits until it is active
            continue;
        }
        c->_started = true;
        c->Start();
    }
    _pendingStart.resize(kept);
    _pendingInactive = kept;
}

void World::SetApplicationPaused(bool paused)
{
    // Components attached by a callback lie beyond n and are not told; inactive ones are.
    size_t n = _components.size();
    for (size_t i = 0; i < n; ++i)
        if (!_components[i]->_destroyed && _components[i]->_awoken) _components[i]->OnApplicationPause(paused);
    for (auto& s : _systems) s->OnApplicationPause(paused);
}

void World::Quit(int exitCode)
{
    // Quit(0), then Quit(3), then Quit(4) leaves 3.
    if (_exitCode == 0) _exitCode = exitCode;
    if (_quitRequested) return;
    // Set before the callbacks, so a Quit from inside OnApplicationQuit returns above instead of
    // starting a second round.
    _quitRequested = true;
    size_t n = _components.size();
    for (size_t i = 0; i < n; ++i)
        if (!_components[i]->_destroyed && _components[i]->_awoken) _components[i]->OnApplicationQuit();
}

// ---------------------------------------------------------------- delayed calls

void World::ScheduleInvoke(Component& owner, void (*thunk)(Component&, const unsigned char*), const void* method,
                           size_t size, float seconds)
{
    InvokeEntry e{};
    e.owner = &owner;
    e.handle = owner._handle;
    e.thunk = thunk;
    std::memcpy(e.method, method, std::min(size, sizeof(e.method)));
    e.size = size;
    // Due in game time: a time scale of 0 holds the call back, and 2 halves the real wait.
    e.due = _time._gameTime + static_cast<double>(seconds);
    e.removed = false;
    _invokes.push_back(e);
}

void World::CancelInvoke(const Component& owner, void (*thunk)(Component&, const unsigned char*), const void* method,
                         size_t size)
{
    // A null thunk matches all calls of the owner. Entries are only flagged, since RunInvokes may
    // be walking the vector. The handle is compared because a new component can reuse a deleted
    // one's address.
    for (auto& e : _invokes) {
        if (e.owner != &owner || e.handle != owner._handle) continue;
        if (thunk && (e.thunk != thunk || e.size != size || std::memcmp(e.method, method, size) != 0)) continue;
        e.removed = true;
    }
}

bool World::IsInvoking(const Component& owner, void (*thunk)(Component&, const unsigned char*), const void* method,
                       size_t size) const
{
    for (const auto& e : _invokes)
        if (!e.removed && e.owner == &owner && e.handle == owner._handle && e.thunk == thunk && e.size == size &&
            std::memcmp(e.method, method, size) == 0)
            return true;
    return false;
}

void World::RunInvokes()
{
    // Calls scheduled from here on lie beyond n and wait for the next frame, even with no delay.
    // Due calls run in the order they were scheduled, not by due time.
    size_t n = _invokes.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeEntry& e = _invokes[i];
        if (e.removed) continue;
        if (!_handles.Get(e.handle)) {
            e.removed = true;
            continue;
        }
        if (e.due > _time._gameTime + 1e-9) continue;
        // Flagged before the call, so the method can schedule itself again and IsInvoking does not
        // count the running entry.
        e.removed = true;
        InvokeEntry copy = e;  // the call may add entries and move the vector
        copy.thunk(*copy.owner, copy.method);
    }
    std::erase_if(_invokes, [](const InvokeEntry& e) { return e.removed; });
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component& owner, Routine routine)
{
    // Ids start at 1, which leaves 0 to mean no routine.
    if (!routine.Valid()) return 0;
    RoutineEntry e{&owner, owner._handle, routine.Release(), _nextRoutineId++, false, false};
    e.coroutine.promise().time = &_time;
    _routines.push_back(e);
    // Runs the routine up to its first suspension, so the id returned may belong to one that has
    // already finished.
    ResumeRoutine(_routines.size() - 1);
    return e.id;
}

void World::ResumeRoutine(size_t index)
{
    Routine::Handle h = _routines[index].coroutine;
    RoutineId id = _routines[index].id;
    // While set, RunRoutines does not resume the routine again and CompactRoutines does not
    // destroy its executing frame, even if it stops itself.
    _routines[index].running = true;
    h.resume();
    // The routine may have started others, so find it again.
    for (auto& r : _routines)
        if (r.id == id) {
            r.running = false;
            if (h.done()) r.stopped = true;
            break;
        }
}

void World::StopRoutine(RoutineId id)
{
    for (auto& r : _routines)
        if (r.id == id) r.stopped = true;
}

void World::StopRoutines(const Component& owner)
{
    for (auto& r : _routines)
        if (r.owner == &owner && r.handle == owner._handle) r.stopped = true;
}

void World::RunRoutines()
{
    size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& r = _routines[i];
        if (r.stopped || r.running) continue;
        if (!_handles.Get(r.handle)) {
            r.stopped = true;
            continue;
        }
        const auto& p = r.coroutine.promise();
        // A routine suspended in frame 10 is not looked at before frame 11, so it cannot advance
        // twice in one frame.
        if (p.suspendedFrame >= _time._frameCount) continue;
        bool due = true;
        if (p.wake == Routine::promise_type::Wake::GameTime) due = _time._gameTime + 1e-9 >= p.due;
        if (p.wake == Routine::promise_type::Wake::RealTime) due = _time._realTime + 1e-9 >= p.due;
        if (due) ResumeRoutine(i);
    }
}

void World::CompactRoutines()
{
    std::erase_if(_routines, [](RoutineEntry& r) {
        if (!r.stopped || r.running) return false;
        r.coroutine.destroy();
        return true;
    });
}

// ---------------------------------------------------------------- destruction

void World::ProcessDestruction()
{
    bool any = false;
    // Repeats because OnDisable and OnDestroy may queue more; such requests land in the emptied
    // queues and get another round this frame.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        any = true;
        // Swapped with a kept list, so both keep their storage from frame to frame.
        _scratchComponents.clear();
        _scratchComponents.swap(_componentDestroyQueue);
        for (Component* c : _scratchComponents) DestroyComponentNow(*c);

        _scratchObjects.clear();
        _scratchObjects.swap(_destroyQueue);
        // Children first: a child was queued after its parent, so walk the queue backwards.
        for (size_t i = _scratchObjects.size(); i-- > 0;) DestroyNow(*_scratchObjects[i]);

        // Drop every list entry first, then delete: nothing may point at a deleted component.
        std::erase_if(_components, [](Component* c) { return c->_destroyed; });
        for (auto& list : _passLists) std::erase_if(list, [](Component* c) { return c->_destroyed; });
        // The erased entry may have been a known waiter, so the count no longer holds and
        // RunStarts must look at the whole list.
        if (std::erase_if(_pendingStart, [](Component* c) { return c->_destroyed; }) > 0) _pendingInactive = 0;
        std::erase_if(_pendingAwake, [](Component* c) { return c->_destroyed; });
        // A routine's locals may still point at its owner: end the routines before the owner goes.
        CompactRoutines();
        for (const auto& o : _objects)
            std::erase_if(o->_components, [](const auto& c) { return c->_destroyed; });
        // DestroyNow sets this index. Objects queued by callbacks during this round do not have it
        // yet and stay for the next.
        std::erase_if(_objects, [](const auto& o) { return o->_handle.index == UINT32_MAX; });
    }
    if (!any) return;
    for (auto& s : _scenes)
        if (s->_unloading && CountObjectsIn(*s) == 0) s->_loaded = false;
}

// A component never awoken leaves without callbacks; OnDisable is sent only to one that is
// currently active.
void World::DestroyComponentNow(Component& c)
{
    if (c._destroyed) return;
    if (c._awoken) {
        if (c._enabled && c._gameObject->ActiveInHierarchy()) c.OnDisable();
        c.OnDestroy();
    }
    c._destroyed = true;
    // After OnDestroy, so routines and delayed calls started there are caught too. The handle is
    // removed last, because both are matched by it.
    StopRoutines(c);
    CancelInvoke(c, nullptr, nullptr, 0);
    for (auto& s : _systems) s->OnComponentDestroyed(c);
    _handles.Remove(c._handle);
}

// Finishes the children before the object's own components. The recursion also catches a child
// attached after the parent was marked, which the queue does not hold.
void World::DestroyNow(GameObject& o)
{
    if (o._handle.index == UINT32_MAX) return;
    // Each child leaves the list as it goes; first to last, as they were added.
    while (!o._children.empty()) {
        GameObject* child = o._children.front();
        DestroyNow(*child);
        // Usually the child has already removed itself through its parent link. If it returned
        // early, this keeps the loop from meeting it forever.
        if (!o._children.empty() && o._children.front() == child) o._children.erase(o._children.begin());
    }
    for (auto& c : o._components) DestroyComponentNow(*c);
    if (o._parent) std::erase(o._parent->_children, &o);
    // A component's callback may have attached new children; they are cut loose so that none
    // points at a deleted object.
    for (GameObject* child : o._children) child->_parent = nullptr;
    o._children.clear();
    o._parent = nullptr;
    o._activeInHierarchy = o._activeSelf;
    for (auto& c : o._components) c->_objectActive = o._activeSelf;
    _handles.Remove(o._handle);
    o._handle.index = UINT32_MAX;
}
