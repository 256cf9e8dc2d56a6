/*
 * Snaps a living enemy to the ground with a downward ray, then caps the shared speed ramp and
 * passes it to the animator as a fraction.
 */
#include "game/enemies/BaseEnemyStateModel.h"

#include "engine/animation/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyView.h"

namespace {
constexpr int kSpeedParameter = AnimatorHash("VectorSpeedMagnitude");
}

void BaseEnemyStateModel::Execute(EnemyView& enemy, EnemyController& controller)
{
    // A ragdoll lies where physics left it.
    PhysicsWorld* physics = controller.Physics();
    if (physics && enemy.State() != EnemyStates::Dead) {
        Vector3 position = enemy.Position();
        // The ray starts 1 above the position, so a hit at distance 1 means no change; at 1.4 the
        // body drops by 0.4, at 0.7 it rises by 0.3. Without a hit the height stays.
        if (physics->Raycast(position + _raycastOffset, Vector3(0.0f, -1.0f, 0.0f), _hit, kGroundRayLength))
            enemy.SetPosition(Vector3(position.x, position.y + _footDistance - _hit.distance, position.z));
    }
    if (_magnitude > kMaxMagnitude) _magnitude = kMaxMagnitude;
    if (Animator* animator = enemy.GetAnimator()) animator->SetFloat(kSpeedParameter, _magnitude * 0.01f);
}
