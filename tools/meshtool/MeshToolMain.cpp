// The meshtool tool: builds meshes from a text description and shows their packed vertex
// blocks, and writes generated rocks as text meshes. See MeshTool.h for the commands.

#include "tools/meshtool/MeshTool.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::string out;
    std::string error;
    const int code = RunMeshTool(words, out, error);
    std::fputs(out.c_str(), stdout);
    std::fputs(error.c_str(), stderr);
    return code;
}
