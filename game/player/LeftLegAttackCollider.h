#pragma once
// LeftLegAttackCollider: the kick. A trigger volume on the player's left leg; a collider tagged
// "Enemy" entering it raises OnEnemyGetDamage with the EnemyView on that collider's object (the
// enemy controller kills it and retags it "DeadEnemy", so it is not kicked twice).
// Main thread only.

#include "engine/core/Component.h"

class Collider;
class Fields;

class LeftLegAttackCollider : public Component {
public:
    static void Describe(Fields&) {}
    void OnTriggerEnter(Collider& other) override;
};
