/*
 * Shows what the ground of a live world is like at a point or over a rectangle: driving surface
 * shares, the lines of the debug page, or a colour picture. The commands check their numbers and
 * then load through one shared structure, which installs the decor maker ahead of the world. The
 * two point commands print their answer directly. The picture command runs a full query for each
 * pixel, turns the colours into bytes and writes them as a PNG before it prints its summary.
 */
#include "tools/worldtool/GreyPicture.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldTool.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/decor/GetDrivingSurface.h"
#include "worldgen/decor/GroundDebugPage.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

constexpr float kGroundFarthest = 1000000.0f;
// Every pixel of the colour map is a full query.
constexpr double kMaxColourMapPixels = 1048576.0;

// The world of a world text, live around focus, with the decor's evaluators installed.
struct GroundWorld {
    // The member order matters: the world is last, so it is destroyed first, while the images and
    // the node pool still exist.
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;

    bool Load(const std::string& path, const Vec3f& focus, std::string& error)
    {
        // The maker has to be in place before the load, since the contexts take their decor from
        // it when the world is made.
        InstallDecorMaker();
        WorldText text;
        // The load is skipped when the text cannot be read, so world may be null after a false
        // result; callers use it only after true.
        return ReadWorldText(path, text, error) && LoadWorldOfText(path, text, focus, images, world, error);
    }
};

// The caller guarantees that first + count words exist. The negated "<=" refuses NaN along with
// numbers that are too large.
bool ReadCoordinates(const std::vector<std::string>& args, size_t first, size_t count, float* n)
{
    for (size_t i = 0; i < count; ++i)
        if (!WorldToolArgs::ReadFloat(args[first + i], n[i]) || !(std::fabs(n[i]) <= kGroundFarthest))
            return false;
    return true;
}

uint8_t ColourByte(float v)
{
    // Adding 0.5 before the floor rounds to the nearest byte: 0.5 gives 127.5, then 128. The clamp
    // comes before the cast because converting an out-of-range float to a byte is undefined; 1.2
    // would give 306 and is held at 255.
    return static_cast<uint8_t>(std::clamp(std::floor(v * 255.0f + 0.5f), 0.0f, 255.0f));
}

} // namespace

const char* const WorldTool::kGroundUsage =
    "       worldtool surface <world text> <x> <y> <z>                the driving surface under (x, y, z) on the live\n"
    "                                                             world: the 18 shares by name, colour and depth\n"
    "       worldtool groundpage <world text> <x> <z>                 the ground debug page's lines at (x, z)\n"
    "       worldtool colourmap <world text> <x0> <z0> <x1> <z1> <step> <out.png>\n"
    "                                                             the ground colour of every point of the rectangle\n"
    "                                                             (every query group), rows from z0, as a PNG\n";

// Returns whether the name was one of these commands; the outcome of the command itself goes to
// code, which is written only then.
bool WorldTool::RunGroundCommand(const std::vector<std::string>& args, int& code)
{
    const std::string& command = args[0];
    if (command == "surface")
        code = Surface(args);
    else if (command == "groundpage")
        code = GroundPage(args);
    else if (command == "colourmap")
        code = ColourMap(args);
    else
        return false;
    return true;
}

int WorldTool::Surface(const std::vector<std::string>& args)
{
    if (args.size() != 5)
        return Usage();
    float n[3];
    if (!ReadCoordinates(args, 2, 3, n))
        return Fail("bad number: x, y and z within 1,000,000");
    GroundWorld ground;
    std::string error;
    // The world is loaded around the queried x and z at height 0, while the query below uses the
    // real y.
    if (!ground.Load(args[1], Vec3f(n[0], 0.0f, n[2]), error))
        return Fail(error);
    float shares[GenWorld_Z::kDrivingSurfaces];
    Float4 colour;
    float depth = 0.0f;
    GenWorld_Z& world = *ground.world;
    world.GetDrivingSurface(Vec3f(n[0], n[1], n[2]), shares, colour, depth);
    std::fprintf(out, "surface %.9g %.9g %.9g\n", double(n[0]), double(n[1]), double(n[2]));
    for (int s = 0; s < GenWorld_Z::kDrivingSurfaces; ++s)
        std::fprintf(out, "%s %.6f\n", DrivingSurfaceName(s), double(shares[s]));
    std::fprintf(out, "colour %.6f %.6f %.6f %.6f\ndepth %.6f\n", double(colour.x), double(colour.y),
                 double(colour.z), double(colour.w), double(depth));
    return 0;
}

