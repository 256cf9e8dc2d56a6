#pragma once
// BombShieldView: the shield's trigger volume. Each enemy it touches (a collider tagged "Enemy"
// whose object has a rigid body) loses its velocity and gets `_force` along world up as a
// continuous force for one physics step; the log reads "Hit <name>". Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Collider;
class Fields;
class Rigidbody;

class BombShieldView : public Component {
public:
    static void Describe(Fields& f);

    float Force() const { return _force; }
    Rigidbody* LastPushed() const;
    void OnTriggerEnter(Collider& other) override;

private:
    float _force = 5000.0f;
    Ref<Rigidbody> _tempRig;
};
