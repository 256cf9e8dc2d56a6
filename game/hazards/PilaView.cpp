/*
 * Drives the saw from two weakly held markers and one direction flag. Awake puts it on the start
 * marker; FixedUpdate spins it, then lets StepTowards move it and report arrival, which flips the
 * flag. Without both markers it only spins.
 */
#include "game/hazards/PilaView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "game/hazards/VectorEquality.h"

void PilaView::Describe(Fields& f)
{
    f.Add("_startPosition", &PilaView::_startPosition);
    f.Add("_endPosition", &PilaView::_endPosition);
    f.Add("_speed", &PilaView::_speed);
    f.Add("_rotatingSpeed", &PilaView::_rotatingSpeed);
}

void PilaView::Awake()
{
    if (!_startPosition || !_endPosition) {
        GetLog().Warning("Saw {} lacks its {} point; it spins where it stands", GetGameObject().Name(),
                         !_startPosition ? "start" : "end");
        return;
    }
    GetTransform().SetPosition(_startPosition->GetTransform().Position());
}

bool PilaView::StepTowards(const GameObject& point)
{
    Transform& t = GetTransform();
    const Vector3 target = point.GetTransform().Position();
    // At speed 5 and a delta of 0.02 s this is 0.1 units. MoveTowards stops on the target instead
    // of passing it, so the test below can succeed.
    t.SetPosition(math::MoveTowards(t.Position(), target, _speed * GetTime().DeltaTime()));
    return hazards::SamePoint(t.Position(), target);
}

void PilaView::FixedUpdate()
{
    GetTransform().Rotate(Vector3(0.0f, _rotatingSpeed, 0.0f));
    GameObject* start = _startPosition.Get();
    GameObject* end = _endPosition.Get();
    if (!start || !end) return;
    if (_moveToEnd) {
        if (!StepTowards(*end)) return;
        _moveToEnd = false;
    }
    if (StepTowards(*start)) _moveToEnd = true;
}
