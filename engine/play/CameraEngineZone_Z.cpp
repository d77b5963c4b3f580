/*
 * Places one viewport's camera from the camera records of the zone under a target and smooths its
 * movement. Update goes from the viewport to its camera node and world, handles a pending zone
 * entry, finds the zone under the look point, asks it for a placement and damps that before
 * writing it out. The look, anchor and offset points and the node's own position carry the
 * smoothing from frame to frame. A running capture replaces all of this, and without a target node
 * the zone at the origin decides.
 */
#include "engine/play/CameraEngineZone_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/ScalarMath.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/World_Z.h"
#include "engine/world/ZoneCameraTarget.h"

namespace {

constexpr float kAnchorDamping = 1.1f;
constexpr float kOffsetDamping = 1.5f;
constexpr float kLookDamping = 1.2f;
// Record flag bits that mark a polygon's records as entered, one for each zone-entry byte.
constexpr uint16_t kEnteredBits[2] = {0x8, 0x10};

bool IsOrigin(const Vec3f& v)
{
    return AbsF(v.x) <= kNearZero && AbsF(v.y) <= kNearZero && AbsF(v.z) <= kNearZero;
}

// The position is not written here: it belongs to the camera's node, which the callers move
// themselves.
void WriteIntoCamera(Camera_Z& camera, const CameraZonePlacement& placement, const Vec3f& lookAt)
{
    camera.SetFov(placement.fieldOfView);
    camera.SetFarAndLimit(placement.lensA);
    camera.SetTargetPoint(lookAt);
}

} // namespace

void CameraEngineZone_Z::Init()
{
    Manipulator_Z::Init();
    SetGroup(kGroupCameras);
    InitCapture();
    ResetSmoothing();
}

void CameraEngineZone_Z::Reinit()
{
    // With both bytes at 1, Update finds no zone entry to handle.
    if (auto* target = dynamic_cast<ZoneCameraTarget*>(targetHandle.Get())) {
        target->zoneEntry[0] = 1;
        target->zoneEntry[1] = 1;
    }
    ResetSmoothing();
}

void CameraEngineZone_Z::ResetSmoothing()
{
    // A look point at the origin doubles as the mark for "not set": the next look-at point is then
    // copied instead of damped.
    lookPoint = Vec3f();
    offsetPoint = Vec3f();
    transitionFactor = 8.0f;
    transition = 0;
    anchorPoint = Vec3f(0.0f, 1.0f, 1.0f);
    firstUpdate = 1;
}

void CameraEngineZone_Z::OnMessage(int32_t message, float value)
{
    // Messages 81 to 83 start capture modes 0 to 2, and 85 to 87 set parameters 0 to 2; only the
    // parameters use the value.
    if (message >= kMsgStartCapture0 && message < kMsgEndCapture)
        StartCapture(message - kMsgStartCapture0);
    else if (message == kMsgEndCapture)
        EndCapture();
    else if (message >= kMsgCaptureParam0 && message < kMsgClearLookPoint)
        SetCaptureParam(message - kMsgCaptureParam0, value);
    else if (message == kMsgClearLookPoint)
        lookPoint = Vec3f();
}

bool CameraEngineZone_Z::FindZoneHit(const World_Z& world, const Vec3f& point, CameraZoneHit& hit, int32_t zoneIndex)
{
    return world.FindZoneHit(point, hit, zoneIndex);
}

void CameraEngineZone_Z::PlaceWithoutTarget(World_Z& world, Node_Z& cameraNode, Camera_Z& camera, float dt)
{
    CameraZoneHit hit;
    const Vec3f origin;
    if (FindZoneHit(world, origin, hit, -1)) {
        const auto* zone = dynamic_cast<CameraZone_Z*>(hit.zone.Get());
        CameraZonePlacement placement;
        if (zone != nullptr && zone->PlaceCamera(hit, origin, origin, placement)) {
            WriteIntoCamera(camera, placement, placement.lookAt);
            cameraNode.SetLocalPosition(placement.position);
            cameraNode.Invalidate();
            cameraNode.Update();
        }
    }
    PostUpdate(dt);
}

