// Feeds arbitrary bytes to the skeleton reader; a skeleton read is then linked (slot tables,
// skeleton type), its tree updated and its inverse matrices read.

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "tests/support/FuzzMatrixPools.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    static FuzzMatrixPools pools;
    static AnimationManager_Z animations;
    gData.animationManager = &animations;
    Skel_Z skel;
    ByteReader cursor(data, size);
    if (!skel.Load(cursor))
        return 0;
    skel.LinkHandles();
    if (BoneNode_Z* root = skel.GetRoot()) {
        BoneNode_Z::UpdateWorldTree(*root, false);
        skel.UpdateBonesBelowRoot();
        for (uint32_t slot = 0; slot < skel.GetSlotCount(); ++slot)
            if (BoneNode_Z* bone = skel.GetBoneBySlot(static_cast<int32_t>(slot)))
                bone->InverseMatrix();
    }
    skel.ResetPose();
    return 0;
}
