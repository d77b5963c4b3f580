// The race tool: route guidance, road costs and the map's visited cells without the game (see
// RaceTool.h for its commands).

#include "tools/race/RaceTool.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RaceTool(stdout, stderr).Run(args);
}
