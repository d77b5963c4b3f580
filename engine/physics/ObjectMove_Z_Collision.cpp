/*
 * Takes a mover and the nodes it must ignore out of collision, moves it, and puts them back.
 * ExcludeFromCollision and RestoreCollision bracket the move and share one bit of each node's
 * flags, which remembers whether the node was queryable. QueryContacts turns the node's current
 * placement into a world-space sphere that the other steps test with. MoveWithCollision may first
 * settle the target on the ground, then hands over to MoveStep, which does the work the move flags
 * ask for and ends with the partner check.
 */
#include "engine/physics/ObjectMove_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/collision/ContactList.h"
#include "engine/scene/MoveHit.h"
#include "engine/physics/MoverQueries.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/WorldQueries.h"

#include <algorithm>
#include <optional>

namespace {

constexpr uint32_t kCollideKeepBit = 0x8000;   // bit 15 keeps bit 27 while a mover moves

Node_Z* CollideNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

Node_Z* PartnerNodeOf(Handle_Z mover)
{
    auto* other = dynamic_cast<ObjectMove_Z*>(mover.Get());
    return other != nullptr ? other->GetNode() : nullptr;
}

// A second call on the same node changes nothing more, since the queryable bit is already clear
// and the keep bit stays. A node that was not queryable gets no keep bit, so PutBackIntoCollision
// leaves it out.
void TakeOutOfCollision(Node_Z* node)
{
    if (node == nullptr)
        return;
    if ((node->flags & Node_Z::kQueryable) != 0)
        node->flags |= kCollideKeepBit;
    node->flags &= ~Node_Z::kQueryable;
}

void PutBackIntoCollision(Node_Z* node)
{
    if (node == nullptr)
        return;
    if ((node->flags & kCollideKeepBit) != 0)
        node->flags |= Node_Z::kQueryable;
    node->flags &= ~kCollideKeepBit;
}

// A result of 0 means no named sphere. Kind 3 and kinds outside 0 to 4 give it, and QueryContacts
// then fails for a Lod object.
uint32_t SphereNameKey(int32_t kind)
{
    // Computed once: the name keys of the four probe spheres never change.
    static const uint32_t keys[5] = {NameKeyOf("DURL"), NameKeyOf("DUR_ADD"), NameKeyOf("COLLECT"), 0,
                                     NameKeyOf("STRENGTH")};
    return kind >= 0 && kind < 5 ? keys[kind] : 0;
}

// Row 0 alone gives the scale of the radius, which suits a uniformly scaled matrix: with row 0
// equal to (0, 0, 3), a radius of 2 becomes 6.
Sphere CarryByWholeMatrix(const Sphere& local, const Mat4x4& world)
{
    Sphere out;
    out.centre = Mat4x4::TransformPoint(local.centre, world);
    out.radius = local.radius * world.Row(0).Length();
    return out;
}

} // namespace

void ObjectMove_Z::ExcludeFromCollision(float)
{
    TakeOutOfCollision(GetNode());
    TakeOutOfCollision(CollideNodeOf(stoodOn));
    TakeOutOfCollision(PartnerNodeOf(partner));
}

void ObjectMove_Z::RestoreCollision(SeadQuery&)
{
    PutBackIntoCollision(CollideNodeOf(stoodOn));
    PutBackIntoCollision(PartnerNodeOf(partner));
    // The mover's own node is still out of collision here, so the query does not meet the mover
    // itself, while the other two nodes are back. If something is found the flag stays set and the
    // next restore checks again; an empty result clears it and posts 76.
    if ((moveFlagsHigh & kHighCheckFreeSpace) != 0) {
        // Free-space check of the body sphere (box query 0x202, categories 0xe00 and 8).
        Sphere body;
        NodeWorld* world = GetQueryWorld();
        if (world != nullptr && QueryContacts(body, kSphereBody, 0)) {
            ContactList contacts;
            SeadHitReport report;
            report.contacts = &contacts;
            const uint32_t values[4] = {0x202, 0xe00, 8, 0};
            if (Sead_QueryBox(*world, body, report, values) == 0) {
                moveFlagsHigh &= ~kHighCheckFreeSpace;
                PostTo(owner, 76, GetHandle(), kNoValue);
            }
        }
    }
    PutBackIntoCollision(GetNode());
    SharedRayHit.Reset();
}

// Fails without writing out when there is no node or object, or when a Lod object lacks the named
// sphere. Other object types ignore kind and answer with their bounds.
bool ObjectMove_Z::QueryContacts(Sphere& out, int32_t kind, int32_t)
{
    const Node_Z* node = GetNode();
    if (node == nullptr || node->object == nullptr)
        return false;
    const Mat4x4& world = node->GetWorldMatrix();
    const auto* object = dynamic_cast<const NodeObject_Z*>(node->object);
    if (node->object->type != static_cast<uint16_t>(ObjectType::Lod)) {
        const Object_Z& plain = *node->object;
        out = CarryByWholeMatrix(Sphere{Vec3f(plain.bounds[0], plain.bounds[1], plain.bounds[2]), plain.bounds[3]},
                                 world);
        return true;
    }
    Sphere local;
    const uint32_t key = SphereNameKey(kind);
    if (key == 0 || object == nullptr || !object->FindNamedSphere(key, local))
        return false;
    const Vec3f position = world.Translation();
    // The local x and z are dropped, so turning the node cannot swing the sphere off its axis: at
    // position (10, 0, 5) with scale 2, a local centre (0.3, 1, 0) gives (10, 2, 5).
    if (kind == kSphereBody || kind == kSphereBodyPart) {
        // The body spheres stay upright: only their height follows the node's scale.
        out.centre = position + Vec3f(0.0f, local.centre.y * node->worldScale, 0.0f);
        out.radius = local.radius * node->worldScale;
    } else if (kind == kSphereCollect) {
        out.centre = position + local.centre;
        out.radius = local.radius;
    } else {
        out = CarryByWholeMatrix(local, world);
    }
    return true;
}

