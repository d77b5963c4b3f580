/*
 * Steps the registered rigid bodies in contact groups: bodies whose grouping spheres overlap are
 * gathered together, and each group is put to sleep or integrated on its own. Update drives Step,
 * which takes poses and empties places in groups, refreshes bounds, assigns the waiting bodies,
 * merges, solves and finally releases bodies. The grid, groupOrder and the bodies refer to a group
 * by its index, so a group keeps its place in the list while it is in use. The environment and the
 * scratch block are shared, so groups are solved one after another.
 */
#include "engine/play/PhysicWorld_Z.h"

#include "engine/kernel/DynamicsSwitches.h"
#include "engine/maths/ScalarMath.h"
#include "engine/play/Game_Z.h"
#include "engine/physics/ContactSolver.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/PhysicIntegrator.h"
#include "engine/physics/PhysicObj_Z.h"

#include <algorithm>

namespace {

constexpr float kLeastFrame = 0.001f;
// Only groups of 1 to 9 members take part in a merge, so the largest result is 9 + 9 = 18, which
// then merges no further.
constexpr int32_t kMergeMembers = 9;
constexpr float kMergeRadii = 30.0f;
// A group of this radius or more stays out of the grid, so neither AssignGroup nor MergeGroups
// gets it as a candidate.
constexpr float kGridRadiusLimit = 200.0f;

Vec3f GroupingCentre(const PhysicObj_Z& body) { return body.state.position.Xyz(); }

// The test is strict, so spheres that just touch do not overlap: radii 1 and 2 at distance 3 give
// 9 < 9, which is false.
bool SpheresOverlap(const Vec3f& a, float ra, const Vec3f& b, float rb)
{
    return (a - b).LengthSq() < (ra + rb) * (ra + rb);
}

bool BodiesOverlap(const PhysicObj_Z& a, const PhysicObj_Z& b)
{
    return SpheresOverlap(GroupingCentre(a), a.groupingRadius, GroupingCentre(b), b.groupingRadius);
}

/// The smallest sphere holding both.
void EnclosePhysicSphere(Vec3f& centre, float& radius, const Vec3f& other, float otherRadius)
{
    const float d = (other - centre).Length();
    if (d + otherRadius <= radius)
        return;
    if (d + radius <= otherRadius) {
        centre = other;
        radius = otherRadius;
        return;
    }
    // With radius 1, the other radius 2 and d = 4, grown is 3.5 and the centre moves 2.5 towards
    // the other, spanning -1 to 6. Here d cannot be 0, because concentric spheres have already
    // returned above.
    const float grown = (d + radius + otherRadius) * 0.5f;
    centre = centre + (other - centre) * ((grown - radius) / d);
    radius = grown;
}

} // namespace

// Bodies stay registered but lose their group, so the next step assigns them anew. The grid is
// emptied together with groups because it holds indices into that list.
void PhysicWorld_Z::Reinit()
{
    ObjectGame_Z::Reinit();
    resolveTimer = 0.0f;
    totalTime = 0.0f;
    groups.clear();
    groupOrder.clear();
    grid.Clear();
    fields.clear();
    for (PhysicObj_Z* body : bodies)
        body->group = body->member = 0;
}

void PhysicWorld_Z::Update(float dt)
{
    EnsureScratch();
    bodiesFinished = 0;
    if (GetDynamicsSwitches().paused != 0) {
        for (PhysicObj_Z* body : bodies)
            body->UpdatePaused();
        return;
    }
    // A dt of 0 becomes 0.001, so total time grows in each update that is not paused.
    dt = MaxF(dt, kLeastFrame);
    totalTime += dt;
    for (PhysicObj_Z* body : bodies)
        body->worldTime = totalTime;
    Step(dt);
    // Fields age after the step, so a field has acted on the bodies before its lifetime is
    // reduced.
    UpdateFields(dt);
}

