#pragma once
// "Stands on the point": the engine's vector equality, two points closer than 0.00001.

#include "engine/core/Math.h"

namespace hazards {

inline bool SamePoint(const Vector3& a, const Vector3& b)
{
    Vector3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace hazards
