/*
 * Decides once per frame which agents of a game are awake, from their distance to the cameras and
 * from whether a camera sees them. Update first gathers the cameras into a small array that the
 * five passes then read, so GatherCameras has to run before them. The first two passes run with
 * the lists' clipping byte set, which holds back added and removed movers; the last three run with
 * it cleared. Tree release and the drawn-agent pass share the phase counter and look at an eighth
 * of their entries each frame, while the other passes walk their whole list.
 */
#include "engine/play/ObjectsGameClip_Z.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/Game_Z.h"
#include "engine/play/ObjectsGame_Z.h"
#include "engine/play/PlayHandles.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UpdateGroups.h"
#include "engine/world/Camera_Z.h"

#include <algorithm>
#include <cmath>

namespace {

float DistanceSq(const Vec3f& a, const Vec3f& b)
{
    const Vec3f d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// True when at least one of the given bits is set, not only when all are: kAgentNotClipped is
// 0x60000, which is two bits, and either one alone exempts an agent.
bool HasFlags(const Agent_Z& agent, uint32_t bits)
{
    return (agent.GetFlags() & bits) != 0;
}

void SetAwake(Agent_Z& agent, bool awake)
{
    if (awake)
        agent.WakeUp();
    else
        agent.Sleep();
}

// Takes the element at index out of the list and appends it to the other one.
void MoveBetween(DynArray_Z<Handle_Z, 32>& from, uint32_t index, DynArray_Z<Handle_Z, 32>& to)
{
    // The handle is copied out before RemoveAt, because afterwards from[index] may be another
    // element or lie past the end.
    const Handle_Z handle = from[index];
    from.RemoveAt(index);
    to.Add(handle);
}

} // namespace

void ObjectsGameClip_Z::Init()
{
    ObjectGame_Z::Init();
    if (GetGroup() != kGroupClippedObjectLists)
        SetGroup(kGroupClippedObjectLists);
    phase = 0;
}

// Tests one plane at a time and errs towards seeing: with radius 2, a signed distance of -3
// rejects the sphere and -1 keeps it. A sphere near a corner can pass all six tests while lying
// outside the volume.
bool ObjectsGameClip_Z::SphereInFrustum(const Plane (&planes)[6], const Sphere& sphere)
{
    for (const Plane& plane : planes) {
        const float distance = plane.a * sphere.centre.x + plane.b * sphere.centre.y + plane.c * sphere.centre.z;
        if (distance - plane.d < -sphere.radius)
            return false;
    }
    return true;
}

// One record per viewport of the game whose camera node carries a camera.
void ObjectsGameClip_Z::GatherCameras()
{
    // Cleared before the early return, so without a renderer or a first view there are no cameras:
    // the tree passes then do nothing, and the other passes put to sleep the agents they judge by
    // camera.
    cameraCount = 0;
    const Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr || firstView < 0)
        return;
    for (int32_t i = 0; i < viewCount && cameraCount < 4; ++i) {
        const int32_t index = firstView + i;
        if (index < 0 || index >= Renderer_Z::kSplitViewports)
            continue;
        const Viewport_Z& viewport = renderer->GetViewport(index);
        const Node_Z* node = NodeOf(viewport.camera);
        const auto* camera = node != nullptr ? dynamic_cast<const Camera_Z*>(node->object) : nullptr;
        if (camera == nullptr)
            continue;
        // Records are packed: a viewport without a camera leaves no gap, so cameras[0], from which
        // the tree passes measure, belongs to the first viewport that has one. The limit of 4 in
        // the loop is the size of the array.
        CameraRecord& record = cameras[cameraCount++];
        for (int p = 0; p < 6; ++p)
            record.planes[p] = camera->frustum.Main().worldPlanes[p];
        record.position = node->GetWorldMatrix().Translation();
        record.lodFactor = viewport.lodFactor;
    }
}

// Takes the plain distance, so the callers pass the root of their squared one. Both call it only
// for a fadeDistance above 0 and treat other objects as fully visible themselves.
float ObjectsGameClip_Z::FadeFor(const Object_Z& object, const Node_Z& node, int32_t camera, float distance) const
{
    const float lodScale = gData.renderer != nullptr ? gData.renderer->lodScale : 1.0f;
    return Object_Z::DistanceFade(object.fadeDistance, 0.0f, 0.0f, lodScale,
                                  node.extraFactors[3] * cameras[camera].lodFactor, distance, 1.0f);
}