void CameraEngineZone_Z::Update(float dt)
{
    if (capturing) {
        CaptureUpdate(dt);
        PostUpdate(dt);
        return;
    }
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr || viewportIndex < 0 || viewportIndex >= Renderer_Z::kViewportCount)
        return;
    Viewport_Z& viewport = renderer->GetViewport(viewportIndex);
    auto* cameraNode = dynamic_cast<Node_Z*>(viewport.camera.Get());
    auto* camera = cameraNode != nullptr ? dynamic_cast<Camera_Z*>(cameraNode->object) : nullptr;
    auto* world = dynamic_cast<World_Z*>(viewport.world.Get());
    if (camera == nullptr || world == nullptr)
        return;

    auto* target = dynamic_cast<ZoneCameraTarget*>(targetHandle.Get());
    const auto* targetNode = target != nullptr ? dynamic_cast<Node_Z*>(target->GetTargetNode().Get()) : nullptr;
    if (targetNode == nullptr) {
        PlaceWithoutTarget(*world, *cameraNode, *camera, dt);
        return;
    }
    const int32_t targetZone = target->GetCameraZoneIndex();
    // A zero byte is a pending entry. Both bytes become 1 below even when no zone was found, so an
    // entry is tried once.
    if (!target->zoneEntry[0] || !target->zoneEntry[1]) {
        CameraZoneHit entered;
        if (FindZoneHit(*world, targetNode->GetWorldMatrix().Translation(), entered, targetZone)) {
            if (auto* zone = dynamic_cast<CameraZone_Z*>(entered.zone.Get()))
                for (int32_t i = 0; i < entered.count; ++i)
                    for (int b = 0; b < 2; ++b)
                        if (!target->zoneEntry[b])
                            zone->SetRecordFlags(entered.recordIndices[i], kEnteredBits[b]);
            // The glide restarts from zero, also when an earlier one is still running.
            transitionTime = 0.0f;
            transition = 1;
        }
        target->zoneEntry[0] = 1;
        target->zoneEntry[1] = 1;
    }

    // The look point takes secondOffset as it stands; the damping after it first shows in the next
    // frame.
    const Vec3f look = target->GetReferencePosition(0) + target->firstOffset + target->secondOffset;
    target->secondOffset.DampTowards(Vec3f(), kAnchorDamping, dt);

    CameraZoneHit hit;
    const auto* zone = FindZoneHit(*world, look, hit, targetZone) ? dynamic_cast<CameraZone_Z*>(hit.zone.Get()) : nullptr;
    if (zone != nullptr) {
        if (firstUpdate)
            anchorPoint = target->cameraOffset;
        else
            anchorPoint.DampTowards(target->cameraOffset, kAnchorDamping, dt);
        // Only the target's heading turns the anchor: the yaw uses x and z of the forward axis, so
        // pitch does not tilt the camera's offset. A forward of (1, 0, 0) gives a quarter turn.
        const Vec3f forward = Mat4x4::RotateVector(Vec3f(0.0f, 0.0f, 1.0f), targetNode->GetWorldMatrix());
        const Quat yaw = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), ATan2F(forward.x, forward.z));
        const Vec3f placeTarget = Quat::RotateVector(yaw, anchorPoint) + look;

        CameraZonePlacement placement;
        if (!zone->PlaceCamera(hit, look, placeTarget, placement))
            return;
        const bool blended = placement.mode == CameraZonePlacement::kModeBlended;
        // The shift is left out while the look point is unset, so the first placement after a
        // reset is the zone's own.
        if (blended && !IsOrigin(lookPoint)) {
            offsetPoint.DampTowards(target->cameraShift, kOffsetDamping, dt);
            placement.position += offsetPoint;
        }
        Vec3f direction = placement.lookAt - placement.position;
        direction.SetLength(1.0f);
        target->OnCameraDirection(direction);

        if (!blended || IsOrigin(lookPoint)) {
            lookPoint = placement.lookAt;
        } else {
            if (transition) {
                // The time is held at 5 s for the last step, so this frame still glides and the
                // next one takes the placement directly.
                if (transitionTime >= kTransitionSeconds) {
                    transitionTime = kTransitionSeconds;
                    transition = 0;
                }
                // t runs from 0 to 1, and the factor from 1.01 through 0.25 * 6.99 + 1.01 = 2.7575
                // at 2.5 s to 8 at the end.
                const float t = 0.2f * transitionTime;
                transitionFactor = t * t * 6.99f + 1.01f;
                // The glide starts from where the node stands now, so the position written below
                // feeds the next frame's step.
                Vec3f position = cameraNode->localPosition;
                position.DampTowards(placement.position, transitionFactor, dt);
                placement.position = position;
                transitionTime += dt;
            }
            lookPoint.DampTowards(placement.lookAt, kLookDamping, dt);
        }
        WriteIntoCamera(*camera, placement, lookPoint);
        cameraNode->SetLocalPosition(placement.position);
        cameraNode->Invalidate();
        target->OnCameraPosition(placement.position);
    }
    firstUpdate = 0;
    cameraNode->Update();
    PostUpdate(dt);
}
