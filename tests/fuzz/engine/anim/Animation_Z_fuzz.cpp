// Feeds arbitrary bytes to the skeletal animation reader; an animation read is post-linked and
// every bone track is evaluated by each search, with its events collected over a wrapping window.

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    static AnimationManager_Z animations;
    gData.animationManager = &animations;
    Animation_Z animation;
    ByteReader cursor(data, size);
    if (!animation.Load(cursor))
        return 0;
    animation.PostLink();
    FiredEventList list(64);
    BoneEventWindow window{0.75f * animation.duration, 0.25f * animation.duration, animation.duration, &list, {}};
    for (const BoneTrack& track : animation.boneTracks) {
        BoneNode_Z bone;
        BoneNode_Z reference;
        BoneCursor cursorA;
        BoneCursor cursorB;
        for (float t : {0.0f, 0.5f * animation.duration, animation.duration + 1.0f}) {
            BoneTrack_Sample(track, animation.pools, t, bone, &reference);
            BoneTrack_Seek(track, animation.pools, t, bone, &reference, &window);
            BoneTrack_Step(track, animation.pools, t, bone, cursorA, &window);
            BoneTrack_StepAny(track, animation.pools, t, bone, cursorB, &window);
        }
        BoneTrack_CollectEvents(track, animation.pools, 0.0f, animation.duration, list, {});
    }
    animation.FindMarkerTime(-1);
    return 0;
}
