/*
 * Builds the vertices and triangles of each primitive around the origin. BuildPrimitive picks a
 * builder and its facet counts; the sphere and the capsule share one routine that stacks rings
 * between two poles and differ only in the profile they hand it. Everything goes through the same
 * vertex helper, and the winding has to stay counter-clockwise from outside, since one-sided
 * drawing depends on it.
 */
#include "engine/render/PrimitiveMesh.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

void AddQuad(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    // a-b-c-d counter-clockwise seen from outside
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Returns the new vertex's index, which must fit 16 bits; the largest mesh built here, the full
// sphere, has 14 * 7 + 2 = 100 vertices. The normal must not be zero, or normalizing it fails.
uint16_t AddVertex(MeshData& m, Vector3 p, Vector3 n)
{
    m.vertices.push_back({p, glm::normalize(n)});
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

MeshData Box()
{
    MeshData m;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // Two axes across the face so that u x v = n.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        // For n = +x, u starts as +y, v becomes +z and the second cross product gives +y again.
        Vector3 v = glm::cross(n, u);
        u = glm::cross(v, n);
        Vector3 c = n * 0.5f;
        // Each face gets four vertices of its own, so its normal stays flat up to the edges: 24
        // vertices in all. This corner order turns counter-clockwise about n.
        uint16_t a = AddVertex(m, c - u * 0.5f - v * 0.5f, n);
        uint16_t b = AddVertex(m, c + u * 0.5f - v * 0.5f, n);
        uint16_t d = AddVertex(m, c + u * 0.5f + v * 0.5f, n);
        uint16_t e = AddVertex(m, c - u * 0.5f + v * 0.5f, n);
        AddQuad(m, a, b, d, e);
    }
    return m;
}

// Rings of vertices around y from the top pole down; each ring is `segments` vertices.
// `profile` gives (radius, y, normal y-share) for ring i of `rings` (poles excluded).
template <class Profile>
MeshData Revolved(int segments, int rings, float topY, float bottomY, Profile profile)
{
    // The top pole is vertex 0, ring r starts at 1 + r * segments, and the bottom pole comes last;
    // the index lambda below relies on this order.
    MeshData m;
    uint16_t top = AddVertex(m, {0, topY, 0}, {0, 1, 0});
    for (int r = 0; r < rings; ++r) {
        auto [radius, y, ny, nr] = profile(r);
        for (int s = 0; s < segments; ++s) {
            float a = 2.0f * kPi * float(s) / float(segments);
            Vector3 dir(std::cos(a), 0.0f, std::sin(a));
            AddVertex(m, {dir.x * radius, y, dir.z * radius}, {dir.x * nr, ny, dir.z * nr});
        }
    }
    uint16_t bottom = AddVertex(m, {0, bottomY, 0}, {0, -1, 0});
    // The remainder closes the seam: with 8 segments, s = 8 is vertex 0 of the ring again.
    auto at = [&](int r, int s) { return static_cast<uint16_t>(1 + r * segments + (s % segments)); };
    // The angle runs from +x towards +z, which is clockwise seen from above, so the top fan takes
    // s + 1 before s and the bottom fan the reverse.
    for (int s = 0; s < segments; ++s) m.indices.insert(m.indices.end(), {top, at(0, s + 1), at(0, s)});
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) AddQuad(m, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    for (int s = 0; s < segments; ++s) m.indices.insert(m.indices.end(), {bottom, at(rings - 1, s), at(rings - 1, s + 1)});
    return m;
}

// Unpacked by position in Revolved, so the order of these fields matters: radius and height, then
// the normal's y and outward shares.
struct Ring {
    float radius, y, ny, nr;
};

MeshData Sphere(int segments, int stacks)
{
    // The poles are not rings, hence stacks - 1. With 8 stacks, ring 3 has phi = pi * 4 / 8, the
    // equator.
    return Revolved(segments, stacks - 1, 0.5f, -0.5f, [stacks](int r) {
        float phi = kPi * float(r + 1) / float(stacks);
        return Ring{0.5f * std::sin(phi), 0.5f * std::cos(phi), std::cos(phi), std::sin(phi)};
    });
}

MeshData Capsule(int segments, int capStacks)
{
    // Radius 0.5, 2 high: two hemispheres joined by one band of the body. The last ring of each
    // cap is its equator.
    return Revolved(segments, 2 * capStacks, 1.0f, -1.0f, [capStacks](int r) {
        bool upper = r < capStacks;
        // With capStacks 4, rings 0 to 3 give k = 1 to 4 and rings 4 to 7 give 4 down to 1. Rings
        // 3 and 4 are thus the two equators, at y 0.5 and -0.5, and the band between them is the
        // body.
        int k = upper ? r + 1 : 2 * capStacks - r;  // stacks away from the pole
        float phi = 0.5f * kPi * float(k) / float(capStacks);
        float centreY = upper ? 0.5f : -0.5f;
        float sign = upper ? 1.0f : -1.0f;
        return Ring{0.5f * std::sin(phi), centreY + sign * 0.5f * std::cos(phi), sign * std::cos(phi), std::sin(phi)};
    });
}

MeshData Cylinder(int segments)
{
    MeshData m;
    // Side: own vertices, so the rim has sharp edges.
    for (int s = 0; s < segments; ++s) {
        float a = 2.0f * kPi * float(s) / float(segments);
        Vector3 dir(std::cos(a), 0.0f, std::sin(a));
        AddVertex(m, dir * 0.5f + Vector3(0, 1, 0), dir);
        AddVertex(m, dir * 0.5f + Vector3(0, -1, 0), dir);
    }
    for (int s = 0; s < segments; ++s) {
        // Side vertices come in pairs, top even and bottom odd; the remainder joins the last pair
        // to the first.
        uint16_t t0 = static_cast<uint16_t>(2 * s), b0 = t0 + 1;
        uint16_t t1 = static_cast<uint16_t>(2 * ((s + 1) % segments)), b1 = t1 + 1;
        AddQuad(m, t0, t1, b1, b0);
    }
    for (float side : {1.0f, -1.0f}) {
        // The rim is repeated with vertical normals, then filled as a fan from its first vertex
        // without a centre: 16 segments make 14 triangles.
        uint16_t first = static_cast<uint16_t>(m.vertices.size());
        for (int s = 0; s < segments; ++s) {
            float a = 2.0f * kPi * float(s) / float(segments);
            AddVertex(m, {std::cos(a) * 0.5f, side, std::sin(a) * 0.5f}, {0, side, 0});
        }
        for (int s = 1; s + 1 < segments; ++s) {
            auto b = static_cast<uint16_t>(first + s), c = static_cast<uint16_t>(first + s + 1);
            if (side > 0)
                m.indices.insert(m.indices.end(), {first, c, b});
            else
                m.indices.insert(m.indices.end(), {first, b, c});
        }
    }
    return m;
}

MeshData Plane()
{
    MeshData m;
    Vector3 n(0, 1, 0);
    uint16_t a = AddVertex(m, {-5, 0, -5}, n);
    uint16_t b = AddVertex(m, {-5, 0, 5}, n);
    uint16_t c = AddVertex(m, {5, 0, 5}, n);
    uint16_t d = AddVertex(m, {5, 0, -5}, n);
    AddQuad(m, a, b, c, d);
    return m;
}

}  // namespace

