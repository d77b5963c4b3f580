/*
 * Builds and reshapes pooled triangle meshes in which slot 0 means "none". AddRockVertex pushes
 * box corners in or out by noise, BuildRockBox joins eight of them into the wanted faces, and
 * SubdivideMesh turns one mesh into a finer, rounder one in another mesh. Vertices and triangles
 * come from the mesh's pools through the two Take functions, whose 0 result at the cap ends the
 * step that asked. CopyBuildMesh appends one mesh to another, carrying triangle indices over to
 * the new slots.
 */
#include "engine/render/MeshShaping.h"

#include "engine/maths/ColorPack.h"
#include "engine/maths/HashNoiseAt.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Compared per axis with a distance in FindOrAdd, but with a squared length in Midpoint, where it
// stands for a length of 0.001.
constexpr float kSamePlace = 1e-6f;
constexpr uint32_t kCopyMapSize = 2000;

// A vertex worked out but not yet given a pool slot; FindOrAdd decides whether it needs one.
struct ShapedPoint {
    Vec3f position;
    float normal[4];
    float uv[2];
};

Vec3f PositionOf(const FullVertex& v)
{
    return {v.position[0], v.position[1], v.position[2]};
}

Vec3f NormalOf(const FullVertex& v)
{
    return {v.normal[0], v.normal[1], v.normal[2]};
}

ShapedPoint Corner(const FullVertex& v)
{
    ShapedPoint p{PositionOf(v), {v.normal[0], v.normal[1], v.normal[2], 1.0f}, {v.uv0[0], v.uv0[1]}};
    return p;
}

// With both normals (0, 1, 0) and an edge of length 2, the sum is (0, 2, 0) and the point rises by
// 0.1 x 2 x 2 = 0.4. The sum is not normalised for the lift, so ends whose normals diverge lift
// their midpoint less.
ShapedPoint Midpoint(const FullVertex& a, const FullVertex& b)
{
    const Vec3f pa = PositionOf(a);
    const Vec3f pb = PositionOf(b);
    const Vec3f sum = NormalOf(a) + NormalOf(b);
    const float edge = std::sqrt((pb - pa).LengthSq());
    ShapedPoint m;
    m.position = (pa + pb) * 0.5f + sum * (0.1f * edge);
    float scale = 1.0f;
    // Opposite normals cancel out; the scale then stays 1, which avoids dividing by zero.
    if (sum.LengthSq() > kSamePlace)
        scale = 1.0f / std::sqrt(sum.LengthSq());
    m.normal[0] = sum.x * scale;
    m.normal[1] = sum.y * scale;
    m.normal[2] = sum.z * scale;
    m.normal[3] = scale;
    m.uv[0] = (a.uv0[0] + b.uv0[0]) * 0.5f;
    m.uv[1] = (a.uv0[1] + b.uv0[1]) * 0.5f;
    return m;
}

// Matches by position alone, so the vertex found keeps its own normal, texture coordinates and
// colour and those of p are dropped. The scan is linear over the whole mesh, which makes
// subdivision cost grow with the square of the vertex count.
uint16_t FindOrAdd(BuildMesh& mesh, const ShapedPoint& p, uint32_t colour)
{
    for (uint16_t v = mesh.vertices.GetHead(); v != 0; v = mesh.vertices.Next(v)) {
        const float* q = mesh.vertices[v].position;
        if (std::fabs(q[0] - p.position.x) < kSamePlace && std::fabs(q[1] - p.position.y) < kSamePlace
            && std::fabs(q[2] - p.position.z) < kSamePlace)
            return v;
    }
    const uint16_t index = TakeMeshVertex(mesh);
    if (index == 0)
        return 0;
    FullVertex& v = mesh.vertices[index];
    v.position[0] = p.position.x;
    v.position[1] = p.position.y;
    v.position[2] = p.position.z;
    std::memcpy(v.normal, p.normal, sizeof(v.normal));
    v.uv0[0] = p.uv[0];
    v.uv0[1] = p.uv[1];
    v.colour = colour;
    return index;
}

void AddTriangle(BuildMesh& mesh, uint16_t a, uint16_t b, uint16_t c)
{
    const uint16_t t = TakeMeshTriangle(mesh);
    if (t == 0)
        return;
    BuildTriangle& tri = mesh.triangles[t];
    tri.index[0] = a;
    tri.index[1] = b;
    tri.index[2] = c;
}

} // namespace

uint16_t TakeMeshVertex(BuildMesh& mesh)
{
    return mesh.vertices.Take();
}

uint16_t TakeMeshTriangle(BuildMesh& mesh)
{
    return mesh.triangles.Take();
}

// The first two arguments are the ends of the shared diagonal, not neighbours: the outline runs
// q0, q3, q1, q2. A failed reservation adds neither triangle, so no half quad is left.
void AddMeshQuad(BuildMesh& mesh, uint16_t q0, uint16_t q1, uint16_t q2, uint16_t q3)
{
    if (!mesh.triangles.Reserve(3))
        return;
    AddTriangle(mesh, q0, q1, q2);
    AddTriangle(mesh, q0, q3, q1);
}

