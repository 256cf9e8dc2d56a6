/*
 * Plants the character's feet on the ground during the animator's IK pass. Start finds the
 * animator and the physics world; OnAnimatorIK then sets each foot's weights from an animator
 * parameter and has PlaceFoot cast a ray down to find the ground. The foot's goal is lifted off
 * the hit point and tilted to the surface.
 */
#include "game/player/AnimatorIKView.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Fields.h"

#include <cmath>

namespace {

const Vector3 kUp{0.0f, 1.0f, 0.0f};
// Hashed once here, so the IK pass does no string work.
const int kLeftFootWeight = Animator::StringToHash("IKLeftFootWeight");
const int kRightFootWeight = Animator::StringToHash("IKRightFootWeight");

// The shortest rotation that turns direction `from` onto direction `to` (both unit length).
Quaternion FromToRotation(const Vector3& from, const Vector3& to)
{
    const float d = glm::dot(from, to);
    if (d >= 1.0f - 1e-6f) return math::Identity();
    // Opposite directions have a zero cross product and thus no axis of their own. Any
    // perpendicular one will do: built from x, or from y when `from` lies along x.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = glm::cross(Vector3(1.0f, 0.0f, 0.0f), from);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vector3(0.0f, 1.0f, 0.0f), from);
        return glm::angleAxis(3.14159265f, glm::normalize(axis));
    }
    const Vector3 c = glm::cross(from, to);
    // 1 + cos and sin of the angle are proportional to cos and sin of its half, so normalizing
    // yields the quaternion. Up onto (1, 0, 0) gives w 1 and z -1, normalized to 0.707 and -0.707:
    // 90 degrees about -z.
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

}  // namespace

void AnimatorIKView::Describe(Fields& f)
{
    f.Add("_layerMask", &AnimatorIKView::_layerMask);
    f.Add("_distanceToGround", &AnimatorIKView::_distanceToGround);
}

void AnimatorIKView::Awake() { SetDistanceToGround(_distanceToGround); }

void AnimatorIKView::SetDistanceToGround(float distance)
{
    // Written as a negation so that NaN, which fails both comparisons, is caught too. 1.7 becomes
    // 1, -0.2 and NaN become 0.
    if (!(distance >= 0.0f && distance <= 1.0f)) {
        float bounded = std::isnan(distance) ? 0.0f : std::fmin(std::fmax(distance, 0.0f), 1.0f);
        GetLog().Warning("AnimatorIKView: distance to ground {} is outside 0..1; using {}", distance, bounded);
        distance = bounded;
    }
    _distanceToGround = distance;
}

void AnimatorIKView::Start()
{
    _animator = GetGameObject().GetComponent<Animator>();
    _physics = GetWorld().GetSystem<PhysicsWorld>();
}

void AnimatorIKView::OnAnimatorIK(int)
{
    Animator* animator = _animator.Get();
    if (!animator) return;
    const float left = animator->GetFloat(kLeftFootWeight);
    animator->SetIKPositionWeight(AvatarIKGoal::LeftFoot, left);
    animator->SetIKRotationWeight(AvatarIKGoal::LeftFoot, left);
    const float right = animator->GetFloat(kRightFootWeight);
    animator->SetIKPositionWeight(AvatarIKGoal::RightFoot, right);
    animator->SetIKRotationWeight(AvatarIKGoal::RightFoot, right);
    PlaceFoot(*animator, AvatarIKGoal::LeftFoot);
    PlaceFoot(*animator, AvatarIKGoal::RightFoot);
}

void AnimatorIKView::PlaceFoot(Animator& animator, AvatarIKGoal goal)
{
    PhysicsWorld* physics = _physics;
    if (!physics) return;
    // Starts one unit above the goal, so ground is still found when the animated foot is below the
    // surface.
    _ray.origin = animator.GetIKPosition(goal) + kUp;
    _ray.direction = -kUp;
    // On a miss the foot keeps the animator's own goal.
    if (!physics->Raycast(_ray.origin, _ray.direction, _hit, _distanceToGround + _rayOffset, _layerMask)) return;
    animator.SetIKPosition(goal, _hit.point + kUp * _distanceToGround);
    const Quaternion rotation = Rotation();
    // The tilt is applied after the rotation, carrying its up axis onto the ground normal; if the
    // two already agree it changes nothing.
    animator.SetIKRotation(goal, FromToRotation(rotation * kUp, _hit.normal) * rotation);
}
