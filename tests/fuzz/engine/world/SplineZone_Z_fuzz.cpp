// Feeds arbitrary bytes as a stored spline zone: its arrays are read as counted stream arrays, and
// a zone that loads must answer its point queries without reading outside them.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/world/SplineZone_Z.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    SplineZone_Z zone;
    ByteReader reader(data, size);
    if (!zone.Load(reader))
        return 0;
    int32_t polygon = -1;
    for (float x : {-3.0f, 0.0f, 0.5f, 7.0f, 1e5f})
        zone.FindPolygonAt({x, 0.0f, -x}, polygon);
    // Loading again over the loaded arrays takes the equal-count path of the array reader.
    ByteReader again(data, size);
    zone.Load(again);
    return 0;
}
