/*
 * Computes 23 numbered ground quantities, either for a whole 25 x 25 patch or for one point. The
 * kRules table ties each number to its source, its shaping and its GroundQuery field and bit. On
 * the patch path EvalLandscapeRule samples the source through WalkPatch and shapes the array in
 * place, and StoreRule then copies the result into the points' records. EvalLandscapeRuleAt is the
 * single-point path: it works on the record directly and reuses values already marked there, so
 * both paths must agree on every rule's formula. The remaining functions answer small context
 * queries and bracket a patch with the forms' begin and end calls.
 */
#include "worldgen/terrain/LandscapeLayerRules.h"

#include "worldgen/roads/StockLakes.h"
#include "worldgen/terrain/AGW_Occlusion.h"
#include "worldgen/terrain/AGW_TerraForms.h"
#include "worldgen/terrain/DecorLayerSamplers.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GridIndex.h"
#include "worldgen/terrain/GroundFields.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/RoadNoiseShapes.h"
#include "worldgen/terrain/WorldGenNoiseEvaluators.h"

namespace {

using landscaperules::kPatchPoints;
using landscaperules::kPatchSide;
using landscaperules::Shaping;

// Where a rule's values come from: the terrain block's height machine or one of its two detail
// noises, a layer machine of the decor block, one of its noises, or two sources combined.
enum class RuleSource : uint8_t { Height, TerrainNoise, Layer, Noise, LayerAndNoise, TwoNoises };

// The source decides what first and second index: a machine for Layer, a noise for Noise, a
// machine then a noise for LayerAndNoise, and two noises for TwoNoises. A second of -1 means there
// is none. The field must be the one that info.bit stands for, since StoreRule and Cached write
// the two together.
struct RuleEntry {
    landscaperules::RuleInfo info;
    RuleSource source;
    int first;
    int second;
    float GroundQuery::*field;
};

// The soil roughness machine reads 0.5 while the world does not supply it, as the per-point cover
// field has it.
constexpr int kRoughnessLayer = 25;
constexpr float kUnboundRoughness = 0.5f;

// The position is the rule number: entry 0 is rule 1. EvalAltitudeRule, StoreRule and
// EvalLandscapeRuleAt name rules by literal number, so inserting or moving a row means renumbering
// their cases too.
constexpr RuleEntry kRules[landscaperules::kRuleCount] = {
    {{"height and normal", GroundQuery::kBaseValue | GroundQuery::kNormal, Shaping::None}, RuleSource::Height, 0, -1,
     &GroundQuery::baseValue},
    {{"SolLisse", GroundQuery::kTerrainMask, Shaping::Clamp}, RuleSource::Layer, 18, -1, &GroundQuery::terrainMask},
    {{"Dune", GroundQuery::kDuneValue, Shaping::None}, RuleSource::Layer, 12, -1, &GroundQuery::duneValue},
    {{"terrain detail noise 0", GroundQuery::kDetailA, Shaping::None}, RuleSource::TerrainNoise, 0, -1,
     &GroundQuery::detailA},
    {{"terrain detail noise 1", GroundQuery::kDetailB, Shaping::None}, RuleSource::TerrainNoise, 1, -1,
     &GroundQuery::detailB},
    {{"mixed noise 18/6", GroundQuery::kTerrainFactor, Shaping::Mix}, RuleSource::TwoNoises, 18, 6,
     &GroundQuery::terrainFactor},
    {{"Forets", GroundQuery::kDensityBase, Shaping::None}, RuleSource::Layer, 7, -1, &GroundQuery::densityBase},
    {{"decor noise 13", GroundQuery::kDensityNoise, Shaping::Clamp}, RuleSource::Noise, 13, -1,
     &GroundQuery::densityNoise},
    {{"decor noise 16", GroundQuery::kNoise16, Shaping::None}, RuleSource::Noise, 16, -1, &GroundQuery::noise16},
    {{"SoilRoughness", GroundQuery::kMachine25, Shaping::None}, RuleSource::Layer, kRoughnessLayer, -1,
     &GroundQuery::machine25},
    {{"decor noise 4", GroundQuery::kSpareA, Shaping::Contrast}, RuleSource::Noise, 4, -1, &GroundQuery::spareA},
    {{"decor noise 3", GroundQuery::kGrassValue, Shaping::Ramp}, RuleSource::Noise, 3, -1, &GroundQuery::grassValue},
    {{"decor noise 2", GroundQuery::kNoise2, Shaping::None}, RuleSource::Noise, 2, -1, &GroundQuery::noise2},
    {{"decor noise 1", GroundQuery::kNoise1, Shaping::None}, RuleSource::Noise, 1, -1, &GroundQuery::noise1},
    {{"Population", GroundQuery::kPopulation, Shaping::None}, RuleSource::Layer, 8, -1, &GroundQuery::population},
    {{"decor noise 0", GroundQuery::kSpareB, Shaping::Clamp}, RuleSource::Noise, 0, -1, &GroundQuery::spareB},
    {{"Incinerated", GroundQuery::kIncinerated, Shaping::None}, RuleSource::Layer, 13, -1, &GroundQuery::incinerated},
    {{"Humidity", GroundQuery::kHumidity, Shaping::Clamp}, RuleSource::Layer, 2, -1, &GroundQuery::humidity},
    {{"white rock", GroundQuery::kChalk, Shaping::Blend12}, RuleSource::LayerAndNoise, 6, 11, &GroundQuery::chalk},
    {{"black rock", GroundQuery::kVolcano, Shaping::Blend12}, RuleSource::LayerAndNoise, 5, 12, &GroundQuery::volcano},
    {{"clay", GroundQuery::kClay, Shaping::Blend12}, RuleSource::LayerAndNoise, 3, 9, &GroundQuery::clay},
    {{"sand", GroundQuery::kFieldD, Shaping::Blend13}, RuleSource::LayerAndNoise, 4, 10, &GroundQuery::fieldD},
    {{"Occlusion", GroundQuery::kOcclusionBase, Shaping::None}, RuleSource::Layer, 9, -1, &GroundQuery::occlusionBase},
};

// Does no range check; n must already have passed IsRule or be known to lie in 1 to 23, otherwise
// the index leaves the table.
const RuleEntry& EntryOf(int n) { return kRules[n - 1]; }

bool IsRule(int n) { return n >= 1 && n <= landscaperules::kRuleCount; }

// A coordinate snapped to its whole unit.
float Snap(float v) { return static_cast<float>(FloorToGridIndex(v + 0.5f)); }

// Visits the snapped points of a patch in row order: the row start moves by the row step (0, 0, s,
// 0) and the point by the column step (s, 0, 0, 0), each addition in single precision. The column
// step leaves z alone and the row step x, so every row has the same 25 x values and one z: they
// are snapped once each.
template <class Visit>
void WalkPatch(const Vec4f& origin, const Vec4f& step, Visit&& visit)
{
    const Vec4f columnStep(step.x, 0.0f, 0.0f, 0.0f);
    const Vec4f rowStep(0.0f, 0.0f, step.z, 0.0f);
    float xs[kPatchSide];
    Vec4f p = origin;
    for (int c = 0; c < kPatchSide; ++c) {
        // Only the copy is snapped; p keeps its fraction, so snapping errors do not add up. From x
        // 10 with step 0.75 the points 10, 10.75, 11.5 snap to 10, 11, 12. A step below 1 can give
        // the same snapped value twice in a row.
        xs[c] = Snap(p.x);
        p = p + columnStep;
    }
    Vec4f rowStart = origin;
    int index = 0;
    for (int r = 0; r < kPatchSide; ++r) {
        const float z = Snap(rowStart.z);
        // The index equals r * 25 + c, so row 2, column 3 is element 53. All patch arrays share
        // this order, which is what lets StoreRule match values, normals and records by index.
        for (int c = 0; c < kPatchSide; ++c)
            visit(index++, xs[c], z);
        rowStart = rowStart + rowStep;
    }
}

// Works in place: out holds the first source on entry and the shaped value on return. Mix and the
// two blends also read second, which must then hold 625 values; the other shapings never touch it.
void Shape(Shaping shaping, float* out, const float* second)
{
    using namespace landscaperules;
    switch (shaping) {
    case Shaping::None:
        return;
    case Shaping::Clamp:
        for (int i = 0; i < kPatchPoints; ++i)
            out[i] = Clamp01(out[i]);
        return;
    case Shaping::Contrast:
        for (int i = 0; i < kPatchPoints; ++i)
            out[i] = Contrast(out[i]);
        return;
    case Shaping::Ramp:
        for (int i = 0; i < kPatchPoints; ++i)
            out[i] = Ramp(out[i]);
        return;
    case Shaping::Mix:
        for (int i = 0; i < kPatchPoints; ++i)
            out[i] = Mix(out[i], second[i]);
        return;
    case Shaping::Blend12:
        for (int i = 0; i < kPatchPoints; ++i)
            out[i] = Blend12(out[i], second[i]);
        return;
    case Shaping::Blend13:
        for (int i = 0; i < kPatchPoints; ++i)
            out[i] = Blend13(out[i], second[i]);
        return;
    }
}

ValueNoise& TerrainNoise(AltitudeCache& cache, int which)
{
    return which == 0 ? cache.Source().DetailNoiseA() : cache.Source().DetailNoiseB();
}

} // namespace

