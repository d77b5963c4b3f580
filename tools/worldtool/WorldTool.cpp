/*
 * Runs one command line of the tool and returns the process exit code. Run compares the first word
 * with the command names it knows, then offers the words to the group dispatchers in turn; one
 * that recognises the word returns true and leaves the exit code in code. Handlers get the full
 * list, command word included, so their operands start at args[1]. In the code here a wrong call
 * prints the usage text and gives 2, a failed step gives 1 and success gives 0.
 */
#include "tools/worldtool/WorldTool.h"

#include "tools/worldtool/NoiseImageDescription.h"
#include "tools/worldtool/WorldToolFiles.h"

int WorldTool::Run(const std::vector<std::string>& args)
{
    if (args.empty())
        return Usage();
    // Requested help is a success: it goes to out and gives 0, while the same text after a wrong
    // call goes to err with 2. With a further word after it, --help is not taken as a help request
    // here.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(out);
        return 0;
    }
    const std::string& command = args[0];
    if (command == "image")
        return Image(args);
    if (command == "noise")
        return Noise(args);
    if (command == "highest")
        return Highest(args);
    if (command == "vnoise")
        return ValueNoiseSample(args);
    if (command == "roads")
        return Roads(args);
    if (command == "tiles")
        return Tiles(args);
    if (command == "daylight")
        return Daylight(args);
    if (command == "layers")
        return Layers(args);
    if (command == "palette")
        return Palette(args);
    if (command == "query")
        return Query(args);
    if (command == "weather")
        return Weather(args);
    if (command == "properties")
        return Properties(args);
    // code counts only when the call returns true; on false the next group is tried, so a name
    // claimed by two groups would go to the earlier one.
    if (int code = 0; RunGroundCommand(args, code))
        return code;
    if (int code = 0; RunWorldCommand(args, code))
        return code;
    // The chain's last choice is Lake without a test of its own, so a name added to the condition
    // needs a branch in the chain too.
    if (command == "roadchunk" || command == "roadfile" || command == "route" || command == "lake")
        return command == "roadchunk" ? RoadChunk(args) : command == "roadfile" ? RoadFile(args)
               : command == "route"   ? Route(args)     : Lake(args);
    if (command == "hubs")
        return Hubs(args);
    if (int code = 0; RunTerrainCommand(args, code))
        return code;
    if (int code = 0; RunFollowCommand(args, code))
        return code;
    if (int code = 0; RunBuilderCommand(args, code))
        return code;
    if (int code = 0; RunGenerateCommand(args, code))
        return code;
    if (int code = 0; RunMeshCommand(args, code))
        return code;
    return Usage();
}

int WorldTool::Usage()
{
    PrintUsage(err);
    return 2;
}

void WorldTool::PrintUsage(std::FILE* to)
{
    // fputs takes the text literally, so a percent sign needs no doubling, and it adds no newline:
    // the texts of the command groups follow on directly.
    std::fputs("usage: worldtool image <description> <out>\n"
               "       worldtool noise <image> [options] <x> <z>\n"
               "       worldtool noise <image> [options] <x0> <z0> <x1> <z1> <step> <out.pgm>\n"
               "       worldtool highest <image> [options] <x0> <z0> <x1> <z1>\n"
               "       worldtool vnoise <octaves> <wavelength> <seed> <low> <high> <gain> <table|identity> <x> <z> ...\n"
               "       worldtool roads <road text> nearest <x> <z> [max] | ring <road> <end> | inside|touching <x0> <z0> <x1> <z1>\n"
               "                       | raycast <x> <z> <dx> <dz> <length> | follow <x> <z> <dx> <dz> | junction <x> <z> [max]\n"
               "       worldtool roadchunk <road text> <out> [--link=NAME] | roadfile <road text> <out>\n"
               "       worldtool hubs <road text>   the hubs of the road resource as the game loads it\n"
               "       worldtool route <road text> <x0> <z0> <x1> <z1> | lake <road text> <x> <y> <z>\n"
               "       worldtool tiles <form> <x> <z>   (form: AGW_TerraRoad AGW_TerraBigLake AGW_Gulches AGW_TerraFlat AGW_WorkBumps)\n"
               "       worldtool daylight <t> <a> <b> <c> <d> <e> <f>   the daylight at t seconds (weather factor a) and the\n"
               "                       daylight parameters that the weather values a to f write (lowest ground 0)\n"
               "       worldtool properties <text>   the species property block that the text gives\n"
               "       worldtool weather <world text> <x> <y> <z> [parameter script]   the weather amounts and the wind\n"
               "                       before gusts at the point, from the world's layers and the script's PutParameter lines\n"
               "       worldtool --help | -h\n"
               "image options: --format=1..6 (6) --scale=samples-per-unit (width/140000) --table-scale=T (1)\n",
               to);
    std::fputs(kTerrainUsage, to);
    std::fputs(kWorldUsage, to);
    std::fputs(kFollowUsage, to);
    std::fputs(kBuilderUsage, to);
    std::fputs(kGenerateUsage, to);
    std::fputs(kLayersUsage, to);
    std::fputs(kGroundUsage, to);
    std::fputs(kMeshesUsage, to);
}

// The message is passed as an argument, not as the format, so a percent sign in a path prints as
// it is. The returned 1 lets callers end with return Fail(...).
int WorldTool::Fail(const std::string& message)
{
    std::fprintf(err, ">? worldtool: %s\n", message.c_str());
    return 1;
}

// Reads the description, parses it, encodes the image in memory and writes it last, so a bad
// description leaves the output file untouched.
int WorldTool::Image(const std::vector<std::string>& args)
{
    if (args.size() != 3)
        return Usage();
    std::vector<uint8_t> text;
    if (!worldtoolfiles::ReadWhole(args[1], text))
        return Fail("cannot read " + args[1]);
    NoiseImageDescription description;
    std::string error;
    if (!description.Parse(std::string(text.begin(), text.end()), error))
        return Fail(args[1] + ": " + error);
    std::vector<uint8_t> image;
    if (!NoiseImageWriter::Write(description.layout, description.Values(), image, error))
        return Fail(args[1] + ": " + error);
    // CannotWriteText comes straight after the failed write, whose reason it reports.
    if (!worldtoolfiles::WriteWhole(args[2], image))
        return Fail(CannotWriteText(args[2]));
    std::fprintf(out, "image %d x %d format %d: %zu bytes\n", description.layout.width, description.layout.height,
                 description.layout.format, image.size());
    return 0;
}
