/*
 * Keeps the camera's eye out of large obstacles by moving a sphere from its last position to the
 * wanted eye in small steps and pushing it out of what it overlaps. ResolveCollision drives the
 * steps, QueryPushes does one query and its pushes, and ObstacleVolume sorts out objects too small
 * to matter. The probe state lives on between frames, and the contact normal, stick blocks and
 * snap request set here steer the chase steps that run later.
 */
#include "game/player/CameraMove_G.h"

#include "engine/collision/ContactList.h"
#include "engine/collision/OrientedBox.h"
#include "engine/maths/ScalarMath.h"
#include "engine/maths/Sphere.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/WorldQueries.h"
#include "engine/world/World_Z.h"

#include <algorithm>
#include <cmath>

namespace {

/// The kinds and shapes the camera collides with.
constexpr uint32_t kCameraKinds = 0x204;
constexpr uint32_t kCameraShapes = 0x13fc1;
/// Objects up to this volume (m^3) never push the camera.
constexpr float kSmallestObstacle = 1.0f;
constexpr float kSettledPush = 0.02f;
constexpr float kContactPeriod = 0.05f;
constexpr float kContactRadius = 1.1f;
// ProbeNormalised leaves a vector of length 1e-6 or less as it is; scaling first lets a total push
// of 1e-7 still become a unit normal.
constexpr float kNormalScale = 10000.0f;
constexpr float kBlockTime = 0.33f;
constexpr float kFacing = 0.707f;

Vec3f ProbeNormalised(const Vec3f& v)
{
    const float length = v.Length();
    return length > 1e-6f ? v / length : v;
}

/// The pushes of one sphere query at the probe: each contact of a large enough obstacle that the
/// sphere overlaps pushes the probe out along the direction from the contact to the probe.
/// Contacts face the probe (their normals point toward the sphere's centre). When move is set the
/// probe moves by every push. Answers the summed push; the pushes also go to normal.
Vec3f QueryPushes(NodeWorld* world, Vec3f& probe, float radius, bool move, Vec3f& normal, bool& pushed)
{
    Vec3f sum;
    if (world == nullptr)
        return sum;
    SeadHitReport report;
    ContactList contacts;
    report.contacts = &contacts;
    const uint32_t values[4] = {kCameraKinds, kCameraShapes, 0, 0};
    // Finding nothing leaves normal as it was, so a normal from an earlier step or frame survives
    // until ResolveCollision clears it.
    if (Sead_QueryBox(*world, Sphere{probe, radius}, report, values) == 0 && contacts.count == 0)
        return sum;
    normal = Vec3f();
    const int32_t count = std::min(contacts.count, ContactList::kCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const Contact& contact = contacts.contacts[i];
        const float depth = radius - contact.depth;
        if (Vec3f::Dot(probe - contact.position, contact.normal) <= 0.0f || depth <= 0.0f)
            continue;
        const auto* node = dynamic_cast<const Node_Z*>(Handle_Z(contact.extra[1]).Get());
        if (node == nullptr || CameraMove_G::ObstacleVolume(*node) <= kSmallestObstacle)
            continue;
        const Vec3f u = ProbeNormalised(probe - contact.position);
        const Vec3f push = u * (Vec3f::Dot(u, contact.normal) * depth);
        if (move)
            probe += push;
        sum += push;
        normal += push;
        pushed = true;
    }
    normal = ProbeNormalised(normal * kNormalScale);
    return sum;
}

} // namespace

// Objects other than Lod and Mesh give zero and so never push the camera. A box grows with the
// cube of the node's scale: half extents of 0.5 give 1 at scale 1, which is ignored, and 8 at
// scale 2, which pushes.
float CameraMove_G::ObstacleVolume(const Node_Z& node)
{
    const auto* object = dynamic_cast<const NodeObject_Z*>(node.object);
    if (object == nullptr ||
        (object->type != static_cast<uint16_t>(ObjectType::Lod) && object->type != static_cast<uint16_t>(ObjectType::Mesh)))
        return 0.0f;
    const float scale = node.GetWorldMatrix().Row(0).Length();
    float volume = 0.0f;
    uint32_t cursor = 0;
    OrientedBox box;
    while (object->NextCollisionBox(cursor, ~0u, 0, box))
        volume += 8.0f * box.halfExtents.x * box.halfExtents.y * box.halfExtents.z * scale * scale * scale;
    cursor = 0;
    Sphere sphere;
    while (object->NextCollisionSphere(cursor, ~0u, 0, sphere))
        volume += 4.18879f * sphere.radius * sphere.radius * sphere.radius;
    return volume;
}

Vec3f CameraMove_G::ResolveCollision(const GameCameraContext& c, const Vec3f& anchorRaised, const Vec3f& offset, float dt,
                                     bool reset)
{
    const float r = c.radiusFactor * c.scale;
    const Vec3f desired = anchorRaised + offset + c.worldOffset;
    if (reset) {
        probe.probePosition = desired;
        // Far above kContactPeriod, so the contact query below runs in this very frame.
        probe.touchTimer = 100.0f;
    }
    const Vec3f m = desired - probe.probePosition;
    // Moves of ten radii or more (a teleport, a snap) are taken in one step.
    int32_t steps = 1;
    // Steps stay under half a radius unless kProbeSubSteps caps them, so that a thin wall is not
    // jumped over: r = 0.5 and a move of 1 ask for 1 / 0.25 + 1 = 5 steps.
    if (m.Length() < 10.0f * r)
        steps = std::min(kProbeSubSteps, static_cast<int32_t>(std::trunc(m.Length() / (0.5f * r))) + 1);
    probe.collided = 0;
    probePassesRun = 0;
    const Vec3f step = m / static_cast<float>(steps);
    World_Z* world = ViewportWorld();
    bool pushed = false;
    for (int32_t i = 0; i < steps; ++i) {
        probe.probePosition += step;
        // One push can drive the sphere into another surface, so the query repeats until the
        // pushes settle or the passes run out.
        for (int32_t pass = 0; pass < kProbePasses; ++pass) {
            ++probePassesRun;
            const Vec3f sum = QueryPushes(world, probe.probePosition, r, true, probe.pushNormal, pushed);
            if (sum.Length() <= kSettledPush)
                break;
        }
    }
    probe.collided = pushed ? 1 : 0;

    probe.touchTimer += dt;
    if (probe.touchTimer > kContactPeriod) {
        probe.pushNormal = Vec3f();
        Vec3f at = probe.probePosition;
        bool touched = false;
        QueryPushes(world, at, kContactRadius * r, false, probe.pushNormal, touched);
        if (touched)
            chase.distanceLag = 0;
        probe.touchTimer = 0.0f;
    }
    if (probe.pushNormal.Length() > 0.1f)
        chase.contactNormal.DampTowards(probe.pushNormal, 1.5f, dt);
    else
        chase.contactNormal = probe.pushNormal;
    // kFacing is the cosine of 45 degrees: a contact pushing mostly down stops the stick from
    // raising the eye, and one pushing mostly up stops it from lowering the eye.
    if (-probe.pushNormal.y > kFacing)
        chase.upBlock = kBlockTime;
    if (probe.pushNormal.y > kFacing)
        chase.downBlock = kBlockTime;
    // The contact pushes the eye away from the anchor or up off a floor; easing toward the new
    // place would leave the eye in the obstacle for some frames.
    if (Vec3f::Dot(ProbeNormalised(offset), probe.pushNormal) > kFacing || probe.pushNormal.y > kFacing)
        probe.snapRequest = 1;
    if (probe.collided == 0)
        return offset;
    return probe.probePosition - anchorRaised - c.worldOffset;
}
