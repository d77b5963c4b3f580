/*
 * Prints the settings of one terrain form and the tiles its window holds around a point. Tiles
 * looks the form up by name, configures a TerraTileWindow from its tile size and job count, moves
 * the window to the point and lists its slots. The window must be configured before it is moved,
 * and this command runs none of the queued jobs itself.
 */
#include "tools/worldtool/WorldTool.h"

#include "tools/worldtool/WorldToolArgs.h"
#include "worldgen/terrain/TerraFormSettings.h"
#include "worldgen/terrain/TerraTileWindow.h"

#include <string>

namespace {

void PrintFormSettings(const TerraFormSettings& settings, std::FILE* out)
{
    // The side is a power of two: a shift of 5 gives 32 cells, and a box from -64 to 64 then has
    // cells of 128 / 32 = 4 units.
    const int32_t side = 1 << settings.gridShift;
    std::fprintf(out, "form %s tile size %g jobs per tile %d grid side %d box %g %g cell size %g", settings.className,
                 double(settings.tileSize), settings.jobsPerTile, side, double(settings.boxMin),
                 double(settings.boxMax), double((settings.boxMax - settings.boxMin) / float(side)));
    if (settings.focusHalfSize > 0.0f)
        std::fprintf(out, " focus half-size %g\n", double(settings.focusHalfSize));
    else
        std::fputs(" focus half-size none\n", out);
}

// Joins the class names with single spaces for the error message, so a form added to the settings
// table shows up there without further work.
std::string FormNames()
{
    std::string names;
    for (const TerraFormSettings& settings : kTerraFormSettings)
        names += std::string(names.empty() ? "" : " ") + settings.className;
    return names;
}

} // namespace

int WorldTool::Tiles(const std::vector<std::string>& args)
{
    // tiles <form> <x> <z>
    float x = 0.0f;
    float z = 0.0f;
    if (args.size() != 4 || !WorldToolArgs::ReadFloat(args[2], x) || !WorldToolArgs::ReadFloat(args[3], z))
        return Usage();
    const TerraFormSettings* settings = FindTerraFormSettings(args[1].c_str());
    if (!settings)
        return Fail("unknown form " + args[1] + " (one of " + FormNames() + ")");
    TerraTileWindow window;
    window.Configure(nullptr, settings->tileSize, settings->jobsPerTile);
    window.MoveTo({x, 0.0f, z});
    PrintFormSettings(*settings, out);
    std::fprintf(out, "focus tile %d %d jobs pending %d\n", window.WindowX(), window.WindowZ(), window.PendingJobs());
    // Rows of z, columns of x: the order in which the window queues a new tile's jobs.
    for (int32_t row = 0; row < TerraTileWindow::kSide; ++row) {
        for (int32_t column = 0; column < TerraTileWindow::kSide; ++column) {
            // The window's tile sits in the middle: with a side of 5 and WindowX 10, the columns
            // would run from 8 to 12.
            const int32_t tileX = window.WindowX() - TerraTileWindow::kSide / 2 + column;
            const int32_t tileZ = window.WindowZ() - TerraTileWindow::kSide / 2 + row;
            const int32_t slot = TerraTileWindow::SlotOf(tileX, tileZ);
            // The printed coordinates are those stored in the slot, not the computed ones, so the
            // output shows what the window really holds.
            const TerraTileWindow::Tile& tile = window.TileAt(slot);
            std::fprintf(out, "tile %d %d slot %d\n", tile.x, tile.z, slot);
        }
    }
    return 0;
}