void PhysicWorld_Z::EnsureScratch()
{
    // The block is sized once and not resized afterwards, which keeps the raw pointers taken into
    // it below valid.
    if (!scratch.empty())
        return;
    scratch.resize(kScratchBytes);
    size_t offset = 0;
    // The areas lie end to end at offsets 0, 1024, 5120 and 106496; the last ends at 368640,
    // exactly kScratchBytes.
    for (int32_t i = 0; i < 4; ++i) {
        scratchAreas[i] = scratch.data() + offset;
        offset += kScratchAreas[i];
    }
    // Both clippers write to the same two areas, so the results of one last only until the other
    // runs.
    boxBoxWork.depths = boxTriangleWork.depths = reinterpret_cast<float*>(scratchAreas[0]);
    boxBoxWork.points = boxTriangleWork.points = reinterpret_cast<Vec4f*>(scratchAreas[1]);
    environment.boxBox = &boxBoxWork;
    environment.boxTriangle = &boxTriangleWork;
    environment.solverMatrix = GetSolverMatrix();
    environment.fields = &fields;
    environment.pairRecords.resize(GroupEnvironment::kPairRecords);
}

void PhysicWorld_Z::RegisterBody(PhysicObj_Z& body)
{
    if (std::find(bodies.begin(), bodies.end(), &body) != bodies.end())
        return;
    // Body and slot go to the front of their lists together, because Step pairs them by index.
    bodies.insert(bodies.begin(), &body);
    bodySlots.insert(bodySlots.begin(), nextSlot++);
    body.group = body.member = 0;
    body.world = this;
}

void PhysicWorld_Z::UnregisterBody(PhysicObj_Z& body)
{
    const auto found = std::find(bodies.begin(), bodies.end(), &body);
    if (found == bodies.end())
        return;
    // The slot is erased first: its position is computed from found, which erasing from bodies
    // invalidates.
    bodySlots.erase(bodySlots.begin() + (found - bodies.begin()));
    bodies.erase(found);
    pending.erase(std::remove(pending.begin(), pending.end(), &body), pending.end());
    if (body.group != 0) {
        RemoveFromGroup(body);
        // Step clears boundsDirty at its start without looking at it, so the bounds must be
        // recomputed here or they would keep covering the departed body.
        for (ContactGroup& g : groups)
            if (g.inUse != 0 && g.boundsDirty != 0)
                RefreshBounds(g);
    }
    body.world = nullptr;
}

void PhysicWorld_Z::SetFocusPoint(const Vec3f& point)
{
    focusPoint = point;
    focusValid = 1;
}

bool PhysicWorld_Z::GetFocusPoint(Vec3f& out) const
{
    if (focusValid == 0)
        return false;
    out = focusPoint;
    return true;
}

// Body group numbers are 1-based, with 0 for no group: number 3 is groups[2]. The pointer holds
// only until groups grows.
ContactGroup* PhysicWorld_Z::GroupOf(const PhysicObj_Z& body)
{
    if (body.group <= 0 || body.group > static_cast<int32_t>(groups.size()))
        return nullptr;
    return &groups[static_cast<size_t>(body.group - 1)];
}

// Copies the node's pose into the body the first time, and again whenever the node carries the
// moved flag. A body without a node never counts as moved.
void PhysicWorld_Z::TakePose(PhysicObj_Z& body)
{
    Node_Z* node = body.GetNode();
    const bool moved = node != nullptr && (node->flags & kNodeMovedByOthers) != 0;
    if (body.poseTaken != 0 && !moved)
        return;
    body.SyncStateFromNode();
    body.OnShapeChanged();
    if (moved) {
        // The move is taken once; the body is regrouped where it now stands in the next step.
        node->flags &= ~kNodeMovedByOthers;
        body.regroupRequest = 1;
    }
}

// Step runs this twice. The first pass only queues bodies without a group; the second, with assign
// set, places them once departures are done and bounds refreshed. A hidden body is frozen and
// leaves its group, so it is not solved.
void PhysicWorld_Z::PrepareBody(PhysicObj_Z& body, bool assign)
{
    TakePose(body);
    if (body.setUp == 0)
        body.FirstSetup();
    const Node_Z* node = body.GetNode();
    if (node != nullptr && (node->flags & Node_Z::kHidden) != 0) {
        body.frozen = 1;
        if (body.group != 0)
            RemoveFromGroup(body);
        return;
    }
    body.frozen = 0;
    if (body.group == 0) {
        if (assign)
            AssignGroup(body);
        else
            pending.push_back(&body);
    }
}

