#pragma once
// Component: the base of everything attached to a GameObject. Every hook is optional.
//
// Lifetime: created by a scene load, Instantiate or AddComponent; Awake runs right after the
// component and its fields are in place; Start runs before its first Update; OnDestroy runs at the
// end of the frame in which its object was destroyed. Components of inactive objects, and disabled
// components, get no Update, LateUpdate or FixedUpdate.

#include "engine/core/Handles.h"
#include "engine/core/Routine.h"

#include <cstring>

class GameObject;
class Transform;
class World;
class Time;
class Log;
class Collider;
struct Collision;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const Time& GetTime() const;
    Log& GetLog() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabled && _objectActive; }
    bool IsDestroyed() const { return _destroyed; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The frame's passes. A type that does not override one is found out at its first call and
    // left out of that pass from then on, so a crowd of components with nothing to do per frame
    // costs the passes nothing.
    virtual void Update() { _passesUnused |= kUpdatePass; }
    virtual void LateUpdate() { _passesUnused |= kLateUpdatePass; }
    virtual void FixedUpdate() { _passesUnused |= kFixedUpdatePass; }
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnAnimatorIK(int /*layer*/) { _passesUnused |= kAnimatorIKHook; }
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Calls OnAnimatorIK. False when the type has no OnAnimatorIK of its own (found out at the
    // first call and not called again), so the animator knows the call changed nothing.
    bool CallAnimatorIK(int layer)
    {
        if (_passesUnused & kAnimatorIKHook) return false;
        OnAnimatorIK(layer);
        return !(_passesUnused & kAnimatorIKHook);
    }

    // Routines owned by this component; they stop when it is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Delayed calls on game time.
    template <class T>
    void Invoke(void (T::*method)(), float seconds)
    {
        ScheduleInvoke(InvokeThunk<T>, &method, sizeof(method), seconds);
    }
    template <class T>
    void CancelInvoke(void (T::*method)())
    {
        CancelInvokeRaw(InvokeThunk<T>, &method, sizeof(method));
    }
    void CancelInvoke();
    template <class T>
    bool IsInvoking(void (T::*method)()) const
    {
        return IsInvokingRaw(InvokeThunk<T>, &method, sizeof(method));
    }

    const HandleTable* Handles() const { return _handles; }
    Handle GetHandle() const { return _handle; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;

    using Thunk = void (*)(Component&, const unsigned char*);
    // The bytes a delayed call keeps of its member function pointer; the World copies and compares
    // that many at most.
    static constexpr size_t kInvokeMethodSize = 2 * sizeof(void*);
    // Every Invoke, CancelInvoke and IsInvoking takes this thunk's address, so the check below
    // covers them all.
    template <class T>
    static void InvokeThunk(Component& c, const unsigned char* raw)
    {
        static_assert(sizeof(void (T::*)()) <= kInvokeMethodSize, "member function pointer too large");
        void (T::*m)();
        std::memcpy(&m, raw, sizeof(m));
        (static_cast<T&>(c).*m)();
    }
    void ScheduleInvoke(Thunk thunk, const void* method, size_t size, float seconds);
    void CancelInvokeRaw(Thunk thunk, const void* method, size_t size);
    bool IsInvokingRaw(Thunk thunk, const void* method, size_t size) const;

    static constexpr unsigned char kFixedUpdatePass = 1, kUpdatePass = 2, kLateUpdatePass = 4, kAnimatorIKHook = 8;

    GameObject* _gameObject = nullptr;
    const HandleTable* _handles = nullptr;
    Handle _handle;
    bool _enabled = true;
    // Its object's ActiveInHierarchy, kept here by the object: the frame's passes ask every
    // component, and this spares them a visit to the object.
    bool _objectActive = true;
    bool _awoken = false;
    bool _started = false;
    bool _destroyed = false;
    unsigned char _passesUnused = 0;  // the passes (and hooks) whose hook is Component's own
};
