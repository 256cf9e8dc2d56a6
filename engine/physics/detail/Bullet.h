#pragma once
// Inside the physics room only: Bullet's headers and conversions between its types and ours.
// Nothing outside engine/physics includes this.

#include "engine/core/Math.h"

// Bullet's inline code trips GCC's flow warnings once inlined into ours; they are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

namespace physics_detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

}  // namespace physics_detail