void PhysicWorld_Z::Step(float dt)
{
    for (ContactGroup& g : groups)
        g.changed = g.boundsDirty = 0;
    pending.clear();
    frameCounter = (frameCounter + 1) & 31;
    for (size_t i = 0; i < bodies.size(); ++i) {
        PhysicObj_Z& body = *bodies[i];
        // Spreads UpdateFromWorld over 32 steps: each body has its turn once in 32 and is given
        // the time of all of them. Slots 1 and 33 share a turn, since 33 & 31 = 1.
        if ((bodySlots[i] & 31) == frameCounter)
            body.UpdateFromWorld(32.0f * dt);
        if (body.regroupRequest != 0) {
            pending.push_back(&body);
            if (body.group != 0)
                RemoveFromGroup(body);
            continue;
        }
        PrepareBody(body, false);
    }
    // Groups that lost a member shrink before bodies are assigned, so that candidates are tested
    // against current spheres.
    for (ContactGroup& g : groups)
        if (g.inUse != 0 && g.boundsDirty != 0)
            RefreshBounds(g);
    const std::vector<PhysicObj_Z*> assigning = pending;
    for (PhysicObj_Z* body : assigning) {
        // Cleared before PrepareBody, because TakePose can raise the request again; a new one then
        // stands for the next step.
        body->regroupRequest = 0;
        PrepareBody(*body, true);
    }
    FreeEmptyGroups();
    MergeGroups();
    // Sleeping groups are solved only in the step where the timer runs out. With dt = 0.1 it goes
    // 0.25, 0.15, 0.05, -0.05, so that is every third step. Without a focus point all of them are
    // taken.
    resolveTimer -= dt;
    const std::vector<int32_t> order = groupOrder;
    for (const int32_t index : order) {
        ContactGroup& g = groups[static_cast<size_t>(index)];
        if (g.asleep == 0) {
            SolveGroup(g, dt);
            continue;
        }
        if (resolveTimer <= 0.0f && (focusValid == 0 || (g.centre - focusPoint).Length() <= kFocusReach))
            SolveGroup(g, dt);
    }
    if (resolveTimer <= 0.0f)
        resolveTimer = kResolveInterval;
    for (PhysicObj_Z* body : bodies)
        if (body->skipAfterStep == 0)
            body->UpdateCollisionState(dt);
    ReleaseRequestedBodies();
}

void PhysicWorld_Z::ReleaseRequestedBodies()
{
    Game_Z* owner = ResolveGame();
    // Handing a body's object back can change the body list: the scan then starts again.
    for (bool restart = true; restart;) {
        restart = false;
        for (PhysicObj_Z* body : bodies) {
            if (body->releaseRequest == 0)
                continue;
            // Cleared before the release, so a restarted scan does not hand the same object back
            // twice. Without a game the request is simply dropped.
            body->releaseRequest = 0;
            if (owner == nullptr)
                continue;
            const size_t before = bodies.size();
            owner->ReleaseObject(body->GetOwner(), true);
            if (bodies.size() != before) {
                restart = true;
                break;
            }
        }
    }
}

// Decides for the whole group: if each member can sleep and no field pushes one harder than 1, all
// are put to sleep; otherwise all are woken and integrated. The member list must not change
// meanwhile, since array points into it.
void PhysicWorld_Z::SolveGroup(ContactGroup& group, float dt)
{
    if (group.members.empty())
        return;
    std::vector<PhysicObj_Z*>& members = group.members;
    PhysicObj_Z* const* array = members.data();
    const int32_t count = static_cast<int32_t>(members.size());
    SettleGroup(array, count, *this);
    bool maySleep = true;
    for (PhysicObj_Z* body : members)
        if (!body->CanSleep(dt) || StrongestField(*body) > 1.0f) {
            maySleep = false;
            break;
        }
    if (maySleep) {
        bool groupSleeps = true;
        for (PhysicObj_Z* body : members) {
            if (body->asleep == 0) {
                body->asleep = 1;
                body->Deactivate();
                body->WriteNodeFromState();
                body->ReleaseContactRecords();
            }
            // Such a member still sleeps but keeps the group awake, so it is examined in every
            // step. Position y 1.2 with water level 1 and radius 0.5 counts, as 1.2 < 1.5.
            if (body->noSleep != 0 || body->state.position.y < body->waterLevel + body->radius)
                groupSleeps = false;
        }
        group.asleep = groupSleeps ? 1 : 0;
        return;
    }
    group.asleep = 0;
    for (PhysicObj_Z* body : members)
        body->Wake();
    for (PhysicObj_Z* body : members)
        body->PrepareStep(dt);
    // Fills the shared environment for this group, so it must come before Any() is asked and
    // before integration.
    PrepareGroupContacts(array, count);
    const bool hasContacts = environment.Any() || count > 1;
    float substep = dt;
    // The most demanding member sets the substep for all: estimates of 0.01 and 0.005 in a dt of
    // 0.02 give 0.005.
    for (PhysicObj_Z* body : members)
        substep = MinF(substep, body->EstimateSubstep(hasContacts, dt));
    IntegrateBodies(array, count, dt, substep, this);
    for (PhysicObj_Z* body : members) {
        body->substep = substep;
        body->FinishStep(dt);
        ++bodiesFinished;
    }
}

