/*
 * Holds the list of spawn points and decides on every update which of them have an object in the
 * world. Points come from a scan of the node tree or are added one by one with a tag. Update first
 * ticks and rates the points against the camera, taking back objects that are dead or out of view
 * and sorting the waiting points by score, then spawns from that sorted list. A point's index in
 * the list identifies it to the candidates, GetSpawnPoint and ApplyCounts, so removing a point
 * renumbers those after it. Camera, visibility and position questions go to the host.
 */
#include "game/agents/EnemyGenerator_G.h"

#include "engine/maths/Vec3f.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/EnemyDummyGen.h"
#include "game/agents/SpawnHost.h"

#include <algorithm>

namespace {

// A point behind the camera counts five times its distance along the view.
constexpr float kBehindFactor = 5.0f;
// A point in range but not seen counts twice.
constexpr float kUnseenFactor = 2.0f;

float DotSpawn(const Vec3f& a, const Vec3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The root counts as part of its own subtree, and a null node is in none.
bool SpawnNodeInSubtree(const Node_Z* node, const Node_Z& root)
{
    for (; node; node = node->parent) {
        if (node == &root)
            return true;
    }
    return false;
}

} // namespace

EnemyGenerator_G::EnemyGenerator_G() = default;

EnemyGenerator_G::~EnemyGenerator_G() = default;

void EnemyGenerator_G::Init()
{
    ObjectGame_Z::Init();
    suspend = 0;
}

void EnemyGenerator_G::Reinit()
{
}

// The tests run from strongest to weakest: a hidden spawn node rules the point out even when
// forced, then forced points pass with the best score 0, then near points pass without a
// visibility test. The remaining points need to be in range and seen. Update uses the same answer
// to keep an object that is already spawned.
bool EnemyGenerator_G::RateSpawnPoint(const SpawnCamera& camera, const DummyGen& point, const Vec3f& placement,
                                      float& score)
{
    const Vec3f d = placement - camera.position;
    const float along = DotSpawn(d, camera.direction);
    const auto* node = dynamic_cast<const Node_Z*>(point.spawnNode.Get());
    if (node && (node->flags & Node_Z::kHidden))
        return false;
    if ((point.flags & DummyGen::kFlagForced) || point.IsAlwaysCandidate()) {
        score = 0.0f;
        return true;
    }
    // A depth of 10 ahead scores 10, while 4 behind scores 20, so points in front come first.
    score = along > 0.0f ? along : -kBehindFactor * along;
    const float distance2 = DotSpawn(d, d);
    // Inside this distance the point passes even behind the camera, and its score isn't divided by
    // the radius.
    if (point.GetAlwaysVisibleDist2() > distance2)
        return true;
    if (point.GetAppearDist2() < distance2)
        return false;
    const float r = point.GetRadius();
    bool seen = false;
    // A cheap depth check spares the host's sphere test when the sphere lies wholly behind the
    // camera or beyond the far distance.
    if (!(-r > along || along > camera.farDistance + r))
        seen = host && host->SphereSeen(placement, r);
    if (!seen)
        score *= kUnseenFactor;
    // Larger objects rank earlier: depth 30 with radius 2 scores 15. The test avoids a division by
    // zero.
    if (r > 0.0f)
        score /= r;
    return seen;
}

void EnemyGenerator_G::InsertCandidate(int32_t index, float score)
{
    // Keeps the list in ascending order. Inserting after equal scores leaves ties in the order of
    // the points.
    const auto after = std::upper_bound(candidates.begin(), candidates.end(), score,
                                        [](float value, const SpawnCandidate& c) { return value < c.score; });
    candidates.insert(after, SpawnCandidate{index, score, 1});
}

void EnemyGenerator_G::Update(float dt)
{
    SpawnCamera camera;
    // Without a camera the whole update is skipped: respawn timers stand still and the previous
    // candidate list stays.
    if (!host || !host->GetCamera(camera))
        return;
    candidates.clear();
    int32_t visible = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        DummyGen& point = *points[i];
        point.Tick(dt);
        // Tested after Tick, so a point whose timer runs out this frame can already be a
        // candidate.
        if (point.IsWaiting() || point.state == SpawnState::Finished)
            continue;
        // With neither a spawn node nor an object there is no place to spawn at and nothing to
        // take back.
        if (!point.spawnNode.Get() && !point.spawned.Get())
            continue;
        float score = 0.0f;
        if (point.state == SpawnState::Waiting) {
            if (RateSpawnPoint(camera, point, point.position, score) && suspend == 0)
                InsertCandidate(static_cast<int32_t>(i), score);
        } else if (point.state == SpawnState::Spawned) {
            point.RefreshPlacement();
            // Passing Removed lets the point choose its next state: an enemy point counts a death,
            // or goes back to waiting if its creature was alive. Suspending therefore clears
            // living creatures without costing lives.
            if (point.IsDead() || suspend != 0) {
                point.Despawn(SpawnState::Removed);
            } else if (RateSpawnPoint(camera, point, host->PositionOf(point.spawned), score)) {
                ++visible;
            } else if (point.CanHideDespawn()) {
                point.Despawn(SpawnState::Waiting);
            }
        }
    }
    // Spawning waits until every point has been rated, so the order follows the score and not the
    // position in the list.
    for (const SpawnCandidate& candidate : candidates) {
        DummyGen& point = *points[static_cast<size_t>(candidate.index)];
        if (visible < point.GetMaxVisible())
            point.Spawn();
    }
}

