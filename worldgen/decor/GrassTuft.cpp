/*
 * Turns one tuft into a fan of five vertices and three triangles. The random draws are keyed by
 * position, so a tuft keeps its picture and proportions whenever it is rebuilt with the same
 * table. All five vertices sit at the same foot point; their corner offsets and bend travel in
 * separate fields, so the mesh has no extent until those are applied.
 */
#include "worldgen/decor/GrassTuft.h"

#include "engine/maths/ColorPack.h"
#include "worldgen/terrain/VegetationHashes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Eight entries, because k goes up to 5 and AtlasCell reads as far as k + 2.
constexpr float kAtlasWeights[8] = {10.0f, 100.0f, 10.0f, 100.0f, 10.0f, 100.0f, 10.0f, 100.0f};
constexpr float kAtlasFactors[8] = {1.0f, 0.66f, 1.0f, 0.66f, 1.0f, 0.66f, 1.0f, 0.66f};
constexpr float kChain = 931.9283f;

float Draw(const Permutation256& table, float a, float b)
{
    return vegetationhash::Rnd01(table, vegetationhash::Plain(a, b));
}

/// The atlas cell: k = floor(5.9 kind), then k, k + 1 or k + 2 by the weights of the three.
int AtlasCell(float kind, float r2)
{
    // Kind 0.5 gives k = 2 with weights 10, 100, 10: a draw under 0.083 picks 2, one under 0.917
    // picks 3, and the rest pick 4.
    const int k = std::clamp(static_cast<int>(std::floor(5.9f * kind)), 0, 5);
    const float sum = kAtlasWeights[k] + kAtlasWeights[k + 1] + kAtlasWeights[k + 2];
    const float p1 = kAtlasWeights[k] / sum;
    const float p2 = p1 + kAtlasWeights[k + 1] / sum;
    if (p1 > r2)
        return k;
    return r2 < p2 ? k + 1 : k + 2;
}

uint32_t Pack(const float* c)
{
    return PackColorARGB(c[0], c[1], c[2], c[3]);
}

} // namespace

bool BuildGrassTuft(const GrassTuft& tuft, const Permutation256& table, BuildMesh& mesh)
{
    const float x = tuft.position[0];
    const float z = tuft.position[2];
    const float y = tuft.position[1] - (1.0f - tuft.normal[1]) * 0.5f;
    const float r1 = Draw(table, x, z);
    // The first draw shifts the key, so the second is taken from another place in the table.
    const float r2 = Draw(table, kChain * r1 * r1 + x, z);
    const int cell = AtlasCell(tuft.kind, r2);
    // The atlas has four columns of quarter width: cell 5 starts at u 0.25, v 0.25.
    const float uLow = static_cast<float>(cell % 4) * 0.25f;
    const float vLow = static_cast<float>(cell / 4) * 0.25f;
    const float uHigh = uLow + 0.25f;
    const float vHigh = vLow + 0.25f;
    const float r3 = Draw(table, kChain * uLow + x, z);
    // Draws from 0 to 1 give a lift from 1.125 to 2.25.
    const float lift = (r3 + 1.0f) * 0.5f * 2.25f;
    // The picture's factor comes after the floor of 1, so odd cells can shrink to 0.66.
    const float s = std::max(1.0f, (r1 * r1 * 0.5f + 0.75f) * tuft.size) * kAtlasFactors[cell];
    // The mean of a long and a short sine wave over the position, within 0 to 1. It splits the
    // bend into two parts that add up to s * lift.
    const float a = ((std::sin((x + z) / 4.0f) + 1.0f) * 0.5f + (std::sin(x + z) + 1.0f) * 0.5f) * 0.5f;
    struct Corner {
        const float* colour;
        float u, v, dx, dy;
        bool bends;
    };
    // The corners follow the outline, which the fan from corner 0 relies on: 0-1-2, 0-2-3, 0-3-4.
    const Corner corners[5] = {
        {tuft.colour2, uLow, vHigh, -0.75f * s, 0.0f, false},
        {tuft.colour1, uLow, 0.5f * (vLow + vHigh), -0.75f * s, 0.5f * s, true},
        {tuft.colour1, 0.5f * (uLow + uHigh), vLow, 0.0f, s, true},
        {tuft.colour2, uHigh, 0.5f * (vLow + vHigh), 0.75f * s, 0.5f * s, false},
        {tuft.colour2, uHigh, vHigh, 0.75f * s, 0.0f, false},
    };
    // Both pools are reserved before any slot is taken, so a failure leaves no partial tuft.
    if (!mesh.vertices.Reserve(5) || !mesh.triangles.Reserve(3))
        return false;
    uint16_t slots[5] = {};
    for (uint16_t& slot : slots) {
        slot = mesh.vertices.TakeUnlinked();
        mesh.vertices.LinkBack(slot);
    }
    for (int i = 0; i < 5; ++i) {
        FullVertex& v = mesh.vertices[slots[i]];
        const Corner& c = corners[i];
        v.position[0] = x;
        v.position[1] = y;
        v.position[2] = z;
        v.position[3] = tuft.position[3];
        std::memcpy(v.normal, tuft.normal, sizeof v.normal);
        std::memcpy(v.axis2, tuft.normal, sizeof v.axis2);
        v.uv0[0] = c.u;
        v.uv0[1] = c.v;
        v.params[0] = c.dx;
        v.params[1] = c.dy;
        v.uv1[0] = c.bends ? s * lift * a : 0.0f;
        v.uv1[1] = c.bends ? s * lift * (1.0f - a) : 0.0f;
        v.params[3] = tuft.normal[3];
        v.colour = Pack(c.colour);
    }
    for (int t = 1; t <= 3; ++t) {
        const uint16_t slot = mesh.triangles.TakeUnlinked();
        mesh.triangles.LinkBack(slot);
        mesh.triangles[slot].index[0] = slots[0];
        mesh.triangles[slot].index[1] = slots[t];
        mesh.triangles[slot].index[2] = slots[t + 1];
    }
    return true;
}
