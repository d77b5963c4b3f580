// Feeds arbitrary bytes to the rotating-shape reader, once plain and once animated (the first byte
// chooses), and links an animated shape's keys without an animation manager.

#include "engine/geometry/RotShape_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    if (size == 0)
        return 0;
    RotShape_Z shape;
    if ((data[0] & 1) != 0)
        shape.flags |= RotShape_Z::kFlagAnimated;
    ByteReader cursor(data + 1, size - 1);
    if (!shape.Load(cursor))
        return 0;
    shape.PostLink();
    shape.Minimize();
    return 0;
}
