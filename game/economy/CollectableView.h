#pragma once
// CollectableView: one coin of a level. On its first frame it moves itself sideways by a random
// offset (-3..3 on world x), registers with the coin controller and makes its own collider a
// trigger. When a collider of an object tagged "Player" enters it, it pays its value
// (OnAddMoney) and destroys its object; anything else passes through. It leaves the controller's
// list when destroyed.
//
// The controller is looked up once and shared by every coin; the controller clears that shared
// reference when it goes, so a coin never reaches a controller of an earlier world.

#include "game/core/BaseObjectView.h"

class CollectableController;
class Collider;
class Fields;

class CollectableView : public BaseObjectView {
public:
    static void Describe(Fields& f);

    int Value() const { return _value; }
    // For coins made at run time; placed coins take their value from the scene data.
    void SetValue(int value) { _value = value; }

    // Looks the shared controller up if no coin has yet, then registers this coin.
    void FindMyController();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;

    // Called by the controller as it is destroyed.
    static void ForgetController(const CollectableController& controller);

private:
    int _value = 100;
    static CollectableController* _controller;
};
