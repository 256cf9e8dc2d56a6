/*
 * Connects a component to its object and, through that, to the world. Routines and delayed calls
 * are passed on to the world with this component as their owner, so nothing about them is stored
 * here. SetEnabled is the one method that changes state and may run hooks.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

const HandleTable* ComponentHandleTable(const Component& component) { return component.Handles(); }
Handle ComponentHandle(const Component& component) { return component.GetHandle(); }

// These accessors go through _gameObject, which AttachComponent sets, so a component's constructor
// cannot use them.
Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
World& Component::GetWorld() const { return _gameObject->GetWorld(); }
const Time& Component::GetTime() const { return GetWorld().GetTime(); }
Log& Component::GetLog() const { return GetWorld().GetLog(); }

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled) return;
    bool objectActive = _gameObject->ActiveInHierarchy();
    _enabled = enabled;
    if (enabled) GetWorld().NoteActivation();
    // Before Awake only the flag changes. On an inactive object no hook runs either, since the
    // component was not in effect before and is not now.
    if (_awoken && objectActive && !_destroyed) {
        if (enabled)
            OnEnable();
        else
            OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { GetWorld().StopRoutine(id); }
void Component::StopAllRoutines() { GetWorld().StopRoutines(*this); }

// `method` points at a parameter of the calling template, so its bytes must be copied before this
// returns.
void Component::ScheduleInvoke(Thunk thunk, const void* method, size_t size, float seconds)
{
    GetWorld().ScheduleInvoke(*this, thunk, method, size, seconds);
}
void Component::CancelInvokeRaw(Thunk thunk, const void* method, size_t size)
{
    GetWorld().CancelInvoke(*this, thunk, method, size);
}
void Component::CancelInvoke() { GetWorld().CancelInvoke(*this, nullptr, nullptr, 0); }
bool Component::IsInvokingRaw(Thunk thunk, const void* method, size_t size) const
{
    return GetWorld().IsInvoking(*this, thunk, method, size);
}