namespace landscaperules {

const RuleInfo& Rule(int n) { return EntryOf(n).info; }

// A NaN fails both comparisons and comes back unchanged.
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float Contrast(float v)
{
    // Maps 0 to 1 onto -1 to 1, so that both halves are pushed away from the middle alike. For v
    // 0.75, t and r are 0.5, r to the eighth is 1/256, u is 0.99609 and the result 0.99805; v 0.25
    // gives 0.00195. At v 0.5 the lower branch gives u 0 and the result stays 0.5.
    const float t = 2.0f * v - 1.0f;
    float u;
    if (t > 0.0f) {
        const float r = 1.0f - t;
        // Keep the squarings: forming the power another way may round differently and break the
        // bit-for-bit match with the per-point values.
        const float r2 = r * r;
        const float r4 = r2 * r2;
        u = 1.0f - r4 * r4;
    } else {
        const float r = 1.0f + t;
        const float r2 = r * r;
        const float r4 = r2 * r2;
        u = r4 * r4 - 1.0f;
    }
    return Clamp01(0.5f * u + 0.5f);
}

// 1.3 and below give 0, 1.35 gives about 0.5, and 1.4 and above give 1.
float Ramp(float v) { return Clamp01((v - 1.3f) * 10.0f); }

// (a + b) / 2 equals a / 2 + b / 2 exactly: halving is exact.
float Mix(float first, float second) { return (first + second) * 0.5f; }

// With n 0 the result reaches 0 at f 0.083 and 1 at f 0.917, while f 0.5 stays 0.5. The noise
// shifts that edge: n 1 lifts 0.5 to 0.55.
float Blend12(float f, float n) { return Clamp01(1.2f * f - 0.1f + 0.05f * n); }

// Steeper than Blend12 and with twice the noise weight: with n 0 it runs from 0 at f 0.115 to 1 at
// f 0.885, and n 1 lifts f 0.5 to 0.6.
float Blend13(float f, float n) { return Clamp01(1.3f * f - 0.15f + 0.1f * n); }

void PatchPoints(const Vec4f& origin, const Vec4f& step, float* xs, float* zs)
{
    WalkPatch(origin, step, [&](int i, float x, float z) {
        xs[i] = x;
        zs[i] = z;
    });
}

// Writing through the reference does not set the memo bit; a caller that fills the field must mark
// it too, or the next request computes the value again. n must lie in 1 to 23.
float& Field(GroundQuery& record, int n) { return record.*(EntryOf(n).field); }

// Overwrites the field whether or not its bit was already set. The records must be those of the
// same patch, in row order, because nothing here compares positions.
void StoreRule(int n, const float* values, const Vec4f* normals, GroundQuery* records)
{
    if (!IsRule(n))
        return;
    const RuleEntry& entry = EntryOf(n);
    for (int i = 0; i < kPatchPoints; ++i) {
        GroundQuery& record = records[i];
        record.*(entry.field) = values[i];
        // Rule 1's mask covers the height and the normal together, so its caller has to supply
        // normals as well.
        if (n == 1 && normals) {
            record.normal = normals[i].Xyz();
            record.normalW = normals[i].w;
        }
        // Set after the field is written, which keeps the record's rule that a marked field holds
        // its value.
        record.memo |= entry.info.bit;
    }
}

} // namespace landscaperules

