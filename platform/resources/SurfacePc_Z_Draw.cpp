/*
 * Draws a surface patch by patch: culls each one, sets its material and lights, makes sure its
 * vertices are tessellated, and queues draw records. Draw prepares the object's matrices and
 * lighting once, then runs the patch loop. A patch with a cache entry reuses its vertices, and one
 * without takes an entry or, when none is free, a temporary element. QueueRecords turns the
 * material's kind and flags into one or two queued records, whose kind and state bits pass through
 * the renderer's shared draw state, so these are set before each record begins.
 */
#include "platform/resources/SurfacePc_Z.h"

#include "engine/geometry/ObjectLighting.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/LightGathering.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/WaterHeightMap_Z.h"
#include "platform/resources/PatchConstant_Z.h"
#include "platform/resources/PatchSlotCache.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kAllLightGroups = 0xFFFFFFFFu;
constexpr uint32_t kClipTests = kClipNear | kClipSide | kClipFar;

/// Material flags read by the record table.
constexpr uint32_t kFlagBlended = 0x20;
constexpr uint32_t kFlagNoSecondPass = 0x40;
constexpr uint32_t kFlagNoDepthWrite = 0x8000;
constexpr uint32_t kFlagNoSort = 0x10000;
constexpr uint32_t kFlagLate = 0x40000;

/// The level value written into the context: from the minimum level A at the far distance F up to
/// the maximum B at the surface, clamped to [A, B].
int32_t SurfaceLevelValue(const DrawContext& context, float distanceToSphere, float cameraFar)
{
    const float a = context.minLodLevel;
    const float b = context.maxLodLevel;
    // A negative context distance means that the camera's far distance is used instead.
    const float far = context.lodFarDistance >= 0.0f ? context.lodFarDistance : cameraFar;
    // Also keeps the division below from meeting a zero distance.
    if (far <= 0.0f)
        return static_cast<int32_t>(b);
    const float d = std::clamp(distanceToSphere, 0.0f, far);
    // With a = 0, b = 10, far = 100 and d = 25 this gives 0.75 * 10 = 7.5, which the cast cuts to
    // 7.
    const float value = a + (1.0f - d / far) * (b - a);
    // The bounds are ordered first because a may be greater than b, and std::clamp requires low <=
    // high.
    return static_cast<int32_t>(std::clamp(value, std::min(a, b), std::max(a, b)));
}

void SetRecordState(Renderer_Z& renderer, uint32_t bits)
{
    // The set mask is added before the keep mask is applied, so a bit missing from the keep mask
    // stays off even when the caller asks for it.
    renderer.GetDrawState().renderStateMask =
        static_cast<uint16_t>((bits | renderer.GetRenderStateSetMask()) & renderer.GetRenderStateKeepMask());
}

void SetRecordDistance(Renderer_Z& renderer, float distance)
{
    renderer.drawDistance = distance;
    renderer.GetDrawState().depthKey = distance;
}

void Queue(Renderer_Z& renderer, PrimitiveRecord& record, uint8_t kind, uint32_t bits, uint8_t argument)
{
    renderer.GetDrawState().drawKind = kind;
    SetRecordState(renderer, bits);
    renderer.BeginDrawRecord(&record, argument);
}

// The eye inside the patch's normal cone sees only its back.
bool EyeInNormalCone(const SurfaceFace& patch, const Vec3f& eye)
{
    // Layout as used here: apex in 0 to 2, least distance along the axis in 3, axis in 4 to 6, and
    // the cosine limit in 7.
    const float* cone = patch.normalCone;
    if (cone[3] == ConeRecord::kNoCone)
        return false;
    const Vec3f toEye = eye - Vec3f(cone[0], cone[1], cone[2]);
    const float along = Vec3f::Dot(toEye, Vec3f(cone[4], cone[5], cone[6]));
    if (along < cone[3])
        return false;
    const float length = toEye.Length();
    // With a unit axis this ratio is the cosine of the angle to the axis. An eye 10 away and 9
    // along gives 0.9, inside a cone whose limit is 0.8. The length test avoids dividing by zero
    // when the eye is at the apex.
    return length > 0.0f && along / length >= cone[7];
}

// The box holds three rows of four floats, an axis and then one centre coordinate, followed by the
// three half sizes.
ObjectBounds PatchBounds(const SurfaceFace& patch)
{
    ObjectBounds bounds;
    bounds.centre = {patch.box[3], patch.box[7], patch.box[11]};
    for (int axis = 0; axis < 3; ++axis) {
        bounds.axes[axis] = {patch.box[axis * 4], patch.box[axis * 4 + 1], patch.box[axis * 4 + 2]};
        bounds.halfSizes[axis] = patch.box[12 + axis];
    }
    return bounds;
}

