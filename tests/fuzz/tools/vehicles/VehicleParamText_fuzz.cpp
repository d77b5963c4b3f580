// Arbitrary text as a vehicle parameter text: a refused text leaves the block as it was and names
// its line; an accepted one holds 677 finite entries.

#include "tools/vehicles/VehicleParamText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VehicleParamText text;
    text.block[0] = 7.0f;
    std::string error;
    if (!VehicleParamText::Parse(std::string(reinterpret_cast<const char*>(data), size), text, error)) {
        if (text.block[0] != 7.0f || error.rfind(">? line ", 0) != 0)
            std::abort();
        return 0;
    }
    if (text.block.size() != VehicleParamText::kEntryCount)
        std::abort();
    for (float v : text.block)
        if (!std::isfinite(v))
            std::abort();
    return 0;
}
