#pragma once
// PilaView: a spinning saw blade that travels back and forth between two marker objects of its
// level. Every physics step it turns by a fixed angle about its own up axis (whatever the step's
// length) and moves towards the end it is heading for at a speed in units per second of game
// time, never past it; the end points are read every step, so moving a marker moves the path.
// On reaching the end point it heads back in the same step; on reaching the start point it waits
// there for the next step. What touching it does comes from its collider and tag.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Fields;
class GameObject;

class PilaView final : public Component {
public:
    static void Describe(Fields& f);

    bool MovingToEnd() const { return _moveToEnd; }

    void Awake() override;
    void FixedUpdate() override;

private:
    // Moves towards the point by one step's travel; true once the saw stands on it.
    bool StepTowards(const GameObject& point);

    Ref<GameObject> _startPosition;
    Ref<GameObject> _endPosition;
    float _speed = 5.0f;
    float _rotatingSpeed = 5.0f;
    bool _moveToEnd = true;
};
