// Feeds arbitrary bytes to the level-of-detail data reader: flags, level data keys, the extra key
// and the light record; each level's data is then looked up as a draw would.

#include "engine/geometry/LodData_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    LodData_Z lodData;
    ByteReader cursor(data, size);
    if (!lodData.Load(cursor))
        return 0;
    bool usable = true;
    for (uint32_t i = 0; i <= lodData.levelData.GetCount(); ++i)
        lodData.LevelData(i, usable);
    lodData.SetLightFrame(Vec3f(1.0f, 2.0f, 3.0f), Vec3f(0.0f, -1.0f, 0.0f));
    return 0;
}
