#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"
#include "worldgen/terrain/GroundQuery.h"

#include <cstdint>

class DecorObjectParameters;
class FractalMachine;

/// The ground description of one point as the decor queries build it: colours, the position and
/// its inputs, ground materials, an embedded GroundQuery and the decor and road results, each
/// term computed once under a bit of the memo word. This is the part of the record the terrain
/// reads; the decor adds its own terms to EvaluateAll as it grows them. A term whose bit is
/// set is never computed again, so a caller that wants every term starts with memo 0.
class AGW_WorkBumps;
class AltitudeCache;

struct GenCell {
    /// Memo bits of the terms, in the order EvaluateAll computes them.
    static constexpr uint32_t kSlopeBlend = 1u << 2;
    static constexpr uint32_t kOccludedGround = 1u << 7;
    static constexpr uint32_t kRoadInfluence = 1u << 12;
    static constexpr uint32_t kPerturbation = 1u << 19;
    static constexpr uint32_t kGrassShares = 1u << 8;
    /// The terrain shape term is computed unless all three of its bits are set.
    static constexpr uint32_t kTerrainShape = (1u << 6) | (1u << 13) | (1u << 18);
    static constexpr uint32_t kFinalMix = 1u << 14;
    static constexpr uint32_t kDerivedShares = 1u << 21;
    static constexpr uint32_t kTerraformSample = 1u << 26;
    static constexpr uint32_t kLayerAltitude = 1u << 5;
    static constexpr uint32_t kDuneShare = 1u << 25;
    static constexpr uint32_t kAltitudeCover = 1u << 4;
    static constexpr uint32_t kGraniteShare = 1u << 11;
    static constexpr uint32_t kFlatInfluence = 1u << 27;
    static constexpr uint32_t kMaterialWeights = 1u << 23;
    static constexpr uint32_t kNoiseDetail = 1u << 20;
    static constexpr uint32_t kStoneShares = 1u << 24;
    static constexpr uint32_t kCombinedCover = 1u << 22;
    static constexpr uint32_t kGroundColour = 1u << 9;
    static constexpr uint32_t kBlendWeights = 1u << 10;
    /// Bits of the terrain's own adapters.
    static constexpr uint32_t kNormal = 0x2u;
    static constexpr uint32_t kSlopeAngle = 0x8000u;
    static constexpr uint32_t kTerrainMask = 0x10000u;
    static constexpr uint32_t kBumps = 0x10000000u;
    static constexpr uint16_t kNoRoadMaterial = 4095;
    /// roadTerrainFactor holds the terrain factor of the cell's point.
    static constexpr uint32_t kRoadTerrainFactor = 1u << 29;
    static constexpr int kFlatSlots = 5;

    Float4 colour;
    Float4 roadColour;
    Float4 colourB;
    Float4 blendA;
    Float4 blendB;
    Float4 colourC;
    Float4 position;
    Float4 normal;
    uint32_t inputs[4] = {};             ///< with the normal, the eight words a cell request supplies
    float materialWeights[4] = {};
    uint8_t materialIds[4] = {};
    GroundQuery query;                   ///< also the terraform sample a preset fills
    float terrainMask = 0.0f;
    float slopeAngle = 0.0f;             ///< radians
    float inputFloat = 0.0f;
    float flatWeight = 0.0f;
    float flatSlots[kFlatSlots] = {};
    float roadDistance = 1000.0f;
    float lowestRoadHeight = 1000000.0f;
    uint16_t roadMaterial = kNoRoadMaterial;
    /// What the roads do to the ground here (AGW_TerraRoad::GroundInfluence): how paved it is,
    /// the vegetation they leave, the texture coordinates across (0.5 on the centre line) and
    /// along the chosen road, the weight of roadMaterial, the road-surface noise, the fade and
    /// core depths, a ditch weight and a junction flag.
    float pavedCover = 0.0f;
    float roadVegetation = 0.0f;
    float roadLane = 0.0f;
    float roadArc = 0.0f;
    float roadMaterialWeight = 0.0f;
    float roadNoise = 0.0f;
    float roadFadeWidth = 0.0f;
    float roadFadeDepth = 0.0f;
    float roadCoreDepth = 0.0f;
    float roadDitch = 0.0f;
    float roadJunction = 0.0f;
    float roadTerrainFactor = 0.0f;
    /// The road query's answer: how far decor must keep off the roads here (1 on a road, 0
    /// away from roads).
    float roadClearance = 0.0f;
    uint32_t resetWords[2] = {};
    Float4 resetColour{0.0f, 0.0f, 0.0f, 1.0f};
    uint8_t byteResult = 0;
    uint8_t bumpKind = 0;                ///< the kind of the bump under the point, 0 when none
    uint32_t memo = 0;
    uint32_t memoNext = 0;
    float floatResult = 0.0f;

