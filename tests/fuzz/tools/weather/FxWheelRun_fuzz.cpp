// Arbitrary text as fxtool's wheel script: a refused text names its line and prints nothing; an
// accepted one prints one report a frame and leaves the effects' debug switches as they were.

#include "game/weather/FxDebugFlags.h"
#include "tools/weather/FxWheelRun.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Long runs are the tool's business, not the reader's.
    size_t frames = 0;
    for (size_t at = text.find("frame"); at != std::string::npos; at = text.find("frame", at + 1))
        if (++frames > 200)
            return 0;
    std::string out;
    std::string error;
    const uint8_t dust = gFxDebugFlags.dustProjections;
    if (!RunWheelScript(text, out, error)) {
        if (error.rfind("line ", 0) != 0 || !out.empty())
            std::abort();
        return 0;
    }
    if (out.rfind("handed over ") == std::string::npos || gFxDebugFlags.dustProjections != dust)
        std::abort();
    return 0;
}
