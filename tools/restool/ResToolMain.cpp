// The restool tool: loads big files on the null renderer and shows their objects. See ResTool.h.

#include "tools/restool/ResTool.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::string out;
    std::string error;
    const int code = RunResTool(words, out, error);
    std::fputs(out.c_str(), stdout);
    std::fputs(error.c_str(), stderr);
    return code;
}