    /// The road outputs back to "no road": colour 0, no material, lowest height 1,000,000, road
    /// distance 1000, the rest 0.
    void ResetRoadOutputs();

    /// The two reset words 0 and the reset colour (0, 0, 0, 1).
    void ResetColourOutputs();

    /// The terrain mask at the cell's point, once (kTerrainMask): from the embedded query when
    /// it holds one, else sampled from the block.
    float TerrainMaskTerm(DecorObjectParameters& block);
    /// The slope at the cell's point in radians, once (kSlopeAngle): the arc cosine of the
    /// normal's up component clamped to [0, 1], the normal taken from the altitude cache's fine
    /// normal first when its bit (kNormal) is clear.
    float SlopeAngleTerm(AltitudeCache& cache);
    /// The kind of the bump under the cell's point (0 when none), once (kBumps).
    uint8_t BumpTerm(AGW_WorkBumps& bumps);

    /// Computes every term whose memo bit is clear, in the fixed order of the bits above; terms
    /// the decor has not built yet leave their bits clear and their fields at their start values.
    void EvaluateAll(DecorObjectParameters& block);

    /// The cell noise field (parameter-block machine 2) at (x, z), cached in record under
    /// GroundQuery::kCellNoiseField; 0 while the machine is not bound.
    static float EvalNoiseField(GroundQuery& record, float x, float z, DecorObjectParameters& block);

    /// The two generation fields that road generation reads at (x, z) (w = 0): A sets a region's
    /// road density, B its cost noise. Parameter-block machines 5 and 6; 0.5 while a machine is
    /// not bound.
    static float EvalFieldA(float x, float z, DecorObjectParameters& block);
    static float EvalFieldB(float x, float z, DecorObjectParameters& block);
    /// The machines those fields read, and a field read from such a machine: a thread that
    /// evaluates a copy of its own reads the same values.
    static FractalMachine& FieldAMachine(DecorObjectParameters& block);
    static FractalMachine& FieldBMachine(DecorObjectParameters& block);
    static float EvalRoadField(FractalMachine& machine, float x, float z);

    /// The cell EvaluateGenCellAt builds from cell for the key (keyX, keyZ): position at the key
    /// with cell's y, cell's request words, input float, memo word and the word after it, and
    /// preset (when given) as its terraform sample; every result at its start value.
    static GenCell FreshFrom(const GenCell& cell, int32_t keyX, int32_t keyZ, const GroundQuery* preset);

    /// Evaluates cell at the key through block's per-cell cache: a record holding the same key
    /// and the same request words and memo gives its results back without evaluating; otherwise
    /// the cell is evaluated in full and the record replaced. A cell with a preset is evaluated
    /// in full and not recorded, since the record keeps no terraform sample. Needs the cell
    /// cache (block started). The answers are those of the full evaluation.
    static void EvaluateCachedCell(GenCell& cell, int32_t keyX, int32_t keyZ, const GroundQuery* preset,
                                   DecorObjectParameters& block);
};

/// Evaluates cell at its position with block: the position is quantised by the block's four
/// cell scales; the full evaluation runs on a fresh cell at the quantised (x, z) with the
/// caller's y, the caller's inputs, memo word and the word after it, and preset (when given)
/// as its terraform sample; the fresh cell then replaces the caller's. When the block holds a
/// cell cache, a cell within 80 units of the block's focus, or any cell when nearAllowed is
/// set, goes through GenCell::EvaluateCachedCell instead.
void EvaluateGenCellAt(GenCell& cell, DecorObjectParameters& block, const GroundQuery* preset, bool nearAllowed);
