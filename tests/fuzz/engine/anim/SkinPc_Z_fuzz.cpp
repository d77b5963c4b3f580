// Feeds arbitrary bytes to the skin reader (the skin chunk, then the batch lists); a skin read is
// then linked (its names entered in the animation manager's tables, its batches' names turned into
// slots) and destroyed, which gives its tables back.

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/SkinPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    static AnimationManager_Z skinAnimations;
    gData.animationManager = &skinAnimations;
    SkinPc_Z skin;
    ByteReader cursor(data, size);
    if (!skin.Load(cursor))
        return 0;
    skin.LinkHandles();
    skin.PostLink();
    skin.GetStreamState();
    skin.Minimize();
    return 0;
}
