#pragma once
// PlayerView: the player character's root. It holds the character's state and tuning, switches
// the body between animated and ragdoll, turns a contact with an enemy into a hit, and owns the
// two timed abilities: the bomb shield (a trigger volume that grows around the character for 500
// frames and throws enemies upward) and slow time (a period of real time announced by
// OnStartSlowMode and OnEndingSlowMode).
//
// A contact with a body tagged "Enemy" raises OnPlayerGetHit. Only a hit the player controller
// accepts (the player was under control: it calls AcceptHit while handling the event) fails the
// level, one second of game time later; a touch during the victory dance or after an earlier hit
// fails nothing more.
//
// The character lives for the whole run; its routines run on this component. Main thread only.

#include "engine/core/Ref.h"
#include "game/core/BaseObjectView.h"
#include "game/player/PlayerState.h"

#include <vector>

class Animator;
class Fields;
class GameObject;
class Rigidbody;
struct Collision;

class PlayerView : public BaseObjectView {
public:
    static void Describe(Fields& f);

    PlayerState State() const { return _state; }
    float MovementSpeed() const { return _movementSpeed; }
    bool BombShieldReady() const { return _bombShieldReady; }
    bool CanSlowTime() const { return _canSlowTime; }
    float SlowModeDuration() const { return _slowModeDuration; }
    Animator* GetAnimator() const;
    Rigidbody* GetRigidbody() const;
    GameObject* BombShield() const;

    void SetState(PlayerState state) { _state = state; }
    // true: every bone body loose with its collider on, the root kinematic with its capsule off,
    // the animation stopped. false: the bones kinematic with their colliders off, the capsule on,
    // the animation running.
    void SetRagdoll(bool value);
    // Raises OnLevelFailed.
    void LevelFail();
    void ActivateBombShield();
    void ActivateSlowMode();
    // Ends a running slow-time period without its end event: a new attempt must not be cut short
    // by the last one's period running out (the level start resets slow motion itself).
    void StopSlowMode();
    void SetSlowTimeAbilityAvailable(bool value) { _canSlowTime = value; }
    // Called by the player controller when it takes a hit (see the header comment).
    void AcceptHit() { _hitAccepted = true; }

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(Collision& collision) override;

private:
    void SetSlowTimeTrue() { _canSlowTime = true; }

    PlayerState _state = PlayerState::Idle;
    float _movementSpeed = 3.0f;
    Ref<Animator> _animator;
    Ref<Rigidbody> _playerRigidbody;
    Ref<GameObject> _bombShield;
    bool _bombShieldReady = true;
    bool _canSlowTime = true;
    float _slowModeDuration = 3.0f;
    RoutineId _slowModeRoutine = 0;  // 0: none started

    bool _hitAccepted = false;
    std::vector<Rigidbody*> _bodies;  // scratch of SetRagdoll, raw only inside it
};
