/*
 * Steps, rewinds and edits a world's list of node animations, and carries the same step or rewind
 * on to the animations of its warp. Fast-forwarding repeats the normal step in small slices,
 * together with the material animations, under a special animation manager mode. List entries are
 * handles, and those that do not resolve to an animation are passed over when stepping.
 */
#include "engine/anim/AnimationManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/Warp_Z.h"
#include "engine/world/World_Z.h"

namespace {

constexpr float kFastForwardStep = 0.033333335f;

AnimFrame_Z* NodeAnimOf(Handle_Z handle)
{
    return dynamic_cast<AnimFrame_Z*>(handle.Get());
}

Warp_Z* WarpOf(World_Z& world)
{
    return dynamic_cast<Warp_Z*>(world.resources.warp.Get());
}

void AdvanceWorldAnimsBy(World_Z& world, float dt)
{
    World_AdvanceNodeAnims(world, dt);
    if (gData.materialManager)
        gData.materialManager->Advance(dt);
}

} // namespace

void World_AdvanceNodeAnims(World_Z& world, float dt)
{
    // All advance before any evaluates, so that an animation started by another's link trigger
    // is shown in the same frame.
    for (Handle_Z handle : world.nodeAnims)
        if (AnimFrame_Z* animation = NodeAnimOf(handle))
            AdvanceNodeAnim(*animation, dt);
    for (Handle_Z handle : world.nodeAnims)
        if (AnimFrame_Z* animation = NodeAnimOf(handle))
            EvaluateNodeAnim(*animation);
    // The warp keeps its own list, which is advanced and evaluated after the world's list is done.
    if (Warp_Z* warp = WarpOf(world))
        warp->Animate(dt);
}

void World_RewindNodeAnims(World_Z& world)
{
    for (Handle_Z handle : world.nodeAnims)
        if (AnimFrame_Z* animation = NodeAnimOf(handle))
            RewindNodeAnim(*animation);
    if (Warp_Z* warp = WarpOf(world))
        warp->ResetAnims();
}

bool World_StartNodeAnimOf(World_Z& world, Handle_Z node)
{
    // Only the first animation in list order that targets the node is started.
    for (Handle_Z handle : world.nodeAnims)
        if (AnimFrame_Z* animation = NodeAnimOf(handle); animation && animation->target == node) {
            StartNodeAnim(*animation, 0.0f, 0.0f, -1.0f);
            return true;
        }
    return false;
}

void World_FastForwardNodeAnims(World_Z& world, float x, bool rewind)
{
    if (rewind) {
        World_RewindNodeAnims(world);
        if (gData.materialManager)
            gData.materialManager->ResetAnimations();
    }
    AnimationManager_Z* manager = gData.animationManager;
    if (manager)
        manager->SetMode(AnimationManager_Z::kModeFastForward);
    float left = x;
    // The time is cut into steps so that no single advance exceeds kFastForwardStep. An x of 0.08
    // gives two full steps and a last one of about 0.0133; an x of 0 advances nothing.
    while (left > kFastForwardStep) {
        AdvanceWorldAnimsBy(world, kFastForwardStep);
        left -= kFastForwardStep;
    }
    if (left != 0.0f)
        AdvanceWorldAnimsBy(world, left);
    // The root's tree is updated once after all the steps, still in fast-forward mode, rather than
    // after each step.
    if (Node_Z* root = world.GetRoot())
        root->Update();
    if (manager)
        manager->SetMode(0);
}

void World_AddNodeAnim(World_Z& world, Handle_Z animation)
{
    // Refusing duplicates keeps each animation from advancing twice per step, and lets removal
    // stop at its first match.
    if (!World_FindNodeAnim(world, animation))
        world.nodeAnims.Add(animation);
}

bool World_RemoveNodeAnim(World_Z& world, Handle_Z animation)
{
    for (uint32_t i = 0; i < world.nodeAnims.GetCount(); ++i) {
        if (world.nodeAnims[i] != animation)
            continue;
        // The sounds belong to the target node, so the animation must still resolve to stop them;
        // the entry is removed either way.
        if (AnimFrame_Z* frame = NodeAnimOf(animation); frame && gData.soundManager)
            gData.soundManager->StopSoundTracks(frame->target, false);
        // Shifting down keeps the order in which the rest advance. Removing B from A, B, C, D
        // leaves A, C, D, D, and the lower count then drops the last D.
        for (uint32_t j = i + 1; j < world.nodeAnims.GetCount(); ++j)
            world.nodeAnims[j - 1] = world.nodeAnims[j];
        world.nodeAnims.SetCount(world.nodeAnims.GetCount() - 1, true);
        return true;
    }
    return false;
}

bool World_FindNodeAnim(const World_Z& world, Handle_Z animation)
{
    for (Handle_Z handle : world.nodeAnims)
        if (handle == animation)
            return true;
    return false;
}
