#pragma once
// BaseEnemyStateModel: the step every state model shares: the enemy's feet put on the ground under
// it (except when dead), and its speed ramp written to the animator's "VectorSpeedMagnitude".
//
// The ramp (0..100, a percentage of the enemy's movement speed) belongs to the model, not to an
// enemy: every enemy in a state reads and changes that state's one ramp. The ray result is kept in
// a field so the frame pass allocates nothing.

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/enemies/IEnemyState.h"

class BaseEnemyStateModel : public IEnemyState {
public:
    void Execute(EnemyView& enemy, EnemyController& controller) override;

    float Magnitude() const { return _magnitude; }

    static constexpr float kGroundRayLength = 5.0f;
    static constexpr float kMaxMagnitude = 100.0f;

protected:
    BaseEnemyStateModel() = default;

    float _magnitude = 0.0f;

private:
    Vector3 _raycastOffset{0.0f, 1.0f, 0.0f};
    RaycastHit _hit;
    float _footDistance = 1.0f;
};
