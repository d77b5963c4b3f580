// The shadertable tool: builds the shader variant table on the null back end and prints its counts
// ("stats") or the set a key finds ("find"). A wrong line gets one ">?" line on stderr and exit
// code 2; a device that cannot be made exits with 1.

#include "tools/shader/ShaderTable.h"

#include <cstdio>
#include <malloc.h>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The GL driver frees and grows its heap again for every program it compiles; without a slack at
    // the heap's top each of those is a system call and a page-table flush, half of a compile's time.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::string out;
    std::string error;
    const int code = RunShaderTable(words, SHADERTABLE_DEFAULT_FOLDER, out, error);
    std::fputs(out.c_str(), stdout);
    std::fputs(error.c_str(), stderr);
    return code;
}
