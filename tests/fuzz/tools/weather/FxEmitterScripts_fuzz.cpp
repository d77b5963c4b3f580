// Arbitrary text as an emitter configuration, an emitter path, a trail or ribbon script, a route
// polyline and a storm scene: a refused text names its line and leaves the reader's lines as they
// were; an accepted one holds only lines of known keywords, and a storm scene's frames, steps and
// tornado numbers are in range.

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
    FxStormScript storm;
    if (!storm.Read("frames 2\ntornado 0 big 0 0 0\n", error) || storm.lines.size() != 2 || storm.frames != 2)
        std::abort();
    if (!storm.Read(text, error)) {
        if (error.rfind("line ", 0) != 0 || storm.lines.size() != 2 || storm.frames != 2)
            std::abort();
        return 0;
    }
    int32_t tornadoes = 0;
    for (const FxScriptLine& line : storm.lines) {
        tornadoes += line.keyword == "tornado" ? 1 : 0;
        const bool numbered = line.keyword == "base" || line.keyword == "fadeout" || line.keyword == "strength";
        if (numbered && !(line.numbers[1] >= 0.0f && line.numbers[1] < static_cast<float>(tornadoes)))
            std::abort();
    }
    if (storm.frames < 1 || storm.frames > 100000 || !(storm.step > 0.0f && storm.step <= 1.0f))
        std::abort();
    return 0;
}
