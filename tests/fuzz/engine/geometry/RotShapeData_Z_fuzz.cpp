// Feeds arbitrary bytes to the rotating-shape data reader.

#include "engine/geometry/RotShapeData_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    RotShapeData_Z shapeData;
    ByteReader cursor(data, size);
    shapeData.Load(cursor);
    return 0;
}
