/*
 * Supplies the main camera's brain with candidate poses. Enabling and disabling add and remove
 * this camera there, and raising the priority is reported to it. ComputePose works out the pose
 * from the current transforms each time it is called and stores nothing.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"

void VirtualCamera::Describe(Fields& f)
{
    f.Add("_priority", &VirtualCamera::_priority);
    f.Add("_follow", &VirtualCamera::_follow);
    f.Add("_followOffset", &VirtualCamera::_followOffset);
    f.Add("_lookAt", &VirtualCamera::_lookAt);
    f.Add("_blendTime", &VirtualCamera::_blendTime);
    f.Add("_fieldOfView", &VirtualCamera::_fieldOfView);
}

void VirtualCamera::SetPriority(int priority)
{
    // Compared before the write; an equal or lower priority is no raise.
    bool raised = priority > _priority;
    _priority = priority;
    if (raised)
        if (auto* r = GetWorld().GetSystem<Renderer>()) r->Brain().NoteRaised(*this);
}

CameraPose VirtualCamera::ComputePose(float fallbackFov) const
{
    const Transform& own = GetTransform();
    CameraPose pose;
    GameObject* follow = _follow.Get();
    pose.position = follow ? follow->GetTransform().Position() + _followOffset : own.Position();
    pose.rotation = own.Rotation();
    if (GameObject* target = _lookAt.Get()) {
        Vector3 to = target->GetTransform().Position() - pose.position;
        // The look starts from the followed position, offset included. Within 0.00001 units of the
        // target there is no usable direction, so the object's own rotation stays.
        if (glm::dot(to, to) > 1e-10f) pose.rotation = math::LookRotation(to);
    }
    pose.fieldOfView = _fieldOfView > 0.0f ? _fieldOfView : fallbackFov;
    return pose;
}

void VirtualCamera::OnEnable()
{
    if (auto* r = GetWorld().GetSystem<Renderer>()) r->Brain().Add(*this);
}

void VirtualCamera::OnDisable()
{
    if (auto* r = GetWorld().GetSystem<Renderer>()) r->Brain().Remove(*this);
}
