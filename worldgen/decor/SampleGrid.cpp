/*
 * Fills the grid of one landscape cell with heights, normals, light and ground answers. SampleGrid
 * resets and places the points, primes the terraforms, fills the terrain records and picks a
 * regime by cell size: SgSampleFine derives normals from neighbouring heights, while
 * SgSampleCoarse takes them from the coarse lattice. Both finish each point through SampleGround,
 * which needs the point's height, normals and input flags already in place. The terraforms stay
 * primed until the last point is done.
 */
#include "worldgen/decor/SampleGrid.h"

#include "worldgen/decor/FillTerrainSamples.h"
#include "worldgen/decor/LandscapeGrid.h"
#include "worldgen/terrain/CellSummary.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/LandscapeLayerRules.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSgSide = LandscapeGridSamples::kSide;
constexpr int kSgLast = kSgSide - 1;
constexpr float kSgFineBelow = 120.0f;
constexpr float kSgMediumBelow = 240.0f;
constexpr float kSgOwnCoarseNormalBelow = 60.0f;
constexpr float kSgFullLight = 64.0f;

// Normalises into four floats with w at 0. A zero vector becomes straight up, (0, 1, 0), so the
// result has unit length even then.
void SgSetVector(float* out, float x, float y, float z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    const float k = length > 0.0f ? 1.0f / length : 0.0f;
    out[0] = x * k;
    out[1] = length > 0.0f ? y * k : 1.0f;
    out[2] = z * k;
    out[3] = 0.0f;
}

void SgSetVector(float* out, const Vec3f& v)
{
    SgSetVector(out, v.x, v.y, v.z);
}

float SgClamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float SgOcclusionAt(GenWorldContext& context, const LandscapeSample& s, const GroundQuery& terrain)
{
    // Works on a copy, so nothing the call writes to its record reaches the grid's.
    GroundQuery record = terrain;
    return SgClamp01(context.Occlusion().GetOccludedGroundValue(record, {s.position[0], s.position[1], s.position[2]}));
}

uint8_t SgLightByte(float light)
{
    // Full light is 64: 0.75 gives 48, and anything above 1 stays at 64.
    return static_cast<uint8_t>(std::floor(kSgFullLight * SgClamp01(light) + 0.5f));
}

/// The heights one (two) steps away around point (i, j): from the grid where it holds them, else
/// from the altitude cache. Order: x - s, x + s, z - s, z + s (s = |step| reach).
struct SgAround {
    float minusX, plusX, minusZ, plusZ;
};

SgAround Neighbours(GenWorldContext& context, const LandscapeGridSamples& grid, int i, int j, int reach, float s)
{
    // The step is negative: the column after i lies at x - s, the row after j at z - s.
    const LandscapeSample& p = grid.samples[size_t(j * kSgSide + i)];
    const float x = p.position[0];
    const float z = p.position[2];
    const auto at = [&](int ci, int cj, float fx, float fz) {
        // At reach 2 the grid serves only points with both indexes from 2 to 22, whose four
        // neighbours all lie inside; any other point reads all four from the cache. At reach 1
        // each neighbour is judged alone, so a point in column 24 asks the cache for column 25 and
        // still takes column 23 from the grid.
        if (ci >= 0 && ci <= kSgLast && cj >= 0 && cj <= kSgLast && (reach == 1 || (i >= 2 && i <= 22 && j >= 2 && j <= 22)))
            return grid.samples[size_t(cj * kSgSide + ci)].position[1];
        return context.Altitude().HeightAt(fx, fz);
    };
    const float d = float(reach) * s;
    return {at(i + reach, j, x - d, z), at(i - reach, j, x + d, z), at(i, j + reach, x, z - d), at(i, j - reach, x, z + d)};
}

