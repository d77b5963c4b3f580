// guitool: the interface's build and look-up tool.
//   guitool font NAME HEIGHT OUT   writes the font manifest OUT and its page beside it
//   guitool names TABLE NAME       prints the position of NAME in the static name table TABLE; in the
//                                  tables that keep names (FxMaterialTable, BitmapFormatNames) a
//                                  number prints the name at that record or format value

#include "tools/gui/GuiFontWriter.h"
#include "tools/gui/GuiNameQuery.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kUsage = "usage: guitool font NAME HEIGHT OUT | guitool names TABLE NAME\n";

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
    if (argc != 5 && argc != 4)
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
    if (command == "names" && argc == 4) {
        char* end = nullptr;
        const long number = std::strtol(argv[3], &end, 10);
        std::string name;
        if (end != argv[3] && *end == '\0' && FindNameAt(argv[2], static_cast<int32_t>(number), name, why)) {
            std::printf("%s\n", name.empty() ? "(no name)" : name.c_str());
            return 0;
        }
        int32_t position = 0;
        if (!FindNamePosition(argv[2], argv[3], position, why)) {
            std::fprintf(stderr, ">? guitool names: %s\n", why.c_str());
            return 1;
        }
        std::printf("%d\n", position);
        return 0;
    }
    return Usage();
}
