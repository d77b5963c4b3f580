// The tree tool: writes tree description files from text, and loads and grows them as the
// generator does (see TreeTool.h for the commands).

#include "tools/treetool/TreeTool.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::string out;
    std::string error;
    const int code = RunTreeTool(words, out, error);
    std::fputs(out.c_str(), stdout);
    std::fputs(error.c_str(), stderr);
    return code;
}
