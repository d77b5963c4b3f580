#include "worldgen/terrain/AGW_Altitude.h"

#include "worldgen/terrain/DecorDensity.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/TerrainShaping.h"

#include <cmath>
#include <new>
#include <type_traits>

namespace {

// The mask slot and the detail generator of the parameter block.
constexpr int kMaskMachine = 18;
constexpr int kDetailNoiseSlot = 15;

// The share of the altitude ramp that bulges high, level ground.
constexpr float kBulgeShare = 0.3f;

} // namespace

void AGW_Altitude::Setup(GenWorldContext& context)
{
    owner = &context;
    detailNoiseA.Release();
    detailNoiseB.Release();
    detailNoiseA.Setup(context.Permutation().data(), 3, 15.0f, 11.324f, 0.025f, 0.15f, 0.5f);
    detailNoiseB.Setup(context.Permutation().data(), 1, 4.7f, 10.324f, 0.025f, 0.15f, 0.5f);
    detailNoiseA.HoldFinishedCells();
    detailNoiseB.HoldFinishedCells();
}

void AGW_Altitude::Release()
{
    detailNoiseA.Release();
    detailNoiseB.Release();
}

AGW_Altitude::SlopeGains AGW_Altitude::GainsForSlope(float normalY)
{
    const float a = 0.9f - normalY;
    return {(terrainshaping::Clamp01(2.0f * a) + 0.1f) * 8.0f, (terrainshaping::Clamp01(5.0f * a) + 0.1f) * 3.0f};
}

float AGW_Altitude::DetailOffset(float gain, float v)
{
    const float s = 2.0f * v - 1.0f;
    return gain * s * (2.0f - std::fabs(s)) / 2.0f;
}

float AGW_Altitude::SampleTerrainMask(const Vec3f& p, DecorObjectParameters& parameters)
{
    return terrainshaping::Clamp01(parameters.MachineAt(kMaskMachine).Evaluate(p.x, p.z));
}

float AGW_Altitude::SampleDetailNoise(const Vec3f& p, DecorObjectParameters& parameters)
{
    return parameters.NoiseAt(kDetailNoiseSlot).Sample(p.x, p.z);
}

float AGW_Altitude::ComputeTerrainAltitude(const Vec3f& p, uint32_t mode)
{
    GenWorldContext& context = *owner;
    Vec3f normal;
    const float base = baseField.EvaluateWithNormal(p.x, p.z, normal);
    // The mask and the sand value are read beside the base: three patch evaluations, each a chain
    // of dependent steps and none waiting for another, which the processor overlaps.
    const float mask = SampleTerrainMask(p, context.Parameters());
    // One record serves the dune term and the form stage, as in the query: clearing a second one
    // costs more than the terms it would keep apart, which are all of this point.
    GroundQuery record;
    context.Dunes().SandValue(p, record);
    const SlopeGains gains = GainsForSlope(normal.y);
    // The details are asked beside the rock generators: four refinements that overlap.
    ValueNoise::GroupQuery details[2] = {{&detailNoiseA, p.x, p.z}, {&detailNoiseB, p.x, p.z}};
    const float rocks = context.Rocks().Term(p, normal, details);
    float h = base + DetailOffset(gains.gainA, details[0].value);
    h = h + DetailOffset(gains.gainB, details[1].value);
    h = h + rocks;
    float surface = 0.0f;
    const float dune = context.Dunes().Term(p, h, base, surface, record);
    h = (dune + h) * (1.0f - mask) + mask * base;
    if ((mode & kModeBare) == kModeBare)
        return h;
    return FormStage({p.x, h, p.z}, base, normal, mask, mode, record);
}

void AGW_Altitude::ComputeTerrainAltitudes(const Vec3f* points, int count, float* heights, uint32_t mode)
{
    for (int start = 0; start < count; start += kBatchBlock)
        ComputeBlock(points + start, count - start < kBatchBlock ? count - start : kBatchBlock, heights + start, mode);
}

