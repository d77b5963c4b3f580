/*
 * Cuts the grid into triangles, works out what each is drawn with, and collects triangles with
 * equal keys into groups. SplitQuads leaves materials and types empty; they have to be filled in,
 * with MaterialOf and SplatTypesOf reading one row-major array of point covers, before a grouping
 * call can tell triangles apart. Groups hold indices into the triangle array, so its order must
 * not change while they are in use.
 */
#include "worldgen/decor/GroundTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace groundtriangles {

std::array<Triangle, kTriangles> SplitQuads()
{
    std::array<Triangle, kTriangles> out{};
    int n = 0;
    for (int row = 0; row < kSide - 1; ++row) {
        for (int column = 0; column < kSide - 1; ++column) {
            const auto k = static_cast<uint16_t>(row * kSide + column);
            // The quad at row 1, column 2 has k = 27 and gives (27, 28, 52) and (28, 53, 52).
            out[n++] = {{k, static_cast<uint16_t>(k + 1), static_cast<uint16_t>(k + kSide)}, kNoDecal, {kNoType, kNoType, kNoType}};
            out[n++] = {{static_cast<uint16_t>(k + 1), static_cast<uint16_t>(k + kSide + 1), static_cast<uint16_t>(k + kSide)},
                        kNoDecal,
                        {kNoType, kNoType, kNoType}};
        }
    }
    return out;
}

uint16_t MaterialOf(const Triangle& t, const PointCover* points)
{
    // Both triangles of a quad hold its point k + 25 as their third corner.
    for (int corner : {0, 2, 1})
        if (points[t.corners[corner]].material != kNoDecal)
            return points[t.corners[corner]].material;
    return kNoDecal;
}

int WeightOf(const PointCover& point, uint8_t type)
{
    int weight = 0;
    // A type listed twice counts with its larger weight, not the sum, as in SplatTypesOf.
    for (int i = 0; i < 4; ++i)
        if (point.types[i] == type)
            weight = std::max<int>(weight, point.weights[i]);
    return weight;
}

void SplatTypesOf(const Triangle& t, const PointCover* points, int threshold, uint8_t out[3])
{
    int weights[kGroundTypes] = {};
    for (uint16_t corner : t.corners)
        for (int i = 0; i < 4; ++i) {
            const uint8_t type = points[corner].types[i];
            // Skips kNoType (255) and any other index that would write past the end of weights.
            if (type < kGroundTypes)
                weights[type] = std::max<int>(weights[type], points[corner].weights[i]);
        }
    int best[3] = {-1, -1, -1};
    for (int type = 0; type < kGroundTypes; ++type) {
        if (weights[type] == 0)
            continue;
        int at = type;
        // best stays in descending weight: a type takes the first slot it beats, and the one it
        // pushes out moves on to the next. Types 3, 7 and 9 with weights 100, 200 and 50 end as 7,
        // 3, 9.
        for (int& slot : best) {
            if (slot < 0 || weights[at] > weights[slot])
                std::swap(slot, at);
            if (at < 0)
                break;
        }
    }
    // In that example a threshold of 60 keeps two types, since 50 fails and 100 passes.
    const int kept = best[2] >= 0 && weights[best[2]] > threshold ? 3 : best[1] >= 0 && weights[best[1]] > threshold ? 2 : 1;
    // Index order gives equal sets equal bytes whatever their weights, which the memcmp in
    // GroupByMaterialAndTypes relies on.
    std::sort(best, best + kept);
    for (int i = 0; i < 3; ++i)
        out[i] = i < kept && best[i] >= 0 ? static_cast<uint8_t>(best[i]) : kNoType;
}

namespace {

template <class Same>
std::vector<Group> GroupBy(const std::array<Triangle, kTriangles>& triangles, Same same)
{
    std::vector<Group> groups;
    std::vector<bool> taken(triangles.size(), false);
    for (size_t first = 0; first < triangles.size(); ++first) {
        if (taken[first])
            continue;
        Group group{triangles[first].material, {}, {}};
        // When grouping by material alone, these are just the first triangle's types; others in
        // the group may differ.
        std::memcpy(group.types, triangles[first].types, sizeof group.types);
        for (size_t t = first; t < triangles.size(); ++t)
            if (!taken[t] && same(triangles[first], triangles[t])) {
                taken[t] = true;
                group.triangles.push_back(static_cast<uint16_t>(t));
            }
        groups.push_back(std::move(group));
    }
    return groups;
}

} // namespace

std::vector<Group> GroupByMaterial(const std::array<Triangle, kTriangles>& triangles)
{
    return GroupBy(triangles, [](const Triangle& a, const Triangle& b) { return a.material == b.material; });
}

std::vector<Group> GroupByMaterialAndTypes(const std::array<Triangle, kTriangles>& triangles)
{
    return GroupBy(triangles, [](const Triangle& a, const Triangle& b) {
        return a.material == b.material && std::memcmp(a.types, b.types, sizeof a.types) == 0;
    });
}

// Weights 100, 50 and 60 give a fine byte of 85 and a coarse byte of 105, because the 105 left
// over from 255 exceeds 60.
SplatBlend NormalizeSplatWeights(int w0, int w1, int w2)
{
    SplatBlend blend;
    if (w1 != 0) {
        blend.hasFine = true;
        blend.fine = static_cast<uint8_t>(std::lround(255.0f * static_cast<float>(w1) / static_cast<float>(w0 + w1)));
    }
    if (w2 != 0) {
        blend.hasCoarse = true;
        const float share = std::clamp(static_cast<float>(std::max(w2, 255 - (w0 + w1))) / 255.0f, 0.0f, 1.0f);
        blend.coarse = static_cast<uint8_t>(std::lround(255.0f * share));
    }
    return blend;
}

} // namespace groundtriangles
