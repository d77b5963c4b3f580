/*
 * Asks a loaded world what it generates at one point and prints the answer as text. The mask word
 * picks the groups of values to evaluate, or the word all asks for everything. Numbers and mask
 * are checked before the world is loaded, and the maker is installed between the two steps,
 * because both the check for unknown bits and the world's contexts depend on it.
 */
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldTool.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/decor/GenQueryText.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr float kQueryFarthest = 1000000.0f;

// A mask in hex (0x...) or decimal; false unless the whole word is one number of 32 bits.
bool ReadMask(const std::string& word, uint32_t& mask)
{
    // strtoull accepts a sign and negates in unsigned arithmetic, so -18446744073709551615 would
    // come back as 1.
    if (word.empty() || word[0] == '-' || word[0] == '+')
        return false;
    // Cleared first because strtoull sets errno on overflow but does not reset it on success.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(word.c_str(), &end, 0);
    // The end pointer must have moved and must stand on the terminator, so 12z is refused.
    if (errno != 0 || end == word.c_str() || *end != '\0' || value > 0xFFFFFFFFull)
        return false;
    mask = static_cast<uint32_t>(value);
    return true;
}

// The bits of mask that no installed group sets: asking for one would never end.
uint32_t UnknownBits(uint32_t mask)
{
    // With no terms installed every requested bit counts as unknown. With an evaluator for bit 0
    // alone, mask 0x5 gives 0x4.
    const GenQueryTerms* terms = InstalledQueryTerms();
    uint32_t unknown = 0;
    for (int k = 0; k < 32; ++k)
        if ((mask & (1u << k)) != 0 && (terms == nullptr || terms->byBit[k] == nullptr))
            unknown |= 1u << k;
    return unknown;
}

} // namespace

int WorldTool::Query(const std::vector<std::string>& args)
{
    if (args.size() != 6)
        return Usage();
    float n[3];
    for (int i = 0; i < 3; ++i) {
        // The negated comparison refuses NaN as well as distant points.
        if (!WorldToolArgs::ReadFloat(args[size_t(2 + i)], n[i]) || !(std::fabs(n[i]) <= kQueryFarthest))
            return Fail("bad number " + args[size_t(2 + i)] + ": x, y and z within 1,000,000");
    }
    const bool all = args[5] == "all";
    uint32_t mask = 0;
    if (!all && !ReadMask(args[5], mask))
        return Fail("bad mask " + args[5] + ": a 32-bit number (0x... for hex) or all");
    // The contexts take their decor, and the query its evaluators, from the maker.
    InstallDecorMaker();
    // For all, the mask is still 0 here, so this test finds nothing to refuse.
    if (const uint32_t unknown = UnknownBits(mask); unknown != 0) {
        char bits[16];
        std::snprintf(bits, sizeof bits, "0x%x", unknown);
        return Fail("bad mask " + args[5] + ": bits " + bits + " belong to no group");
    }
    WorldText text;
    std::string error;
    if (!ReadWorldText(args[1], text, error))
        return Fail(error);
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    // The world is loaded around the query point itself, with the camera at height 0.
    if (!LoadWorldOfText(args[1], text, Vec3f(n[0], 0.0f, n[2]), images, world, error))
        return Fail(error);
    GenCell query;
    query.position = {n[0], n[1], n[2], 1.0f};
    GenWorldContext& context = world->MainContext();
    if (all)
        EvalAllQueryBits(query, context.Parameters());
    else
        EvalContextQuery(context, query, mask);
    std::fprintf(out, "query %.9g %.9g %.9g mask %s\n", double(n[0]), double(n[1]), double(n[2]), args[5].c_str());
    std::fputs(GenQueryText(query).c_str(), out);
    return 0;
}
