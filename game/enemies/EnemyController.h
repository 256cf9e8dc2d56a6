#pragma once
// EnemyController: the register of the enemy bodies of the loaded level and their state machine.
// Bodies register on their first frame and leave when destroyed; every frame the controller hands
// each registered body to the model of its state. It answers three game events: the level start
// (everyone not dead starts running, the line-up count restarts), damage (the body dies as a
// ragdoll) and a member reaching the finish (it lines up and dances).
//
// Lives for the whole run, owned by the main controller. Main thread only; the event handlers run
// inside the raise (damage and finish from physics callbacks), never during the frame pass.

#include "engine/core/Ref.h"
#include "game/core/BaseController.h"
#include "game/core/ControllerInterfaces.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/IEnemyState.h"

#include <array>
#include <memory>
#include <vector>

class EnemyView;
class MainController;
class PhysicsWorld;

class EnemyController final : public BaseController, public IExecute {
public:
    explicit EnemyController(MainController& main);
    ~EnemyController() override;

    void Initialize() override;
    void Execute() override;

    // Appends a body not yet listed and makes it Idle; a listed body is left as it is.
    void AddEnemyToList(EnemyView& enemy);
    void RemoveEnemyFromList(EnemyView& enemy);
    // Level start: every listed body that is not dead is set running, without the side effects of
    // SetEnemyState (gravity stays as it was).
    void SetAllEnemiesStatesMoving();
    // The one state change with side effects: gravity on only when dead; a finisher turns to face
    // world -z and starts one of the six dances.
    void SetEnemyState(EnemyView& enemy, EnemyStates state);
    // Damage: animator off, ragdoll on, dead, re-tagged "DeadEnemy", OnEnemyKilled. Ignores bodies
    // it does not manage.
    void KillEnemy(EnemyView& enemy);
    // A member crossed the finish: it dances in the next slot of the line-up.
    void EnemyFinishLevel(EnemyView& enemy);
    // Level start: the line-up begins again at its first slot.
    void OnLevelStart();

    const IEnemyState* StateModel(EnemyStates state) const;
    size_t EnemyCount() const { return _enemyList.size(); }
    bool Contains(const EnemyView& enemy) const;
    int PositionIndex() const { return _positionIndex; }
    // The world's physics, looked up once for every body's ground ray (null while there is none).
    PhysicsWorld* Physics();

    // How a kicked body is thrown (units per second, added to every bone): away from the player
    // and up, so the ragdoll flies before it falls.
    static constexpr float kDeathThrowAway = 5.0f;
    static constexpr float kDeathThrowUp = 4.0f;

private:
    static constexpr size_t kStateCount = 6;
    void ThrowFromPlayer(EnemyView& enemy);

    std::vector<Ref<EnemyView>> _enemyList;
    std::array<std::unique_ptr<IEnemyState>, kStateCount> _stateList;
    int _positionIndex = 0;
    PhysicsWorld* _physics = nullptr;  // a system of the world we live in, so it outlives us
};
