#pragma once
// The five enemy state models. Each is created once by the enemy controller and shared by every
// enemy in its state.

#include "engine/core/Math.h"
#include "game/enemies/BaseEnemyStateModel.h"

// Standing before the level starts. Its own ramp only ever falls, so an idle enemy reports 0.
class EnemyIdleStateModel final : public BaseEnemyStateModel {
public:
    void Execute(EnemyView& enemy, EnemyController& controller) override;
    static constexpr float kRampStep = 5.0f;
};

// Knocked down. Nothing enters this state yet; it behaves like the shared step alone.
class EnemyDownedStateModel final : public BaseEnemyStateModel {
public:
    void Execute(EnemyView& enemy, EnemyController& controller) override;
};

// Lying as a ragdoll: the shared step writes the animator parameter and leaves the body alone.
class EnemyDeadStateModel final : public BaseEnemyStateModel {
public:
    void Execute(EnemyView& enemy, EnemyController& controller) override;
};

// Running towards the enemy's finish point. The ramp rises by one step per call (not per second),
// so several runners raise the one shared ramp several times a frame; it is never lowered.
class EnemyMovingStateModel final : public BaseEnemyStateModel {
public:
    void Execute(EnemyView& enemy, EnemyController& controller) override;
    static constexpr float kRampStep = 5.0f;
    static constexpr float kRampTop = 70.0f;

private:
    Vector3 _temp{0.0f};  // horizontal direction to the finish point
};

// Dancing in the line-up: stays exactly where the line-up put it.
class EnemyFinishingStateModel final : public BaseEnemyStateModel {
public:
    void Execute(EnemyView& enemy, EnemyController& controller) override;
};
