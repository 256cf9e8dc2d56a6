#pragma once
// Plain values of the physics layer: force modes, body constraints, layers and layer masks, the
// record of a ray-cast hit and the report handed to OnCollisionEnter.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <limits>

class Collider;
class GameObject;
class Rigidbody;

// How AddForce and AddTorque read their vector.
enum class ForceMode {
    Force,           // mass x distance / time^2, spread over the next step
    Acceleration,    // distance / time^2, spread over the next step, whatever the mass
    Impulse,         // mass x distance / time, at once
    VelocityChange,  // distance / time, at once, whatever the mass
};

// Rigidbody constraints: axes a body may not move along or turn about (world axes).
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1 << 1;
inline constexpr int FreezePositionY = 1 << 2;
inline constexpr int FreezePositionZ = 1 << 3;
inline constexpr int FreezeRotationX = 1 << 4;
inline constexpr int FreezeRotationY = 1 << 5;
inline constexpr int FreezeRotationZ = 1 << 6;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

namespace physics {

// Objects carry a layer 0..31; a layer mask has bit n set for layer n.
inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kAllLayers = -1;
// What a ray sees unless told otherwise: every layer but the ignore-ray-cast one.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr int LayerBit(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }

}  // namespace physics

// The nearest hit of a ray. The collider reference turns false once that collider is destroyed.
struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;

    Collider* GetCollider() const;
    // The body the hit collider belongs to, or nullptr for a static collider.
    Rigidbody* GetRigidbody() const;
    // The hit body's object, or the collider's own object when it has no body.
    GameObject* GetGameObject() const;
};

struct ContactPoint {
    Vector3 point{0.0f};
    // Points from the other collider towards the one receiving the report.
    Vector3 normal{0.0f};
    float separation = 0.0f;
};

// What OnCollisionEnter receives: the other side of the contact. Valid only during the call.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, if any
    GameObject* gameObject = nullptr;  // the other body's object, else the other collider's object
    Vector3 relativeVelocity{0.0f};    // the other side's velocity minus this side's, at the first contact
    int contactCount = 0;
    ContactPoint contacts[kMaxContacts];
};
