/*
 * Expands a compact constant table, one row per road type, into the full parameter records that
 * the rest of the program reads by type number. Setup copies each row, adds the values shared by
 * all types, scales the caller's colours, and derives the zone edges, stretch start and junction
 * values. It has to run before a lookup returns useful numbers, and since no lock guards the
 * records, it must not overlap with readers. A separate switch turns type numbers into the codes
 * stored in a file.
 */
#include "worldgen/roads/RoadTypes.h"

#include "engine/kernel/Log_Z.h"

#include <cstring>

namespace {

// The values index the colour array built in SetUpRoadTypes, so the order here and the order there
// must change together.
enum RoadColourSet : uint8_t { kTrailColours = 0, kPavedColours = 1, kParkColours = 2 };

// The fixed values of one road type; the widths derived from the five zone widths are computed.
struct RoadTypeRow {
    // A row's position in kRoadTypeRows is its road type number, so rows cannot be reordered or
    // inserted without renumbering the types.
    const char* name;
    // Not the same as the row's position: rows 10 and 11 both hold 11.
    uint8_t mapType;
    uint8_t mapLevel;
    uint8_t carved;
    uint8_t realSurface;
    uint8_t inWideQuery;
    uint8_t inDebugImage;
    uint32_t inBumpQuery;
    RoadColourSet colours;
    // Cross-section inputs.
    float coreWidth, kerbWidth, ditchWidth, shoulderWidth;
    // Height shaping.
    float crown, kerbHeight, rutDepth, surfaceNoise, paved, ditchDepth, straightProfile;
    // Only the ATV_BUMP row has bumps, and the paved rows have no waves. Spacing and length are 0
    // there, so code that divides by them must test for that first.
    float bumpHeight, bumpSpacing, waveHeight, waveLength, smoothingFactor;
    // Ground and decor.
    float vegetationNear, vegetationFar, clearanceLow, textureRepeat, dirtFactor, treeClearance;
    // kNone marks a type without a material of its own in that slot.
    uint32_t groundMaterial, secondaryMaterial;
    float extraA, slopeTolerance;
};

constexpr uint32_t kNone = kNoRoadMaterial;
// A slope tolerance too large for real ground to reach; the two SENTIER_PETIT and SENTIER_LARGE
// rows use it.
constexpr float kSteep = 100000000.0f;

// clang-format off
constexpr RoadTypeRow kRoadTypeRows[kRoadTypeCount] = {
    {"SENTIER_INVISIBLE",     0, 1, 1, 0, 0, 1, 0, kTrailColours, 16, 0, 5, 12, -0.05f, 0, 0, 0.15f, 0, 0.5f, 0, 0, 0, 1, 60, 3, 1, 0.66f, 0.33f, 1, 1, 6, kNone, kNone, 0.05f, 0.1f},
    {"SENTIER_INVISIBLE C",   1, 1, 1, 0, 0, 1, 0, kTrailColours, 16, 0, 5, 12, -0.05f, 0, 0, 0.15f, 0, 0.5f, 0, 0, 0, 1, 60, 3, 1, 0.66f, 0.33f, 1, 1, 6, kNone, kNone, 0.05f, 0.1f},
    {"SENTIER_INVISIBLE B",   2, 1, 1, 0, 0, 1, 0, kTrailColours, 16, 0, 5, 12, -0.05f, 0, 0, 0.15f, 0, 0.5f, 0, 0, 0, 1, 60, 3, 1, 0.66f, 0.33f, 1, 1, 6, kNone, kNone, 0.05f, 0.1f},
    {"SENTIER_INVISIBLE A",   3, 1, 1, 0, 0, 1, 0, kTrailColours, 16, 0, 5, 12, -0.05f, 0, 0, 0.15f, 0, 0.5f, 0, 0, 0, 1, 60, 3, 1, 0.66f, 0.33f, 1, 1, 6, kNone, kNone, 0.05f, 0.1f},
    {"SENTIER_PETIT",         4, 1, 1, 1, 0, 1, 0, kTrailColours, 4, 0, 0, 10, -0.1f, 0, 0, 0.15f, 0, 0, 0, 0, 0, 1, 30, 1, 1, 0.66f, 0.33f, 1, 0.75f, 6, kNone, kNone, 0.1f, kSteep},
    {"SENTIER_LARGE",         5, 1, 1, 1, 0, 1, 0, kTrailColours, 6, 0, 0, 10, -0.1f, 0, 0, 0.15f, 0, 0, 0, 0, 0, 1, 40, 1, 1, 0.66f, 0.33f, 1, 0.75f, 7, kNone, kNone, 0.1f, kSteep},
    {"CHEMIN_DOUBLE",         6, 2, 1, 1, 0, 1, 0, kTrailColours, 10, 0, 5, 10, 0, 0.2f, 0.75f, 0.15f, 0, 0.25f, 0, 0, 0, 1, 50, 3, 1, 0.66f, 1, 1, 0.75f, 9, kNone, kNone, 0.1f, 0.15f},
    {"FORET_TRES_PETIT",      7, 2, 1, 1, 1, 1, 0, kTrailColours, 12, 0, 5, 12, -0.05f, 0, 0, 0.15f, 0, 0.5f, 0, 0, 0, 1, 60, 3, 1, 0.66f, 1, 0.33f, 0.75f, 11.5f, 52, kNone, 0.05f, 0.1f},
    {"FORET_PETIT",           8, 2, 1, 1, 1, 1, 0, kTrailColours, 16, 0, 5, 12, -0.05f, 0, 0, 0.15f, 0, 0.5f, 0, 0, 0, 1, 60, 3, 0.66f, 0.33f, 1, 0.33f, 0.5f, 14, 52, kNone, 0.05f, 0.1f},
    {"FORET_LARGE",           9, 2, 1, 1, 1, 1, 1, kTrailColours, 20, 0, 5, 14, -0.05f, 0, 0, 0.15f, 0, 0.5f, 0, 0, 0, 1, 70, 3, 0.33f, 0, 1, 0.33f, 0.25f, 16, 52, kNone, 0.05f, 0.1f},
    {"ROUTE_SIMPLE_NO_LINES", 11, 3, 1, 1, 1, 1, 1, kPavedColours, 10, 2, 5, 16, 0.04f, 0.2f, 0, 0, 1, 0.5f, 0, 0, 0, 0, 0, 4, 0, 0, 1, 1, 0, 11.5f, 45, 50, 0, 0.1f},
    {"ROUTE_SIMPLE",          11, 3, 1, 1, 1, 1, 1, kPavedColours, 15, 2, 5, 16, 0.04f, 0.2f, 0, 0, 1, 0.5f, 0, 0, 0, 0, 0, 4, 0, 0, 1, 1, 0, 14, 44, 49, 0, 0.1f},
    {"ROUTE_DOUBLE",          12, 4, 1, 1, 1, 1, 1, kPavedColours, 20, 2, 5, 18, 0.04f, 0.2f, 0, 0, 1, 0.5f, 0, 0, 0, 0, 0, 4, 0, 0, 1, 1, 0, 16.5f, 42, 47, 0, 0.1f},
    {"ATV_DIRT",              13, 1, 1, 1, 0, 1, 0, kParkColours, 20, 0, 0, 12, -0.03f, 0, 0, 0.15f, 0, 0, 0, 0, 0, 1, 70, 4, 1, 0.66f, 1, 1, 0.5f, 24, 52, kNone, 0.05f, 0.1f},
    {"GULCH",                 14, 1, 0, 1, 0, 0, 0, kPavedColours, 22, 2, 5, 18, 0, 0.2f, 0, 0, 1, 0.5f, 1, 0, 0, 0, 0, 4, 1, 0.66f, 1, 1, 1, 0, kNone, kNone, 0, 0.1f},
    {"ATV_TARMAC",            15, 1, 1, 1, 0, 1, 0, kPavedColours, 20, 2, 0, 12, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 4, 0, 0, 1, 1, 0, 24, 45, 50, 0, 0.1f},
    {"ATV_FLAT",              16, 1, 1, 1, 0, 1, 0, kParkColours, 20, 0, 0, 12, -0.03f, 0, 0, 0.15f, 0, 0, 0, 0, 0, 1, 70, 4, 0.33f, 0, 1, 1, 0.5f, 24, 52, kNone, 0.05f, 0.1f},
    {"BRIDGE",                17, 4, 0, 0, 0, 1, 0, kPavedColours, 22, 2, 5, 18, 0, 0.2f, 0, 0, 1, 0.5f, 1, 0, 0, 0, 0, 4, 0, 0, 1, 1, 0, 24, kNone, kNone, 0, 0.1f},
    {"HIGHWAY",               18, 4, 1, 1, 1, 1, 1, kPavedColours, 50, 2, 5, 18, 0.03f, 0.2f, 0, 0, 1, 0.5f, 0, 0, 0, 0, 0, 4, 0, 0, 1, 1, 0, 32, 43, 48, 0, 0.1f},
    {"RUNWAY",                19, 4, 1, 1, 1, 1, 1, kPavedColours, 50, 2, 5, 18, 0.03f, 0.2f, 0, 0, 1, 0.5f, 0, 0, 0, 0, 0, 4, 0, 0, 1, 1, 0, 32, 46, 51, 0, 0.1f},
    {"ATV_BUMP",              20, 1, 1, 1, 0, 1, 0, kParkColours, 20, 0, 0, 12, 0, 0, 0, 0.15f, 0, 0, 0, 5, 25, 1, 70, 4, 1, 0.66f, 1, 1, 0.5f, 24, 52, kNone, 0.05f, 0.1f},
};
// clang-format on

// Shared by every row.
constexpr float kRoadFadeWidth = 4.0f;
constexpr float kRoadBankScale = 4.0f;
constexpr float kRoadStretchHigh = 1.25f;
constexpr float kRoadStretchLow = 0.75f;
constexpr float kRoadClearanceHigh = 1.0f;
constexpr float kRoadProfileDensity = 0.5f;
constexpr float kRoadProfileStep = 2.0f;
constexpr float kRoadSmoothingMin = 10.0f;
// Paved ground darkens where the terrain factor is 1; every edge is a little lighter.
constexpr float kPavedSecondColour = 0.25f;
// Multiplies all four colour components, the last one included.
constexpr float kEdgeColour = 1.2f;
// Beyond the core and this margin a paved (or bump park) road stretches with the terrain.
constexpr float kStretchMargin = 2.75f;
// This and the type numbers below must match the row positions in kRoadTypeRows, because
// WriteRoadType compares them with the row index.
constexpr int32_t kAtvBumpType = 20;
constexpr int32_t kGulchType = kRoadTypeGulch;
constexpr int32_t kBridgeType = 17;
// Two trail types have no junction plateau.
constexpr int32_t kSentierPetitType = 4;
constexpr int32_t kSentierLargeType = 5;

// Rewritten in place by each setup, so pointers from GetRoadType stay valid and see the new
// values.
RoadTypeParams gRoadTypeTable[kRoadTypeCount];

// Nothing is clamped: a component of 0.9 scaled by 1.2 becomes 1.08.
void ScaleColour(const float* colour, float scale, float* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = colour[i] * scale;
}

// Adds the zones up to the full width, then walks back inwards from the outer edge, so every edge
// is a distance from the centre line. For HIGHWAY the zones sum to 18 + 5 + 2 + 4 = 29, the total
// is 108 and the half width 54. The fade then starts at 50, the shoulder at 32, the ditch at 27,
// and the core ends at 25. The five zone widths must be set beforehand.
void WriteRoadTypeWidths(RoadTypeParams& t)
{
    t.zoneSum = t.shoulderWidth + t.ditchWidth + t.kerbWidth + t.fadeWidth;
    t.totalWidth = 2.0f * t.zoneSum + t.coreWidth;
    t.halfWidth = t.totalWidth * 0.5f;
    // Never a division by zero, since the fade width alone adds 4 to every half width.
    t.halfWidthInverse = 1.0f / t.halfWidth;
    t.fadeInnerEdge = t.halfWidth - t.fadeWidth;
    // The reciprocal of the distance from the centre line to the fade, not of the fade's own
    // width: 1 / 50 for HIGHWAY.
    t.fadeInverse = 1.0f / t.fadeInnerEdge;
    t.shoulderInnerEdge = t.fadeInnerEdge - t.shoulderWidth;
    t.ditchInnerEdge = t.shoulderInnerEdge - t.ditchWidth;
    t.coreHalfWidth = t.ditchInnerEdge - t.kerbWidth;
    t.shoulderMiddle = t.fadeInnerEdge - t.shoulderWidth * 0.5f;
}

void WriteRoadType(int32_t type, const float* colours[3])
{
    const RoadTypeRow& row = kRoadTypeRows[type];
    RoadTypeParams& t = gRoadTypeTable[type];
    // Starts from an empty record, so nothing from an earlier setup survives in a field that is
    // not assigned below.
    t = RoadTypeParams{};
    // Copies at most one character less than the array holds; the last byte keeps its zero from
    // the reset, so a longer name is cut but still terminated.
    std::strncpy(t.name, row.name, sizeof t.name - 1);
    t.mapType = row.mapType;
    t.mapLevel = row.mapLevel;
    t.carved = row.carved;
    t.realSurface = row.realSurface;
    t.inWideQuery = row.inWideQuery;
    t.inDebugImage = row.inDebugImage;
    t.inBumpQuery = row.inBumpQuery;
    t.coreWidth = row.coreWidth;
    t.kerbWidth = row.kerbWidth;
    t.ditchWidth = row.ditchWidth;
    t.shoulderWidth = row.shoulderWidth;
    t.fadeWidth = kRoadFadeWidth;
    t.crown = row.crown;
    t.kerbHeight = row.kerbHeight;
    t.rutDepth = row.rutDepth;
    t.surfaceNoise = row.surfaceNoise;
    t.paved = row.paved;
    t.ditchDepth = row.ditchDepth;
    t.straightProfile = row.straightProfile;
    t.bumpHeight = row.bumpHeight;
    t.bumpSpacing = row.bumpSpacing;
    t.waveHeight = row.waveHeight;
    t.waveLength = row.waveLength;
    t.smoothingFactor = row.smoothingFactor;
    t.vegetationNear = row.vegetationNear;
    t.vegetationFar = row.vegetationFar;
    t.clearanceLow = row.clearanceLow;
    t.clearanceHigh = kRoadClearanceHigh;
    t.textureRepeat = row.textureRepeat;
    t.dirtFactor = row.dirtFactor;
    t.treeClearance = row.treeClearance;
    t.groundMaterial = row.groundMaterial;
    t.secondaryMaterial = row.secondaryMaterial;
    t.extraA = row.extraA;
    t.slopeTolerance = row.slopeTolerance;
    t.bankScale = kRoadBankScale;
    t.stretchHigh = kRoadStretchHigh;
    t.stretchLow = kRoadStretchLow;
    t.profileDensity = kRoadProfileDensity;
    t.profileStep = kRoadProfileStep;
    t.smoothingMin = kRoadSmoothingMin;
    const float* colour = colours[row.colours];
    ScaleColour(colour, 1.0f, t.groundColor0);
    ScaleColour(colour, row.colours == kPavedColours ? kPavedSecondColour : 1.0f, t.groundColor1);
    ScaleColour(colour, kEdgeColour, t.edgeColor);
    // Has to follow the width assignments and come before the stretch start and junction radius,
    // which read coreHalfWidth.
    WriteRoadTypeWidths(t);
    // ATV_BUMP is named because its paved value is 0. It starts stretching at 10 + 2.75 = 12.75
    // from the centre line, HIGHWAY at 27.75.
    const bool stretches = t.paved != 0.0f || type == kAtvBumpType;
    t.stretchStart = stretches ? t.coreHalfWidth + kStretchMargin : 0.0f;
    const bool noPriority = type == kGulchType || type == kBridgeType;
    // The factor of 100 puts paved roads above unpaved ones whatever their widths: the narrowest
    // paved core gives 110, the widest unpaved one only 20. Gulches and bridges are paved too, so
    // without the exception they would score 122.
    t.junctionPriority = noPriority ? 0.0f : 100.0f * t.paved + t.coreWidth;
    const bool noPlateau = type == kSentierPetitType || type == kSentierLargeType;
    t.junctionRadius = noPlateau ? 0.0f : t.coreHalfWidth;
}

} // namespace