void SgSampleFine(GenWorldContext& context, LandscapeGridSamples& grid, const CellGridIterator& points, float s)
{
    // All heights come first, since the second pass reads neighbours that it has not reached yet.
    for (CellGridIterator it = points;;) {
        LandscapeSample& p = grid.samples[size_t(it.Index())];
        p.position[1] = context.Altitude().GetHeightWithSample(Vec3f(it.X(), 0.0f, it.Z()), grid.terrain[size_t(it.Index())]);
        if (!it.Next())
            break;
    }
    // Carried from the point that opens a block to the points visited after it, until the next
    // opening point sets it anew, so the iterator's order matters.
    float blockConvexity = 1.0f;
    for (CellGridIterator it = points;;) {
        const int i = it.Column();
        const int j = it.Row();
        LandscapeSample& p = grid.samples[size_t(it.Index())];
        const float h = p.position[1];
        const SgAround a = Neighbours(context, grid, i, j, 1, s);
        // Central difference: with s = 1 and heights 10 at x - s and 12 at x + s, the vector (-2,
        // 2, 0) leans towards the lower side.
        SgSetVector(p.normal, a.minusX - a.plusX, 2.0f * s, a.minusZ - a.plusZ);
        const float c1 = ConvexityFactor(h, a.minusX, a.plusX, a.minusZ, a.plusZ, s);
        const bool even = it.OpensBlock();
        bool worldLight = false;
        if (!even) {
            std::copy(p.normal, p.normal + 4, p.coarseNormal);
        } else if (grid.size < kSgOwnCoarseNormalBelow) {
            const SgAround b = Neighbours(context, grid, i, j, 2, s);
            SgSetVector(p.coarseNormal, b.minusX - b.plusX, 4.0f * s, b.minusZ - b.plusZ);
            blockConvexity = ConvexityFactor(h, b.minusX, b.plusX, b.minusZ, b.plusZ, 2.0f * s);
        } else {
            // From size 60 up, an opening point takes its coarse normal from the lattice and its
            // light from the occlusion query, and the block gets no convexity factor.
            Vec3f n;
            context.Altitude().CoarseLatticeNormal(n, {p.position[0], h, p.position[2]});
            SgSetVector(p.coarseNormal, n);
            blockConvexity = 1.0f;
            worldLight = true;
        }
        p.coarseHeight = h;
        p.inputFlags = LandscapeSample::kGivenHeightAndNormal;
        SampleGround(context, p, &grid.terrain[size_t(it.Index())]);
        uint8_t& light = p.ground.grassShade;
        // Must be read before the next line overwrites the byte: light refers into p.ground, and
        // the coarse light is not to include the fine factor c1.
        const float e = worldLight ? SgOcclusionAt(context, p, grid.terrain[size_t(it.Index())]) : float(light) / kSgFullLight;
        light = SgLightByte(float(light) / kSgFullLight * c1);
        p.coarseLight = SgClamp01(e * blockConvexity);
        if (!it.Next())
            break;
    }
}

void SgSampleCoarse(GenWorldContext& context, LandscapeGridSamples& grid, const CellGridIterator& points, bool exactHeight)
{
    for (CellGridIterator it = points;;) {
        LandscapeSample& p = grid.samples[size_t(it.Index())];
        GroundQuery& terrain = grid.terrain[size_t(it.Index())];
        const Vec3f at(it.X(), 0.0f, it.Z());
        p.coarseHeight = context.Altitude().CoarseLatticeHeight(at);
        // Below size 240 the point keeps the exact height beside the coarse one; from 240 up both
        // are the lattice height.
        p.position[1] = exactHeight ? context.Altitude().GetHeightWithSample(at, terrain) : p.coarseHeight;
        Vec3f n;
        context.Altitude().CoarseLatticeNormal(n, {at.x, p.coarseHeight, at.z});
        SgSetVector(p.normal, n);
        std::copy(p.normal, p.normal + 4, p.coarseNormal);
        p.inputFlags = LandscapeSample::kGivenHeightAndNormal;
        SampleGround(context, p, &terrain);
        p.coarseLight = SgOcclusionAt(context, p, terrain);
        p.ground.grassShade = SgLightByte(p.coarseLight);
        if (!it.Next())
            break;
    }
}

} // namespace

void SampleGround(GenWorldContext& context, LandscapeSample& sample, const GroundQuery* terrain)
{
    CellSummaryRequest request;
    request.height = sample.position[1];
    request.normal = {sample.normal[0], sample.normal[1], sample.normal[2], sample.normal[3]};
    request.coarseNormal = {sample.coarseNormal[0], sample.coarseNormal[1], sample.coarseNormal[2], sample.coarseNormal[3]};
    request.coarseHeight = sample.coarseHeight;
    request.inputFlags = sample.inputFlags;
    // The cell-sample cache is keyed by whole units: the ground-query scales are all 1.
    const auto whole = [](float v) { return static_cast<int32_t>(std::floor(v + 0.5f)); };
    // Rounding goes through floor because a plain cast would pull negative values towards zero:
    // -2.7 gives -3. When the look-up fails, sample.ground keeps its former value.
    if (LookupCellSummary(whole(sample.position[0]), whole(sample.position[2]), request, context.Parameters(), terrain))
        sample.ground = request.summary;
}

void SampleGrid(GenWorldContext& context, float x, float z, float size, LandscapeGridSamples& grid)
{
    grid.centre[0] = x;
    grid.centre[1] = z;
    grid.size = size;
    const CellGridIterator points(x, z, size);
    for (int j = 0; j < kSgSide; ++j)
        for (int i = 0; i < kSgSide; ++i) {
            LandscapeSample& p = grid.samples[size_t(j * kSgSide + i)];
            // Clears what an earlier use of the grid left in the point.
            p = LandscapeSample();
            p.position[0] = points.PointX(i);
            p.position[2] = points.PointZ(j);
        }
    PrimeTerraForms(context, Vec4f(x, 0.0f, z, 1.0f), 0.5f * size);
    const float step = points.Step();
    // Starts at the corner with the largest x and z, because the signed step is negative; the fine
    // regime below gets its absolute value instead.
    FillTerrainSamples(context, Vec4f(x + 0.5f * size, 0.0f, z + 0.5f * size, 0.0f), step, grid.terrain.data());
    if (size < kSgFineBelow)
        SgSampleFine(context, grid, points, std::fabs(step));
    else
        SgSampleCoarse(context, grid, points, size < kSgMediumBelow);
    ReleaseTerraForms(context);
}
