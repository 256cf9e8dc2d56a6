#pragma once
// Utilits: the game's class-wide timed routines. Each returns a Routine that the caller runs on a
// component of its choice with StartRoutine; the routine stops with that component. The routines
// are defined by the rooms that use them (spawning and moving: game/hazards; the shield and slow
// time: game/core/Utilits.cpp).
// Main thread only, like every routine.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Asset.h"

#include <memory>
#include <vector>

class GameObject;
class Prefab;

// The templates of one pack of falling objects, in dropping order.
using FallingObjectTemplates = std::vector<Asset<Prefab>>;

class Utilits {
public:
    Utilits() = delete;

    // Where the object being spawned goes; scratch shared by every spawning routine.
    static inline Vector3 _temp{0.0f};

    // Drops the objects one after another under `transform` (the spawner), `deltaTime` seconds of
    // real time apart, at the sideways offsets 0, -1.6, +3.2, -4.8 (repeating) along world X, and
    // raises OnAddFallingObject for each copy. Ends one interval after the last object, or once
    // the spawner is gone.
    static Routine CreatingObjects(std::shared_ptr<const FallingObjectTemplates> objects, Ref<GameObject> transform,
                                   float deltaTime);

    // Grows the shield from nothing: local scale 0.1 x i on every axis for i = 0 .. 499, one step
    // per frame (the first at once), then hides it on the frame after. Counted in frames, not time.
    static Routine BombShieldBehavior(Ref<GameObject> shield);

    // One slow-time period: raises OnStartSlowMode, waits `duration` seconds of real time (the time
    // scale does not stretch it), raises OnEndingSlowMode. It changes nothing else itself.
    static Routine CountSlowMode(float duration);

    // Moves `obj` towards `target` by at most speed x the frame's game-time step, once per frame,
    // until it stands on the target or no longer exists.
    static Routine MoveToTarget(Ref<GameObject> obj, Vector3 target, float speed);
};
