/*
 * Runs every listed enemy through a table of state models indexed by the enum value. Game events
 * change the states between frames, and the frame pass only reads the state and calls the matching
 * model. Death and finishing go through SetEnemyState, which keeps gravity in step with the state,
 * while the level start sets the state directly. The list holds weak references, so entries can
 * expire and are swept out during the frame pass.
 */
#include "game/enemies/EnemyController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"
#include "game/core/TagManager.h"
#include "game/enemies/EnemyStateModels.h"
#include "game/enemies/EnemyView.h"

#include <fmt/format.h>

#include <algorithm>

namespace {
// A negative state turns into a huge index here, so the single check against kStateCount rejects
// values at both ends.
size_t Slot(EnemyStates state) { return static_cast<size_t>(state); }
}  // namespace

EnemyController::EnemyController(MainController& main) : BaseController(main)
{
    _enemyList.reserve(32);
    // Allert gets no model: its slot stays null, which is why users of the table test the pointer
    // as well as the range.
    _stateList[Slot(EnemyStates::Idle)] = std::make_unique<EnemyIdleStateModel>();
    _stateList[Slot(EnemyStates::Downed)] = std::make_unique<EnemyDownedStateModel>();
    _stateList[Slot(EnemyStates::Dead)] = std::make_unique<EnemyDeadStateModel>();
    _stateList[Slot(EnemyStates::Moving)] = std::make_unique<EnemyMovingStateModel>();
    _stateList[Slot(EnemyStates::Finishing)] = std::make_unique<EnemyFinishingStateModel>();
}

// Bodies keep the controller in a class-wide field; it must not outlive us.
EnemyController::~EnemyController() { EnemyView::ForgetController(this); }

void EnemyController::Initialize()
{
    GameEvents* events = GameEvents::Current;
    if (!events) {
        Main().GetLog().Warning("EnemyController: no GameEvents hub; enemies will not react to the game");
        return;
    }
    events->OnEnemyGetDamage.Subscribe(this, &EnemyController::KillEnemy);
    // The two level-start handlers touch different data, the states and the line-up count, so
    // neither depends on running before the other.
    events->OnLevelStart.Subscribe(this, &EnemyController::SetAllEnemiesStatesMoving);
    events->OnLevelStart.Subscribe(this, &EnemyController::OnLevelStart);
    events->OnMemberFinish.Subscribe(this, &EnemyController::EnemyFinishLevel);
}

const IEnemyState* EnemyController::StateModel(EnemyStates state) const
{
    size_t slot = Slot(state);
    return slot < kStateCount ? _stateList[slot].get() : nullptr;
}

bool EnemyController::Contains(const EnemyView& enemy) const
{
    // An expired reference yields null and so cannot match a live body.
    return std::any_of(_enemyList.begin(), _enemyList.end(),
                       [&](const Ref<EnemyView>& e) { return e.Get() == &enemy; });
}

PhysicsWorld* EnemyController::Physics()
{
    // A failed lookup is not remembered as final: while the pointer is null, each call asks the
    // world again.
    if (!_physics) _physics = Main().GetWorld().GetSystem<PhysicsWorld>();
    return _physics;
}

// ---------------------------------------------------------------- the frame pass

