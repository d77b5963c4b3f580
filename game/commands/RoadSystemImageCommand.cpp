/*
 * A console command checks an optional picture size and passes it on as a request; the drawing is
 * not done here.
 */
#include "game/commands/RoadSystemImageCommand.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "worldgen/roads/RoadSystemImage.h"

#include <cstdlib>

namespace {

/// A picture small enough to look at, as worldtool roadimage draws by default.
constexpr int32_t kRoadImageDefaultSize = 1024;

bool CmdRoadSystemImage()
{
    const Console_Z& console = *gData.console;
    int32_t size = kRoadImageDefaultSize;
    if (console.WordCount() >= 2) {
        const char* word = console.Word(1);
        char* end = nullptr;
        const long value = std::strtol(word, &end, 10);
        // Refuses a word with no leading number, one with trailing text such as "512px", and a
        // value out of range. The range is tested on the long, before the cast to int32_t could
        // change the value.
        if (end == word || *end != '\0' || value < 1 || value > roadimage::kFullSize) {
            LogF(kLogChannel, 0, ">? RoadSystemImage: the size must be 1 to %d, not \"%s\"", roadimage::kFullSize, word);
            return false;
        }
        size = static_cast<int32_t>(value);
    }
    // True means the request was made, not that a picture exists.
    roadimage::RequestRoadSystemImage(size, gData.paths[kPathOutput]);
    return true;
}

} // namespace

void RegisterRoadSystemImageCommand(Console_Z& console)
{
    console.RegisterCommand("RoadSystemImage", &console, &CmdRoadSystemImage);
}