void ObjectsGameClip_Z::Update(float)
{
    auto* lists = dynamic_cast<ObjectsGame_Z*>(objectsGame.Get());
    if (lists == nullptr)
        return;
    // Must run while the clipping byte is still clear. With it set, AddObject and RemoveObject
    // would push each handle back into the pending arrays, and the reset of the counts in
    // ApplyPending would then lose it.
    lists->ApplyPending();
    lists->SetClipping(true);
    phase = (phase + 1) % kPhases;
    GatherCameras();
    ClipMovingObjects(*lists);
    ClipAnimatedNodes(*lists);
    // What the next passes add goes straight into the lists.
    lists->SetClipping(false);
    SpawnDormantTrees(*lists);
    ReleaseLiveTrees(*lists);
    ClipDrawnAgents(*lists);
}

void ObjectsGameClip_Z::ClipMovingObjects(ObjectsGame_Z& lists)
{
    const auto& records = lists.GetObjects();
    for (uint32_t i = records.GetCount(); i > 0; --i) {
        const ObjectsGame_Z::ObjectRecord& record = records[i - 1];
        Agent_Z* owner = AgentOf(record.owner);
        Node_Z* node = NodeOf(record.node);
        if (owner == nullptr || node == nullptr || HasFlags(*owner, kAgentNeverClipped))
            continue;
        // The drawn mark is read and then cleared, so a node that is not marked again counts as
        // undrawn next time. Nodes of players and of agents flagged not clipped lose the mark too,
        // since the clearing comes before that test.
        const bool drawn = (node->flags & kNodeDrawn) != 0;
        node->flags &= ~kNodeDrawn;
        const auto* move = dynamic_cast<const ObjectMove_Z*>(record.move.Get());
        if ((move != nullptr && (move->moveFlags & ObjectMove_Z::kFlagPlayer) != 0) ||
            HasFlags(*owner, kAgentNotClipped))
            continue;
        if (drawn) {
            const float d = owner->sleepDistance;
            if (d <= 0.0f) {
                owner->WakeUp();
                continue;
            }
            // m drops below d only if a camera with the node in its frustum is nearer than the
            // limit. sleepDistance is compared with squared distances: with 900, a seeing camera
            // 20 units off gives 400 and keeps the agent awake; one 40 units off gives 1600, m
            // stays 900 and the agent sleeps.
            float m = d;
            for (int32_t c = 0; c < cameraCount; ++c)
                if (SphereInFrustum(cameras[c].planes, node->bounds))
                    m = std::min(m, DistanceSq(cameras[c].position, node->bounds.centre));
            SetAwake(*owner, m < d);
            continue;
        }
        // An undrawn agent is judged by nearness alone, without a frustum test, so it can wake
        // behind a camera. The distance is taken to the agent's own node; without that node, or
        // with a wakeDistance of 0 or less, it sleeps.
        const float w = owner->wakeDistance;
        const Node_Z* ownNode = NodeOf(owner->GetNode());
        bool near = false;
        for (int32_t c = 0; c < cameraCount && w > 0.0f && ownNode != nullptr; ++c)
            near = near || DistanceSq(cameras[c].position, ownNode->bounds.centre) < w;
        SetAwake(*owner, near);
    }
}

void ObjectsGameClip_Z::ClipAnimatedNodes(ObjectsGame_Z& lists)
{
    for (const Handle_Z& handle : lists.GetNodes()) {
        Node_Z* node = NodeOf(handle);
        Agent_Z* owner = node != nullptr ? AgentOf(node->ownerHandle) : nullptr;
        // An agent that is never clipped is left alone by every pass.
        if (owner == nullptr || HasFlags(*owner, kAgentNotClipped | kAgentNeverClipped))
            continue;
        if ((node->flags & Node_Z::kHidden) != 0) {
            owner->Sleep();
            continue;
        }
        // An animated agent runs while a camera sees its node nearer than its activation
        // distance (its object's "DISTACTIVE_" value, 40 units by default).
        const float d = owner->activationDistanceSq;
        // Nearness and fade are collected separately and may come from different cameras. With d
        // at 1600, a seeing camera 30 units away lowers m to 900; at exactly 40 units m stays
        // equal to d and the agent sleeps. A d of 0 or less fails the final test at any distance.
        float m = d;
        float fade = 0.0f;
        for (int32_t c = 0; c < cameraCount; ++c) {
            if (!SphereInFrustum(cameras[c].planes, node->bounds))
                continue;
            const float distance = DistanceSq(cameras[c].position, node->bounds.centre);
            if (d > 0.0f && distance <= m)
                m = distance;
            if (node->object == nullptr || node->object->fadeDistance <= 0.0f)
                fade = 1.0f;
            else
                fade = std::max(fade, FadeFor(*node->object, *node, c, std::sqrt(distance)));
        }
        SetAwake(*owner, fade != 0.0f && m < d);
    }
}

