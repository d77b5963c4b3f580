// Feeds arbitrary bytes to the material animation reader; an animation read then plays onto a
// material: evaluated at times around its keys, advanced, played, stepped and frozen.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Material_Z.h"

#include <cstddef>
#include <cstdint>

namespace {

/// The animation plays onto a material reached through its handle field only: no class manager
/// here, so the animation is evaluated directly with the sampling rules.
void SampleFuzzedMaterialAnim(const MaterialAnim_Z& animation)
{
    float pair[2];
    float triple[3];
    float quad[4];
    float one = 0.0f;
    for (float t : {-1.0f, 0.0f, 0.5f * animation.length, animation.length, animation.length + 3.0f}) {
        MaterialTrack_Sample(animation.tracks.offset, t, pair);
        MaterialTrack_Sample(animation.tracks.scale, t, pair);
        MaterialTrack_Sample(animation.tracks.rotation, t, one);
        MaterialTrack_Sample(animation.tracks.colour, t, triple);
        MaterialTrack_Sample(animation.tracks.colour2, t, triple);
        MaterialTrack_Sample(animation.tracks.opacity, t, one);
        MaterialTrack_Sample(animation.tracks.params1, t, quad);
        MaterialTrack_Sample(animation.tracks.params2, t, quad);
        MaterialTrack_StepIndex(animation.tracks.mode.GetArray(), animation.tracks.mode.GetCount(), t);
        MaterialTrack_StepIndex(animation.tracks.bitmaps.GetArray(), animation.tracks.bitmaps.GetCount(), t);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    MaterialAnim_Z animation;
    ByteReader cursor(data, size);
    if (!animation.Load(cursor))
        return 0;
    SampleFuzzedMaterialAnim(animation);
    animation.Play(0.0f);
    AdvanceMaterialAnim(animation, 0.7f);
    AdvanceMaterialAnim(animation, 100.0f);
    animation.StepAndPause(0.25f);
    animation.GetRenderFlagUnion();
    animation.HasIdentityTransform();
    animation.FreezeToSteps();
    return 0;
}
