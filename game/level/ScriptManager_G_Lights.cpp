/*
 * Keeps a pool of timed flash lights and one player light, each made of a light object shown by a
 * scene node. The node carries the place, while the light carries colour, ranges and flags. The
 * StartFlashLight functions take or restart a pool entry through BeginFlash and LightFlash, and
 * UpdateFlashLights then fades it and frees it for reuse. Callers refer to a flash by its index in
 * flashLights, which holds good until ReleaseFlashLights empties the list.
 */
#include "game/level/ScriptManager_G.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Quat.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Omni_Z.h"
#include "engine/world/World_Z.h"

#include <cmath>

namespace {

Omni_Z* LightOfHandle(Handle_Z handle)
{
    return dynamic_cast<Omni_Z*>(handle.Get());
}

Node_Z* NodeOfHandle(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

// Each cast gives null for a missing or unexpected object, so a game without a world ends in a
// null root and MakeLightNode leaves its node unattached.
Node_Z* RootOfGame(Handle_Z gameHandle)
{
    const auto* game = dynamic_cast<const Game_Z*>(gameHandle.Get());
    const auto* world = game != nullptr ? dynamic_cast<const World_Z*>(game->GetWorld().Get()) : nullptr;
    return world != nullptr ? world->GetRoot() : nullptr;
}

// flag may combine several bits, as with kLightHiddenA | kLightHiddenB; bits outside it keep their
// value.
void SetLightFlag(Omni_Z& light, uint32_t flag, bool on)
{
    if (on)
        light.flags |= flag;
    else
        light.flags &= ~flag;
}

void SetLightColour(Omni_Z& light, const Vec3f& colour)
{
    light.colour[0] = colour.x;
    light.colour[1] = colour.y;
    light.colour[2] = colour.z;
    // The components are written straight into the array, so the light is told of the change once
    // all three are in.
    light.UpdateColor();
}

// The inner range is kept as the light's extent on its three axes, the outer one as its range.
void SetLightRanges(Omni_Z& light, float inner, float outer)
{
    light.radii = Vec3f{inner, inner, inner};
    light.SetRange(outer);
}

void PlaceNode(Node_Z& node, const Vec3f& position)
{
    node.SetPosition(position);
    node.Update();
}

} // namespace

// A new light starts white and off, on a node at the origin under the root of the game's world.
Handle_Z ScriptManager_G::MakeLightNode(Handle_Z game, Handle_Z& lightHandle)
{
    // Cleared first, so that a caller's old handle doesn't survive the early return.
    lightHandle = Handle_Z();
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return Handle_Z();
    lightHandle = classes->NewObjectAutoName("Omni_Z");
    const Handle_Z nodeHandle = classes->NewObjectAutoName("Node_Z");
    Omni_Z* light = LightOfHandle(lightHandle);
    if (light != nullptr) {
        SetLightColour(*light, Vec3f{1.0f, 1.0f, 1.0f});
        SetLightFlag(*light, kLightOn, false);
        SetLightRanges(*light, kLightInnerRange, kLightOuterRange);
    }
    Node_Z* node = NodeOfHandle(nodeHandle);
    if (node == nullptr)
        return nodeHandle;
    node->SetPosition(Vec3f{0.0f, 0.0f, 0.0f});
    if (Node_Z* root = RootOfGame(game))
        Node_Z::AttachTo(nodeHandle, *root, false);
    node->SetObject(light);
    node->Update();
    return nodeHandle;
}

// Takes the first inactive entry, or adds one when all are active: with entries 0 and 2 active it
// returns 1, with all three active it returns 3. game matters only for a new entry, as a reused
// one keeps its node and light.
int32_t ScriptManager_G::AcquireFlashLight(Handle_Z game)
{
    for (uint32_t i = 0; i < flashLights.GetCount(); ++i) {
        FlashLight& entry = flashLights[i];
        if (entry.active != 0)
            continue;
        entry.active = 1;
        if (Omni_Z* light = LightOfHandle(entry.light))
            SetLightFlag(*light, kLightSecondPriority, false);
        return static_cast<int32_t>(i);
    }
    FlashLight entry;
    entry.node = MakeLightNode(game, entry.light);
    entry.active = 1;
    return static_cast<int32_t>(flashLights.Add(entry));
}

// The pointer leads into flashLights itself, so it shouldn't be kept across a change to that list.
// BeginFlash resolves it only after AcquireFlashLight, which may add an entry.
FlashLight* ScriptManager_G::ResolveFlash(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= flashLights.GetCount())
        return nullptr;
    return &flashLights[static_cast<uint32_t>(index)];
}