void EvalPatchHeightNormal(const Vec4f& origin, const Vec4f& step, FractalMachine& machine, float* heights,
                           Vec4f* normals)
{
    WalkPatch(origin, step, [&](int i, float x, float z) {
        Vec3f normal;
        heights[i] = machine.EvaluateWithNormal(x, z, normal);
        normals[i] = Vec4f(normal, 0.0f);
    });
}

void EvalPatchLayer(const Vec4f& origin, const Vec4f& step, FractalMachine& machine, float* out)
{
    WalkPatch(origin, step, [&](int i, float x, float z) { out[i] = machine.Evaluate(x, z); });
}

void EvalPatchNoise(const Vec4f& origin, const Vec4f& step, ValueNoise& field, float* out)
{
    WalkPatch(origin, step, [&](int i, float x, float z) { out[i] = field.Sample(x, z); });
}

// Needs just the altitude cache, so these three rules can run without a generation context. For
// any other number out and normals keep their old contents.
void EvalAltitudeRule(AltitudeCache& cache, int n, const Vec4f& origin, const Vec4f& step, float* out, Vec4f* normals)
{
    if (n == 1)
        EvalPatchHeightNormal(origin, step, cache.Source().BaseField(), out, normals);
    else if (n == 4 || n == 5)
        EvalPatchNoise(origin, step, TerrainNoise(cache, EntryOf(n).first), out);
}

