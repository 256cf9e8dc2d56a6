/*
 * Moves the character each frame according to its state. Each model first calls the base Execute,
 * which casts a ray to decide between standing and falling; idle and moving then set the run
 * blend, and moving also turns and shifts the character. The models reach the character through
 * PlayerView and read the drag from the controller.
 */
#include "game/player/PlayerStateModels.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerView.h"

#include <algorithm>

namespace {
constexpr float kGroundRayLength = 2.0f;
constexpr float kFullSpeedDrag = 100.0f;  // pixels
constexpr float kDragToBlend = 0.01f;
const Vector3 kDown{0.0f, -1.0f, 0.0f};
const int kInFalling = Animator::StringToHash("InFalling");
const int kVectorSpeedMagnitude = Animator::StringToHash("VectorSpeedMagnitude");
}  // namespace

void BasePlayerStateModel::Execute(PlayerController& controller, PlayerView& player)
{
    if (!_physics) _physics = player.GetWorld().GetSystem<PhysicsWorld>();
    PhysicsWorld* physics = _physics;
    Rigidbody* body = player.GetRigidbody();
    Animator* animator = player.GetAnimator();
    const Vector3 position = player.Position();
    // Starting above the origin lets the ray find ground that has risen over the feet, such as a
    // step or slope.
    const bool grounded = physics && physics->Raycast(position + _raycastOffset, kDown, _hit, kGroundRayLength,
                                                      physics::kDefaultRaycastLayers);
    if (grounded) {
        if (body) body->SetKinematic(true);
        // A hit at distance 1.0 leaves the height alone; 0.7 means ground 0.3 above the origin, so
        // the player rises by 1.0 - 0.7 = 0.3.
        player.SetPosition(Vector3(position.x, position.y + _footDistance - _hit.distance, position.z));
        if (animator && animator->GetBool(kInFalling)) animator->SetBool(kInFalling, false);
        return;
    }
    if (body) body->SetKinematic(false);
    if (animator) animator->SetBool(kInFalling, true);
    if (body && body->Velocity().y <= _failVelocity) {
        player.LevelFail();
        player.GetWorld().GetTime().SetTimeScale(0.0f);
        // Out of control, the models stop, so one fall fails the level once.
        controller.Disable();
    }
}

void PlayerIdleStateModel::Execute(PlayerController& controller, PlayerView& player)
{
    BasePlayerStateModel::Execute(controller, player);
    if (Animator* animator = player.GetAnimator()) animator->SetFloat(kVectorSpeedMagnitude, 0.0f);
}

void PlayerMovingStateModel::Execute(PlayerController& controller, PlayerView& player)
{
    BasePlayerStateModel::Execute(controller, player);
    // A touch at (100, 100) dragged to (130, 140) gives (30, 40), length 50: blend 0.5 and half of
    // MovementSpeed.
    _movingVector2D = controller.PositionDelta() - controller.PositionBegan();
    _magnitude = std::min(math::Magnitude(_movingVector2D), kFullSpeedDrag);
    _movingVector = Vector3(_movingVector2D.x, 0.0f, _movingVector2D.y);
    player.SetRotation(math::LookRotation(_movingVector));
    Transform& t = player.GetTransform();
    const float step = _magnitude * kDragToBlend * player.MovementSpeed() * player.GetTime().DeltaTime();
    // Forward must be read after SetRotation, or the step would follow the previous frame's
    // heading.
    t.Translate(t.Forward() * step);
    if (Animator* animator = player.GetAnimator()) animator->SetFloat(kVectorSpeedMagnitude, _magnitude * kDragToBlend);
}

void PlayerDeadStateModel::Execute(PlayerController& controller, PlayerView& player)
{
    BasePlayerStateModel::Execute(controller, player);
}

void PlayerWarpingStateModel::Execute(PlayerController& controller, PlayerView& player)
{
    BasePlayerStateModel::Execute(controller, player);
}
