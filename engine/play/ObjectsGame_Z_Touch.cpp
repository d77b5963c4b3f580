/*
 * Finds which watched nodes touch each other and tells their agents. TouchPass collects the nodes
 * able to take part and compares each with those collected before it, first by their bounds and
 * then, in RecordPair, sphere by sphere. Hits go into one list shared by all nodes, where each
 * node's records form a chain linked by index. The messages carry such an index, so they refer to
 * the list only until the next pass clears it.
 */
#include "engine/play/ObjectsGame_Z.h"

#include "engine/agents/ABC_Agent.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>

namespace {

/// A watched node that takes part in this pass.
struct TouchWork {
    Node_Z* node;
    ABC_Agent* agent;
    const TouchSphereSet* spheres;
    int32_t messageKey;
    int32_t chainHead = -1;     ///< the last record of this node's chain (records link backwards)
};

// Indices into the two sphere sets, first for the set of a and second for that of b; RecordPair
// swaps them when it writes b's record.
struct TouchPair {
    int32_t first;
    int32_t second;
};

// Spheres that just meet do not overlap: radii 2 and 3 at distance 5 give 25 < 25, which is false.
// Radii must not be negative, because squaring hides the sign: two of -1 would act like a reach of
// 2.
bool Overlap(const Sphere& a, const Sphere& b)
{
    const float reach = a.radius + b.radius;
    return (a.centre - b.centre).LengthSq() < reach * reach;
}

// The radius is scaled by the length of the matrix's first row alone, which fits uniform scaling:
// radius 2 with a row of length 3 becomes 6.
Sphere Placed(const TouchSphere& s, const Mat4x4& world)
{
    return Sphere{Mat4x4::TransformPoint(s.sphere.centre, world), s.sphere.radius * world.Row(0).Length()};
}

/// Every overlapping pair of enabled spheres of the two sets, at most the given number.
int32_t CompareSphereSets(const TouchWork& a, const TouchWork& b, TouchPair* pairs, int32_t capacity)
{
    const Mat4x4& worldA = a.node->GetWorldMatrix();
    const Mat4x4& worldB = b.node->GetWorldMatrix();
    int32_t count = 0;
    for (size_t i = 0; i < a.spheres->size(); ++i) {
        const TouchSphere& sa = (*a.spheres)[i];
        if ((sa.boneFlags & TouchSphere::kDisabled) != 0)
            continue;
        const Sphere placedA = Placed(sa, worldA);
        for (size_t j = 0; j < b.spheres->size(); ++j) {
            const TouchSphere& sb = (*b.spheres)[j];
            if ((sb.boneFlags & TouchSphere::kDisabled) != 0 || !Overlap(placedA, Placed(sb, worldB)))
                continue;
            pairs[count++] = TouchPair{static_cast<int32_t>(i), static_cast<int32_t>(j)};
            // Tested after the write, so capacity must be at least 1. Two sets of 8 spheres that
            // all overlap would make 64 pairs; with a capacity of 32 only those of a's first four
            // spheres are kept.
            if (count == capacity)
                return count;
        }
    }
    return count;
}

/// Appends the record of one side of a pair to that side's chain; answers its index.
int32_t AppendRecord(std::vector<TouchRecord>& list, TouchWork& self, const TouchWork& other, int32_t sphere,
                     int32_t otherSphere)
{
    TouchRecord r;
    r.sphere = sphere;
    r.otherSphere = otherSphere;
    r.side = (*self.spheres)[static_cast<size_t>(sphere)].boneFlags & TouchSphere::kSide;
    r.value = (*self.spheres)[static_cast<size_t>(sphere)].value;
    r.otherValue = (*other.spheres)[static_cast<size_t>(otherSphere)].value;
    r.set = self.spheres;
    r.otherSet = other.spheres;
    r.otherBone = other.spheres->empty() ? 0 : other.spheres->front().bone;
    r.agent = self.agent->GetHandle();
    r.node = self.node->GetHandle();
    // Links to the record this node got before, or to -1 for its first. A node whose records sit
    // at 0, 3 and 4 has the links -1, 0 and 3, and its chainHead ends at 4.
    r.next = self.chainHead;
    list.push_back(r);
    self.chainHead = static_cast<int32_t>(list.size() - 1);
    return self.chainHead;
}

void RecordPair(std::vector<TouchRecord>& list, TouchWork& a, TouchWork& b)
{
    TouchPair pairs[ObjectsGame_Z::kTouchPairsPerNodePair];
    const int32_t count = CompareSphereSets(a, b, pairs, ObjectsGame_Z::kTouchPairsPerNodePair);
    int32_t firstOfA = -1;
    int32_t firstOfB = -1;
    for (int32_t p = 0; p < count; ++p) {
        const TouchSphere& sa = (*a.spheres)[static_cast<size_t>(pairs[p].first)];
        const TouchSphere& sb = (*b.spheres)[static_cast<size_t>(pairs[p].second)];
        if ((sa.boneFlags & TouchSphere::kSide) != 0) {
            const int32_t index = AppendRecord(list, a, b, pairs[p].first, pairs[p].second);
            firstOfA = firstOfA < 0 ? index : firstOfA;
        }
        if ((sb.boneFlags & TouchSphere::kSide) != 0) {
            const int32_t index = AppendRecord(list, b, a, pairs[p].second, pairs[p].first);
            firstOfB = firstOfB < 0 ? index : firstOfB;
        }
    }
    // Sent after all records of the pair are written. If a's side got records 5 and 6, b's agent
    // receives a's message key with the value 5; a side without records sends nothing.
    if (firstOfA >= 0)
        b.agent->PostMsg(a.messageKey, a.agent->GetHandle(), static_cast<float>(firstOfA));
    if (firstOfB >= 0)
        a.agent->PostMsg(b.messageKey, b.agent->GetHandle(), static_cast<float>(firstOfB));
}

} // namespace