int WorldTool::GroundPage(const std::vector<std::string>& args)
{
    if (args.size() != 4)
        return Usage();
    float n[2];
    if (!ReadCoordinates(args, 2, 2, n))
        return Fail("bad number: x and z within 1,000,000");
    GroundWorld ground;
    std::string error;
    if (!ground.Load(args[1], Vec3f(n[0], 0.0f, n[1]), error))
        return Fail(error);
    for (const std::string& line : GroundDebugPageLines(ground.world->MainContext(), n[0], n[1]))
        std::fprintf(out, "%s\n", line.c_str());
    return 0;
}

int WorldTool::ColourMap(const std::vector<std::string>& args)
{
    if (args.size() != 8)
        return Usage();
    float box[5];
    // The fifth number is the step and passes through the same range check as the corners. Equal
    // corners are allowed and give a picture one pixel wide or high.
    if (!ReadCoordinates(args, 2, 5, box) || box[2] < box[0] || box[3] < box[1] || !(box[4] > 0.0f))
        return Fail("bad rectangle or step: x0 <= x1, z0 <= z1 and step > 0, within 1,000,000");
    // The 1 counts the starting edge: from 0 to 10 in steps of 4 gives floor(2.5) + 1 = 3 columns,
    // at 0, 4 and 8. The far edge is sampled only when the step divides the width.
    const double columns = std::floor((double(box[2]) - box[0]) / box[4]) + 1.0;
    const double rows = std::floor((double(box[3]) - box[1]) / box[4]) + 1.0;
    // The product is tested as a double, before any conversion to int32_t and before the slow
    // load, so a tiny step cannot overflow the counts. A picture of 1024 by 1024 just passes.
    if (columns * rows > kMaxColourMapPixels)
        return Fail("picture larger than 1,048,576 pixels");
    GroundWorld ground;
    std::string error;
    // Centring the load on the middle of the rectangle keeps the farthest pixel as near to the
    // focus as possible.
    if (!ground.Load(args[1], Vec3f((box[0] + box[2]) / 2.0f, 0.0f, (box[1] + box[3]) / 2.0f), error))
        return Fail(error);
    DecorObjectParameters& block = ground.world->MainContext().Parameters();
    std::vector<uint8_t> samples;
    std::set<uint32_t> distinct;
    for (int32_t r = 0; r < int32_t(rows); ++r) {
        for (int32_t c = 0; c < int32_t(columns); ++c) {
            // Each pixel starts from a new cell, so no result of the previous point is carried
            // over.
            GenCell q;
            // The position is worked out from the index instead of by adding the step repeatedly,
            // which would pile up rounding errors along a row.
            q.position = {float(box[0] + double(c) * box[4]), 0.0f, float(box[1] + double(r) * box[4]), 1.0f};
            EvalAllQueryBits(q, block);
            const uint8_t rgb[3] = {ColourByte(q.groundColour.x), ColourByte(q.groundColour.y),
                                    ColourByte(q.groundColour.z)};
            samples.insert(samples.end(), rgb, rgb + 3);
            // The three bytes are packed into one number, 1 2 3 becoming 0x010203, so the count is
            // of colours after rounding to bytes.
            distinct.insert(uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]);
        }
    }
    if (!worldtoolfiles::WriteWhole(args[7], EncodePng(int32_t(columns), int32_t(rows), 3, samples)))
        return Fail(CannotWriteText(args[7]));
    std::fprintf(out, "colourmap %d x %d: %zu colours\n", int32_t(columns), int32_t(rows), distinct.size());
    return 0;
}
