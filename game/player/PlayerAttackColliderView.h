#pragma once
// PlayerAttackColliderView: a trigger volume of the player that reports every collider tagged
// "Enemy" entering it (OnPlayerCollideEnemy). Main thread only.

#include "game/core/BaseObjectView.h"

class Collider;
class Fields;

class PlayerAttackColliderView : public BaseObjectView {
public:
    static void Describe(Fields&) {}
    void OnTriggerEnter(Collider& other) override;
};
