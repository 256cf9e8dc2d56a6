/*
 * Checks the built-in meshes as geometry alone, with no renderer or GL context. A table pairs each
 * shape and detail with a triangle budget, and one parameterised test runs over its rows, checking
 * normals, bounds and winding before it looks for holes. A separate test measures the shapes'
 * extents at the default detail.
 */
#include "engine/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

struct MeshCase {
    PrimitiveShape shape;
    MeshDetail detail;
    const char* name;
    size_t maxTriangles;
    // False for the plane, whose outer edges belong to a single triangle and would count as holes.
    bool closed;
};

const MeshCase kMeshes[] = {
    {PrimitiveShape::Box, MeshDetail::Full, "box", 12, true},
    {PrimitiveShape::Sphere, MeshDetail::Full, "sphere", 200, true},
    {PrimitiveShape::Sphere, MeshDetail::Light, "light sphere", 64, true},
    {PrimitiveShape::Sphere, MeshDetail::Least, "least sphere", 24, true},
    {PrimitiveShape::Capsule, MeshDetail::Full, "capsule", 200, true},
    {PrimitiveShape::Capsule, MeshDetail::Light, "light capsule", 64, true},
    {PrimitiveShape::Capsule, MeshDetail::Least, "least capsule", 24, true},
    {PrimitiveShape::Cylinder, MeshDetail::Full, "cylinder", 64, true},
    {PrimitiveShape::Cylinder, MeshDetail::Light, "light cylinder", 32, true},
    {PrimitiveShape::Cylinder, MeshDetail::Least, "least cylinder", 20, true},
    {PrimitiveShape::Plane, MeshDetail::Full, "plane", 2, false},
};

class Primitive : public ::testing::TestWithParam<MeshCase> {};

// Every face is wound counter-clockwise seen from outside (the renderer culls by winding), its
// normals point outwards, nothing pokes out of the culling sphere, and closed shapes have no
// holes: every edge is shared by exactly two triangles, once in each direction.
TEST_P(Primitive, IsWoundOutwardsFitsItsBoundsAndHasNoHoles)
{
    const MeshCase& c = GetParam();
    MeshData m = BuildPrimitive(c.shape, c.detail);
    ASSERT_GT(m.TriangleCount(), 0u);
    EXPECT_LE(m.TriangleCount(), c.maxTriangles);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    float radius = PrimitiveBoundingRadius(c.shape);
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_LE(glm::length(v.position), radius + 1e-4f);
    }
    std::map<std::pair<uint16_t, uint16_t>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        uint16_t a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
        // Stops the test before a bad index is used to read the vertices below.
        ASSERT_LT(std::max({a, b, d}), m.vertices.size());
        Vector3 pa = m.vertices[a].position, pb = m.vertices[b].position, pd = m.vertices[d].position;
        // Points towards a viewer who sees a, b, d run counter-clockwise, and its length is twice
        // the triangle's area, so a length near zero means a collapsed triangle.
        Vector3 face = glm::cross(pb - pa, pd - pa);
        ASSERT_GT(glm::length(face), 1e-7f) << "a degenerate triangle at " << i / 3;
        // On curved shapes a corner's normal can differ from the face's, so the sum of all three
        // stands for outwards.
        Vector3 normals = m.vertices[a].normal + m.vertices[b].normal + m.vertices[d].normal;
        EXPECT_GT(glm::dot(face, normals), 0.0f) << "triangle " << i / 3 << " faces inwards";
        // Edges are counted with their direction: a neighbour wound the same way runs along the
        // shared edge from the other end and so lands on the reversed pair.
        ++edges[{a, b}];
        ++edges[{b, d}];
        ++edges[{d, a}];
    }
    if (!c.closed) return;
    // Seams share positions, not indices, on some shapes; weld by position for the check.
    auto key = [&](uint16_t i) {
        const Vector3& p = m.vertices[i].position;
        // Rounds to a ten-thousandth, so corners that differ only by float error get the same key:
        // (0.5, -0.5, 0.5) becomes "5000,-5000,5000".
        return std::to_string(int(std::round(p.x * 1e4f))) + "," + std::to_string(int(std::round(p.y * 1e4f))) +
               "," + std::to_string(int(std::round(p.z * 1e4f)));
    };
    std::map<std::pair<std::string, std::string>, int> welded;
    // Adds rather than assigns, because different index pairs can weld into one edge and each use
    // must count.
    for (const auto& [e, n] : edges) welded[{key(e.first), key(e.second)}] += n;
    for (const auto& [e, n] : welded) {
        // One use per direction plus an existing reverse gives exactly two triangles per edge. A
        // count of 2 means overlapping triangles or a neighbour wound the wrong way.
        EXPECT_EQ(n, 1) << "edge " << e.first << " -> " << e.second << " used " << n << " times";
        EXPECT_EQ(welded.count({e.second, e.first}), 1u) << "open edge " << e.first << " -> " << e.second;
    }
}

// Test names may hold only letters, digits and underscores, so "light sphere" becomes
// "light_sphere". Names in the table must stay distinct after this change.
INSTANTIATE_TEST_SUITE_P(Shapes, Primitive, ::testing::ValuesIn(kMeshes), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

TEST(PrimitiveSizes, FollowTheUsualUnitShapes)
{
    auto extent = [](PrimitiveShape s) {
        // Starts inside out, so the first vertex replaces both corners.
        Vector3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : BuildPrimitive(s).vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return hi - lo;
    };
    EXPECT_EQ(extent(PrimitiveShape::Box), Vector3(1, 1, 1));
    EXPECT_NEAR(extent(PrimitiveShape::Sphere).y, 1.0f, 1e-5f);
    // Two high and one wide, so scaling a capsule evenly keeps it twice as tall as it is thick.
    EXPECT_NEAR(extent(PrimitiveShape::Capsule).y, 2.0f, 1e-5f);
    EXPECT_NEAR(extent(PrimitiveShape::Capsule).x, 1.0f, 1e-5f);
    EXPECT_NEAR(extent(PrimitiveShape::Cylinder).y, 2.0f, 1e-5f);
    // Flat at zero height and 10 units a side, so a plane scaled by 4 covers 40 units.
    EXPECT_EQ(extent(PrimitiveShape::Plane), Vector3(10, 0, 10));
}

}  // namespace
