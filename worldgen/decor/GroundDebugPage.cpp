/*
 * Lists the ground values at one point as text lines for display. A single query supplies the
 * soil, cover and material figures and also the height, which the field lookups and the driving
 * surface then use. The last block comes from GetDrivingSurface, so building the page can fill a
 * record of the block's cell cache and must keep to that function's threading rule.
 */
#include "worldgen/decor/GroundDebugPage.h"

#include "worldgen/decor/GenQueryTerms.h"
#include "worldgen/decor/GetDrivingSurface.h"
#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundFields.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Selects the groups the query evaluates. A new line that prints a field of another group needs
// that group's bit here as well.
constexpr uint32_t kPageMask = 0x3605914u;

// Text beyond 95 characters is cut off. The attribute lets the compiler check the arguments
// against the format.
[[gnu::format(printf, 2, 3)]] void AddLine(std::vector<std::string>& lines, const char* format, ...)
{
    char line[96];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    lines.emplace_back(line);
}

double Percent(float share) { return 100.0 * double(share); }

} // namespace

std::vector<std::string> GroundDebugPageLines(GenWorldContext& context, float x, float z)
{
    DecorObjectParameters& block = context.Parameters();
    GenCell q;
    q.position = {x, 0.0f, z, 1.0f};
    EvalGenQuery(q, block, kPageMask);
    // Must follow the query: the height starts at 0 and is read back from q here.
    const Vec3f p(x, q.position.y, z);
    std::vector<std::string> lines;
    AddLine(lines, "Ground: %.1f %.1f %.1f", double(x), double(q.position.y), double(z));
    AddLine(lines, "Humidity: %.0f%%", Percent(q.surfaceHumidity));
    AddLine(lines, "Grass: %.0f%%", Percent(q.grass));
    AddLine(lines, "Caillou: %.0f%%", Percent(q.pebbles));
    AddLine(lines, "Stones: %.0f%%", Percent(q.stones));
    AddLine(lines, "Rock: %.0f%%", Percent(q.rock));
    AddLine(lines, "Granite: %.0f%%", Percent(q.granite));
    AddLine(lines, "Sand: %.0f%%", Percent(q.sandTexture));
    AddLine(lines, "Dune: %.0f%%", Percent(q.dune));
    AddLine(lines, "Snow: %.0f%%", Percent(q.snow));
    AddLine(lines, "Road: %.0f%%", Percent(q.road));
    AddLine(lines, "Terra: %.0f%%", Percent(q.flatArea));
    AddLine(lines, "Clay: %.0f%%", Percent(q.soilFields[GenCell::kSoilClay]));
    AddLine(lines, "Chalk: %.0f%%", Percent(q.soilFields[GenCell::kSoilWhiteRock]));
    AddLine(lines, "Volcano: %.0f%%", Percent(q.soilFields[GenCell::kSoilBlackRock]));
    const GroundFieldValues fields = groundfields::EvaluateAll(p, context);
    AddLine(lines, "Sanded: %.0f%%", Percent(fields.sanded));
    AddLine(lines, "Flooded: %.0f%%", Percent(fields.flooded));
    AddLine(lines, "Incinerated: %.0f%%", Percent(fields.incinerated));
    AddLine(lines, "Stormed: %.0f%%", Percent(fields.stormed));
    AddLine(lines, "Population: %.0f%%", Percent(fields.population));
    // Evaluated by a call of its own, apart from the fields above.
    AddLine(lines, "Forest: %.0f%%", Percent(EvalGroundFieldWithDensity(context, p)));
    for (int k = 0; k < 4; ++k)
        AddLine(lines, "Material %d: %s %.0f%%", k, genquery::GroundMaterialName(q.materialIds[k]),
                Percent(q.materialWeights[k]));
    float shares[kDrivingSurfaceCount];
    Float4 colour;
    float depth = 0.0f;
    // These shares belong to the nearest lattice cell, not to the exact point. If the point's
    // ground is more than 1 above that cell's height, as can happen on a steep slope, the page
    // shows tarmac at 100%.
    GetDrivingSurface(block, Float4{x, q.position.y, z, 1.0f}, shares, colour, depth);
    for (int s = 0; s < kDrivingSurfaceCount; ++s)
        AddLine(lines, "%s: %.0f%%", DrivingSurfaceName(s), Percent(shares[s]));
    return lines;
}
