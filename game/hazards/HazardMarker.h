#pragma once
// HazardMarker: says "touching this hurts" in a way anyone who looks at the level can read,
// whatever the thing is (a saw, a falling object, any new obstacle). It sits on the object whose
// collider hurts and exposes what a watcher sees of it: its kind (a short word the content sets,
// such as "saw" or "log"), the box it fills in the world and how fast it moves.
//
// The velocity comes from the object's own loose rigid body when it has one; otherwise (a
// kinematic body moved by its script, or no body at all) it is measured from the object's
// position between physics steps.
//
// Every marker of a World is listed in that World's register, in the order they were created, so
// a planner finds them without walking the scene. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class Collider;
class Fields;
class Rigidbody;
class World;

class HazardMarker final : public Component {
public:
    static void Describe(Fields& f);

    // The markers alive in `world`, oldest first. The list is the world's own: stable while no
    // marker is created or destroyed.
    static const std::vector<HazardMarker*>& InWorld(const World& world);

    const std::string& Kind() const { return _kind; }
    // Hurts now: the object is active and its collider is on and solid.
    bool Armed() const;
    // Centre and half extents of the world-axis box that the collider fills.
    Vector3 Center() const;
    Vector3 HalfSize() const;
    Vector3 Velocity() const;

    // Leaves the register here, not in OnDestroy: a World that goes away tears its objects down
    // without callbacks, and a marker left listed would be found by the next World at that address.
    ~HazardMarker() override;

    void Awake() override;
    void FixedUpdate() override;

private:
    Collider* SolidCollider() const;

    const World* _world = nullptr;  // the World whose register lists this marker
    std::string _kind = "hazard";
    Vector3 _lastPosition{0.0f};
    Vector3 _measuredVelocity{0.0f};
    bool _measured = false;
};
