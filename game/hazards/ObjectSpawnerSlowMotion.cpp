// ObjectSpawnerController: slow motion of the falling bodies.

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/hazards/ObjectSpawnerController.h"

namespace {
// Sets a spawned object tumbling as it falls.
const Vector3 kTumbleTorque(-30.0f, 0.0f, 0.0f);
}  // namespace

void ObjectSpawnerController::AddFallingObjectToDict(GameObject& obj)
{
    _temporalRig = obj.GetComponent<Rigidbody>();
    if (!_temporalRig) return;
    // An object announced twice keeps its first record (and is not pushed twice).
    if (Tracked(*_temporalRig)) {
        _temporalRig = nullptr;
        return;
    }
    _temporalRig->AddTorque(kTumbleTorque, ForceMode::Force);
    _currentSceneObjects.push_back({Ref<Rigidbody>(_temporalRig),
                                    BodyInfo(_temporalRig->Velocity(), _temporalRig->AngularVelocity())});
    _temporalRig = nullptr;
}

const BodyInfo* ObjectSpawnerController::Tracked(const Rigidbody& body) const
{
    for (const auto& entry : _currentSceneObjects)
        if (entry.body.Get() == &body) return &entry.info;
    return nullptr;
}

void ObjectSpawnerController::ClearFallingObjectsList()
{
    _currentSceneObjects.clear();
}

void ObjectSpawnerController::OnSlowModeStart()
{
    _slowTime = true;
}

void ObjectSpawnerController::OnSlowModeEnd()
{
    // Only bodies that are being slowed have a speed to get back. A late end (slow motion already
    // switched off by a level start) would otherwise throw every new object back to the velocity
    // it was spawned with.
    if (_slowTime) {
        for (auto& entry : _currentSceneObjects) {
            Rigidbody* body = entry.body.Get();
            if (!body) continue;
            body->SetVelocity(entry.info.UnscaledVelocity);
            body->SetAngularVelocity(entry.info.UnscaledAngularVelocity);
            // The next period starts from the bodies' velocities at that time, not from what this
            // period left behind (which would add a stale difference to every body).
            entry.info.PrevVelocity.reset();
            entry.info.PrevAngularVelocity.reset();
        }
    }
    _slowTime = false;
}

void ObjectSpawnerController::Execute()
{
    if (_slowTime) SlowObjects();
}

void ObjectSpawnerController::SlowObjects()
{
    for (auto& entry : _currentSceneObjects) {
        Rigidbody* body = entry.body.Get();
        if (!body) continue;
        BodyInfo& info = entry.info;
        const bool firstSlowedFrame = !info.PrevVelocity;
        if (firstSlowedFrame) {
            info.UnscaledVelocity = body->Velocity();
            info.UnscaledAngularVelocity = body->AngularVelocity();
        } else {
            // What the physics did to the body since the last slowed frame (gravity, contacts).
            _acceleration = body->Velocity() - *info.PrevVelocity;
            _angularAcceleration = body->AngularVelocity() - *info.PrevAngularVelocity;
        }
        info.PrevVelocity = info.UnscaledVelocity * _slowTimeFactor;
        info.PrevAngularVelocity = info.UnscaledAngularVelocity * _slowTimeFactor;
        body->SetVelocity(*info.PrevVelocity);
        body->SetAngularVelocity(*info.PrevAngularVelocity);
        // The change goes in at full strength, so the unscaled velocity evolves as it would at
        // normal speed; the body sees it from the next frame on.
        if (!firstSlowedFrame) {
            info.UnscaledVelocity += _acceleration;
            info.UnscaledAngularVelocity += _angularAcceleration;
        }
    }
}
