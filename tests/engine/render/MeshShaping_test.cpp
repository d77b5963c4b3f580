/*
 * Checks rock box building, mesh subdivision and mesh copying by counting used slots and reading
 * vertex positions, normals and texture coordinates. Meshes are built in local BuildMesh objects,
 * either through BuildRockBox or by hand through AddVertex, and walked from GetHead through Next
 * until slot 0. Noise tables hold one repeated byte, so the result does not depend on which entry
 * a corner happens to read.
 */
#include "engine/render/MeshShaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

struct NoiseTable {
    uint8_t bytes[256];
    explicit NoiseTable(uint8_t value) { std::memset(bytes, value, sizeof(bytes)); }
};

const float kGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};

float Distance(const FullVertex& v, const Vec3f& centre)
{
    const Vec3f d = Vec3f{v.position[0], v.position[1], v.position[2]} - centre;
    return std::sqrt(d.LengthSq());
}

// Takes a slot first and then fills it through a reference into the mesh. The slot number is
// returned because triangles refer to vertices by slot.
uint16_t AddVertex(BuildMesh& mesh, float x, float y, float z, float nx, float ny, float nz)
{
    const uint16_t v = TakeMeshVertex(mesh);
    FullVertex& f = mesh.vertices[v];
    f.position[0] = x;
    f.position[1] = y;
    f.position[2] = z;
    f.normal[0] = nx;
    f.normal[1] = ny;
    f.normal[2] = nz;
    f.normal[3] = 1.0f;
    return v;
}

} // namespace

TEST(MeshShaping, RockBoxFacesFollowTheMask)
{
    const NoiseTable noise(0);
    // Each set bit of the mask adds one face of two triangles: 1 | 32 has two bits and gives 4,
    // and 63 has six bits and gives 12. The eight corners are made even when the mask is 0.
    const struct {
        uint32_t mask;
        uint16_t triangles;
    } cases[] = {{0, 0}, {1, 2}, {1 | 32, 4}, {63, 12}};
    for (const auto& c : cases) {
        BuildMesh mesh;
        BuildRockBox(mesh, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {}, noise.bytes, kGrey, c.mask);
        EXPECT_EQ(mesh.vertices.GetUsedCount(), 8) << c.mask;
        EXPECT_EQ(mesh.triangles.GetUsedCount(), c.triangles) << c.mask;
    }
}

TEST(MeshShaping, NoiseSetsHowFarCornersReach)
{
    const Vec3f centre{10, 0, -4};
    // The half axes have lengths 2, 1 and 2, so a full corner lies sqrt(4 + 1 + 4) = 3 from the
    // centre. Noise 0 must put it at 0.66 * 3 = 1.98 and noise 255 at 0.99 * 3 = 2.97.
    for (const auto& [value, reach] : {std::pair<uint8_t, float>{0, 0.66f}, {255, 0.99f}}) {
        const NoiseTable noise(value);
        BuildMesh mesh;
        BuildRockBox(mesh, {2, 0, 0}, {0, 1, 0}, {0, 0, 2}, centre, noise.bytes, kGrey, 0);
        const float full = std::sqrt(9.0f);
        for (uint16_t v = mesh.vertices.GetHead(); v != 0; v = mesh.vertices.Next(v)) {
            EXPECT_NEAR(Distance(mesh.vertices[v], centre), reach * full, 1e-4f);
            EXPECT_EQ(mesh.vertices[v].normal[3], 1.0f);
            EXPECT_EQ(mesh.vertices[v].position[3], 0.0f);
        }
    }
}

TEST(MeshShaping, RockTextureCoordinatesProjectFromAbove)
{
    const NoiseTable noise(0);
    BuildMesh mesh;
    const uint16_t v = AddRockVertex(mesh, {}, {0, -1, 0}, noise.bytes, kGrey);
    EXPECT_FLOAT_EQ(mesh.vertices[v].uv0[0], 0.5f) << "straight down has no direction on the ground";
    const uint16_t w = AddRockVertex(mesh, {}, {3, 0, 0}, noise.bytes, kGrey);
    EXPECT_FLOAT_EQ(mesh.vertices[w].uv0[0], 0.75f);
    EXPECT_FLOAT_EQ(mesh.vertices[w].uv1[1], 0.5f);
}