void ObjectMove_Z::MoveWithCollision(SeadQuery& query, const Vec3f& start, Vec3f& target, Vec3f&, Vec3f&, float dt)
{
    Sphere body;
    NodeWorld* world = GetQueryWorld();
    if (QueryContacts(body, kSphereBody, 0)) {
        const Vec3f d = body.centre - start;
        const Vec3f p = target + d + Vec3f(0.0f, body.radius, 0.0f);
        if ((moveFlags & kFlagSnapToGround) != 0 && world != nullptr) {
            MoveHit hit;
            const uint32_t values[4] = {2, 0x1c0, 0x208, 0};
            // The sphere's centre ends one radius above the hit: with ground at 0, d.y 1 and
            // radius 0.5, target.y becomes -0.5 and the centre 0.5. A miss leaves target as it
            // was.
            if (CastMoverRay(*world, p, p + Vec3f(0.0f, -5.0f, 0.0f), hit, values))
                target = hit.ray.point - d + Vec3f(0.0f, body.radius, 0.0f);
        }
    }
    MoveStep(query, start, start, target, dt, 0);
}

void ObjectMove_Z::PushNearbyDynamics(SeadQuery&, const Vec3f& start, const Vec3f& target, int32_t)
{
    // The hits are taken in the order the grid gathers them; the walk ends at the first one
    // that is not an agent with a player to push.
    constexpr float kPushStrengthPerUnit = 20.0f;
    Sphere push;
    NodeWorld* world = GetQueryWorld();
    if (!QueryContacts(push, kSphereStrength, 0) || world == nullptr || world->GetCollisionGrid() == nullptr)
        return;
    const float strength = kPushStrengthPerUnit * std::max((start - target).Length(), push.radius);
    SeadResult results[kSeadQueryCapacity];
    SeadQuery gather = MakeSeadQuery(world->GetWorldIndex(), results, kSeadQueryCapacity);
    GrowSeadQueryRect(*world->GetCollisionGrid(), gather, push.centre.x - push.radius, push.centre.z - push.radius,
                      push.centre.x + push.radius, push.centre.z + push.radius);
    // One contact list for the whole walk, made only when a candidate needs it: it is 16 KB.
    std::optional<ContactList> contacts;
    for (int32_t i = 0; i < gather.count; ++i) {
        Node_Z* node = results[i].node;
        auto* object = node != nullptr ? dynamic_cast<NodeObject_Z*>(node->object) : nullptr;
        if (object == nullptr || node == GetNode())
            continue;
        if (!contacts)
            contacts.emplace();
        contacts->count = 0;
        SeadHitReport report;
        report.contacts = &*contacts;
        ObjectTestArgs args{node, results[i].datas, &push, &report, {0x4000, 0xe00, 0, 0}};
        if (!object->CollideBox(args) && report.hit == 0)
            continue;
        if (agentLink == nullptr || !agentLink->PushAgentDynamics(node->ownerHandle, push, strength))
            break;
    }
    // The loop is left by break and not by return, because the marks of this gather have to be
    // cleared on that way too.
    ClearSeadQueryMarks(gather);
}

void ObjectMove_Z::MoveStep(SeadQuery& query, const Vec3f& start, const Vec3f&, const Vec3f& target, float, int32_t)
{
    const uint32_t frame = gData.frameCounter;
    if ((moveFlags & kFlagPushDynamics) != 0)
        PushNearbyDynamics(query, start, target, 0);
    if ((moveFlags & kFlagCollidesWithObjects) != 0 && RunsThisFrame(periods[0], phases[0], frame))
        CollideWithObjectsMasked(Handle_Z(), 0);
    if ((moveFlags & kFlagProbeGround) != 0 && RunsThisFrame(periods[1], phases[1], frame))
        ProbeGround(query, target);
    auto* other = dynamic_cast<ObjectMove_Z*>(partner.Get());
    if (other == nullptr)
        return;
    Sphere body;
    Node_Z* otherNode = other->GetNode();
    auto* otherObject = otherNode != nullptr ? dynamic_cast<NodeObject_Z*>(otherNode->object) : nullptr;
    if (QueryContacts(body, kSphereBody, 0) && otherObject != nullptr) {
        // The sphere was read at the node's current placement, so it is shifted by the step. The
        // partner is tested directly because its node is out of world queries during the move.
        body.centre += target - start;
        ContactList contacts;
        SeadHitReport report;
        report.contacts = &contacts;
        ObjectTestArgs args{otherNode, otherNode->datas, &body, &report, {2, 0xe00, 0, 0}};
        otherObject->CollideBox(args);
        ContactSummary summary;
        SummarizeSphereContacts(contacts, body, summary);
        if (summary.count == 0) {
            // The partner's node has to be put back here: once the link is empty, RestoreCollision
            // can no longer reach it.
            otherNode->flags |= Node_Z::kQueryable;
            otherNode->flags &= ~kCollideKeepBit;
            other->partner = Handle_Z();
            partner = Handle_Z();
            return;
        }
        // A velocity already leaving along the normal is kept unless it is almost still
        // horizontally. A negative depth adds its size to the radius: radius 0.5 and depth -0.1
        // give a push of 0.6, so 1.2 is added along the normal.
        if (Vec3f::Dot(velocity, summary.normal) <= 0.0f || velocity.LengthSqXZ() < 0.000001f) {
            const float push = summary.depth >= 0.0f ? summary.depth : body.radius - summary.depth;
            velocity += summary.normal * (2.0f * push);
        }
    }
    velocity.ClampLength(kMaxSpeed);
}