// Fills out from the rule's source, then shapes it. It neither reads nor marks any record; that is
// left to StoreRule. A number outside the table leaves out untouched, so the caller must not read
// it then.
void EvalLandscapeRule(GenWorldContext& context, int n, const Vec4f& origin, const Vec4f& step, float* out,
                       float* scratch, Vec4f* normals)
{
    if (!IsRule(n))
        return;
    const RuleEntry& entry = EntryOf(n);
    DecorObjectParameters& block = context.Parameters();
    switch (entry.source) {
    case RuleSource::Height:
    case RuleSource::TerrainNoise:
        EvalAltitudeRule(context.Altitude(), n, origin, step, out, normals);
        // Skips Shape, which is right because rules 1, 4 and 5 have no shaping; giving one of them
        // a shaping in the table would have no effect here.
        return;
    case RuleSource::Layer: {
        FractalMachine& machine = block.MachineAt(entry.first);
        // Only this layer has a fallback of its own: an unbound machine would otherwise fill the
        // patch with 0 instead of the neutral 0.5.
        if (entry.first == kRoughnessLayer && !machine.IsValid()) {
            for (int i = 0; i < kPatchPoints; ++i)
                out[i] = kUnboundRoughness;
        } else {
            EvalPatchLayer(origin, step, machine, out);
        }
        break;
    }
    case RuleSource::Noise:
        EvalPatchNoise(origin, step, block.NoiseAt(entry.first), out);
        break;
    case RuleSource::LayerAndNoise:
        EvalPatchLayer(origin, step, block.MachineAt(entry.first), out);
        // The second source goes to scratch because out already holds the first, and Shape needs
        // both.
        EvalPatchNoise(origin, step, block.NoiseAt(entry.second), scratch);
        break;
    case RuleSource::TwoNoises:
        EvalPatchNoise(origin, step, block.NoiseAt(entry.first), out);
        EvalPatchNoise(origin, step, block.NoiseAt(entry.second), scratch);
        break;
    }
    Shape(entry.info.shaping, out, scratch);
}

