#pragma once
// WarpZoneColliderView: a trigger volume that reports a warp wall. When a collider on layer 3
// enters it, it keeps the depth of its own object (local z scale) and raises OnTriggerWarpWall
// with it. Main thread only.

#include "game/core/BaseObjectView.h"

class Collider;
class Fields;

class WarpZoneColliderView : public BaseObjectView {
public:
    static constexpr int kWarpLayer = 3;
    static void Describe(Fields& f);

    float WarpOstacleDelta() const { return _warpObstacleDelta; }
    void OnTriggerEnter(Collider& other) override;

private:
    float _warpObstacleDelta = 0.0f;
};
