#include "game/enemies/EnemyStateModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/enemies/EnemyView.h"

void EnemyIdleStateModel::Execute(EnemyView& enemy, EnemyController& controller)
{
    BaseEnemyStateModel::Execute(enemy, controller);
    if (_magnitude > 0.0f) _magnitude = _magnitude - kRampStep > 0.0f ? _magnitude - kRampStep : 0.0f;
    if (_magnitude < 0.0f) _magnitude = 0.0f;
}

void EnemyDownedStateModel::Execute(EnemyView& enemy, EnemyController& controller)
{
    BaseEnemyStateModel::Execute(enemy, controller);
}

void EnemyDeadStateModel::Execute(EnemyView& enemy, EnemyController& controller)
{
    BaseEnemyStateModel::Execute(enemy, controller);
}

void EnemyMovingStateModel::Execute(EnemyView& enemy, EnemyController& controller)
{
    if (_magnitude < kRampTop) _magnitude += kRampStep;
    BaseEnemyStateModel::Execute(enemy, controller);

    // A body whose finish point is missing was reported when it registered; it runs on the spot.
    GameObject* finish = enemy.FinishPoint();
    if (!finish) return;
    Vector3 position = enemy.Position();
    Vector3 target = finish->GetTransform().Position();
    _temp = Vector3(target.x - position.x, 0.0f, target.z - position.z);
    // A finish point straight above or below gives a zero direction: the body faces world +z.
    Quaternion facing = math::LookRotation(_temp, Vector3(0.0f, 1.0f, 0.0f));
    enemy.SetRotation(facing);
    float step = _magnitude * 0.01f * enemy.MovementSpeed() * enemy.GetTime().DeltaTime();
    enemy.SetPosition(position + facing * Vector3(0.0f, 0.0f, step));
}

void EnemyFinishingStateModel::Execute(EnemyView& /*enemy*/, EnemyController& /*controller*/) {}