void ObjectsGame_Z::WatchTouches(Handle_Z node, const TouchSphereSet* spheres, int32_t messageKey)
{
    // Keeps one entry per node. TouchPass compares all entries with one another, so a second one
    // would test the node against itself.
    for (TouchWatch& w : touchWatches)
        if (w.node == node) {
            w.spheres = spheres;
            w.messageKey = messageKey;
            return;
        }
    touchWatches.push_back(TouchWatch{node, spheres, messageKey});
}

void ObjectsGame_Z::StopWatchingTouches(Handle_Z node)
{
    touchWatches.erase(std::remove_if(touchWatches.begin(), touchWatches.end(),
                                      [node](const TouchWatch& w) { return w.node == node; }),
                       touchWatches.end());
}

void ObjectsGame_Z::TouchPass()
{
    AnimationManager_Z* animations = gData.animationManager;
    // This return comes before the clear, so with nothing watched the list keeps its earlier
    // records.
    if (animations == nullptr || touchWatches.empty())
        return;
    // The byte is put back to its former value at the end; while it is set, movers added or
    // removed wait for the next ApplyPending.
    const uint8_t wasUpdating = updating;
    updating = 1;
    std::vector<TouchRecord>& list = animations->TouchRecords();
    list.clear();
    std::vector<TouchWork> work;
    work.reserve(touchWatches.size());
    for (const TouchWatch& watch : touchWatches) {
        auto* node = dynamic_cast<Node_Z*>(watch.node.Get());
        auto* agent = node != nullptr ? dynamic_cast<ABC_Agent*>(node->ownerHandle.Get()) : nullptr;
        if (agent == nullptr || (agent->GetFlags() & kAgentTouches) == 0 || watch.spheres == nullptr ||
            watch.spheres->empty())
            continue;
        work.push_back(TouchWork{node, agent, watch.spheres, watch.messageKey});
        TouchWork& self = work.back();
        // Starts at the entry before self and goes down to 0, so each pair is compared once: the
        // fourth entry meets 2, 1 and 0, the first meets none.
        for (size_t other = work.size() - 1; other-- > 0;) {
            TouchWork& earlier = work[other];
            // A node without bounds (radius -1) touches nothing.
            if (self.node->bounds.radius >= 0.0f && earlier.node->bounds.radius >= 0.0f &&
                Overlap(self.node->bounds, earlier.node->bounds))
                RecordPair(list, self, earlier);
        }
    }
    updating = wasUpdating;
}
