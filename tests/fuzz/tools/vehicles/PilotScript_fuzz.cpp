// Arbitrary text as a pilot script: a refused text leaves the script as it was with a ">?" error;
// an accepted one holds values in their ranges and lasts no more than its frame limit.

#include "tools/vehicles/PilotScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PilotScript script;
    script.kind = 99;
    std::string error;
    if (!PilotScript::Parse(std::string(reinterpret_cast<const char*>(data), size), script, error)) {
        if (script.kind != 99 || error.rfind(">?", 0) != 0)
            std::abort();
        return 0;
    }
    if (script.kind < 0 || script.kind > 10 || script.step <= 0.0f || script.step > 0.5f ||
        script.CountFrames() > PilotScript::kMaxFrames)
        std::abort();
    for (const PilotScript::State& s : script.states)
        if (!(s.seconds > 0.0f) || s.steer < -1.0f || s.steer > 1.0f || s.lean < -1.0f || s.lean > 1.0f || s.speed < 0.0f)
            std::abort();
    return 0;
}
