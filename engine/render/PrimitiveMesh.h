#pragma once
// The vertex data of the primitive shapes: positions and normals, indexed triangles wound
// counter-clockwise seen from outside. Built once on the CPU; cheap enough for software GL
// (a capsule is under 200 triangles, 64 in its light form).

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    size_t TriangleCount() const { return indices.size() / 3; }
};

// Round shapes come in two levels of detail: full for what is near, light for what is small on
// screen and for the shadow map. Boxes and planes are the same at both.
enum class MeshDetail { Full, Light };

MeshData BuildPrimitive(PrimitiveShape shape, MeshDetail detail = MeshDetail::Full);
// Radius of a sphere around the origin that holds the unscaled shape.
float PrimitiveBoundingRadius(PrimitiveShape shape);
