/*
 * Filters trigger contacts by layer and passes this volume's own depth on to the input events.
 */
#include "game/player/WarpZoneColliderView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "game/core/InputEvents.h"

void WarpZoneColliderView::Describe(Fields& f) { f.Add("_warpObstacleDelta", &WarpZoneColliderView::_warpObstacleDelta); }

void WarpZoneColliderView::OnTriggerEnter(Collider& other)
{
    if (other.GetGameObject().Layer() != kWarpLayer) return;
    // Stored before the hub is checked, so WarpOstacleDelta is up to date even when nothing is
    // raised.
    _warpObstacleDelta = GetTransform().LocalScale().z;
    if (InputEvents::current) InputEvents::current->TriggerWarpWall(_warpObstacleDelta);
}
