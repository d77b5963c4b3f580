// guitool: the interface's build and look-up tool.
//   guitool font NAME HEIGHT OUT   writes the font manifest OUT and its page beside it

#include "tools/gui/GuiFontWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kUsage = "usage: guitool font NAME HEIGHT OUT\n";

int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc == 2 && (command == "--help" || command == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 5)
        return Usage();
    std::string why;
    if (command == "font" && argc == 5) {
        char* end = nullptr;
        const long height = std::strtol(argv[3], &end, 10);
        if (end == argv[3] || *end != '\0') {
            std::fprintf(stderr, ">? guitool font: the height %s is not a number\n", argv[3]);
            return 1;
        }
        if (!WriteGuiFont(argv[2], static_cast<int>(height), argv[4], why)) {
            std::fprintf(stderr, ">? guitool %s\n", why.c_str());
            return 1;
        }
        return 0;
    }
    return Usage();
}