// Can be called again to change the colours. The arrays are read only during the call, as the
// scaled values are copied into the records.
void SetUpRoadTypes(const float trailColour[4], const float pavedColour[4], const float parkColour[4])
{
    const float* colours[3] = {trailColour, pavedColour, parkColour};
    for (int32_t type = 0; type < kRoadTypeCount; ++type)
        WriteRoadType(type, colours);
}

// Callers must be ready for null, which a type outside 0 to 20 gives along with a log line.
// Otherwise the pointer leads into the shared table and is not the caller's to free.
const RoadTypeParams* GetRoadType(int32_t type)
{
    if (type < 0 || type >= kRoadTypeCount) {
        LogF(kLogChannel, 0, ">? road type %d is not one of the 21 road types", type);
        return nullptr;
    }
    return &gRoadTypeTable[type];
}

// The codes belong to a file format and do not follow the type numbers, so changing one changes
// what written files mean. Types 0 to 3, 7, 10, 16 and 19 share code 0 with numbers that are no
// type at all, so a code of 0 cannot be turned back into a type.
uint8_t RoadTypeToFileCode(int32_t type)
{
    switch (type) {
    case 4: return 1;
    case 5: return 2;
    case 6: return 3;
    case 8: return 4;
    case 9: return 5;
    case 11: return 6;
    case 12: return 7;
    case 13: return 8;
    case 14: return 9;
    case 15: return 10;
    case 17: return 11;
    case 18: return 12;
    case 20: return 13;
    // No road has type 21, yet its code stays in the file's table.
    case 21: return 14;
    default: return 0;
    }
}
