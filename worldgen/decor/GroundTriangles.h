#pragma once

#include <array>
#include <cstdint>
#include <vector>

/// The triangles of a landscape cell's ground and how they are grouped into primitives: by decal
/// material (far meshes), or by material and the three texture types they blend (splat meshes).
namespace groundtriangles {

constexpr int kSide = 25;
constexpr int kTriangles = 2 * (kSide - 1) * (kSide - 1);
constexpr uint16_t kNoDecal = 4095;
constexpr uint8_t kNoType = 255;
constexpr int kGroundTypes = 40;

/// What the ground query packed for one grid point: its decal material (the road id, 4095 for
/// none) and its four strongest ground texture types with their weights (0 to 255).
struct PointCover {
    uint16_t material = kNoDecal;
    uint8_t types[4] = {kNoType, kNoType, kNoType, kNoType};
    uint8_t weights[4] = {};
};

struct Triangle {
    uint16_t corners[3];
    uint16_t material;
    uint8_t types[3];
};

/// The 1152 triangles of the grid, quad by quad in row order: (k, k + 1, k + 25) and
/// (k + 1, k + 26, k + 25) for the quad whose first point is k.
std::array<Triangle, kTriangles> SplitQuads();

/// The decal material of a triangle: its first corner's; when that has none, the quad's point
/// k + 25 (its third corner); when that has none too, its remaining corner's.
uint16_t MaterialOf(const Triangle& t, const PointCover* points);

/// The texture types a splat triangle blends: each type weighs the most any corner gives it; the
/// three heaviest are kept when the third outweighs threshold, two when only the second does,
/// else the heaviest alone (ties go to the lower type; types no corner gives are never kept);
/// kept types in index order, 255 after.
void SplatTypesOf(const Triangle& t, const PointCover* points, int threshold, uint8_t out[3]);

/// Triangles with one key in order of their first triangle, every triangle in exactly one group.
struct Group {
    uint16_t material;
    uint8_t types[3];
    std::vector<uint16_t> triangles;
};
std::vector<Group> GroupByMaterial(const std::array<Triangle, kTriangles>& triangles);
std::vector<Group> GroupByMaterialAndTypes(const std::array<Triangle, kTriangles>& triangles);

/// The two blend bytes of a splat vertex from its weights of the group's three types (0 to 255):
/// the fine one round(255 w1 / (w0 + w1)) when w1 is not 0, the coarse one
/// round(255 clamp(max(w2, 255 - (w0 + w1)) / 255)) when w2 is not 0; absent ones keep the vertex's.
struct SplatBlend {
    bool hasFine = false;
    uint8_t fine = 0;
    bool hasCoarse = false;
    uint8_t coarse = 0;
};
SplatBlend NormalizeSplatWeights(int w0, int w1, int w2);

/// The weight a point gives a texture type, 0 when its four do not include it.
int WeightOf(const PointCover& point, uint8_t type);

} // namespace groundtriangles