void ScriptManager_G::LightFlash(FlashLight& flash, const Vec3f& position, const Vec3f& colour, float duration,
                                 float range, int32_t mode, bool flagA)
{
    if (Node_Z* node = NodeOfHandle(flash.node))
        PlaceNode(*node, position);
    // The unscaled colour is kept because UpdateFlashLights computes every fade step from it.
    // Scaling the light's current colour would compound from frame to frame.
    flash.baseColour[0] = colour.x;
    flash.baseColour[1] = colour.y;
    flash.baseColour[2] = colour.z;
    flash.duration = duration;
    flash.elapsed = 0.0f;
    flash.mode = mode;
    Omni_Z* light = LightOfHandle(flash.light);
    if (light == nullptr)
        return;
    SetLightColour(*light, colour);
    SetLightFlag(*light, kLightOn, true);
    // A flash is always a plain omni light.
    light->ClearCone();
    SetLightFlag(*light, kLightSecondPriority, flagA);
    SetLightRanges(*light, kFlashInnerRangeFactor * range, range);
}

// The entry given (or a new one for -1), its node placed and turned, its light lit.
FlashLight* ScriptManager_G::BeginFlash(Handle_Z game, int32_t& index, const Vec3f& position, const Quat* rotation,
                                        const Vec3f& colour, float duration, float range, int32_t mode, bool flagA)
{
    // index works both ways: a negative one is replaced by the acquired entry's, which the callers
    // hand back. One beyond the list gives null, and they return it unchanged.
    if (index < 0)
        index = AcquireFlashLight(game);
    FlashLight* flash = ResolveFlash(index);
    if (flash == nullptr)
        return nullptr;
    // The rotation is set before LightFlash, whose PlaceNode then updates the node with both
    // position and rotation in place.
    if (Node_Z* node = NodeOfHandle(flash->node); node != nullptr && rotation != nullptr)
        node->SetRotation(position, *rotation);
    LightFlash(*flash, position, colour, duration, range, mode, flagA);
    return flash;
}

int32_t ScriptManager_G::StartFlashLight(Handle_Z game, const Vec3f& position, const Vec3f& colour, float duration,
                                         float range, int32_t mode, bool flagA)
{
    int32_t index = -1;
    FlashLight* flash = BeginFlash(game, index, position, nullptr, colour, duration, range, mode, flagA);
    if (Omni_Z* light = flash != nullptr ? LightOfHandle(flash->light) : nullptr) {
        SetLightFlag(*light, kLightFirstPriority, false);
        SetLightFlag(*light, kLightHiddenA | kLightHiddenB, true);
    }
    return index;
}

// Restarts the entry at index, or takes one if index is negative, and returns the index used. When
// visible is set, the hidden bits go off and flagMask, first priority and flagB are applied.
// Otherwise the hidden bits go on, and flagMask and first priority are cleared.
int32_t ScriptManager_G::StartFlashLightEx(Handle_Z game, int32_t index, const Vec3f& position, const Vec3f& colour,
                                           float duration, float range, int32_t mode, bool flagA, bool visible,
                                           bool flagB, uint32_t flagMask)
{
    FlashLight* flash = BeginFlash(game, index, position, nullptr, colour, duration, range, mode, flagA);
    Omni_Z* light = flash != nullptr ? LightOfHandle(flash->light) : nullptr;
    if (light == nullptr)
        return index;
    // The light is the object its node shows, so the mask goes into the light's own flags.
    SetLightFlag(*light, kLightHiddenA | kLightHiddenB, !visible);
    SetLightFlag(*light, flagMask, visible);
    SetLightFlag(*light, kLightFirstPriority, visible);
    if (visible) {
        SetLightFlag(*light, kLightFlagB, flagB);
        // Overrides the flagA that LightFlash has just applied, so flagA has an effect only when
        // visible is false.
        SetLightFlag(*light, kLightSecondPriority, false);
    }
    return index;
}