// The patch's oriented box, through the object's world-view matrix, against the view volume.
bool PatchBoxInView(const SurfaceFace& patch, const DrawContext& context)
{
    const ObjectBounds bounds = PatchBounds(patch);
    const Mat4x4& m = context.worldViewMatrix;
    ViewBox box;
    box.centre = Mat4x4::TransformPoint(bounds.centre, m);
    for (int i = 0; i < 3; ++i) {
        const Vec3f axis = Mat4x4::RotateVector(bounds.axes[i], m);
        const float length = axis.Length();
        // Scaling moves from the axis into the half size: an axis of length 2 with half size 3
        // becomes a unit axis with half size 6. A zero axis is kept as it is, to avoid dividing by
        // zero.
        box.axes[i] = length > 0.0f ? axis / length : axis;
        box.halfSizes[i] = bounds.halfSizes[i] * length;
    }
    uint32_t bits = 0;
    return BoxInFrustum(box, *context.view, bits);
}

} // namespace

void SurfacePc_Z::Draw(DrawContext& context, ObjectDatas_Z*)
{
    Renderer_Z* renderer = gData.renderer;
    PatchSlotCache* cache = PatchSlotCache::Current();
    Node_Z* node = context.currentNode;
    if (renderer == nullptr || cache == nullptr || node == nullptr || node->worldMatrix == nullptr)
        return;
    // The loop indexes slots by patch number, so the array has to match the faces before it
    // starts.
    SyncSlots();
    const Mat4x4& world = node->GetWorldMatrix();
    const Vec3f camera(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z);
    const Vec3f centre = Mat4x4::TransformPoint(Vec3f(bounds[0], bounds[1], bounds[2]), world);
    const float cameraFar = context.view != nullptr ? context.farDrawDistance : 0.0f;
    // The distance is negative when the camera is inside the bounding sphere; SurfaceLevelValue
    // clamps it to 0.
    context.lodLevel = SurfaceLevelValue(context, (centre - camera).Length() - bounds[3], cameraFar);
    context.selectedLightCount = 0;

    const Mat4x4* stored = node->GetInverseWorldMatrix();
    const Mat4x4 inverse = stored != nullptr ? *stored : Mat4x4::Invert(world);
    // The normal cones are in object space, so the eye is brought there once instead of
    // transforming each cone.
    const Vec3f eye = Mat4x4::TransformPoint(camera, inverse);
    renderer->InvalidateOverlapping(PacketType::Patch);
    renderer->SetWorldMatrix(world, &inverse);
    PrepareObjectLighting(context, *renderer, flags);
    const bool lit = (context.passFlags & DrawContext::kPassNoObjectLights) == 0 && context.pointLightCount > 0;
    if (lit)
        SelectObjectLights(context, *node, *this, kAllLightGroups);
    const float scale = world.Row(0).Length();

    const Material_Z* previous = nullptr;
    bool first = true;
    uint32_t f = 0;
    // The cache names a patch by a 16-bit number, 0xFFFF not included.
    const uint32_t count = std::min<uint32_t>(faces.GetCount(), kNoSlot);
    for (uint32_t i = 0; i < count; ++i) {
        SurfaceFace& patch = faces[i];
        if (IsPatchHidden(context, patch, *this))
            continue;
        Sphere view;
        if ((context.clipBits & kClipTests) != 0 && context.view != nullptr) {
            uint32_t clip = 0;
            if (!ClipSphereToFrustum(*context.view, view, clip, context.worldViewMatrix, patch.sphere, scale))
                continue;
            // The tighter box test runs only in box mode 1 and when the sphere test reported the
            // side bit.
            if (context.boxTestMode == 1 && (clip & kClipSide) != 0 && !PatchBoxInView(patch, context))
                continue;
        } else {
            TransformSphere(context.worldViewMatrix, patch.sphere, view);
        }
        // View-space z of the sphere's centre plus its radius: z = 50 and radius 5 give 55.
        // Records that carry a distance get this value.
        const float distance = view.centre.z + view.radius;
        if (EyeInNormalCone(patch, eye))
            continue;
        // Consecutive patches with the same material set it once. The first flag is needed because
        // a null material would otherwise equal the initial previous and never be set.
        if (first || patch.material != previous) {
            first = false;
            previous = patch.material;
            renderer->SetMaterial(patch.material);
            f = patch.material != nullptr ? patch.material->flags : 0;
        }
        // Tested after the change above, so previous and f are also right for the next patch of a
        // switched-off material.
        if ((f & kMaterialOff) != 0)
            continue;
        // Lights are chosen anew for each visible patch, from its own sphere and box.
        if (lit) {
            SelectLightsNear(context, patch.sphere, PatchBounds(patch));
            renderer->SetOmniLights(MakeObjectDrawInfo(context, flags));
        }
        const int n = (f & Material_Z::kTypeMask) == kMaterialKindWater ? kWaterLevel : kPlainLevel;
        SurfaceSlotList<PatchElement>& list = cache->List();
        // A reference, so storing the taken number below also records it for later frames.
        uint16_t& slot = slots[i];
        if (slot == kNoSlot) {
            const uint32_t taken = list.Take(this, static_cast<uint16_t>(i));
            if (taken == kNoSlot) {
                // Every slot a patch's slot word can name is taken: drawn uncached, tessellated
                // again each frame until a slot is free.
                PatchElement& element = cache->TakeUncached();
                // The slot stays kNoSlot here, so the next Draw asks the cache for an entry again.
                FillPatchLevel(element, n, *this, patch, *renderer);
                QueueRecords(*renderer, element, n, const_cast<Material_Z*>(previous), f, distance);
                continue;
            }
            slot = static_cast<uint16_t>(taken);
            FillPatchLevel(list.PayloadOf(slot), n, *this, patch, *renderer);
        } else {
            // The entry was filled when it was taken, so its vertices are queued without
            // tessellating again.
            list.Use(slot);
        }
        QueueRecords(*renderer, list.PayloadOf(slot), n, const_cast<Material_Z*>(previous), f, distance);
    }
}

