// Arbitrary text as a drive scene: a refused text leaves the script as it was with a ">?" error;
// an accepted one has timed lines in time order, each naming one of its vehicles, with controls
// in range.

#include "tools/vehicles/VehicleDriveScript.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VehicleDriveScript script;
    script.dirtWeight = -3.0f;
    std::string error;
    if (!VehicleDriveScript::Parse(std::string(reinterpret_cast<const char*>(data), size), script, error)) {
        if (script.dirtWeight != -3.0f || error.rfind(">?", 0) != 0)
            std::abort();
        return 0;
    }
    float last = 0.0f;
    for (const VehicleDriveScript::Control& c : script.controls) {
        const bool named = std::any_of(script.vehicles.begin(), script.vehicles.end(),
                                       [&](const VehicleDriveScript::Vehicle& v) { return v.name == c.vehicle; });
        if (!named || c.time < last || c.accel < 0.0f || c.accel > 1.0f || c.steer < -1.0f || c.steer > 1.0f)
            std::abort();
        last = c.time;
    }
    return 0;
}