// Takes x and z as they are, without snapping. To match a patch value, pass the snapped
// coordinates that PatchPoints gives. The record must belong to this very point, since a marked
// field is returned without looking at x and z.
float EvalLandscapeRuleAt(GenWorldContext& context, int n, float x, float z, GroundQuery& record)
{
    if (!IsRule(n))
        return 0.0f;
    const RuleEntry& entry = EntryOf(n);
    DecorObjectParameters& block = context.Parameters();
    AGW_Altitude& terrain = context.Altitude().Source();
    const Vec3f p(x, 0.0f, z);
    if (n == 1) {
        // The mask has two bits (0x3), so the whole mask is compared. A record holding just the
        // height (0x1) is evaluated again to get its normal too; Cached would accept either bit
        // alone.
        if (record.TestMemo(entry.info.bit) != entry.info.bit) {
            Vec3f normal;
            record.baseValue = terrain.BaseField().EvaluateWithNormal(x, z, normal);
            record.SetNormal(normal, 0.0f);
            record.memo |= GroundQuery::kBaseValue;
        }
        return record.baseValue;
    }
    // The per-point evaluators of each quantity, as the query and the altitude call them.
    switch (n) {
    // The evaluators in this switch receive the record itself, so they are kept out of Cached.
    // Rules 10, 13 and 17 are read back from the record's field; the others return their value.
    case 10:
        SampleCoverField(p, block, record);
        return record.machine25;
    case 13:
        SampleGrassField(p, block, record);
        return record.noise2;
    case 15:
        return GroundFieldB::Evaluate(p, block, record);
    case 17:
        groundfields::Incinerated(record, p, block);
        return record.incinerated;
    case 19:
        return groundfields::Chalk(record, p, block);
    case 20:
        return groundfields::Volcano(record, p, block);
    case 21:
        return groundfields::Clay(record, p, block);
    case 22:
        return groundfields::FieldD(record, p, block);
    default:
        break;
    }
    // The lambda runs only while the rule's bit is clear; Cached then stores its result and sets
    // the bit.
    return record.Cached(record.*(entry.field), entry.info.bit, [&]() -> float {
        switch (n) {
        case 2:
            return AGW_Altitude::SampleTerrainMask(p, block);
        case 3:
            return block.MachineAt(entry.first).Evaluate(x, z);
        case 4:
            return terrain.DetailNoiseA().Sample(x, z);
        case 5:
            return terrain.DetailNoiseB().Sample(x, z);
        case 6:
            return SampleTerrainFactor(block, p);
        case 7:
            return block.MachineAt(entry.first).Evaluate(x, z);
        // Shape does not run on this path, so the value returned must already be shaped: the clamp
        // here stands for the table's Shaping::Clamp.
        case 8:
            return landscaperules::Clamp01(block.NoiseAt(entry.first).Sample(x, z));
        case 9:
        case 14:
            return block.NoiseAt(entry.first).Sample(x, z);
        case 11:
            return SampleShareField(p, block);
        case 12:
            return SampleGrassPeakField(p, block);
        case 16:
            return SampleMaterialNoiseField(p, block);
        case 18:
            return SampleHumidityLayer(block, Vec4f(x, 0.0f, z, 0.0f));
        case 23:
            return EvaluateDecorField9(p, context);
        // Not reached by the present rules: rule 1, the switch above and these cases cover 1 to
        // 23. A new rule without a case would have 0 stored and marked as its value.
        default:
            return 0.0f;
        }
    });
}

// Pair each call with ReleaseTerraForms. Both walk the context's form list, so the list must stay
// the same in between for every primed form to be released.
void PrimeTerraForms(GenWorldContext& context, const Vec4f& centre, float halfSize)
{
    for (AGW_TerraForms* form : context.FormList())
        form->BeginQuery(centre.Xyz(), halfSize);
}

void ReleaseTerraForms(GenWorldContext& context)
{
    for (AGW_TerraForms* form : context.FormList())
        form->EndQuery();
}

float GetSplitRange(GenWorldContext& context, float cellSize)
{
    constexpr int kSplitFactor = 9;
    // A cell size of 32 with a factor of 1.5 gives 96.
    return 2.0f * cellSize * context.Params().values[kSplitFactor];
}

float GetGrassSizeLimit(const GenWorldContext& context) { return context.grassSizeLimit; }

// Looks only at the horizontal position; p.y plays no part, so a point far above or below a lake
// counts as inside it.
bool ContainsLakePoint(GenWorldContext& context, const Vec3f& p)
{
    const StockLakes* lakes = context.BigLake().lakes;
    return lakes != nullptr && lakes->IsPointInLakeShape(p.x, p.z);
}