// Rebuilds the sphere by enclosing members one by one, so it can be larger than the tightest one.
// The group must be an element of groups, as its index comes from its address. It leaves the grid
// first because GridIn does nothing for a group already entered.
void PhysicWorld_Z::RefreshBounds(ContactGroup& group)
{
    group.boundsDirty = 0;
    if (group.members.empty())
        return;
    const int32_t index = static_cast<int32_t>(&group - groups.data());
    GridOut(index);
    group.centre = GroupingCentre(*group.members.front());
    group.radius = group.members.front()->groupingRadius;
    for (size_t i = 1; i < group.members.size(); ++i)
        EnclosePhysicSphere(group.centre, group.radius, GroupingCentre(*group.members[i]),
                            group.members[i]->groupingRadius);
    GridIn(index);
}

void PhysicWorld_Z::GridIn(int32_t index)
{
    ContactGroup& g = groups[static_cast<size_t>(index)];
    if (g.inGrid != 0 || g.members.empty() || g.radius >= kGridRadiusLimit)
        return;
    const Vec3f reach(g.radius, g.radius, g.radius);
    // The box is stored because GridOut must remove the group with the box it was entered with,
    // even after centre and radius have changed.
    g.gridMin = g.centre - reach;
    g.gridMax = g.centre + reach;
    grid.Insert(g.gridMin, g.gridMax, index);
    g.inGrid = 1;
}

void PhysicWorld_Z::GridOut(int32_t index)
{
    ContactGroup& g = groups[static_cast<size_t>(index)];
    if (g.inGrid == 0)
        return;
    grid.Remove(g.gridMin, g.gridMax, index);
    g.inGrid = 0;
}

int32_t PhysicWorld_Z::GridCandidates(const Vec3f& centre, float radius, int32_t* out) const
{
    const Vec3f reach(radius, radius, radius);
    int32_t count = grid.Query(centre - reach, centre + reach, out);
    // Sorting comes first because unique drops only neighbouring repeats. It also makes
    // AssignGroup prefer the lowest group index.
    std::sort(out, out + count);
    count = static_cast<int32_t>(std::unique(out, out + count) - out);
    return count;
}

// Joins the first group with a member that overlaps the body, else reuses an emptied group, else
// makes a new one. A body bridging two groups joins one; MergeGroups may then unite them.
void PhysicWorld_Z::AssignGroup(PhysicObj_Z& body)
{
    int32_t candidates[GroupGrid::kMaxResults];
    const int32_t count = GridCandidates(GroupingCentre(body), body.groupingRadius, candidates);
    for (int32_t c = 0; c < count; ++c) {
        const ContactGroup& g = groups[static_cast<size_t>(candidates[c])];
        if (g.inUse == 0 || g.members.empty() ||
            !SpheresOverlap(g.centre, g.radius, GroupingCentre(body), body.groupingRadius))
            continue;
        for (const PhysicObj_Z* member : g.members)
            if (BodiesOverlap(*member, body)) {
                JoinGroup(candidates[c], body, true);
                // Must leave at once, since joining has inserted into the list this loop walks.
                return;
            }
    }
    for (const int32_t index : groupOrder)
        if (groups[static_cast<size_t>(index)].members.empty()) {
            JoinGroup(index, body, true);
            return;
        }
    JoinGroup(NewGroup(), body, true);
}

