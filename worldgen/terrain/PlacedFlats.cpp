/*
 * Converts a world's flat placement into a flat surface record: the transform gives the centre and
 * two scaled axes, and the remaining values are copied field by field. The rows used are 0 and 2
 * for the axes and 3 for the centre; row 1 is not read.
 */
#include "worldgen/terrain/PlacedFlats.h"

#include <algorithm>

namespace {

constexpr float kPlacedFalloffShare = 0.25f;

// An axis of length 1 / h along the row for a half-size h of radius times the row's length.
Vec3f PlacedFlatAxis(const Vec3f& row, float radius)
{
    // A row of length 2 with radius 3 has half-size 6, and row / (4 * 3) has length 1 / 6. A zero
    // row or a radius of zero or less yields the default vector instead of a division by zero.
    const float lengthSq = row.LengthSq();
    if (lengthSq <= 0.0f || radius <= 0.0f)
        return {};
    return row / (lengthSq * radius);
}

} // namespace

cA_FlatSurface MakePlacedFlat(const FlatPlacement& placement)
{
    cA_FlatSurface flat;
    const Mat4x4& m = placement.transform;
    const Vec3f u = m.Row(0);
    const Vec3f v = m.Row(2);
    const float hU = placement.radius * u.Length();
    const float hV = placement.radius * v.Length();
    // Half-sizes 8 and 12 give a falloff of 0.25 * 8 = 2.
    flat.SetShape(m.Row(3), PlacedFlatAxis(u, placement.radius), PlacedFlatAxis(v, placement.radius),
                  kPlacedFalloffShare * std::min(hU, hV));
    flat.rowScale = placement.pair[0];
    flat.rowOffset = placement.pair[1];
    flat.strength = placement.values[0];
    flat.groundA = placement.values[1];
    flat.groundB = placement.values[2];
    flat.groundC = placement.values[3];
    flat.groundD = placement.values[4];
    flat.groundRow = static_cast<int16_t>(placement.word);
    flat.kind = placement.EffectiveShape();
    flat.priority = placement.bytes[0];
    flat.elliptic = placement.bytes[1];
    flat.detailNoise = placement.bytes[2];
    flat.afterRoads = placement.bytes[3];
    return flat;
}