MeshData BuildPrimitive(PrimitiveShape shape, MeshDetail detail)
{
    const bool full = detail == MeshDetail::Full, light = detail == MeshDetail::Light;
    switch (shape) {
    case PrimitiveShape::Box: return Box();
    // 196, 64 and 24 triangles: twice the segments times the rings.
    case PrimitiveShape::Sphere: return full ? Sphere(14, 8) : light ? Sphere(8, 5) : Sphere(6, 3);
    case PrimitiveShape::Capsule: return full ? Capsule(12, 4) : light ? Capsule(8, 2) : Capsule(6, 1);
    case PrimitiveShape::Cylinder: return full ? Cylinder(16) : light ? Cylinder(8) : Cylinder(6);
    case PrimitiveShape::Plane: return Plane();
    }
    // Reached only with a value outside the enum.
    return Box();
}

// Measured from the sizes built above and rounded up, so corners stay inside: the box has half a
// diagonal of 0.86603, the cylinder sqrt(1 + 0.25) = 1.11803, the plane 5 * sqrt(2) = 7.07107.
// Change them together with the meshes.
float PrimitiveBoundingRadius(PrimitiveShape shape)
{
    switch (shape) {
    case PrimitiveShape::Box: return 0.8661f;
    case PrimitiveShape::Sphere: return 0.5f;
    case PrimitiveShape::Capsule: return 1.0f;
    case PrimitiveShape::Cylinder: return 1.1181f;
    case PrimitiveShape::Plane: return 7.0711f;
    }
    return 1.0f;
}
