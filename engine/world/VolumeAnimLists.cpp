/*
 * Walks one of a collision volume's two handle lists and applies a start, rewind, stop or pause to
 * each entry that resolves to the expected animation type. One template does the walking, and each
 * public function hands it the step to apply. Nothing is kept here between calls: the state lives
 * in the animations' own flags and times.
 */
#include "engine/world/VolumeAnimLists.h"

#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/world/AnimFrame_Z.h"

namespace {

template <class Anim, class Act>
void ForEachVolumeAnim(const std::vector<Handle_Z>& list, Act&& act)
{
    // The cast also drops a null handle or an object of another type, so act receives a valid
    // reference.
    for (const Handle_Z handle : list)
        if (auto* animation = dynamic_cast<Anim*>(handle.Get()))
            act(*animation);
}

/// A play-once run that ended and may not run again keeps its end state.
bool VolumeMaterialAnimRestarts(uint8_t flags)
{
    constexpr uint8_t endedOnce = MaterialAnim_Z::kFlagEnded | MaterialAnim_Z::kFlagPlayOnce;
    // Both bits must be set to enter here; an animation with only one of them is judged by its
    // playing bit.
    if ((flags & endedOnce) == endedOnce)
        return (flags & MaterialAnim_Z::kFlagNoRestart) == 0;
    return (flags & MaterialAnim_Z::kFlagPlaying) == 0;
}

} // namespace

void StartVolumeNodeAnims(const CollisionVol_Z& volume)
{
    const float delay = volume.GetData().startDelay;
    ForEachVolumeAnim<AnimFrame_Z>(volume.nodeAnims, [delay](AnimFrame_Z& a) { StartNodeAnim(a, delay, 0.0f, -1.0f); });
}

void StartVolumeMaterialAnims(const CollisionVol_Z& volume)
{
    ForEachVolumeAnim<MaterialAnim_Z>(volume.materialAnims, [](MaterialAnim_Z& a) {
        if (!VolumeMaterialAnimRestarts(a.flags))
            return;
        a.time = 0.0f;
        // Bits outside kFlagsKeptOnReset are dropped, so marks of the previous run go unless that
        // mask holds them.
        a.flags = static_cast<uint8_t>((a.flags & MaterialAnim_Z::kFlagsKeptOnReset) | MaterialAnim_Z::kFlagPlaying);
        AdvanceMaterialAnim(a, 0.0f);
    });
}

void RewindVolumeNodeAnims(const CollisionVol_Z& volume)
{
    ForEachVolumeAnim<AnimFrame_Z>(volume.nodeAnims, [](AnimFrame_Z& a) { RewindNodeAnim(a); });
}

void StopVolumeNodeAnims(const CollisionVol_Z& volume)
{
    ForEachVolumeAnim<AnimFrame_Z>(volume.nodeAnims, [](AnimFrame_Z& a) {
        if ((a.data.flags & AnimFrame_Z::kRunning) == 0)
            return;
        // The flags change last, after the zero step and the evaluation have worked on the running
        // animation.
        AdvanceNodeAnim(a, 0.0f);
        EvaluateNodeAnim(a);
        a.data.flags = static_cast<uint16_t>((a.data.flags | AnimFrame_Z::kEnded) ^ (AnimFrame_Z::kRunning | AnimFrame_Z::kLinksOn));
    });
}

void PauseVolumeMaterialAnims(const CollisionVol_Z& volume)
{
    ForEachVolumeAnim<MaterialAnim_Z>(volume.materialAnims, [](MaterialAnim_Z& a) {
        AdvanceMaterialAnim(a, 0.0f);
        a.flags = static_cast<uint8_t>(a.flags & ~MaterialAnim_Z::kFlagPlaying);
    });
}
