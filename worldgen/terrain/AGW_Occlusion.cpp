/*
 * Multiplies a base noise field by a tree and bush factor, for points near the context's focus.
 * The base value is kept in the caller's query record, while the factors come from a small cache
 * of lattice corners shared by successive queries. Init must bind a context first; without one the
 * result is 0 unless the record already holds a base.
 */
#include "worldgen/terrain/AGW_Occlusion.h"

#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GridIndex.h"
#include "worldgen/terrain/GroundQuery.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kOcclusionFieldSlot = 9;

} // namespace

void AGW_Occlusion::Init(GenWorldContext& generationContext)
{
    context = &generationContext;
    Clear();
}

void AGW_Occlusion::Clear()
{
    cells.fill(Cell{});
}

float EvaluateDecorField9(const Vec3f& point, GenWorldContext& context)
{
    return context.Parameters().MachineAt(kOcclusionFieldSlot).Evaluate(point.x, point.z);
}

float AGW_Occlusion::LatticeOcclusionFactor(float factor, const Vec3f& latticePoint) const
{
    if (!context)
        return factor;
    factor = context->Trees().OcclusionAt(latticePoint, factor, kTreeTerm.radius, kTreeTerm.strength, kTreeTerm.scale);
    return context->Bushes().OcclusionAt(latticePoint, factor, kBushTerm.radius, kBushTerm.strength, kBushTerm.scale);
}

float AGW_Occlusion::CornerFactor(int32_t a, int32_t b)
{
    Cell& cell = cells[static_cast<size_t>(EntryOf(a, b))];
    // Different corners can share an entry, so both keys are compared: (128, 0) and (0, 1) both
    // map to entry 128, and the later one overwrites the earlier.
    if (cell.a != a || cell.b != b) {
        cell.a = a;
        cell.b = b;
        cell.factor = LatticeOcclusionFactor(1.0f, {5.0f * float(a), 0.0f, 5.0f * float(b)});
        ++misses;
    }
    return cell.factor;
}

float AGW_Occlusion::GetOccludedGroundValue(GroundQuery& record, const Vec3f& p)
{
    // The base is remembered per record, not per point, so a record must not be reused for another
    // p without clearing this bit.
    if ((record.memo & GroundQuery::kOcclusionBase) == 0) {
        record.occlusionBase = context ? EvaluateDecorField9(p, *context) : 0.0f;
        record.memo |= GroundQuery::kOcclusionBase;
    }
    const float base = record.occlusionBase;
    if (!context)
        return base;
    const Vec3f& focus = context->Focus();
    const float fx0 = focus.x - p.x;
    const float fz0 = focus.z - p.z;
    if (fx0 * fx0 + fz0 * fz0 > kReachSq)
        return base;
    const float sx = kLatticeScale * p.x;
    const float sz = kLatticeScale * p.z;
    const int32_t a = FloorToGridIndex(sx);
    const int32_t b = FloorToGridIndex(sz);
    // For p.x = 12, sx is 2.4, so a is 2 and fx is 0.4: the corners lie at x = 10 and x = 15,
    // weighted 0.6 and 0.4.
    const float fx = sx - float(a);
    const float fz = sz - float(b);
    const float f00 = CornerFactor(a, b);
    const float f10 = CornerFactor(a + 1, b);
    const float f11 = CornerFactor(a + 1, b + 1);
    const float f01 = CornerFactor(a, b + 1);
    return base * (((1.0f - fx) * f00 + fx * f10) * (1.0f - fz) + ((1.0f - fx) * f01 + fx * f11) * fz);
}
