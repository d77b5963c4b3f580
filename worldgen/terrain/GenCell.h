#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"
#include "worldgen/terrain/GroundQuery.h"

#include <cstdint>

class DecorObjectParameters;
class FractalMachine;
class GenWorldContext;
class AGW_WorkBumps;
class AltitudeCache;
struct GenCell;

/// The evaluator of one group of a GenCell: makes sure of the groups it reads, writes its fields
/// and sets its memo bits.
using GenQueryTerm = void (*)(GenCell&, DecorObjectParameters&);

/// The evaluators by memo bit (entry k for bit 1 << k), null for a bit of no group. The decor
/// library fills one table and hands it over through DecorMaker::QueryTerms.
struct GenQueryTerms {
    GenQueryTerm byBit[32] = {};
};

/// The ground description of one point, computed lazily: heights and normals, water, roads, the
/// shares of grass, stones, rock, sand, snow and forest, soil fields, colours and ground materials.
/// Each group of fields has a bit in the memo word; an evaluator first makes sure of the groups it
/// reads, then writes its own and sets its bit, so a group is computed at most once per record.
/// A caller sets the position (w 1), memo 0, input flags 0 (or kDiagonalNormal), the terrain
/// sample's memo 0 and the subtract-rock flag, then asks EvalGenQuery for a mask. A record is
/// valid for one point and one parameter block; it belongs to the thread of that block's context.
struct GenCell {
    /// Memo bits, one per group (the water sets kWaterLevel and kWaterLevelCopy together, then
    /// kWaterColour; kWater tests all three).
    static constexpr uint32_t kHeight = 0x1;
    static constexpr uint32_t kNormal = 0x2;
    static constexpr uint32_t kHumidity = 0x4;
    static constexpr uint32_t kSnow = 0x10;
    static constexpr uint32_t kForest = 0x20;
    static constexpr uint32_t kWaterLevel = 0x40;
    static constexpr uint32_t kGrassColour = 0x80;
    static constexpr uint32_t kGrass = 0x100;
    static constexpr uint32_t kEarthColours = 0x200;
    static constexpr uint32_t kRockColours = 0x400;
    static constexpr uint32_t kGranite = 0x800;
    static constexpr uint32_t kRoad = 0x1000;
    static constexpr uint32_t kWaterColour = 0x2000;
    static constexpr uint32_t kFinalColours = 0x4000;
    static constexpr uint32_t kSlopeAngle = 0x8000;
    static constexpr uint32_t kSmoothGround = 0x10000;
    static constexpr uint32_t kWaterLevelCopy = 0x40000;
    static constexpr uint32_t kFields = 0x80000;
    static constexpr uint32_t kDetailNoise = 0x100000;
    static constexpr uint32_t kMaterialMix = 0x200000;
    static constexpr uint32_t kSand = 0x400000;
    static constexpr uint32_t kSoilFields = 0x800000;
    static constexpr uint32_t kStones = 0x1000000;
    static constexpr uint32_t kDune = 0x2000000;
    static constexpr uint32_t kTerraSample = 0x4000000;
    static constexpr uint32_t kFlatArea = 0x8000000;
    static constexpr uint32_t kWorkBumps = 0x10000000;
    /// Set by the road term or the flat areas when they first need the road noise.
    static constexpr uint32_t kRoadNoise = 0x20000000;
    static constexpr uint32_t kWater = kWaterLevel | kWaterLevelCopy | kWaterColour;
    /// The bits that belong to no group; asking for one is a caller's fault.
    static constexpr uint32_t kNoGroup = 0x8u | 0x20000u | 0x40000000u | 0x80000000u;
    /// Input flag: the ground normal by the diagonal fit instead of the cached heights.
    static constexpr uint32_t kDiagonalNormal = 0x20000;