int32_t ScriptManager_G::StartFlashLightAt(Handle_Z game, int32_t index, const Vec3f& position, const Vec3f& direction,
                                           const Vec3f& colour, float duration, float range, int32_t mode)
{
    // Only the heading around the vertical axis is taken; direction.y is ignored. Direction (0, 0,
    // 1) gives angle 0 and (1, 0, 0) gives a quarter turn, about 1.57. No normalising is needed,
    // since atan2 depends only on the ratio and signs.
    const Quat heading = Quat::FromAxisAngle(Vec3f{0.0f, 1.0f, 0.0f}, std::atan2(direction.x, direction.z));
    FlashLight* flash = BeginFlash(game, index, position, &heading, colour, duration, range, mode, false);
    if (Omni_Z* light = flash != nullptr ? LightOfHandle(flash->light) : nullptr) {
        SetLightFlag(*light, kLightFirstPriority, false);
        SetLightFlag(*light, kLightHiddenA | kLightHiddenB, true);
    }
    return index;
}

// An elapsed time equal to the duration still lights the flash; the frame after puts it out.
void ScriptManager_G::UpdateFlashLights(float dt)
{
    for (FlashLight& flash : flashLights) {
        if (flash.active == 0)
            continue;
        Omni_Z* light = LightOfHandle(flash.light);
        if (light == nullptr)
            continue;
        // A duration of zero means no time limit: the flash keeps its full colour and stays
        // active. The test also guards the division below.
        if (flash.duration != 0.0f) {
            // With duration 1 and dt 0.5, successive calls see elapsed 0, 0.5 and 1, all lit, and
            // the call that sees 1.5 puts the light out. Clearing active returns the entry to
            // AcquireFlashLight.
            if (flash.duration < flash.elapsed) {
                SetLightFlag(*light, kLightOn, false);
                flash.active = 0;
            } else {
                // elapsed is at most duration here, so the ratio passed on doesn't exceed 1.
                const float strength = FlashLightStrength(flash.mode, flash.elapsed / flash.duration);
                SetLightColour(*light, Vec3f{flash.baseColour[0], flash.baseColour[1], flash.baseColour[2]} * strength);
                if (Node_Z* node = NodeOfHandle(flash.node))
                    node->Update();
            }
        }
        // Added after the colour is set, so the first update of a flash shows its strength at
        // ratio 0.
        flash.elapsed += dt;
    }
}

// The nodes are detached while their handles are still in the list. Indices handed out earlier
// must be dropped, because new flashes count from 0 again.
void ScriptManager_G::ReleaseFlashLights()
{
    for (const FlashLight& flash : flashLights)
        if (Node_Z* node = NodeOfHandle(flash.node))
            node->Detach(true);
    flashLights.Clear();
}

// Does nothing while the node still exists, so repeated calls are harmless. If the node is gone,
// node and light are both made anew, and the light stays off until SwitchPlayerLight turns it on.
void ScriptManager_G::CreatePlayerLight(Handle_Z game)
{
    if (NodeOfHandle(playerLightNode) != nullptr)
        return;
    playerLightNode = MakeLightNode(game, playerLight);
}

void ScriptManager_G::MovePlayerLight(Handle_Z parentHandle)
{
    Node_Z* node = NodeOfHandle(playerLightNode);
    Node_Z* parent = NodeOfHandle(parentHandle);
    // A node already under the wanted parent is left alone, which spares a detach and attach when
    // the same parent is passed again.
    if (node == nullptr || parent == nullptr || node->parent == parent)
        return;
    node->Detach(true);
    // The position and rotation are reset so that nothing carries over from the old parent and the
    // light sits at the new parent's origin.
    node->SetPositionRotation(Vec3f{0.0f, 0.0f, 0.0f}, Quat(), 1.0f);
    Node_Z::AttachTo(playerLightNode, *parent, false);
    node->Update();
}

// Changes the on flag alone; colour, ranges and parent stay as they were, so the light comes back
// on unchanged.
void ScriptManager_G::SwitchPlayerLight(bool on)
{
    if (Omni_Z* light = LightOfHandle(playerLight))
        SetLightFlag(*light, kLightOn, on);
}
