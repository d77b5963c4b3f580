// Arbitrary text as a vehicle's timed control file: a refused text leaves the script as it was
// with a ">?" error; an accepted one has its lines in time order with every value in range.

#include "game/vehicles/VehicleControlScript.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VehicleControlScript script;
    std::string error;
    if (!VehicleControlScript::Parse("at 1 accel 1\n", script, error))
        std::abort();
    if (!VehicleControlScript::Parse(std::string(reinterpret_cast<const char*>(data), size), script, error)) {
        if (script.Lines().size() != 1 || error.rfind(">?", 0) != 0)
            std::abort();
        return 0;
    }
    float last = 0.0f;
    for (const VehicleControlScript::Line& c : script.Lines()) {
        if (!std::isfinite(c.time) || c.time < last || c.accel < 0.0f || c.accel > 1.0f || c.brake < 0.0f ||
            c.brake > 1.0f || c.steer < -1.0f || c.steer > 1.0f || c.lean < -1.0f || c.lean > 1.0f)
            std::abort();
        last = c.time;
    }
    ControlRecord pad;
    script.Apply(last, pad);
    if (!script.Finished())
        std::abort();
    return 0;
}
