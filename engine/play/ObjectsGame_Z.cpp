/*
 * Keeps a game's movers, drawn agents, animated nodes, agents and spawned trees in lists, and
 * advances the movers each frame. Update applies the waiting changes, steps the movers with the
 * updating byte set, then runs the touch pass. AddObject and RemoveObject queue their handle while
 * the updating or the clipping byte is set; the draw, node, agent and spawned methods change their
 * lists at once. The lists hold handles that are resolved and tested for null when used, so an
 * entry that no longer resolves is passed over.
 */
#include "engine/play/ObjectsGame_Z.h"

#include "engine/agents/Agent_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/play/GameWorld.h"
#include "engine/play/PlayHandles.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/scene/WorldQueries.h"

#include <algorithm>
#include <vector>

// Shared by the lists of all games: StepObjects raises it on entry and lowers it at its end.
int32_t ObjectsGame_Z::runningSteps = 0;

namespace {

ObjectMove_Z* MoveOf(Handle_Z handle)
{
    return dynamic_cast<ObjectMove_Z*>(handle.Get());
}

// The object step's collision query: its record and result buffer, its marks cleared when the
// step ends.
struct StepQuery {
    // Sized once per step and not resized afterwards, because the query is built on a pointer to
    // this data.
    std::vector<SeadResult> results;
    SeadQuery query;
    NodeWorld* world = nullptr;

    explicit StepQuery(NodeWorld* stepWorld)
        : results(ObjectsGame_Z::kQueryCapacity), world(stepWorld)
    {
        Reset();
    }
    ~StepQuery() { ClearSeadQueryMarks(query); }
    // A copy would hold a query pointing into the first object's results, and both destructors
    // would clear marks for it.
    StepQuery(const StepQuery&) = delete;
    StepQuery& operator=(const StepQuery&) = delete;

    void Reset()
    {
        // The marks go before the query is replaced, since ClearSeadQueryMarks works from the
        // query record that the assignment below overwrites.
        ClearSeadQueryMarks(query);
        const int16_t index = world != nullptr ? world->GetWorldIndex() : Node_Z::kNoWorld;
        query = MakeSeadQuery(index, results.data(), ObjectsGame_Z::kQueryCapacity);
    }
};

template <class T, uint32_t Step>
bool RemoveFirst(DynArray_Z<T, Step>& list, Handle_Z handle)
{
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        if (list[i] == handle) {
            list.RemoveAt(i);
            return true;
        }
    }
    return false;
}

// The search runs from the last element, where a node just added sits.
template <uint32_t Step>
bool ContainsFromLast(const DynArray_Z<Handle_Z, Step>& list, Handle_Z handle)
{
    // i stays one above the element looked at, so the unsigned counter can stop at 0 and an empty
    // list ends at once.
    for (uint32_t i = list.GetCount(); i > 0; --i)
        if (list[i - 1] == handle)
            return true;
    return false;
}

} // namespace

ObjectsGame_Z::ObjectsGame_Z()
{
    SizeAgentData();
}

void ObjectsGame_Z::Init()
{
    ObjectGame_Z::Init();
    if (GetGroup() != kGroupGameObjectLists)
        SetGroup(kGroupGameObjectLists);
    updating = 0;
    clipping = 0;
}

void ObjectsGame_Z::Reinit()
{
    for (const DrawRecord& record : drawObjects)
        if (auto* agent = dynamic_cast<Manipulator_Z*>(record.agent.Get()))
            agent->Reinit();
    for (const Handle_Z& handle : agents)
        if (auto* agent = dynamic_cast<Manipulator_Z*>(handle.Get()))
            agent->Reinit();
    for (const ObjectRecord& record : objects) {
        ObjectMove_Z* move = MoveOf(record.move);
        if (move == nullptr)
            continue;
        move->Reinit();
        // Made only while the lists are active; for inactive ones Activated makes this call later.
        if ((move->moveFlags & ObjectMove_Z::kFlagCollidesWithObjects) != 0 && IsActive())
            move->CollideWithObjectsMasked(GetWorld(), 1);
    }
}

void ObjectsGame_Z::Activated()
{
    ObjectGame_Z::Activated();
    for (const ObjectRecord& record : objects) {
        ObjectMove_Z* move = MoveOf(record.move);
        if (move != nullptr && (move->moveFlags & ObjectMove_Z::kFlagCollidesWithObjects) != 0)
            move->CollideWithObjectsMasked(GetWorld(), 1);
    }
}

void ObjectsGame_Z::Deactivated()
{
    ObjectGame_Z::Deactivated();
    for (const ObjectRecord& record : objects)
        if (ObjectMove_Z* move = MoveOf(record.move))
            move->Deactivate();
    for (const DrawRecord& record : drawObjects)
        if (auto* agent = dynamic_cast<Manipulator_Z*>(record.agent.Get()))
            agent->Deactivate();
    for (const Handle_Z& handle : agents)
        if (auto* agent = dynamic_cast<Manipulator_Z*>(handle.Get()))
            agent->Deactivate();
}

