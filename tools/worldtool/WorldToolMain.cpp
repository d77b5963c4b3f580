// The world tool: makes noise images and queries the generated world's noise sources without the
// game (see WorldTool.h for its commands).

#include "tools/worldtool/WorldTool.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return WorldTool(stdout, stderr).Run(args);
}
