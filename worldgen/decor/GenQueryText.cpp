/*
 * Turns a point record into text for reading or comparing, printing just the groups the memo marks
 * as evaluated. Two tables pair a memo mask and a label with a pointer to a member of the record,
 * and GenQueryText walks them with one loop each. Values that are neither a single float nor a
 * Float4, such as ids, coordinate pairs and the soil array, are written by hand between and after
 * those loops. Nothing is evaluated here, so the record stays as it was.
 */
#include "worldgen/decor/GenQueryText.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The attribute lets the compiler check the arguments against the format string, which is
// parameter 2 with its values from 3 on. A line is cut at 255 characters, its newline included, so
// labels and formats must stay well below that.
[[gnu::format(printf, 2, 3)]] void AppendQueryLine(std::string& out, const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// One printable float: the mask that must be complete in the memo, the label, and the member to
// read. A new float field of the record needs only a new row in kFloats.
struct FloatField {
    uint32_t bits;
    const char* name;
    float GenCell::*field;
};

// The same for Float4 members, which include the position and the normals besides the colours.
struct ColourField {
    uint32_t bits;
    const char* name;
    Float4 GenCell::*field;
};

// Row order is output order. The position has a mask of 0, which Has accepts for every record, so
// its line appears even when no group was evaluated.
constexpr ColourField kColours[] = {
    {GenCell::kGrassColour, "grass colour", &GenCell::grassColour},
    {GenCell::kEarthColours, "earth colour", &GenCell::earthColour},
    {GenCell::kEarthColours, "dirt-road colour", &GenCell::dirtRoadColour},
    {GenCell::kRockColours, "stones colour", &GenCell::stonesColour},
    {GenCell::kRockColours, "granite colour", &GenCell::graniteColour},
    {GenCell::kRoad, "road colour", &GenCell::roadColour},
    {GenCell::kWaterLevel, "water colour", &GenCell::waterColour},
    {GenCell::kFinalColours, "ground colour", &GenCell::groundColour},
    {GenCell::kFinalColours, "ground-grass colour", &GenCell::groundGrassColour},
    {GenCell::kFinalColours, "forest-floor colour", &GenCell::forestFloorColour},
    {GenCell::kFields, "crop colour", &GenCell::cropColour},
    {0, "position", &GenCell::position},
    {GenCell::kNormal, "ground normal", &GenCell::normal},
    {GenCell::kTerraSample, "terra normal", &GenCell::terraNormal},
};

// Each row's mask has to name the group whose evaluator writes the field; a wrong mask would print
// a value that was not computed yet, or hide one that was. The shore darkening therefore waits for
// kWaterColour while the level and the bed need only kWaterLevel.
constexpr FloatField kFloats[] = {
    {GenCell::kSmoothGround, "smooth ground", &GenCell::smoothGround},
    {GenCell::kSlopeAngle, "slope angle", &GenCell::slopeAngle},
    {GenCell::kTerraSample, "terra height", &GenCell::terraHeight},
    {GenCell::kHumidity, "underground humidity", &GenCell::undergroundHumidity},
    {GenCell::kHumidity, "surface humidity", &GenCell::surfaceHumidity},
    {GenCell::kSnow, "snow", &GenCell::snow},
    {GenCell::kForest, "tree cover", &GenCell::treeCover},
    {GenCell::kForest, "forest density", &GenCell::forestDensity},
    {GenCell::kDetailNoise, "detail noise", &GenCell::detailNoise},
    {GenCell::kWaterLevel, "water level", &GenCell::waterLevel},
    {GenCell::kWaterLevel, "water bed", &GenCell::waterBed},
    {GenCell::kWaterLevel, "river value", &GenCell::riverValue},
    {GenCell::kWaterColour, "shore darkening", &GenCell::shoreDarkening},
    {GenCell::kRoad, "road clearance", &GenCell::roadClearance},
    {GenCell::kGrass, "grass", &GenCell::grass},
    {GenCell::kGrass, "tall grass", &GenCell::tallGrass},
    {GenCell::kGrass, "ground grass", &GenCell::groundGrass},
    {GenCell::kGrass, "ground grass copy", &GenCell::groundGrassCopy},
    {GenCell::kStones, "pebbles", &GenCell::pebbles},
    {GenCell::kStones, "stones", &GenCell::stones},
    {GenCell::kGranite, "rock", &GenCell::rock},
    {GenCell::kGranite, "granite", &GenCell::granite},
    {GenCell::kRoad, "road", &GenCell::road},
    {GenCell::kRoad, "road copy", &GenCell::roadCopy},
    {GenCell::kRoad, "rough road", &GenCell::roughRoad},
    {GenCell::kRoad, "tarmac", &GenCell::tarmac},
    {GenCell::kRoad, "road bump alpha", &GenCell::roadBumpAlpha},
    {GenCell::kRoad, "road texture alpha", &GenCell::roadTextureAlpha},
    {GenCell::kRoad, "puddle", &GenCell::puddle},
    {GenCell::kRoad, "road surface height", &GenCell::roadSurfaceHeight},
    {GenCell::kRoad, "road width limit", &GenCell::roadWidthLimit},
    {GenCell::kRoad, "road depth inside", &GenCell::roadDepthInside},
    {GenCell::kRoad, "road roughness", &GenCell::roadRoughness},
    {GenCell::kRoad, "road dust", &GenCell::roadDust},
    {GenCell::kSand, "sand texture", &GenCell::sandTexture},
    {GenCell::kSand, "sand colour", &GenCell::sandColour},
    {GenCell::kDune, "dune", &GenCell::dune},
    {GenCell::kGrassColour, "incinerated", &GenCell::incinerated},
    {GenCell::kGrassColour, "grass shade", &GenCell::grassShade},
    {GenCell::kSoilFields, "rough ground", &GenCell::roughGround},
    {GenCell::kRoad, "road bank", &GenCell::roadBank},
    {GenCell::kRoadNoise, "road noise", &GenCell::roadNoise},
    {GenCell::kRoad, "road junction", &GenCell::roadJunction},
    {GenCell::kFlatArea, "flat area", &GenCell::flatArea},
    {GenCell::kFlatArea, "flat dirt share", &GenCell::flatDirtShare},
    {GenCell::kFlatArea, "flat grass noise weight", &GenCell::flatGrassNoiseWeight},
    {GenCell::kFlatArea, "flat grass add", &GenCell::flatGrassAdd},
    {GenCell::kFlatArea, "flat dune add", &GenCell::flatDuneAdd},
    {GenCell::kFlatArea, "flat roughness factor", &GenCell::flatRoughnessFactor},
    {GenCell::kWaterLevel, "water source share", &GenCell::waterSourceShare},
};

// Indexed in step with soilFields, so the order here must follow the array's. If kSoilVectors grew
// without a new name, the extra entries would be null pointers handed to %s.
const char* const kSoilNames[GenCell::kSoilVectors] = {
    "sand", "dune soil", "clay", "white rock", "black rock", "soil variation", "total", "rest", "rest plus total",
    "inverse"};

// All bits of the mask must be set; a partly evaluated mask does not count.
bool Has(const GenCell& q, uint32_t bits) { return (q.memo & bits) == bits; }

} // namespace

