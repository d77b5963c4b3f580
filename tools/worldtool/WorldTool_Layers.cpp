/*
 * Prints raw values behind the landscape and its colours. The layer command runs one rule over a
 * square patch on the generation context of a loaded world and prints the patch row by row. The
 * palette command needs no world: it reads a colour text over a block of defaults and lists the
 * resulting colours.
 */
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldTool.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/DecorColourText.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/LandscapeLayerRules.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A landscape cell of the tool stays within the worlds' extent and is at least one unit wide.
constexpr float kLayersFarthest = 1000000.0f;
constexpr float kLayersLargestCell = 65536.0f;
// The landscape's patch: 24 steps across its cell.
constexpr float kLayersStepsPerCell = 24.0f;

} // namespace

const char* const WorldTool::kLayersUsage =
    "       worldtool layers <world text> <rule 1..23> <x> <z> <size>\n"
    "                                                             a layer rule's 625 values (25 rows) over the\n"
    "                                                             landscape cell of that size centred on (x, z),\n"
    "                                                             from its corner (x + size/2, z + size/2) in steps\n"
    "                                                             of -size/24, on the live world's generation context\n"
    "       worldtool palette <colour text>                       the 123 decor colours after reading the text into\n"
    "                                                             a fresh parameter block: key, red, green, blue, alpha\n"
    "       worldtool query <world text> <x> <y> <z> <mask|all>       the point query at (x, y, z) on the live world's\n"
    "                                                             main context: the fields of every group set, by\n"
    "                                                             name, and the memo (all: every group in order)\n";

int WorldTool::Layers(const std::vector<std::string>& args)
{
    if (args.size() != 6)
        return Usage();
    int32_t rule = 0;
    float n[3];
    // The range is checked before the number is used to select a rule, both in the evaluation and
    // in the lookup of its name and bit.
    if (!WorldToolArgs::ReadInt(args[2], rule) || rule < 1 || rule > landscaperules::kRuleCount)
        return Fail("bad rule " + args[2] + ": 1 to 23");
    // The size is read in this loop too, so it meets the general limit first and its own narrower
    // one afterwards.
    for (int i = 0; i < 3; ++i) {
        if (!WorldToolArgs::ReadFloat(args[size_t(3 + i)], n[i]) || !(std::fabs(n[i]) <= kLayersFarthest))
            return Fail("bad number " + args[size_t(3 + i)] + ": x and z within 1,000,000");
    }
    const float size = n[2];
    // The upper limit keeps a step at or below 65536 / 24, about 2731 units, and the lower one
    // keeps it from reaching zero.
    if (!(size >= 1.0f && size <= kLayersLargestCell))
        return Fail("bad size " + args[5] + ": 1 to 65536");
    WorldText text;
    std::string error;
    if (!ReadWorldText(args[1], text, error))
        return Fail(error);
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    if (!LoadWorldOfText(args[1], text, Vec3f(n[0], 0.0f, n[1]), images, world, error))
        return Fail(error);
    // The patch starts at the high corner and walks down. For a size of 48 centred on (100, 200),
    // half is 24, the origin is (124, 224) and the step is -2, so 24 steps end at (76, 176), the
    // opposite corner.
    const float half = size / 2.0f;
    const Vec4f origin(n[0] + half, 0.0f, n[1] + half, 1.0f);
    const float s = -size / kLayersStepsPerCell;
    const Vec4f step(s, s, s, s);
    // The evaluation takes bare pointers, so each of the three buffers gets one entry per patch
    // point. Only values is printed.
    std::vector<float> values(landscaperules::kPatchPoints);
    std::vector<float> scratch(landscaperules::kPatchPoints);
    std::vector<Vec4f> normals(landscaperules::kPatchPoints);
    // The rule is evaluated on the generation context, not on the main context that the ground
    // commands query.
    GenWorldContext& context = world->ThreadContext();
    EvalLandscapeRule(context, rule, origin, step, values.data(), scratch.data(), normals.data());
    const landscaperules::RuleInfo& info = landscaperules::Rule(rule);
    std::fprintf(out, "rule %d %s bit 0x%x origin %.9g %.9g step %.9g\n", rule, info.name, info.bit,
                 double(origin.x), double(origin.z), double(s));
    // The values lie row after row: with 25 to a side, row 1 starts at index 25. A patch has one
    // more point than steps per side, since both edges are included.
    for (int r = 0; r < landscaperules::kPatchSide; ++r) {
        // The first value of a row has no space before it, so lines neither start nor end with a
        // blank.
        for (int c = 0; c < landscaperules::kPatchSide; ++c)
            std::fprintf(out, c == 0 ? "%.9g" : " %.9g", double(values[size_t(r * landscaperules::kPatchSide + c)]));
        std::fputc('\n', out);
    }
    return 0;
}

int WorldTool::Palette(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return Usage();
    std::vector<uint8_t> bytes;
    if (!worldtoolfiles::ReadWhole(args[1], bytes))
        return Fail("cannot read " + args[1]);
    // A fresh block with its defaults, then the text, as the world reads it into each context's block.
    auto block = std::make_unique<DecorObjectParameters>();
    // The defaults must go in before the text is read, or they would overwrite its colours. A
    // colour the reading leaves alone prints with its default.
    block->SetDefaults();
    // The length is passed along because the bytes come straight from the file and have no
    // terminating zero added.
    DecorColourText::Read(reinterpret_cast<const char*>(bytes.data()), bytes.size(), *block);
    // The same index picks the colour and its key, so the key table and the block's colours must
    // stay in the same order and the table must have at least kColourCount entries.
    for (int i = 0; i < DecorObjectParameters::kColourCount; ++i) {
        const DecorObjectParameters::Colour& colour = block->ColourAt(i);
        std::fprintf(out, "%d %s %.9g %.9g %.9g %.9g\n", i, DecorColourText::kKeys[i], double(colour.r),
                     double(colour.g), double(colour.b), double(colour.a));
    }
    return 0;
}
