#pragma once
// EnemyView: the body of one enemy character in a level scene (an opponent tagged "Enemy" or a
// runner tagged "Member"). It registers with the enemy controller on its first frame and leaves it
// when destroyed; the controller drives it. Alive, it is a kinematic body with only its capsule
// collider on; RagdollState(true) turns every bone of its hierarchy loose with its collider on.
// A collider tagged "Enemy" entering its trigger volume raises OnEnemyGetDamage with this body.
//
// Lifetime: lives with its level scene. Main thread only.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/BaseObjectView.h"
#include "game/enemies/EnemyStates.h"

#include <vector>

class Animator;
class Collider;
class EnemyController;
class Fields;
class GameObject;
class Rigidbody;

class EnemyView : public BaseObjectView {
public:
    static void Describe(Fields& f);

    EnemyStates State() const { return _state; }
    void SetState(EnemyStates state) { _state = state; }
    // The scene object the enemy runs towards, or null when the scene sets none (or it is gone).
    GameObject* FinishPoint() const;
    float MovementSpeed() const { return _movementSpeed; }
    Animator* GetAnimator() const;
    // The main rigid body, whose gravity the controller switches; null if the body has none.
    Rigidbody* GetRigidbody() const;

    // false: every body of the active hierarchy kinematic, every collider off but the capsule on
    // this object. true: every body physics-driven, every collider on but that capsule.
    void RagdollState(bool state);
    // Adds the same velocity to every body of the active hierarchy (a kicked ragdoll flies whole).
    void ThrowBones(const Vector3& velocityChange);

    // Looks up the enemy controller once for all bodies and registers this one with it.
    void FindMyController();

    // The controller every body registers with; kept across levels (null until found).
    static EnemyController* SharedController() { return _controller; }
    // Forgets the shared controller (the controller calls this when it goes away).
    static void ForgetController(const EnemyController* controller);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

private:
    static inline EnemyController* _controller = nullptr;

    EnemyStates _state = EnemyStates::Idle;
    // Scratch lists refilled by every ragdoll switch and emptied before it returns, so no pointer
    // outlives the call; they keep their capacity.
    std::vector<Rigidbody*> _ragBones;
    std::vector<Collider*> _colliders;
    Ref<Animator> _animator;
    Ref<GameObject> _finishPoint;
    float _movementSpeed = 5.0f;
    Ref<Rigidbody> _rigidbody;
};