void ObjectsGameClip_Z::SpawnDormantTrees(ObjectsGame_Z& lists)
{
    Game_Z* owningGame = ResolveGame();
    if (owningGame == nullptr || cameraCount == 0)
        return;
    // Walks from the end because MoveBetween takes out the current element; the lower positions
    // still to be visited keep their places.
    for (uint32_t i = lists.dormantSpawned.GetCount(); i > 0; --i) {
        Node_Z* node = NodeOf(lists.dormantSpawned[i - 1]);
        if (node == nullptr || (node->flags & kNodeDrawn) == 0)
            continue;
        const float s = DistanceSq(cameras[0].position, node->bounds.centre);
        const bool particles =
            node->object != nullptr && node->object->type == static_cast<uint16_t>(ObjectType::Particles);
        const float reach = particles ? kParticleTreeReach : kTreeReach;
        if (s > kTreeReachSq || s > reach * reach)
            continue;
        Agent_Z* agent = AgentOf(owningGame->PlaceFromSecondPool(node->GetHandle()));
        // A node that got no agent stays dormant and is asked about again.
        if (agent == nullptr)
            continue;
        MoveBetween(lists.dormantSpawned, i - 1, lists.liveSpawned);
        // The give-back distance lies beyond the reach, so a camera hovering at the edge does not
        // hand out and take back an agent again and again. For a reach of 200 it is 205 squared,
        // 42025, against 40000 in the test above.
        agent->releaseDistance = (reach + kReleaseMargin) * (reach + kReleaseMargin);
    }
}

void ObjectsGameClip_Z::ReleaseLiveTrees(ObjectsGame_Z& lists)
{
    Game_Z* owningGame = ResolveGame();
    if (owningGame == nullptr || cameraCount == 0)
        return;
    for (uint32_t i = lists.liveSpawned.GetCount(); i > 0; --i) {
        const uint32_t position = i - 1;
        // With 20 live trees and phase 3, positions 19, 11 and 3 are tested in this frame.
        if (static_cast<int32_t>(position % kPhases) != phase)
            continue;
        Node_Z* node = NodeOf(lists.liveSpawned[position]);
        Agent_Z* owner = node != nullptr ? AgentOf(node->ownerHandle) : nullptr;
        if (owner == nullptr || HasFlags(*owner, kAgentKept))
            continue;
        if (DistanceSq(cameras[0].position, node->bounds.centre) < owner->releaseDistance)
            continue;
        // The handle is taken first because it is needed again after the agent has left the game,
        // when PoolPut returns it to the second pool.
        const Handle_Z agent = owner->GetHandle();
        MoveBetween(lists.liveSpawned, position, lists.dormantSpawned);
        owningGame->RemoveAgentHandle(agent, true);
        Game_Z::PoolPut(owningGame->SecondPool(), agent);
    }
}

void ObjectsGameClip_Z::ClipDrawnAgents(ObjectsGame_Z& lists)
{
    const auto& records = lists.GetDrawObjects();
    const uint32_t count = records.GetCount();
    // Waking or sleeping an agent may take records out of the list: the walk stops at its end.
    for (uint32_t i = 0; i < count && i < records.GetCount(); ++i) {
        // Counted from the list's length at the start, so a shrinking list does not change which
        // values of i are chosen: with 20 records and phase 3 they are 0, 8 and 16 (counters 19,
        // 11 and 3).
        const uint32_t counter = count - 1 - i;
        if (static_cast<int32_t>(counter % kPhases) != phase)
            continue;
        const ObjectsGame_Z::DrawRecord& record = records[i];
        // Everything needed is resolved from the record before SetAwake, since RemoveDrawObject
        // takes records out at once and the reference may then name another one.
        const Node_Z* node = NodeOf(record.node);
        Agent_Z* owner = AgentOf(record.owner);
        const auto* attached = dynamic_cast<const Object_Z*>(record.attached.Get());
        // Unlike the moving objects, a drawn agent flagged never clipped (a particle tree's agent
        // made outside the pool) is still woken and put to sleep here: nothing else plays it.
        if (node == nullptr || owner == nullptr || (node->flags & Node_Z::kHidden) != 0 ||
            HasFlags(*owner, kAgentNotClipped))
            continue;
        float fade = 0.0f;
        bool always = false;
        for (int32_t c = 0; c < cameraCount && !always; ++c) {
            if (!SphereInFrustum(cameras[c].planes, node->bounds))
                continue;
            if (attached == nullptr || attached->fadeDistance <= 0.0f)
                always = true;
            else
                fade = std::max(fade, FadeFor(*attached, *node, c,
                                              std::sqrt(DistanceSq(cameras[c].position, node->bounds.centre))));
        }
        // No distance limit applies here: one camera that sees a node without a fade distance is
        // enough; otherwise the largest fade among the seeing cameras must not be zero.
        SetAwake(*owner, always || fade != 0.0f);
    }
}
