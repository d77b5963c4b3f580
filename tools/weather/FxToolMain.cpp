// The fxtool program: "fxtool frame SCENE FRAMES [--gl OUT.tga]", "fxtool pages SCRIPT",
// "fxtool emitter CONFIG PATH FRAMES DT", "fxtool trail SCRIPT", "fxtool ribbon SCRIPT" and
// "fxtool route POLYLINE [at D]... [project X Y Z]...", "fxtool tornado SCRIPT" and "fxtool sand SCRIPT"
// (each [--world WORLD] [--gl OUT.tga]);
// "--help" prints the usage.

#include "tools/weather/FxTool.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    std::string err;
    const int code = RunFxTool(args, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return code;
}
