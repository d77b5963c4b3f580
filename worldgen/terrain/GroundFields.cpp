/*
 * Computes ground fields at a point from the parameter block's machines and noise generators,
 * reading x and z and ignoring p.y. The functions in groundfields choose a machine or a constant
 * set and pass it to the shared evaluators above them. The overloads that take a GroundQuery go
 * through its Cached call, which runs the evaluation only when the record lacks the value. The
 * record is not checked against p, so one record must serve one point.
 */
#include "worldgen/terrain/GroundFields.h"

#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/TerrainShaping.h"

namespace {

constexpr int kPopulationMachine = 8;
constexpr GroundFieldFractal kVolcano{5, 12, 1.2f, 0.1f, 0.05f};
constexpr GroundFieldFractal kChalk{6, 11, 1.2f, 0.1f, 0.05f};
constexpr GroundFieldFractal kClay{3, 9, 1.2f, 0.1f, 0.05f};
constexpr GroundFieldFractal kFieldD{4, 10, 1.3f, 0.15f, 0.1f};

} // namespace

float GroundFieldA::Evaluate(const Vec3f& p, DecorObjectParameters& block, int machine)
{
    return terrainshaping::Clamp01(block.MachineAt(machine).Evaluate(p.x, p.z));
}

float GroundFieldB::Evaluate(const Vec3f& p, DecorObjectParameters& block, GroundQuery& record)
{
    // Stored and returned without a clamp, so readers of record.population must accept values
    // outside 0 to 1.
    return record.Cached(record.population, GroundQuery::kPopulation,
                         [&] { return block.MachineAt(kPopulationMachine).Evaluate(p.x, p.z); });
}

float GroundFieldFractal::Evaluate(const Vec3f& p, DecorObjectParameters& block) const
{
    const float v = block.MachineAt(machine).Evaluate(p.x, p.z);
    const float n = block.NoiseAt(noise).Sample(p.x, p.z);
    // The offset b holds weak machine output at zero, and the noise then roughens the edge. With
    // kVolcano, v = 0.5 and n = 0.4 give 0.6 - 0.1 + 0.02 = 0.52, while v = 0.05 and n = 0 give
    // -0.04, clamped to 0.
    return terrainshaping::Clamp01(a * v - b + c * n);
}

float GroundFieldFractalA::Evaluate(const Vec3f& p, DecorObjectParameters& block)
{
    return kVolcano.Evaluate(p, block);
}
float GroundFieldFractalB::Evaluate(const Vec3f& p, DecorObjectParameters& block)
{
    return kChalk.Evaluate(p, block);
}
float GroundFieldFractalC::Evaluate(const Vec3f& p, DecorObjectParameters& block)
{
    return kClay.Evaluate(p, block);
}
float GroundFieldFractalD::Evaluate(const Vec3f& p, DecorObjectParameters& block)
{
    return kFieldD.Evaluate(p, block);
}

namespace groundfields {

float Sanded(const Vec3f& p, DecorObjectParameters& block)
{
    return GroundFieldA::Evaluate(p, block, GroundFieldA::kSanded);
}
float Flooded(const Vec3f& p, DecorObjectParameters& block)
{
    return GroundFieldA::Evaluate(p, block, GroundFieldA::kFlooded);
}
float Incinerated(const Vec3f& p, DecorObjectParameters& block)
{
    return GroundFieldA::Evaluate(p, block, GroundFieldA::kIncinerated);
}
float Stormed(const Vec3f& p, DecorObjectParameters& block)
{
    return GroundFieldA::Evaluate(p, block, GroundFieldA::kStormed);
}

float Population(const Vec3f& p, DecorObjectParameters& block)
{
    // The evaluator needs a record, but this one is dropped on return, so nothing is remembered
    // between calls.
    GroundQuery record;
    return GroundFieldB::Evaluate(p, block, record);
}

float Volcano(const Vec3f& p, DecorObjectParameters& block) { return GroundFieldFractalA::Evaluate(p, block); }
float Chalk(const Vec3f& p, DecorObjectParameters& block) { return GroundFieldFractalB::Evaluate(p, block); }
float Clay(const Vec3f& p, DecorObjectParameters& block) { return GroundFieldFractalC::Evaluate(p, block); }
float FieldD(const Vec3f& p, DecorObjectParameters& block) { return GroundFieldFractalD::Evaluate(p, block); }

float Incinerated(GroundQuery& record, const Vec3f& p, DecorObjectParameters& block)
{
    // The record keeps the layer raw, as the landscape's incinerated rule writes it; the reader clamps.
    const float raw = record.Cached(record.incinerated, GroundQuery::kIncinerated, [&] {
        // Reads the machine directly, because Incinerated(p, block) would put a clamped value in
        // the record. A raw 1.4 is stored as 1.4 and returned as 1.
        return block.MachineAt(GroundFieldA::kIncinerated).Evaluate(p.x, p.z);
    });
    return terrainshaping::Clamp01(raw);
}
float Volcano(GroundQuery& record, const Vec3f& p, DecorObjectParameters& block)
{
    // The two-argument Volcano is the plain evaluation, so this does not call itself. It clamps
    // already, so the record holds the final value and needs no clamp on reading, unlike the
    // incinerated layer. Chalk, Clay and FieldD below work the same way.
    return record.Cached(record.volcano, GroundQuery::kVolcano, [&] { return Volcano(p, block); });
}
float Chalk(GroundQuery& record, const Vec3f& p, DecorObjectParameters& block)
{
    return record.Cached(record.chalk, GroundQuery::kChalk, [&] { return Chalk(p, block); });
}
float Clay(GroundQuery& record, const Vec3f& p, DecorObjectParameters& block)
{
    return record.Cached(record.clay, GroundQuery::kClay, [&] { return Clay(p, block); });
}
float FieldD(GroundQuery& record, const Vec3f& p, DecorObjectParameters& block)
{
    return record.Cached(record.fieldD, GroundQuery::kFieldD, [&] { return FieldD(p, block); });
}

GroundFieldValues EvaluateAll(const Vec3f& p, GenWorldContext& context)
{
    // The plain forms are used throughout, so the values come straight from the block and no
    // GroundQuery of the caller is read or filled.
    DecorObjectParameters& block = context.Parameters();
    GroundFieldValues values;
    values.sanded = Sanded(p, block);
    values.flooded = Flooded(p, block);
    values.incinerated = Incinerated(p, block);
    values.stormed = Stormed(p, block);
    values.population = Population(p, block);
    values.volcano = Volcano(p, block);
    values.chalk = Chalk(p, block);
    values.clay = Clay(p, block);
    values.fieldD = FieldD(p, block);
    return values;
}

} // namespace groundfields

// Falls by one degree for every 150 units of height and is not clamped: y = 4000 gives -10.
float GroundTemperature(float y) { return (2500.0f - y) * 0.006666667f; }
