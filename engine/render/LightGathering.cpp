/*
 * Turns visible lights into records and, for each object drawn, picks the few that light it.
 * SetupOmniForMesh fills the context's records in world space; GatherMeshLights then rebuilds the
 * object-space entries from them and stores a selection as indices into those entries.
 * SelectLightsNear reads the same entries and replaces that selection, so it must run after the
 * gathering for the same object. Each entry also points back to its record, so the records must
 * stay in place while the entries are in use.
 */
#include "engine/render/LightGathering.h"

#include "engine/render/DrawContext.h"

#include <cmath>

namespace {

constexpr uint32_t kNearFirstPass = 0x47c00000u;
constexpr uint32_t kNearSecondPass = 0xfc00000u;

// Brings a record into the space of the object being drawn, using the context's inverse world
// matrix, rotation and scale, which must already belong to that object. Only a spot's direction is
// rotated; other lights keep the world direction and a spotFactor of 0.
MeshLightEntry MakeEntry(const DrawContext& context, const LightRecord& record)
{
    const float scale = context.objectScale;
    const LightSource& light = record.source;
    MeshLightEntry e;
    const Vec3f world(record.worldPosition.x, record.worldPosition.y, record.worldPosition.z);
    e.position = Mat4x4::TransformPoint(world, context.objectInverseWorld);
    e.radius = record.sphere.radius * scale;
    const Vec3f worldDirection(record.worldDirection.x, record.worldDirection.y, record.worldDirection.z);
    const bool spot = (light.flags & kLightSpot) != 0;
    e.direction = spot ? Quat::InvRotateVector(context.objectRotation, worldDirection) : worldDirection;
    e.spotFactor = spot ? record.spotInverseSin : 0.0f;
    e.spotSinSq = record.spotSinSq;
    e.spotCosSq = record.spotCosSq;
    // A squared length takes the scale twice, the radius above once.
    e.rangeSq = record.rangeSq * scale * scale;
    // A sphere exactly as large as the range would divide by zero; such a light fades nowhere.
    const float span = e.radius * e.radius - e.rangeSq;
    // With radius 10, range 6 and scale 1 this is 1 / (100 - 36) = 1/64; at scale 0.5 it is 1 /
    // (25 - 9) = 1/16.
    e.attenuation = span != 0.0f ? 1.0f / span : 0.0f;
    e.shading[0] = light.shading[0];
    e.shading[1] = light.shading[1];
    e.flags = light.flags;
    e.record = &record;
    return e;
}

// The entry is in object space, so the bounds must be too.
bool Touches(const MeshLightEntry& entry, const ObjectBounds& bounds)
{
    return SphereTouchesBox(bounds, {entry.position, entry.radius});
}

// Appends the listed entries that pass the filter and touch the bounds; the list may run past
// three (the caller cuts it), never past its capacity.
template <class Filter>
void AppendPass(DrawContext& context, const int32_t* scan, int32_t scanCount, const ObjectBounds& bounds,
                int32_t* out, int32_t& count, int32_t capacity, Filter accepts)
{
    for (int32_t i = 0; i < scanCount && count < capacity; ++i) {
        const MeshLightEntry& e = context.meshLights[scan[i]];
        if (accepts(e.flags) && Touches(e, bounds))
            out[count++] = scan[i];
    }
}

int32_t StoreSelection(DrawContext& context, const int32_t* list, int32_t count)
{
    // Whatever lies past the limit is dropped from the end, so the order in which a caller builds
    // its list decides which lights survive.
    const int32_t kept = count < DrawContext::kMaxSelectedLights ? count : DrawContext::kMaxSelectedLights;
    for (int32_t i = 0; i < kept; ++i)
        context.selectedLights[i] = list[i];
    context.selectedLightCount = kept;
    return kept;
}

} // namespace

bool SphereTouchesBox(const ObjectBounds& box, const Sphere& sphere)
{
    // Sums the squared distance by which the centre lies beyond the box on each axis, which needs
    // unit axes at right angles. With half sizes of 1, a centre 3 away along one axis is 2 beyond,
    // so a radius of 2 just touches. A centre inside the box gives 0 and touches at any radius.
    const Vec3f d = sphere.centre - box.centre;
    float outsideSq = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float along = std::fabs(Vec3f::Dot(d, box.axes[i]));
        const float beyond = along - box.halfSizes[i];
        if (beyond > 0.0f)
            outsideSq += beyond * beyond;
    }
    return outsideSq <= sphere.radius * sphere.radius;
}