void EnemyController::Execute()
{
    // The index advances only when an entry is kept; stepping on after an erase would skip the
    // body that moved into the gap.
    for (size_t i = 0; i < _enemyList.size();) {
        EnemyView* enemy = _enemyList[i].Get();
        if (!enemy) {
            // Its scene went without telling us; the next entry slides into this index.
            _enemyList.erase(_enemyList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A state without a model (Allert, or a value no operation sets) is left alone.
        size_t slot = Slot(enemy->State());
        if (slot < kStateCount && _stateList[slot]) _stateList[slot]->Execute(*enemy, *this);
        ++i;
    }
}

// ---------------------------------------------------------------- register

void EnemyController::AddEnemyToList(EnemyView& enemy)
{
    if (Contains(enemy)) return;
    _enemyList.emplace_back(&enemy);
    // Registration replaces whatever state the body came with, and also switches its gravity off.
    SetEnemyState(enemy, EnemyStates::Idle);
}

void EnemyController::RemoveEnemyFromList(EnemyView& enemy)
{
    auto it = std::find_if(_enemyList.begin(), _enemyList.end(),
                           [&](const Ref<EnemyView>& e) { return e.Get() == &enemy; });
    if (it != _enemyList.end()) _enemyList.erase(it);
}

// ---------------------------------------------------------------- state changes

void EnemyController::SetAllEnemiesStatesMoving()
{
    for (const Ref<EnemyView>& ref : _enemyList) {
        EnemyView* enemy = ref.Get();
        if (enemy && enemy->State() != EnemyStates::Dead) enemy->SetState(EnemyStates::Moving);
    }
}

void EnemyController::SetEnemyState(EnemyView& enemy, EnemyStates state)
{
    enemy.SetState(state);
    // Written on every change, so leaving Dead through this method turns gravity off again.
    if (Rigidbody* body = enemy.GetRigidbody()) body->SetUseGravity(state == EnemyStates::Dead);
    if (state != EnemyStates::Finishing) return;

    enemy.SetRotation(math::LookRotation(Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 1.0f, 0.0f)));
    // The draw gives 0 to 5, so the trigger names run from "Dance 0" to "Dance 5" and must match
    // the animator's.
    int dance = enemy.GetWorld().GetRandom().Range(0, 6);
    if (Animator* animator = enemy.GetAnimator()) animator->SetTrigger(fmt::format("Dance {0}", dance));
}

void EnemyController::KillEnemy(EnemyView& enemy)
{
    if (!Contains(enemy)) return;
    // Must be read before SetEnemyState below overwrites the state, or no blow would count as the
    // killing one.
    bool wasDead = enemy.State() == EnemyStates::Dead;
    if (Animator* animator = enemy.GetAnimator()) animator->SetEnabled(false);
    // The bones have to be loose before ThrowFromPlayer runs, because ThrowBones skips kinematic
    // bodies.
    enemy.RagdollState(true);
    SetEnemyState(enemy, EnemyStates::Dead);
    // The new tag no longer passes the Enemy test in EnemyView::OnTriggerEnter, so this object
    // stops dealing damage there.
    enemy.GetGameObject().SetTag(TagManager::DeadEnemy);
    // Only the blow that kills throws the body; a hit on a ragdoll leaves it lying.
    if (!wasDead) {
        ThrowFromPlayer(enemy);
        Main().GetLog().Info("{} was kicked down", enemy.GetGameObject().Name());
    }
    if (GameEvents* events = GameEvents::Current) events->EnemyKilled(enemy);
}

void EnemyController::ThrowFromPlayer(EnemyView& enemy)
{
    // Fallback direction, straight backwards from where the body faces, for when there is no
    // player or the player stands at the same horizontal spot.
    Vector3 away = -(enemy.Rotation() * Vector3(0.0f, 0.0f, 1.0f));
    if (GameObject* player = Main().PlayerObject()) {
        Vector3 fromPlayer = enemy.Position() - player->GetTransform().Position();
        fromPlayer.y = 0.0f;
        // A near-zero offset has no usable direction to normalise, so the fallback is kept.
        if (glm::length(fromPlayer) > 1e-4f) away = fromPlayer;
    }
    away.y = 0.0f;
    // Normalising makes the throw independent of the distance to the player: an offset of (3, 0,
    // 4) becomes (0.6, 0, 0.8), and the bones gain (3, 4, 4).
    away = math::Normalized(away);
    enemy.ThrowBones(away * kDeathThrowAway + Vector3(0.0f, kDeathThrowUp, 0.0f));
}

void EnemyController::EnemyFinishLevel(EnemyView& enemy)
{
    SetEnemyState(enemy, EnemyStates::Finishing);
    int slot = _positionIndex++;
    // Offsets are relative to where each body crossed: the first finisher shifts by -1 on x, the
    // second by 0, the third by +1, and each moves 1 forward on z. The finishing model does
    // nothing per frame, so the spot holds.
    enemy.SetPosition(enemy.Position() + Vector3(static_cast<float>(slot) - 1.0f, 0.0f, 1.0f));
}

void EnemyController::OnLevelStart() { _positionIndex = 0; }