    static constexpr uint16_t kNoRoadId = 4095;
    static constexpr int kSoilFieldCount = 38;
    /// Soil field indices (the seven four-lane vectors follow from kSoilVectors).
    enum SoilField : int {
        kSoilSand, kSoilDune, kSoilClay, kSoilWhiteRock, kSoilBlackRock, kSoilVariation, kSoilTotal, kSoilRest,
        kSoilRestPlusTotal, kSoilInverse, kSoilVectors
    };
    /// Field kinds.
    static constexpr uint32_t kNoField = 0;
    static constexpr uint32_t kPloughedField = 1;
    static constexpr uint32_t kCropField = 2;

    Float4 grassColour;
    Float4 earthColour;
    Float4 dirtRoadColour;
    Float4 stonesColour;
    Float4 graniteColour;
    Float4 roadColour;
    Float4 waterColour;
    Float4 groundColour;
    Float4 groundGrassColour;
    Float4 forestFloorColour;
    Float4 cropColour;
    Float4 position;                     ///< input; y becomes the terrain height with kHeight
    Float4 normal;                       ///< the ground normal
    Float4 coarseNormal;                 ///< input carried into the cell sample, never read here
    Float4 terraNormal;                  ///< normal of the smooth terrain
    float materialWeights[4] = {};
    uint8_t materialIds[4] = {255, 255, 255, 255};
    GroundQuery query;                   ///< the point's terrain sample, with its presets
    float smoothGround = 0.0f;
    float slopeAngle = 0.0f;             ///< radians
    float coarseHeight = 0.0f;           ///< input carried like the coarse normal
    float terraHeight = 0.0f;
    float undergroundHumidity = 0.0f;
    float surfaceHumidity = 0.0f;
    float snow = 0.0f;
    float treeCover = 0.0f;
    float forestDensity = 0.0f;
    float detailNoise = 0.0f;
    float waterLevel = 0.0f;             ///< 0 or less where there is no water nearby
    float waterBed = 0.0f;
    float riverValue = 0.0f;
    float shoreDarkening = 1.0f;
    float roadClearance = 1000.0f;       ///< 0 on a road, 1000 elsewhere
    float riverCoordinates[2] = {};      ///< across and along
    float grass = 0.0f;
    float tallGrass = 0.0f;
    float groundGrass = 0.0f;
    float groundGrassCopy = 0.0f;
    float pebbles = 0.0f;
    float stones = 0.0f;
    float rock = 0.0f;
    float granite = 0.0f;
    /// The road fields. The road term of the terrain (AGW_TerraRoad::GroundInfluence) writes the
    /// raw ones: its clearance weight is the road share, its paving the tarmac, its surface
    /// noise the rough road, its material weight the texture alpha, its lowest centre-line
    /// height the surface height, its fade width and depth the width limit and depth inside,
    /// its core depth the roughness, its vegetation factor the dust and its ditch the bank; it
    /// keeps no puddles (0). The road evaluator then shapes them.
    float road = 0.0f;
    float roadCopy = 0.0f;
    float roughRoad = 0.0f;
    float tarmac = 0.0f;
    float roadCoordinates[2] = {};       ///< across (0 and 1 at the core's edges) and along
    float roadBumpAlpha = 0.0f;
    float roadTextureAlpha = 0.0f;
    float puddle = 0.0f;
    float roadSurfaceHeight = 1000000.0f;
    float roadWidthLimit = 0.0f;
    float roadDepthInside = 0.0f;        ///< above 0 inside a road
    float roadRoughness = 0.0f;
    float roadDust = 0.0f;
    float sandTexture = 0.0f;
    float sandColour = 0.0f;
    float dune = 0.0f;
    float incinerated = 0.0f;
    float grassShade = 0.0f;
    float roughGround = 0.0f;
    float roadBank = 0.0f;
    float roadNoise = 0.0f;              ///< the mixed noise 18/6 (kRoadNoise)
    /// 1 where several roads or a turning road meet (the road term's own output).
    float roadJunction = 0.0f;
    uint8_t bumpKind = 0;                ///< 0 none, 1 stones, 2 pebbles, 3 pebbles and dune
    float soilFields[kSoilFieldCount] = {};
    uint16_t roadId = kNoRoadId;
    float flatArea = 0.0f;
    float flatDirtShare = 0.0f;
    uint32_t fieldKind = kNoField;
    uint32_t fieldKindCandidate = kNoField;
    uint32_t memo = 0;
    uint32_t inputFlags = 0;
    float flatGrassNoiseWeight = 0.0f;
    float flatGrassAdd = 0.0f;
    float flatDuneAdd = 0.0f;
    float flatRoughnessFactor = 1.0f;
    uint8_t subtractRock = 0;
    float waterSourceShare = 0.0f;