int32_t ObjectsGame_Z::FindObject(Handle_Z move) const
{
    for (uint32_t i = 0; i < objects.GetCount(); ++i)
        if (objects[i].move == move)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t ObjectsGame_Z::FindDrawObject(Handle_Z agent) const
{
    for (uint32_t i = 0; i < drawObjects.GetCount(); ++i)
        if (drawObjects[i].agent == agent)
            return static_cast<int32_t>(i);
    return -1;
}

void ObjectsGame_Z::AddObject(Handle_Z moveHandle)
{
    if (IsDeferring()) {
        // The handle is queued unchecked. The null and duplicate tests run when ApplyPending calls
        // this method again.
        pendingAdds.Push(moveHandle);
        return;
    }
    ObjectMove_Z* move = MoveOf(moveHandle);
    if (move == nullptr || FindObject(moveHandle) >= 0)
        return;
    if (IsActive() && (move->moveFlags & ObjectMove_Z::kFlagCollidesWithObjects) != 0)
        move->CollideWithObjectsMasked(GetWorld(), 1);
    ObjectRecord record{moveHandle, *move->GetNodeHandle(), Handle_Z(), 0};
    if (const Node_Z* node = NodeOf(record.node)) {
        // The owner is copied here, and ClipMovingObjects reads this copy, not the node's current
        // owner. Without a node it stays empty and that pass skips the record.
        record.owner = node->ownerHandle;
        record.nodeKey = node->GetNameKey();
    }
    // Finds the first mover of a lower group and inserts before it, which keeps groups descending
    // and equal groups in order of arrival: adding group 3 to 5, 3, 3, 1 gives k = 3 and the list
    // 5, 3, 3, 3, 1. A mover that no longer resolves is stepped over.
    uint32_t k = 0;
    while (k < objects.GetCount()) {
        const ObjectMove_Z* other = MoveOf(objects[k].move);
        if (other != nullptr && other->GetGroup() < move->GetGroup())
            break;
        ++k;
    }
    objects.Insert(record, k);
}

void ObjectsGame_Z::AddPlayerObject(Handle_Z moveHandle)
{
    AddObject(moveHandle);
    // The flag is set even when AddObject has only queued the mover. It makes ClipMovingObjects
    // leave the mover's agent as it is, awake or asleep.
    if (ObjectMove_Z* move = MoveOf(moveHandle))
        move->moveFlags |= ObjectMove_Z::kFlagPlayer;
}

void ObjectsGame_Z::RemoveObject(Handle_Z object)
{
    // Deactivation is immediate even if the removal has to wait. StepObjects skips inactive
    // movers, so this one is not stepped while its record is still in the list.
    if (auto* manipulator = dynamic_cast<Manipulator_Z*>(object.Get()); manipulator != nullptr && manipulator->IsActive())
        manipulator->Deactivate();
    if (IsDeferring()) {
        pendingRemoves.Push(object);
        return;
    }
    const int32_t index = FindObject(object);
    if (index >= 0)
        objects.RemoveAt(static_cast<uint32_t>(index));
}

void ObjectsGame_Z::AddDrawObject(Handle_Z agentHandle)
{
    auto* agent = dynamic_cast<Agent_Z*>(agentHandle.Get());
    if (agent == nullptr || FindDrawObject(agentHandle) >= 0)
        return;
    // The node, its owner and its attached object are copied at this moment, and ClipDrawnAgents
    // works from these copies.
    DrawRecord record{agentHandle, agent->GetNode(), Handle_Z(), Handle_Z(), 0};
    if (const Node_Z* node = NodeOf(record.node)) {
        record.owner = node->ownerHandle;
        record.attached = node->object != nullptr ? node->object->GetHandle() : Handle_Z();
        record.nodeKey = node->GetNameKey();
    }
    drawObjects.Add(record);
}

void ObjectsGame_Z::RemoveDrawObject(Handle_Z agentHandle)
{
    const int32_t index = FindDrawObject(agentHandle);
    if (index < 0)
        return;
    // The record goes before the agent is deactivated, so a call back into this method for the
    // same agent would find nothing and return.
    drawObjects.RemoveAt(static_cast<uint32_t>(index));
    if (auto* agent = dynamic_cast<Manipulator_Z*>(agentHandle.Get()); agent != nullptr && agent->IsActive())
        agent->Deactivate();
}

void ObjectsGame_Z::AddNode(Handle_Z node)
{
    if (!ContainsFromLast(nodes, node))
        nodes.Add(node);
}

void ObjectsGame_Z::RemoveNode(Handle_Z node)
{
    RemoveFirst(nodes, node);
}

void ObjectsGame_Z::AddAgent(Handle_Z agent)
{
    if (ContainsFromLast(agents, agent))
        return;
    agents.Add(agent);
    SizeAgentData();
}

void ObjectsGame_Z::RemoveAgent(Handle_Z agentHandle)
{
    if (!RemoveFirst(agents, agentHandle))
        return;
    SizeAgentData();
    if (auto* agent = dynamic_cast<Manipulator_Z*>(agentHandle.Get()); agent != nullptr && agent->IsActive())
        agent->Deactivate();
}

void ObjectsGame_Z::SizeAgentData()
{
    // One entry more than there are agents: three agents give four entries, and an empty list
    // still has one. AddAgent and RemoveAgent call this after each change so that the three arrays
    // follow the list.
    const uint32_t size = agents.GetCount() + 1;
    agentData1.SetCount(size, true, 0u);
    agentData2.SetCount(size, true, 0u);
    agentData3.SetCount(size, true, 0u);
}

void ObjectsGame_Z::AddSpawned(Handle_Z nodeHandle)
{
    Node_Z* node = NodeOf(nodeHandle);
    if (node == nullptr)
        return;
    // The flag is set even on a node already listed. A tree starts out dormant, and
    // SpawnDormantTrees moves it to liveSpawned once it has been given an agent.
    node->flags |= kSpawnedNodeFlag;
    if (!ContainsFromLast(dormantSpawned, nodeHandle))
        dormantSpawned.Add(nodeHandle);
}

void ObjectsGame_Z::RemoveSpawned(Handle_Z nodeHandle)
{
    // Both lists are searched because the clipping passes move trees between them.
    RemoveFirst(dormantSpawned, nodeHandle);
    RemoveFirst(liveSpawned, nodeHandle);
}

// Pending changes go through the ordinary operations, which act at once now that nothing walks.
void ObjectsGame_Z::ApplyPending()
{
    for (uint32_t i = 0; i < pendingAdds.count; ++i)
        AddObject(pendingAdds.handles[i]);
    pendingAdds.count = 0;
    for (uint32_t i = 0; i < pendingDrawAdds.count; ++i)
        AddDrawObject(pendingDrawAdds.handles[i]);
    pendingDrawAdds.count = 0;
    // Removals come after additions, so a mover that was both added and removed while changes
    // waited ends up out of the list, whichever was asked first.
    for (uint32_t i = 0; i < pendingRemoves.count; ++i)
        RemoveObject(pendingRemoves.handles[i]);
    pendingRemoves.count = 0;
    for (uint32_t i = 0; i < pendingDrawRemoves.count; ++i)
        RemoveDrawObject(pendingDrawRemoves.handles[i]);
    pendingDrawRemoves.count = 0;
}

void ObjectsGame_Z::Update(float dt)
{
    ApplyPending();
    // Set after ApplyPending, which needs it clear, and kept through the step, so a mover that
    // adds or removes others does not alter the array being walked.
    updating = 1;
    StepObjects(dt);
    updating = 0;
    TouchPass();
}

void ObjectsGame_Z::StepObjects(float dt)
{
    ++runningSteps;
    StepQuery step(GameWorld::AsNodeWorld(GetWorld()));
    // Walking from the end of a list sorted by descending group steps the lowest group first and,
    // within a group, the mover added last.
    for (uint32_t i = objects.GetCount(); i > 0; --i) {
        ObjectMove_Z* move = MoveOf(objects[i - 1].move);
        if (move == nullptr || !move->IsActive())
            continue;
        // Every mover steps with the frame's time. Bit 16 of the motion flags, once read here as
        // "no step", is the ground-marks bit that Init and Reinit set on every mover, so it cannot
        // also stop the step. StartMove's target already holds the velocity's part of the step;
        // its third output is the node's facing, not a speed.
        const float moveStep = dt;
        const Vec3f p = move->GetNodeMatrix();
        Vec3f target;
        Vec3f speed;
        move->StartMove(p, target, speed, moveStep);
        move->PrepareWorldStep(GetWorld(), moveStep);
        // Each mover starts from an empty query, so nothing gathered for the previous one is
        // tested against it.
        step.Reset();
        const bool collides = (move->moveFlags & ObjectMove_Z::kCollisionClasses) != 0;
        if (collides && step.world != nullptr) {
            // The search area covers the way from start to target in x and z, widened by 1 unit on
            // each side; height is left out. Going from x = 10 to x = 12 searches from 9 to 13.
            const Vec2f low(std::min(p.x, target.x) - 1.0f, std::min(p.z, target.z) - 1.0f);
            const Vec2f high(std::max(p.x, target.x) + 1.0f, std::max(p.z, target.z) + 1.0f);
            Sead_QuerySegment(*step.world, low, high, step.query);
            // The mover's own rays and sphere tests gather again with the same mark bit: nodes
            // left marked here would be skipped by them, so a mover would find no ground.
            ClearSeadQueryMarks(step.query);
        }
        // Starts as the target, so a mover without collision classes is moved there unchanged.
        // With such classes but no world, MoveWithCollision still runs, on a query that gathered
        // nothing.
        Vec3f result = target;
        move->CollideIfEnabled(step.query, p);
        if (collides)
            move->MoveWithCollision(step.query, p, target, speed, result, moveStep);
        move->MoveToPos(step.query, p, target, speed, result, moveStep);
        // Keep this between MoveToPos and the two collision calls below: the node is updated after
        // its move and before they run.
        if (Node_Z* node = NodeOf(*move->GetNodeHandle()))
            node->Update();
        move->RunCollisionQuery(step.query, moveStep);
        move->CollideLinkedObjects(step.query);
    }
    --runningSteps;
}
