/*
 * Answers the sound manager's questions from the live scene, keeping no state between calls.
 * Listener queries first pass through ActiveViewport and then CameraNode, and a failure at either
 * gives false or -1. The polygon from FindListenerZone is meant to be handed back to IsOccluded,
 * where -1 means that nothing is hidden. Emitters, agents and descriptions start from a handle
 * instead, and one that yields no suitable object is refused or ignored.
 */
#include "engine/play/SoundSceneSide.h"

#include "engine/agents/ABC_Agent.h"
#include "engine/kernel/Globals.h"
#include "engine/play/ViewportScene.h"
#include "engine/render/Float4.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/Occluder_Z.h"
#include "engine/world/SoundPathRecord.h"
#include "engine/world/SplineZone_Z.h"

#include <cstdio>

namespace {

// A null object and an object of another class both come out as null, so callers need a single
// test.
Node_Z* SoundNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

// A sub-object places the emitter by its local translation: a node's local position, or the last
// row of an object's stored matrix.
Vec3f SubObjectTranslation(const BaseObject_Z& subObject)
{
    if (const auto* node = dynamic_cast<const Node_Z*>(&subObject))
        return node->localPosition;
    if (const auto* object = dynamic_cast<const Object_Z*>(&subObject))
        return {object->transformBlock[12], object->transformBlock[13], object->transformBlock[14]};
    return {};
}

} // namespace

const Viewport_Z* SoundSceneSide::ActiveViewport(int viewport)
{
    const Renderer_Z* renderer = gData.renderer;
    // The range is tested against the constant kViewportCount before GetViewport is called, not
    // against the count that ViewportCount() reports.
    if (renderer == nullptr || viewport < 0 || viewport >= Renderer_Z::kViewportCount)
        return nullptr;
    const Viewport_Z& found = renderer->GetViewport(viewport);
    return (found.flags & kViewportDisabled) == 0 ? &found : nullptr;
}

const Node_Z* SoundSceneSide::CameraNode(const Viewport_Z& viewport)
{
    const Node_Z* node = SoundNodeOf(viewport.camera);
    // The matrix pointer is tested here so that FindListener, FindListenerZone and IsOccluded can
    // call GetWorldMatrix without a test of their own.
    return node != nullptr && node->worldMatrix != nullptr ? node : nullptr;
}

// Leaves out untouched when it returns false, so the caller must check the result before reading
// it.
bool SoundSceneSide::FindEmitter(Handle_Z node, const BaseObject_Z* subObject, SoundEmitterPlace& out)
{
    const Node_Z* emitter = SoundNodeOf(node);
    if (emitter == nullptr || emitter->worldMatrix == nullptr)
        return false;
    out.worldNumber = emitter->worldIndex;
    out.startDistance = emitter->userFloat0;
    out.endDistance = emitter->userFloat1;
    out.world = emitter->GetWorldMatrix();
    out.hasSubObject = subObject != nullptr;
    // The sub-object's translation is passed on in local space beside the node's world matrix; the
    // two are not combined here.
    out.subObjectLocal = subObject != nullptr ? SubObjectTranslation(*subObject) : Vec3f();
    return true;
}

int SoundSceneSide::ViewportCount()
{
    return gData.renderer != nullptr ? gData.renderer->ViewportCount() : 0;
}

bool SoundSceneSide::FindListener(int viewport, SoundListener& out)
{
    const Viewport_Z* found = ActiveViewport(viewport);
    const Node_Z* camera = found != nullptr ? CameraNode(*found) : nullptr;
    if (camera == nullptr)
        return false;
    out.worldNumber = camera->worldIndex;
    // A camera node that carries no Camera_Z still counts as a listener: its view is then the
    // identity matrix, while its position comes from the node.
    out.view = ViewportScene::GetInverseCameraMatrix(*found);
    out.position = camera->GetWorldMatrix().Translation();
    return true;
}

// Looks up the polygon under the camera's position in the viewport's zone object. A missing
// viewport, zone or camera and a position outside every polygon all give the same -1.
int32_t SoundSceneSide::FindListenerZone(int viewport)
{
    const Viewport_Z* found = ActiveViewport(viewport);
    if (found == nullptr)
        return -1;
    const auto* zone = dynamic_cast<const SplineZone_Z*>(found->root.Get());
    const Node_Z* camera = CameraNode(*found);
    int32_t polygon = -1;
    if (zone == nullptr || camera == nullptr || !zone->FindPolygonAt(camera->GetWorldMatrix().Translation(), polygon))
        return -1;
    return polygon;
}

// An emitter is hidden when it stands in another polygon of the viewport's occluder than the
// listener and no way through the occluder's open portals reaches the listener's polygon.
bool SoundSceneSide::IsOccluded(int viewport, int32_t listenerZone, const Vec3f& position)
{
    const Viewport_Z* found = ActiveViewport(viewport);
    // A listener without a zone hears everything, because no polygon is known to compare the
    // emitter with.
    if (found == nullptr || listenerZone < 0)
        return false;
    auto* occluder = dynamic_cast<Occluder_Z*>(found->root.Get());
    const Node_Z* camera = CameraNode(*found);
    int32_t emitterPolygon = -1;
    // Each failed lookup leaves the sound audible. With the listener in polygon 3, an emitter also
    // in 3 returns here without a search, while one in polygon 5 goes on to the portal search.
    if (occluder == nullptr || camera == nullptr || !occluder->FindPolygonAt(position, emitterPolygon) ||
        emitterPolygon == listenerZone)
        return false;
    const Vec3f listener = camera->GetWorldMatrix().Translation();
    SoundPathRecord record;
    // The direct distance is filled in before the search, which receives the record. The record is
    // dropped afterwards, since the answer needs just whether a path was found.
    record.straightDistance = (listener - position).Length();
    return !occluder->FindSoundPath(position, listener, listenerZone, record);
}

void SoundSceneSide::NotifyAgent(Handle_Z agent, uint32_t word)
{
    // A handle that does not lead to an agent is ignored and the caller is not told.
    if (auto* target = dynamic_cast<ABC_Agent*>(agent.Get()))
        target->PostMsgNoSender(static_cast<int32_t>(word), 0.0f);
}

// The identifier word shown is the name key of what the node carries (its camera for a camera
// node), or of the node itself when it carries nothing.
bool SoundSceneSide::DescribeNode(Handle_Z node, char* out, int outSize)
{
    const Node_Z* found = SoundNodeOf(node);
    if (found == nullptr || out == nullptr || outSize <= 0)
        return false;
    const BaseObject_Z* shown = found->object != nullptr ? static_cast<const BaseObject_Z*>(found->object) : found;
    // Ten digits and the terminator fit in 11 bytes; a smaller buffer gets a shortened number and
    // the result is still true.
    std::snprintf(out, static_cast<size_t>(outSize), "%u", static_cast<unsigned>(shown->GetNameKey()));
    return true;
}

void SoundSceneSide::DrawDebugText(float x, float y, float scale, const float colour[3], const char* text)
{
    if (gData.renderer == nullptr || text == nullptr)
        return;
    // The caller gives three colour components; alpha is fixed at 1.
    const Float4 shade{colour[0], colour[1], colour[2], 1.0f};
    gData.renderer->DrawString({x, y}, text, shade, 0.0f, scale, 0);
}
