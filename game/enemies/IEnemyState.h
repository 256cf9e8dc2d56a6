#pragma once
// IEnemyState: the behaviour of one enemy state. One object per state is shared by every enemy in
// that state; the controller hands it the enemy and itself once per frame.

class EnemyController;
class EnemyView;

class IEnemyState {
public:
    virtual ~IEnemyState() = default;
    virtual void Execute(EnemyView& enemy, EnemyController& controller) = 0;
};
