#pragma once
// The vertex data of the primitive shapes: positions and normals, indexed triangles wound
// counter-clockwise seen from outside. Built once on the CPU; cheap enough for software GL
// (a capsule is under 200 triangles, 64 in its light form, 24 in its least).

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

// Round shapes come in three levels of detail: full for what is near, light for what is small on
// screen, least for what is only a few pixels across (on screen or in the shadow map), where a
// few facets look the same as many and cost a fraction. Boxes and planes are the same at all.
enum class MeshDetail { Full, Light, Least };
inline constexpr int kMeshDetailCount = 3;

MeshData BuildPrimitive(PrimitiveShape shape, MeshDetail detail = MeshDetail::Full);
// Radius of a sphere around the origin that holds the unscaled shape.
float PrimitiveBoundingRadius(PrimitiveShape shape);
