#pragma once
// The vertex data of the primitive shapes: positions and normals, indexed triangles wound
// counter-clockwise seen from outside. Built once on the CPU; cheap enough for software GL
// (a capsule is under 200 triangles).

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

MeshData BuildPrimitive(PrimitiveShape shape);
// Radius of a sphere around the origin that holds the unscaled shape.
float PrimitiveBoundingRadius(PrimitiveShape shape);
