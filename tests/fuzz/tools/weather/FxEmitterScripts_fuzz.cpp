// Arbitrary text as an emitter configuration, an emitter path, a trail or ribbon script and a
// route polyline: a refused text names its line and leaves the reader's lines as they were; an
// accepted one holds only lines of known keywords.

#include "tools/weather/FxEmitterScripts.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    FxEmitterConfig config;
    if (!config.Read("kind quad\nsize 1 2\n", error) || config.lines.size() != 2)
        std::abort();
    if (!config.Read(text, error) && (error.rfind("line ", 0) != 0 || config.lines.size() != 2 || config.kind != "quad"))
        std::abort();
    FxEmitterPath path;
    if (!path.Read("camera 0 1 2 3\n", error) || path.lines.size() != 1)
        std::abort();
    if (!path.Read(text, error) && (error.rfind("line ", 0) != 0 || path.lines.size() != 1))
        std::abort();
    for (const bool ribbon : {false, true}) {
        FxPointScript script;
        if (!script.Read("update\n", ribbon, error) || script.lines.size() != 1)
            std::abort();
        if (!script.Read(text, ribbon, error) && (error.rfind("line ", 0) != 0 || script.lines.size() != 1))
            std::abort();
        for (const FxScriptLine& line : script.lines)
            if (line.keyword.empty())
                std::abort();
    }
    FxRoutePolyline route;
    if (!route.Read("point 1 2 3\n", error) || route.points.size() != 1)
        std::abort();
    if (!route.Read(text, error) && (error.rfind("line ", 0) != 0 || route.points.size() != 1))
        std::abort();
    for (const FxScriptLine& line : route.points)
        if (line.numbers.size() != 3)
            std::abort();
    return 0;
}
