// Feeds arbitrary bytes to the flare reader; a flare read is then minimised.

#include "engine/geometry/Flare_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    Flare_Z flare;
    ByteReader cursor(data, size);
    if (!flare.Load(cursor))
        return 0;
    flare.PostLink();
    flare.Minimize();
    return 0;
}