// The stages of ComputeTerrainAltitude, each over the whole block. Each point's terms take the same
// operations in the same order as there; only the order in which the caches are filled changes,
// and no cache's values depend on it.
void AGW_Altitude::ComputeBlock(const Vec3f* points, int count, float* heights, uint32_t mode)
{
    GenWorldContext& context = *owner;
    DecorSandDunes& dunes = context.Dunes();
    float base[kBatchBlock] = {};
    Vec3f normal[kBatchBlock];
    float mask[kBatchBlock];
    // Only the block's own records are cleared: a cache's few misses make small blocks.
    static_assert(std::is_trivially_destructible_v<GroundQuery>, "records are left without destruction");
    alignas(GroundQuery) unsigned char recordBytes[sizeof(GroundQuery) * kBatchBlock];
    for (int i = 0; i < count; ++i)
        new (recordBytes + sizeof(GroundQuery) * static_cast<size_t>(i)) GroundQuery();
    GroundQuery* record = std::launder(reinterpret_cast<GroundQuery*>(recordBytes));
    // The base field is the one large image of the height: scattered points wait for its samples
    // together. The mask and sand machines keep their own caches, which the order leaves alike.
    baseField.EvaluateWithNormals(points, count, base, normal);
    for (int i = 0; i < count; ++i) {
        mask[i] = SampleTerrainMask(points[i], context.Parameters());
        dunes.SandValue(points[i], record[i]);
    }
    // The details, like the rock generators, are each asked for all the block's points at once: their
    // cells are walked side by side in lanes.
    float detailA[kBatchBlock];
    float detailB[kBatchBlock];
    float xs[kBatchBlock];
    float zs[kBatchBlock];
    for (int i = 0; i < count; ++i) {
        xs[i] = points[i].x;
        zs[i] = points[i].z;
    }
    detailNoiseA.SampleLanes(xs, zs, detailA, count);
    detailNoiseB.SampleLanes(xs, zs, detailB, count);
    float rocks[kBatchBlock];
    context.Rocks().Terms(points, normal, count, rocks);
    float h[kBatchBlock] = {};
    for (int i = 0; i < count; ++i) {
        const SlopeGains gains = GainsForSlope(normal[i].y);
        float sum = base[i] + DetailOffset(gains.gainA, detailA[i]);
        sum = sum + DetailOffset(gains.gainB, detailB[i]);
        h[i] = sum + rocks[i];
    }
    float dune[kBatchBlock];
    dunes.Terms(points, h, base, record, count, dune);
    for (int i = 0; i < count; ++i)
        h[i] = (dune[i] + h[i]) * (1.0f - mask[i]) + mask[i] * base[i];
    if ((mode & kModeBare) == kModeBare) {
        for (int i = 0; i < count; ++i)
            heights[i] = h[i];
        return;
    }
    for (int i = 0; i < count; ++i)
        heights[i] = FormStage({points[i].x, h[i], points[i].z}, base[i], normal[i], mask[i], mode, record[i]);
}

float AGW_Altitude::ComputeTerrainAltitudeQuery(const Vec3f& p, GroundQuery& record)
{
    GenWorldContext& context = *owner;
    if ((record.memo & (GroundQuery::kBaseValue | GroundQuery::kNormal)) !=
        (GroundQuery::kBaseValue | GroundQuery::kNormal)) {
        Vec3f normal;
        record.baseValue = baseField.EvaluateWithNormal(p.x, p.z, normal);
        record.SetNormal(normal, 0.0f);
        record.memo |= GroundQuery::kBaseValue;
    }
    const float base = record.baseValue;
    const Vec3f normal = record.normal;
    const SlopeGains gains = GainsForSlope(normal.y);
    const float vA =
        record.Cached(record.detailA, GroundQuery::kDetailA, [&] { return detailNoiseA.Sample(p.x, p.z); });
    const float vB =
        record.Cached(record.detailB, GroundQuery::kDetailB, [&] { return detailNoiseB.Sample(p.x, p.z); });
    float h = base + DetailOffset(gains.gainA, vA);
    h = h + DetailOffset(gains.gainB, vB);
    float share = 0.0f;
    h = h + context.Rocks().Term(p, normal, share);
    record.Store(record.rockOutput, GroundQuery::kRockOutput, share);
    float surface = 0.0f;
    const float dune = context.Dunes().Term(p, h, base, surface, record);
    record.Store(record.duneOutput, GroundQuery::kDuneOutput, surface);
    const float mask = record.Cached(record.terrainMask, GroundQuery::kTerrainMask,
                                     [&] { return SampleTerrainMask(p, context.Parameters()); });
    h = (dune + h) * (1.0f - mask) + mask * base;
    return FormStage({p.x, h, p.z}, base, normal, mask, 0, record);
}

float AGW_Altitude::ComputeLandscapeAltitude(const Vec3f& p, Vec3f& normalOut)
{
    GroundQuery record;
    return ComputeLandscapeAltitudeQuery(record, p, normalOut);
}

float AGW_Altitude::ComputeLandscapeAltitudeQuery(GroundQuery& record, const Vec3f& p, Vec3f& normalOut)
{
    if ((record.memo & (GroundQuery::kBaseValue | GroundQuery::kNormal)) !=
        (GroundQuery::kBaseValue | GroundQuery::kNormal)) {
        Vec3f normal;
        record.baseValue = baseField.EvaluateWithNormal(p.x, p.z, normal);
        record.SetNormal(normal, 0.0f);
        record.memo |= GroundQuery::kBaseValue;
    }
    normalOut = record.normal;
    const float base = record.baseValue;
    float surface = 0.0f;
    const float dune = owner->Dunes().Term(p, base, base, surface, record);
    record.Store(record.duneOutput, GroundQuery::kDuneOutput, surface);
    return base + dune;
}

float AGW_Altitude::FormStage(Vec3f q, float base, const Vec3f& normal, float mask, uint32_t mode,
                              GroundQuery& record)
{
    TerrainFormHooks& forms = owner->Forms();
    record.memo |= GroundQuery::kFormMarks;
    for (uint8_t& mark : record.formMarks)
        mark = 1;
    const bool shaping = (mode & kModeNoShaping) == 0;
    float c = 0.0f;
    if (shaping) {
        c = forms.GulchTerm(q, record);
        c += forms.FlatsBeforeRoadsTerm(q, record);
        c = terrainshaping::Clamp01(c);
    }
    float roadHeight = 0.0f;
    const float cover = forms.RoadTerm(q, 1.0f - c, 1.0f - mask, roadHeight, record);
    if (shaping) {
        forms.FlatsAfterRoadsTerm(q, record);
        forms.BumpTerm(q, record);
    }
    const float bulge = kBulgeShare * AltitudeSlopeRamp(normal, {q.x, base, q.z}) - cover;
    if (bulge > 0.0f)
        q.y = q.y + bulge;
    return q.y;
}