// Reuses the lowest free place before growing the list. Growth can move the groups, so references
// into the list do not survive this call.
int32_t PhysicWorld_Z::NewGroup()
{
    int32_t index = -1;
    for (size_t i = 0; i < groups.size() && index < 0; ++i)
        if (groups[i].inUse == 0)
            index = static_cast<int32_t>(i);
    if (index < 0) {
        index = static_cast<int32_t>(groups.size());
        groups.emplace_back();
    }
    groups[static_cast<size_t>(index)] = ContactGroup();
    groups[static_cast<size_t>(index)].inUse = 1;
    groupOrder.insert(groupOrder.begin(), index);
    return index;
}

// Does not take the body out of an earlier group; callers see to that. MergeGroups passes gridWork
// false and updates the grid once around all its joins.
void PhysicWorld_Z::JoinGroup(int32_t index, PhysicObj_Z& body, bool gridWork)
{
    if (gridWork)
        GridOut(index);
    ContactGroup& g = groups[static_cast<size_t>(index)];
    if (g.members.empty()) {
        g.centre = GroupingCentre(body);
        g.radius = body.groupingRadius;
    } else {
        EnclosePhysicSphere(g.centre, g.radius, GroupingCentre(body), body.groupingRadius);
    }
    g.members.insert(g.members.begin(), &body);
    body.group = index + 1;
    // The member count at the time of joining, not an index: new members go to the front of the
    // list.
    body.member = static_cast<int32_t>(g.members.size());
    g.changed = 1;
    g.asleep = 0;
    if (gridWork)
        GridIn(index);
}

void PhysicWorld_Z::RemoveFromGroup(PhysicObj_Z& body)
{
    ContactGroup* g = GroupOf(body);
    if (g != nullptr) {
        // The last member takes the group out of the grid, because RefreshBounds returns early for
        // an empty group.
        if (g->members.size() == 1)
            GridOut(body.group - 1);
        g->members.erase(std::remove(g->members.begin(), g->members.end(), &body), g->members.end());
        g->boundsDirty = 1;
        g->changed = 1;
    }
    body.group = body.member = 0;
}

// Only marks the place as free; erasing it would shift the indices held by the grid, groupOrder
// and the bodies.
void PhysicWorld_Z::FreeEmptyGroups()
{
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].inUse != 0 && groups[i].members.empty()) {
            GridOut(static_cast<int32_t>(i));
            groups[i].inUse = 0;
            groupOrder.erase(std::remove(groupOrder.begin(), groupOrder.end(), static_cast<int32_t>(i)),
                             groupOrder.end());
        }
}

bool PhysicWorld_Z::MembersTouch(const ContactGroup& a, const ContactGroup& b) const
{
    for (const PhysicObj_Z* x : a.members)
        for (const PhysicObj_Z* y : b.members)
            if (BodiesOverlap(*x, *y))
                return true;
    return false;
}

// Repeats passes until one merges nothing. It ends because each merge empties a group for good
// within this call. At least one of the pair must have changed in this step.
void PhysicWorld_Z::MergeGroups()
{
    auto small = [](const ContactGroup& g) {
        return !g.members.empty() && static_cast<int32_t>(g.members.size()) <= kMergeMembers;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (const int32_t gi : groupOrder) {
            ContactGroup& g = groups[static_cast<size_t>(gi)];
            if (g.changed == 0 || !small(g))
                continue;
            int32_t candidates[GroupGrid::kMaxResults];
            const int32_t count = GridCandidates(g.centre, g.radius, candidates);
            for (int32_t c = 0; c < count; ++c) {
                const int32_t hi = candidates[c];
                ContactGroup& h = groups[static_cast<size_t>(hi)];
                if (hi == gi || h.inUse == 0 || !small(h) || g.radius + h.radius >= kMergeRadii ||
                    !SpheresOverlap(g.centre, g.radius, h.centre, h.radius) || !MembersTouch(g, h))
                    continue;
                GridOut(gi);
                const std::vector<PhysicObj_Z*> moving = h.members;
                for (PhysicObj_Z* body : moving)
                    JoinGroup(gi, *body, false);
                GridIn(gi);
                GridOut(hi);
                h.members.clear();
                merged = true;
                // The candidates were found with the old sphere of g, so the search stops here and
                // the next pass starts from the grown one.
                break;
            }
        }
    }
}
