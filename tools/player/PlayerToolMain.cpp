// The playertool program: "playertool creature SCENE [OUT.csv]", "playertool camera SCENE [OUT.csv]" and the
// others of its usage; "--help" prints the usage.

#include "tools/player/PlayerTool.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    std::string err;
    const int code = RunPlayerTool(args, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return code;
}