    /// The road fields of a point without road: colour 0, road id 4095, surface height
    /// 1,000,000, clearance 1000, the rest 0.
    void ResetRoadOutputs();
    /// Soil vector v (0 to 6: variation, sand, black rock, clay, white rock, inverse, rest), four lanes.
    float* SoilVector(int v) { return soilFields + kSoilVectors + 4 * v; }

    /// The smooth ground at the point, once (kSmoothGround): the terrain sample's slot when set,
    /// else sampled from the block.
    float SmoothGroundTerm(DecorObjectParameters& block);
    /// The slope at the point in radians, once (kSlopeAngle): the arc cosine of the normal's up
    /// component clamped to [0, 1], the normal taken from the altitude cache's fine normal first
    /// when kNormal is clear.
    float SlopeAngleTerm(AltitudeCache& cache);
    /// The kind of the bump under the point (0 when none), once (kWorkBumps).
    uint8_t BumpTerm(AGW_WorkBumps& bumps);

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
    /// with cell's y, cell's ground and coarse normal, coarse height, memo word and input flags,
    /// and preset (when given) as its terrain sample; every result at its start value.
    static GenCell FreshFrom(const GenCell& cell, int32_t keyX, int32_t keyZ, const GroundQuery* preset);

    /// Evaluates cell at the key for the near-focus path: in full, every time. The block's cell
    /// cache belongs to the driving surface's ground shares, so nothing is recorded there.
    static void EvaluateCachedCell(GenCell& cell, int32_t keyX, int32_t keyZ, const GroundQuery* preset,
                                   DecorObjectParameters& block);
};

/// The evaluators the decor library installed (DecorMaker::current), null without one.
const GenQueryTerms* InstalledQueryTerms();

/// Evaluates the groups of mask that query lacks, lowest pending bit first, until every bit of
/// mask is set. A bit of no group, or of a group without an evaluator, stops the program: the
/// request could never be met.
void EvalGenQuery(GenCell& query, DecorObjectParameters& block, uint32_t mask);
/// EvalGenQuery on the context's parameter block.
void EvalContextQuery(GenWorldContext& context, GenCell& query, uint32_t mask);
/// Every group, in the fixed order of the cell samples (humidity, grass colour, road, fields,
/// grass, water, final colours, material mix, terra sample, forest, dune, snow, granite, flat
/// area, soil fields, detail noise, stones, sand, earth colours, rock colours); a group whose
/// evaluator is not installed is skipped, its bits left clear.
void EvalAllQueryBits(GenCell& query, DecorObjectParameters& block);

/// The depth of water above p (x, y, z, w) in the context: the water of the point's river or
/// lake above p, plus any puddle deeper than 0.05. 0 without the decor's evaluators.
float WaterDepthAt(GenWorldContext& context, const Float4& p);
/// The depth from an evaluated record (road and water) at point height py.
float WaterDepthOf(const GenCell& query, float py);

/// Evaluates cell at its position with block: the position is quantised by the block's four
/// cell scales; the full evaluation runs on a fresh cell at the quantised (x, z) with the
/// caller's y, the caller's inputs and memo word, and preset (when given) as its terrain sample;
/// the fresh cell then replaces the caller's. When the block holds a cell cache, a cell within
/// 80 units of the block's focus, or any cell when nearAllowed is set, goes through
/// GenCell::EvaluateCachedCell instead (which gives the same answers).
void EvaluateGenCellAt(GenCell& cell, DecorObjectParameters& block, const GroundQuery* preset, bool nearAllowed);
