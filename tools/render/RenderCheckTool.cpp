// The rendercheck tool: "rendercheck COMMAND NUMBERS..." prints the answers of the renderer's
// models for the numbers given, one value per line, so that a case can be checked from the
// shell. A wrong line gets one ">?" line on stderr and exit code 2.

#include "tools/render/RenderCheck.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::string out;
    std::string error;
    const int code = RunRenderCheck(words, out, error);
    std::fputs(out.c_str(), stdout);
    std::fputs(error.c_str(), stderr);
    return code;
}