void EnemyGenerator_G::ReleaseSpawned(Handle_Z object)
{
    for (auto& point : points) {
        // Release alone is used, not Despawn, so no death is counted and no respawn timer starts.
        if (point->spawned == object)
            point->Release();
    }
}

void EnemyGenerator_G::ScanOne(Node_Z& node)
{
    char value[kParamWordBytes] = {};
    // A line with an empty name makes no point.
    if (!GetAgentParam(OwnParamText(node), nullptr, "GEN_NMY", value, -1, nullptr, nullptr) || value[0] == 0)
        return;
    auto point = std::make_unique<EnemyDummyGen>();
    point->Setup(node.GetHandle(), this, NameKeyOf(value));
    points.push_back(std::move(point));
}

void EnemyGenerator_G::ScanGenNodes(Node_Z* node)
{
    // Siblings are walked in the loop and children by recursion, so the call depth follows the
    // depth of the tree, not its width.
    for (; node; node = node->nextSibling) {
        ScanOne(*node);
        ScanGenNodes(node->firstChild);
    }
}

DummyGen* EnemyGenerator_G::AddSpawnPoint(Handle_Z node, int32_t tag)
{
    auto* target = dynamic_cast<Node_Z*>(node.Get());
    if (!target)
        return nullptr;
    char value[kParamWordBytes] = {};
    GetAgentParam(OwnParamText(*target), nullptr, "GEN_NMY", value, -1, nullptr, nullptr);
    auto point = std::make_unique<EnemyDummyGen>();
    // A node without a GEN_NMY name still gets a point, with key 0.
    point->Setup(node, this, value[0] ? NameKeyOf(value) : 0);
    point->tag = tag;
    // Spawns directly, without the camera rating or the visible limit. The point joins the list
    // afterwards, so a lookup made during the spawn doesn't find it.
    point->Spawn();
    points.push_back(std::move(point));
    // The list holds owning pointers, so this address survives growth of the list and stays valid
    // until the point is removed.
    return points.back().get();
}

void EnemyGenerator_G::RemoveSpawnPoint(int32_t tag)
{
    // Only the first point with the tag is removed.
    const auto found = std::find_if(points.begin(), points.end(), [tag](const auto& p) { return p->tag == tag; });
    if (found == points.end())
        return;
    (*found)->Despawn(SpawnState::Finished);
    points.erase(found);
}

void EnemyGenerator_G::ApplyCounts(std::span<const uint8_t> counts)
{
    // Counts are matched by index, so the list must have the order it had when they were taken.
    // Surplus counts or points are ignored.
    const size_t n = std::min(counts.size(), points.size());
    for (size_t i = 0; i < n; ++i) {
        if (counts[i] == 0)
            continue;
        auto* enemy = dynamic_cast<EnemyDummyGen*>(points[i].get());
        if (!enemy)
            continue;
        enemy->deaths = counts[i];
        if (counts[i] != enemy->lives)
            continue;
        // A waiting point has no object to return, so changing the state is enough; a spawned one
        // goes through Despawn to give its object back.
        if (enemy->state == SpawnState::Waiting)
            enemy->state = SpawnState::Finished;
        else if (enemy->state == SpawnState::Spawned)
            enemy->Despawn(SpawnState::Finished);
    }
}

DummyGen* EnemyGenerator_G::GetSpawnPoint(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= points.size())
        return nullptr;
    return points[static_cast<size_t>(index)].get();
}

DummyGen* EnemyGenerator_G::FindBySpawned(Handle_Z object) const
{
    for (const auto& point : points) {
        // The first test keeps an empty handle from matching a point that has nothing spawned.
        if (point->spawned && point->spawned == object)
            return point.get();
    }
    return nullptr;
}

DummyGen* EnemyGenerator_G::FindBySpawnNode(Handle_Z node) const
{
    for (const auto& point : points) {
        if (point->spawnNode && point->spawnNode == node)
            return point.get();
    }
    return nullptr;
}

DummyGen* EnemyGenerator_G::FindFarthestWaiting(NameKey_Z key, const Vec3f* from) const
{
    DummyGen* best = nullptr;
    // Starting below zero lets a point at distance 0 be chosen. On equal distances the earlier
    // point stays.
    float bestDistance2 = -1.0f;
    for (const auto& point : points) {
        if (point->nameKey != key || point->state != SpawnState::Waiting)
            continue;
        if (!from)
            return point.get();
        const Vec3f d = point->position - *from;
        const float distance2 = DotSpawn(d, d);
        if (distance2 > bestDistance2) {
            bestDistance2 = distance2;
            best = point.get();
        }
    }
    return best;
}

void EnemyGenerator_G::ForgetSpawnNodesUnder(const Node_Z& removed)
{
    for (auto& point : points) {
        // Points stay in the list with an empty node handle. Update passes over them once they
        // have no object either.
        if (SpawnNodeInSubtree(dynamic_cast<const Node_Z*>(point->spawnNode.Get()), removed))
            point->spawnNode = Handle_Z();
    }
}