TEST(MeshShaping, SubdividingTwoTrianglesSharesCornersAndTheCommonMidpoint)
{
    BuildMesh source;
    const uint16_t a = AddVertex(source, 0, 0, 0, 0, 1, 0);
    const uint16_t b = AddVertex(source, 1, 0, 0, 0, 1, 0);
    const uint16_t c = AddVertex(source, 0, 0, 1, 0, 1, 0);
    const uint16_t d = AddVertex(source, 1, 0, 1, 0, 1, 0);
    // The quad becomes two triangles with one common edge, so it has 4 corners and 5 edges.
    // Subdividing gives 2 * 4 = 8 triangles and 4 + 5 = 9 vertices; an unshared midpoint or corner
    // would raise the vertex count.
    AddMeshQuad(source, a, d, b, c);
    BuildMesh destination;
    SubdivideMesh(destination, source);
    EXPECT_EQ(destination.triangles.GetUsedCount(), 8);
    EXPECT_EQ(destination.vertices.GetUsedCount(), 9);
    // Every midpoint is lifted by a tenth of its edge along the unit normal sum (0, 2, 0).
    int lifted = 0;
    for (uint16_t v = destination.vertices.GetHead(); v != 0; v = destination.vertices.Next(v))
        if (destination.vertices[v].position[1] > 0.0f)
            ++lifted;
    // The four corners stay at y = 0, which leaves the five midpoints as the lifted ones.
    EXPECT_EQ(lifted, 5);
}

TEST(MeshShaping, MidpointBetweenOppositeNormalsIsNotLifted)
{
    BuildMesh source;
    const uint16_t a = AddVertex(source, 0, 0, 0, 0, 1, 0);
    // The normals at a and b cancel to a zero sum, which has no direction to lift along, so the
    // midpoint must stay on the edge with a zero normal.
    const uint16_t b = AddVertex(source, 2, 0, 0, 0, -1, 0);
    const uint16_t c = AddVertex(source, 0, 0, 2, 0, 1, 0);
    const uint16_t t = TakeMeshTriangle(source);
    source.triangles[t].index[0] = a;
    source.triangles[t].index[1] = b;
    source.triangles[t].index[2] = c;
    BuildMesh destination;
    SubdivideMesh(destination, source);
    // The expectations sit inside a search, so without this flag the test would pass when no
    // midpoint matched. Only the edge from a to b has its middle at x = 1, z = 0.
    bool found = false;
    for (uint16_t v = destination.vertices.GetHead(); v != 0; v = destination.vertices.Next(v)) {
        const FullVertex& m = destination.vertices[v];
        if (m.position[0] == 1.0f && m.position[2] == 0.0f) {
            found = true;
            EXPECT_EQ(m.position[1], 0.0f);
            EXPECT_EQ(m.normal[0], 0.0f);
            EXPECT_EQ(m.normal[1], 0.0f);
            EXPECT_EQ(m.normal[2], 0.0f);
        }
    }
    EXPECT_TRUE(found);
}

TEST(MeshShaping, CopyRenumbersIntoTheDestination)
{
    BuildMesh empty;
    BuildMesh destination;
    // This vertex occupies slot 1 of the destination before either copy, so copied indices that
    // were not renumbered would point at it.
    AddVertex(destination, 5, 5, 5, 0, 1, 0);
    CopyBuildMesh(empty, destination);
    EXPECT_EQ(destination.vertices.GetUsedCount(), 1);
    EXPECT_EQ(destination.triangles.GetUsedCount(), 0);

    const NoiseTable noise(128);
    BuildMesh rock;
    BuildRockBox(rock, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {}, noise.bytes, kGrey, 63);
    CopyBuildMesh(rock, destination);
    // The destination's own vertex and the 8 rock corners make 9.
    EXPECT_EQ(destination.vertices.GetUsedCount(), 9);
    EXPECT_EQ(destination.triangles.GetUsedCount(), 12);
    for (uint16_t t = destination.triangles.GetHead(); t != 0; t = destination.triangles.Next(t))
        for (uint16_t i : destination.triangles[t].index)
            EXPECT_GE(i, 2) << "slot 1 is the destination's own vertex";
}
