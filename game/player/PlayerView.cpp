/*
 * Holds the character's state and parts, and carries out what the controller decides: ragdoll,
 * slow time and bomb shield. Awake repairs loaded values and finds missing parts before switching
 * the ragdoll off. An enemy collision goes out through the game hub and fails the level only if a
 * listener answers with AcceptHit. Slow time runs as a routine whose id is kept so that it can be
 * stopped.
 */
#include "game/player/PlayerView.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "game/core/GameEvents.h"
#include "game/core/TagManager.h"
#include "game/core/Utilits.h"

#include <cmath>

namespace {
constexpr float kMinMovementSpeed = 3.0f;
constexpr float kMaxMovementSpeed = 10.0f;
constexpr float kSlowTimeStartDelay = 3.0f;
constexpr float kHitToFailure = 1.0f;
}  // namespace

void PlayerView::Describe(Fields& f)
{
    // The names stand in the order of PlayerState's values 0 to 3; keep the two in step.
    f.Add("_state", &PlayerView::_state, {"Idle", "Moving", "Warping", "Dead"});
    f.Add("_movementSpeed", &PlayerView::_movementSpeed);
    f.Add("_animator", &PlayerView::_animator);
    f.Add("_playerRigidbody", &PlayerView::_playerRigidbody);
    f.Add("_bombShield", &PlayerView::_bombShield);
    f.Add("_bombShieldReady", &PlayerView::_bombShieldReady);
    f.Add("_canSlowTime", &PlayerView::_canSlowTime);
    f.Add("_slowModeDuration", &PlayerView::_slowModeDuration);
}

Animator* PlayerView::GetAnimator() const { return _animator.Get(); }
Rigidbody* PlayerView::GetRigidbody() const { return _playerRigidbody.Get(); }
GameObject* PlayerView::BombShield() const { return _bombShield.Get(); }

void PlayerView::Awake()
{
    // The negated range test also catches NaN, which fails every comparison. A speed of 12 becomes
    // 10, 1 becomes 3 and NaN becomes 3.
    if (!(_movementSpeed >= kMinMovementSpeed && _movementSpeed <= kMaxMovementSpeed)) {
        float bounded = std::isnan(_movementSpeed) ? kMinMovementSpeed
                                                   : std::fmin(std::fmax(_movementSpeed, kMinMovementSpeed), kMaxMovementSpeed);
        GetLog().Warning("PlayerView: movement speed {} is outside {}..{}; using {}", _movementSpeed, kMinMovementSpeed,
                         kMaxMovementSpeed, bounded);
        _movementSpeed = bounded;
    }
    if (!std::isfinite(_slowModeDuration) || _slowModeDuration < 0.0f) {
        GetLog().Warning("PlayerView: slow-time duration {} is not a length of time; using 3", _slowModeDuration);
        _slowModeDuration = 3.0f;
    }
    if (!_playerRigidbody) _playerRigidbody = GetGameObject().GetComponent<Rigidbody>();
    if (!_animator) _animator = GetGameObject().GetComponentInChildren<Animator>(true);
    // Needs the body and animator found above, since SetRagdoll sets both.
    SetRagdoll(false);
}

void PlayerView::Start()
{
    if (!_canSlowTime) return;
    // An ability enabled in the content is withheld for the first 3 seconds, then given back by
    // the delayed call.
    _canSlowTime = false;
    Invoke(&PlayerView::SetSlowTimeTrue, kSlowTimeStartDelay);
}

void PlayerView::OnCollisionEnter(Collision& collision)
{
    if (!collision.gameObject || !collision.gameObject->CompareTag(TagManager::Enemy)) return;
    // The flag is an answer given during PlayerGetHit: SetDead calls AcceptHit before the event
    // returns. Clearing it first keeps an old answer from counting, and a hit without control
    // schedules nothing.
    _hitAccepted = false;
    if (GameEvents::Current) GameEvents::Current->PlayerGetHit();
    if (!_hitAccepted) return;
    _hitAccepted = false;
    Invoke(&PlayerView::LevelFail, kHitToFailure);
}

void PlayerView::SetRagdoll(bool value)
{
    _bodies.clear();
    GetGameObject().GetComponentsInChildren(_bodies);
    for (Rigidbody* body : _bodies) {
        body->SetKinematic(!value);
        if (Collider* collider = body->GetGameObject().GetComponent<Collider>()) collider->SetEnabled(value);
    }
    _bodies.clear();
    // Must follow the loop, which may have switched this collider the other way if the root has a
    // body.
    if (auto* capsule = GetGameObject().GetComponent<CapsuleCollider>()) capsule->SetEnabled(!value);
    // The root stays kinematic in both modes, overriding the loop; only the grounding step makes
    // it dynamic.
    if (Rigidbody* root = _playerRigidbody.Get()) root->SetKinematic(true);
    if (Animator* animator = _animator.Get()) animator->SetEnabled(!value);
}

// Reached by two paths: one second after an accepted hit, and directly from the grounding step on
// a fast fall.
void PlayerView::LevelFail()
{
    if (GameEvents::Current) GameEvents::Current->LevelFailed();
}

void PlayerView::ActivateBombShield()
{
    _bombShieldReady = false;
    GameObject* shield = _bombShield.Get();
    if (!shield) {
        GetLog().Warning("PlayerView: no bomb shield object is set");
        return;
    }
    shield->SetActive(true);
    StartRoutine(Utilits::BombShieldBehavior(shield));
}

void PlayerView::ActivateSlowMode()
{
    _canSlowTime = false;
    // Stops a running countdown before its id is overwritten, so two never overlap.
    StopSlowMode();
    _slowModeRoutine = StartRoutine(Utilits::CountSlowMode(_slowModeDuration));
}

void PlayerView::StopSlowMode()
{
    // An id of 0 means no routine was started, which makes repeated calls harmless.
    if (_slowModeRoutine != 0) StopRoutine(_slowModeRoutine);
    _slowModeRoutine = 0;
}
