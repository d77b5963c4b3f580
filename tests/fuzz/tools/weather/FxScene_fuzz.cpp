// Arbitrary text as an effects scene: a refused scene names its line and stays as it was; an
// accepted one holds a line for each item it read, each with a keyword.

#include "tools/weather/FxScene.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FxScene scene;
    std::string error;
    if (!scene.Read("camera 0 1 2\n", error) || scene.lines.size() != 1)
        std::abort();
    if (!scene.Read(std::string(reinterpret_cast<const char*>(data), size), error)) {
        if (error.rfind("line ", 0) != 0 || scene.lines.size() != 1)
            std::abort();
        return 0;
    }
    for (const FxSceneLine& line : scene.lines)
        if (line.keyword.empty())
            std::abort();
    return 0;
}