std::string GenQueryText(const GenCell& q)
{
    std::string out;
    for (const ColourField& c : kColours) {
        if (!Has(q, c.bits))
            continue;
        const Float4& v = q.*c.field;
        // Nine significant digits are enough to get the same float back from the text: 0.1f prints
        // as 0.100000001.
        AppendQueryLine(out, "%s %.9g %.9g %.9g %.9g\n", c.name, double(v.x), double(v.y), double(v.z), double(v.w));
    }
    if (Has(q, GenCell::kMaterialMix)) {
        // All four slots are printed, including those without a material, so the group always
        // takes four lines.
        for (int i = 0; i < 4; ++i)
            AppendQueryLine(out, "material %d id %u weight %.9g\n", i, q.materialIds[i], double(q.materialWeights[i]));
    }
    for (const FloatField& f : kFloats) {
        if (Has(q, f.bits))
            AppendQueryLine(out, "%s %.9g\n", f.name, double(q.*f.field));
    }
    if (Has(q, GenCell::kWaterLevel))
        AppendQueryLine(out, "river coordinates %.9g %.9g\n", double(q.riverCoordinates[0]), double(q.riverCoordinates[1]));
    if (Has(q, GenCell::kRoad)) {
        AppendQueryLine(out, "road coordinates %.9g %.9g\n", double(q.roadCoordinates[0]), double(q.roadCoordinates[1]));
        AppendQueryLine(out, "road id %u\n", q.roadId);
    }
    if (Has(q, GenCell::kWorkBumps))
        AppendQueryLine(out, "bump kind %u\n", q.bumpKind);
    if (Has(q, GenCell::kSoilFields)) {
        for (int i = 0; i < GenCell::kSoilVectors; ++i)
            AppendQueryLine(out, "soil %s %.9g\n", kSoilNames[i], double(q.soilFields[i]));
    }
    // The two can differ: a point on the border of a cropped cell has candidate 2 but kind 0.
    if (Has(q, GenCell::kFields))
        AppendQueryLine(out, "field kind %u candidate %u\n", q.fieldKind, q.fieldKindCandidate);
    // Written unconditionally, so a reader can tell a group that was not evaluated from one whose
    // values are 0.
    AppendQueryLine(out, "memo 0x%08x\n", q.memo);
    return out;
}