uint16_t AddRockVertex(BuildMesh& mesh, const Vec3f& centre, const Vec3f& offset, const uint8_t* noiseTable,
                       const float* colour)
{
    const float length = std::sqrt(offset.LengthSq());
    const float noise = HashNoiseAt(centre + offset, noiseTable);
    // A zero offset has no direction: the corner stays at the centre instead of becoming NaN.
    const Vec3f unit = length > 0.0f ? offset / length : Vec3f{};
    // Noise of -1, 0 and 1 gives 0.33, 0.66 and 0.99 of the offset's length.
    const float reach = ((noise + 1.0f) * 0.33f + 0.33f) * length;
    const uint16_t index = TakeMeshVertex(mesh);
    if (index == 0)
        return 0;
    FullVertex& v = mesh.vertices[index];
    const Vec3f position = centre + unit * reach;
    v.position[0] = position.x;
    v.position[1] = position.y;
    v.position[2] = position.z;
    v.normal[0] = unit.x;
    v.normal[1] = unit.y;
    v.normal[2] = unit.z;
    v.normal[3] = 1.0f;
    v.colour = PackColorARGB(colour[0], colour[1], colour[2], colour[3]);
    // The distance from the texture's centre grows from 0 facing up to 0.5 facing down, which
    // keeps coordinates within [0, 1]. A unit of (1, 0, 0) gives 0.25 and so (0.75, 0.5).
    const float k = (1.0f - unit.y) * 0.25f;
    float hx = unit.x;
    float hz = unit.z;
    const float flat = std::sqrt(hx * hx + hz * hz);
    // Straight up or down there is no horizontal direction to normalise, and the point lands at
    // about (0.5, 0.5).
    if (flat > 1e-6f) {
        hx /= flat;
        hz /= flat;
    }
    v.uv0[0] = v.uv1[0] = hx * k + 0.5f;
    v.uv0[1] = v.uv1[1] = hz * k + 0.5f;
    return index;
}

void BuildRockBox(BuildMesh& mesh, const Vec3f& a, const Vec3f& b, const Vec3f& c, const Vec3f& centre,
                  const uint8_t* noiseTable, const float* colour, uint32_t faceMask)
{
    // Corner order: +A+B+C, -A+B+C, +A+B-C, -A+B-C, +A-B+C, -A-B+C, +A-B-C, -A-B-C.
    uint16_t k[8];
    // Bit 1 of i flips A, bit 4 flips B and bit 2 flips C, so 5 is -A-B+C. The face table relies
    // on this numbering. All eight corners are taken whatever faceMask holds.
    for (int i = 0; i < 8; ++i) {
        const Vec3f offset = ((i & 1) ? -a : a) + ((i & 4) ? -b : b) + ((i & 2) ? -c : c);
        k[i] = AddRockVertex(mesh, centre, offset, noiseTable, colour);
    }
    struct Face {
        uint32_t bit;
        int q[4];
    };
    // Corners stand in AddMeshQuad's order, diagonal first: the +B face {2, 1, 3, 0} becomes (2,
    // 1, 3) and (2, 0, 1).
    static constexpr Face kFaces[6] = {
        {1, {2, 1, 3, 0}}, {2, {4, 7, 5, 6}}, {16, {0, 5, 1, 4}},
        {32, {6, 3, 7, 2}}, {4, {4, 2, 6, 0}}, {8, {1, 7, 3, 5}},
    };
    for (const Face& face : kFaces)
        if (faceMask & face.bit)
            AddMeshQuad(mesh, k[face.q[0]], k[face.q[1]], k[face.q[2]], k[face.q[3]]);
}

// The source is walked while the destination grows, so they must be different meshes. Two
// triangles sharing an edge give 9 vertices rather than 12 when their shared corners agree in
// position and normal.
void SubdivideMesh(BuildMesh& destination, const BuildMesh& source)
{
    for (uint16_t t = source.triangles.GetHead(); t != 0; t = source.triangles.Next(t)) {
        const uint16_t* i = source.triangles[t].index;
        const FullVertex& v0 = source.vertices[i[0]];
        const FullVertex& v1 = source.vertices[i[1]];
        const FullVertex& v2 = source.vertices[i[2]];
        const ShapedPoint points[6] = {Corner(v0), Corner(v1), Corner(v2),
                                       Midpoint(v0, v1), Midpoint(v1, v2), Midpoint(v2, v0)};
        uint16_t n[6];
        for (int k = 0; k < 6; ++k)
            n[k] = FindOrAdd(destination, points[k], v0.colour);
        // Points 3, 4 and 5 are the midpoints of edges 0-1, 1-2 and 2-0. Three corner triangles
        // and the middle one all keep the source's winding.
        AddTriangle(destination, n[0], n[3], n[5]);
        AddTriangle(destination, n[1], n[4], n[3]);
        AddTriangle(destination, n[2], n[5], n[4]);
        AddTriangle(destination, n[3], n[4], n[5]);
    }
}

void CopyBuildMesh(const BuildMesh& source, BuildMesh& destination)
{
    std::vector<uint16_t> renumbered(kCopyMapSize, 0);
    for (uint16_t v = source.vertices.GetHead(); v != 0; v = source.vertices.Next(v)) {
        const uint16_t index = TakeMeshVertex(destination);
        // At the vertex cap the copies made so far stay, but no triangle is added.
        if (index == 0)
            return;
        FullVertex& copy = destination.vertices[index];
        // The struct assignment also overwrites the pool links, so the destination's own are put
        // back; otherwise its list would follow the source's slots.
        const uint16_t next = copy.poolNext;
        const uint16_t prev = copy.poolPrev;
        copy = source.vertices[v];
        copy.poolNext = next;
        copy.poolPrev = prev;
        if (v < kCopyMapSize)
            renumbered[v] = index;
    }
    for (uint16_t t = source.triangles.GetHead(); t != 0; t = source.triangles.Next(t)) {
        const uint16_t* i = source.triangles[t].index;
        if (i[0] >= kCopyMapSize || i[1] >= kCopyMapSize || i[2] >= kCopyMapSize)
            continue;   // beyond the map the renumbering is unknown
        AddTriangle(destination, renumbered[i[0]], renumbered[i[1]], renumbered[i[2]]);
    }
}
