/*
 * Reads a property file whole, lets a tree preload object parse the bytes, and prints the
 * properties it then holds; an unreadable file ends the command before parsing.
 */
#include "tools/worldtool/WorldTool.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/DecorPreload.h"

int WorldTool::Properties(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return Usage();
    std::vector<uint8_t> text;
    if (!worldtoolfiles::ReadWhole(args[1], text))
        return Fail("cannot read " + args[1]);
    cA_DecorPreLoadTree species;
    species.LoadProperties(text.data(), static_cast<uint32_t>(text.size()));
    std::fputs(FormatTreeProperties(species.properties).c_str(), out);
    return 0;
}