void SurfacePc_Z::QueueRecords(Renderer_Z& renderer, PatchElement& entry, int n, Material_Z* material, uint32_t f,
                               float distance) const
{
    // Records run from level 8 down: level 8 is record 0 and level 3 is record 5.
    PrimitiveRecord& record = entry.records[PatchElement::kLevelCount - n];
    // Queue adds the renderer's base bits to every state word and keeps it within the allowed ones.
    const uint32_t s80 = (f & kFlagNoDepthWrite) != 0 ? 0 : 0x80;
    switch (f & Material_Z::kTypeMask) {
    case 1:
        Queue(renderer, record, 2, s80 | 0x2F, 0);
        return;
    case 8:
        // The distance goes into the draw state before Queue begins the record; the blended cases
        // below keep the same order.
        SetRecordDistance(renderer, distance);
        Queue(renderer, record, 0x15, 0x1D, 8);
        return;
    case kMaterialKindWater: {
        // The material's height map moves on once a frame; the packet carries its current buffer.
        auto* map = material != nullptr ? dynamic_cast<WaterHeightMap_Z*>(material->GetUser()) : nullptr;
        if (map != nullptr)
            map->Update(*material);
        renderer.InvalidateOverlapping(PacketType::WaterHeightMap);
        auto& packet = renderer.AllocPacketAs<WaterHeightMapConstant_Z>(PacketType::WaterHeightMap);
        // Without a height map the packet carries null, and the patch is still queued.
        packet.heightMap = map != nullptr ? map->GetCurrentBuffer() : nullptr;
        if ((f & kFlagBlended) != 0) {
            SetRecordDistance(renderer, distance);
            Queue(renderer, record, 0x13, 0x1D, 0);
        } else {
            Queue(renderer, record, 2, 0x8F, 0);
        }
        return;
    }
    case 13:
        // The same vertices are queued twice, with different kinds, state bits and arguments.
        Queue(renderer, record, 0x13, 3, 0);
        Queue(renderer, record, 0x15, 0xD, 5);
        return;
    default:
        break;
    }
    if ((f & kFlagBlended) != 0) {
        SetRecordDistance(renderer, distance);
        const bool late = (f & kFlagLate) != 0;
        // The late flag picks the base kind, and a clear no-sort flag adds 1. Flags 0x20 alone
        // give kind 0x13 with bits 0x9D; adding 0x40000 and 0x10000 gives kind 0xC with bits 0x9F.
        const uint8_t kind = static_cast<uint8_t>((late ? 0xC : 0x12) + ((f & kFlagNoSort) == 0 ? 1 : 0));
        Queue(renderer, record, kind, s80 | (late ? 0x1F : 0x1D), 0);
        return;
    }
    // Unless flag 0x40 is set, an extra record goes first. Its 0x83 holds bit 0x80 whatever the
    // depth-write flag says: flags 0x8000 queue 0x83 and then 0x0F, flags 0 queue 0x83 and then
    // 0x8F.
    if ((f & kFlagNoSecondPass) == 0)
        Queue(renderer, record, 2, 0x83, 2);
    Queue(renderer, record, 2, s80 | 0xF, 0);
}
