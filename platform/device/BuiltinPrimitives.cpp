/*
 * Computes the vertices and indices of two fixed shapes in plain memory; the renderer then copies
 * each result into device buffers. Neither function takes input or keeps state, so they can run in
 * any order. The header's array sizes must match what the loops write, because the index cursor is
 * not checked against kIndices.
 */
#include "platform/device/BuiltinPrimitives.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRadialGridMinRadius = 0.000001f;

} // namespace

RadialGridData MakeRadialGrid()
{
    RadialGridData grid;
    constexpr float kSteps = static_cast<float>(RadialGridData::kSide - 1);
    for (uint32_t row = 0; row < RadialGridData::kSide; ++row) {
        for (uint32_t column = 0; column < RadialGridData::kSide; ++column) {
            float* v = grid.vertices[row * RadialGridData::kSide + column];
            const float x = static_cast<float>(column) / kSteps - 0.5f;
            const float y = 0.5f - static_cast<float>(row) / kSteps;
            const float r = std::sqrt(x * x + y * y);
            // The clamp keeps corners, at r about 0.71, at weight 0 instead of -1; at r = 0.25
            // edge is 0.5 and the weight 0.75.
            const float edge = 2.0f * std::min(r, 0.5f);
            v[0] = x;
            v[1] = y;
            // Keeps the divisions by r below away from zero.
            if (r < kRadialGridMinRadius) {
                v[2] = RadialGridData::kCentreDirection[0];
                v[3] = RadialGridData::kCentreDirection[1];
            }
            else {
                v[2] = x / r * 0.5f;
                v[3] = -y / r * 0.5f;
            }
            v[4] = 1.0f - edge * edge;
        }
    }
    uint32_t at = 0;
    for (uint32_t band = 0; band + 1 < RadialGridData::kSide; ++band) {
        const auto top = static_cast<uint16_t>(band * RadialGridData::kSide);
        const auto bottom = static_cast<uint16_t>(top + RadialGridData::kSide);
        // A repeated index on each side of the join makes degenerate triangles between bands.
        if (band > 0)
            grid.indices[at++] = top;
        for (uint16_t column = 0; column < RadialGridData::kSide; ++column) {
            grid.indices[at++] = static_cast<uint16_t>(top + column);
            grid.indices[at++] = static_cast<uint16_t>(bottom + column);
        }
        // Bands 0 and 1 join as 9, 19, 19, 10, 10, 20. Two extra indices make 22 per joined band,
        // an even number, so the winding stays the same in every band.
        if (band + 2 < RadialGridData::kSide)
            grid.indices[at++] = static_cast<uint16_t>(bottom + RadialGridData::kSide - 1);
    }
    return grid;
}

UnitQuadData MakeUnitQuad()
{
    constexpr float kCorners[UnitQuadData::kVertices][4] = {
        {-1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f, 1.0f}, {1.0f, -1.0f, 1.0f, 1.0f}};
    UnitQuadData quad;
    for (uint32_t i = 0; i < UnitQuadData::kVertices; ++i) {
        float* v = quad.vertices[i];
        v[0] = kCorners[i][0];
        v[1] = kCorners[i][1];
        v[2] = 1.0f;
        v[3] = 1.0f;
        v[4] = v[5] = v[6] = v[7] = 1.0f;
        v[8] = kCorners[i][2];
        v[9] = kCorners[i][3];
    }
    return quad;
}