LightRecord& SetupOmniForMesh(uint8_t flag, const Sphere& sphere, DrawContext& context, const LightPlacement& node,
                              const LightSource& light)
{
    // A reference, so the increment below raises the context's own count; at the limit it stays
    // put and the last record is reused.
    int32_t& count = context.pointLightCount;
    if (count < DrawContext::kMaxPointLights)
        ++count;
    LightRecord& r = context.pointLights[count - 1];
    r.sphere = sphere;
    r.source = light;
    r.context = &context;
    r.flag = flag;
    const Vec3f worldPosition = node.world.Translation();
    // A light shines along its node's local negative z axis.
    const Vec3f worldDirection = Quat::RotateVector(node.rotation, Vec3f(0.0f, 0.0f, -1.0f));
    r.worldPosition = {worldPosition.x, worldPosition.y, worldPosition.z, 1.0f};
    r.worldDirection = {worldDirection.x, worldDirection.y, worldDirection.z, 1.0f};
    const bool spot = (light.flags & kLightSpot) != 0;
    const bool second = context.useSecondTransform != 0;
    // The caller's sphere centre serves unless the light is a spot and the second transform is in
    // use; then the node's world position goes through that transform.
    Vec3f shaderPosition = sphere.centre;
    r.spotDirection = {0.0f, 0.0f, 0.0f};
    if (spot) {
        if (second)
            shaderPosition = Mat4x4::TransformPoint(worldPosition, context.secondTransform);
        r.spotDirection = second ? Mat4x4::RotateVector(worldDirection, context.secondTransform) : worldDirection;
    }
    r.shaderPosition = {shaderPosition.x, shaderPosition.y, shaderPosition.z, 1.0f};
    const float s = std::sin(light.coneAngle);
    const float c = std::cos(light.coneAngle);
    // A cone angle with sine 0.5 gives 2 here, with squares 0.25 and 0.75 below. A zero sine gives
    // 0 instead of a division by zero.
    r.spotInverseSin = spot && s != 0.0f ? 1.0f / s : 0.0f;
    r.spotSinSq = s * s;
    r.spotCosSq = c * c;
    const float range = light.range * node.scale;
    r.rangeSq = range * range;
    return r;
}

int32_t GatherMeshLights(DrawContext& context, const ObjectBounds& bounds, bool keepAll, uint32_t groupMask)
{
    // Both counts are cleared before the early return, so an unlit object leaves no entries of the
    // previous one for SelectLightsNear to find.
    context.meshLightCount = 0;
    context.selectedLightCount = 0;
    if (context.pointLightCount <= 0 || (context.objectFlags & kObjectUnlit) != 0)
        return 0;
    // Only group bits can exclude a light; other bits set in excludedGroups are ignored.
    const uint32_t excluded = context.excludedGroups & kLightGroups;
    int32_t& count = context.meshLightCount;
    for (int32_t i = 0; i < context.pointLightCount && i < DrawContext::kMaxPointLights; ++i) {
        const LightRecord& record = context.pointLights[i];
        const uint32_t flags = record.source.flags;
        if ((flags & excluded) != 0 || (flags & groupMask) == 0)
            continue;
        context.meshLights[count++] = MakeEntry(context, record);
        // Bits are only added here, so litGroups builds up over successive calls.
        context.litGroups |= flags;
    }
    if (keepAll)
        return count;
    int32_t all[DrawContext::kMaxPointLights];
    for (int32_t i = 0; i < count; ++i)
        all[i] = i;
    // Up to three lights fit without a cut, so they are taken without testing the bounds.
    if (count < 4)
        return StoreSelection(context, all, count);
    // Twice the light limit is enough: a light can pass both the first and second filters, but the
    // third refuses lights that passed either.
    int32_t chosen[2 * DrawContext::kMaxPointLights];
    int32_t chosenCount = 0;
    const int32_t capacity = 2 * DrawContext::kMaxPointLights;
    AppendPass(context, all, count, bounds, chosen, chosenCount, capacity,
               [](uint32_t f) { return (f & kLightFirstPriority) != 0; });
    AppendPass(context, all, count, bounds, chosen, chosenCount, capacity,
               [](uint32_t f) { return (f & kLightSecondPriority) != 0; });
    AppendPass(context, all, count, bounds, chosen, chosenCount, capacity,
               [](uint32_t f) { return (f & (kLightFirstPriority | kLightSecondPriority)) == 0; });
    return StoreSelection(context, chosen, chosenCount);
}

int32_t SelectLightsNear(DrawContext& context, const Sphere& sphere, const ObjectBounds& bounds)
{
    int32_t near[DrawContext::kMaxPointLights];
    int32_t nearCount = 0;
    for (int32_t i = 0; i < context.meshLightCount; ++i) {
        const MeshLightEntry& e = context.meshLights[i];
        if ((e.flags & kLightNearSelection) == 0)
            continue;
        // The cheaper test of sphere against sphere comes first; the box test runs only for lights
        // that pass it.
        const float reach = sphere.radius + e.radius;
        if ((e.position - sphere.centre).LengthSq() < reach * reach && Touches(e, bounds))
            near[nearCount++] = i;
    }
    // Three or fewer keep their entry order; the priority passes below matter only when some must
    // be dropped.
    if (nearCount <= DrawContext::kMaxSelectedLights)
        return StoreSelection(context, near, nearCount);
    // The rebuild scans the first pass's selection (not the first entries of the array).
    int32_t chosen[3 * DrawContext::kMaxPointLights];
    int32_t chosenCount = 0;
    // Sized for three passes that each accept every near light, since the filters overlap and a
    // light may be listed more than once.
    const int32_t capacity = 3 * DrawContext::kMaxPointLights;
    AppendPass(context, near, nearCount, bounds, chosen, chosenCount, capacity,
               [](uint32_t f) { return (f & kNearFirstPass) != 0; });
    AppendPass(context, near, nearCount, bounds, chosen, chosenCount, capacity,
               [](uint32_t f) { return (f & kNearSecondPass) != 0 && (f & kLightSecondPriority) != 0; });
    AppendPass(context, near, nearCount, bounds, chosen, chosenCount, capacity,
               [](uint32_t f) { return (f & kLightNearSelection) != 0 && (f & kLightSecondPriority) == 0; });
    return StoreSelection(context, chosen, chosenCount);
}
