// Arbitrary text as a recorded target path: a refused text leaves the path as it was with a ">?"
// error; an accepted one has finite times that never go back, and At finds a row for any time.

#include "tools/vehicles/VehicleTargetPath.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VehicleTargetPath path;
    path.rows.resize(2);
    std::string error;
    if (!VehicleTargetPath::Parse(std::string(reinterpret_cast<const char*>(data), size), path, error)) {
        if (path.rows.size() != 2 || error.rfind(">?", 0) != 0)
            std::abort();
        return 0;
    }
    float last = -INFINITY;
    for (const VehicleTargetPath::Row& row : path.rows) {
        if (!std::isfinite(row.time) || row.time < last)
            std::abort();
        last = row.time;
    }
    if (!path.rows.empty() && (path.At(last) == nullptr || path.At(-1e30f) != &path.rows.front()))
        std::abort();
    return 0;
}
