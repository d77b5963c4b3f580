/*
 * Decides every frame whether a path's small tornado should be running, and sets it going. Update
 * passes through the player and storm distance tests, then either keeps a visible tornado, reuses
 * a hidden one or spawns a new one, loading the child points before the first spawn. StartTornado
 * then copies those points and the path's speed into the tornado's own mover, so the two movers
 * hold separate point lists. The tornado handle is the state that links one frame to the next.
 */
#include "game/weather/IT_TornadoPathMove.h"

#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/LocalPlayer.h"
#include "game/items/ItemMgr_G.h"
#include "game/weather/IT_TornadoPath.h"
#include "game/weather/TornadoAgents.h"
#include "game/weather/TornadoQueries.h"
#include "game/weather/WeatherServices.h"

#include <cstdlib>

namespace {

ItemMgr_G* TornadoPathItems()
{
    WeatherServices* services = WeatherServices::Current();
    return services != nullptr ? services->ItemManager() : nullptr;
}

} // namespace

IT_TornadoPathMove::PathPoint IT_TornadoPathMove::PointOf(const Node_Z& child)
{
    const Vec3f at = child.GetWorldMatrix().Translation();
    // The speed stays at -1 when the child has no SPEED text; the path's own speed travels
    // separately, as the mover's defaultSpeed.
    PathPoint point{at.x, at.y, at.z, -1.0f};
    char value[kParamWordBytes] = {};
    if (GetAgentParam(&child, "SPEED", value, -1, nullptr, nullptr))
        point.speed = std::strtof(value, nullptr);
    return point;
}

void IT_TornadoPathMove::Init()
{
    LodMove_Z::Init();
    moveFlags &= ~kClearedMotionFlags;
    pathLoaded = 0;
}

void IT_TornadoPathMove::Reinit()
{
    LodMove_Z::Reinit();
    // The release has to come before the handle is emptied, since ReleaseTornado passes that
    // handle to the item manager. The loaded points and pathLoaded are not reset here.
    if (tornado.Get() != nullptr)
        ReleaseTornado();
    tornado = Handle_Z();
    moveFlags &= ~kClearedMotionFlags;
}

Handle_Z IT_TornadoPathMove::SpawnTornado()
{
    ItemMgr_G* items = TornadoPathItems();
    return items != nullptr ? items->SpawnNodeUnderObject(NameKeyOf("SmallTornadoAgent_G")) : Handle_Z();
}

void IT_TornadoPathMove::ReleaseTornado()
{
    if (ItemMgr_G* items = TornadoPathItems())
        items->RemoveNodeInstance(tornado);
}

IT_TornadoPath* IT_TornadoPathMove::PathAgent() const
{
    return dynamic_cast<IT_TornadoPath*>(GetOwner().Get());
}

Node_Z* IT_TornadoPathMove::PathNode() const
{
    const IT_TornadoPath* agent = PathAgent();
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

void IT_TornadoPathMove::LoadPath()
{
    // Starting from an empty list keeps a repeated load from doubling the points.
    path.Clear();
    if (const Node_Z* node = PathNode())
        for (const Node_Z* child = node->firstChild; child != nullptr; child = child->nextSibling)
            path.Add(PointOf(*child));
    // Set even when no node or no child was found, so an empty path counts as loaded and
    // StartTornado falls back to the node's position.
    pathLoaded = 1;
}

void IT_TornadoPathMove::Update(float)
{
    const IT_TornadoPath* agent = PathAgent();
    const Node_Z* node = PathNode();
    Vec3f player;
    if (agent == nullptr || node == nullptr || !GetLocalPlayerOrigin(player))
        return;
    const Vec3f home = node->GetWorldMatrix().Translation();
    // With the default distance of 200 the player must be within 400 units; exactly 400 still
    // passes.
    if ((player - home).Length() > 2.0f * agent->playerDistance)
        return;
    if (GetNearestTornadoDistance(home) > kStormReach)
        return;
    // An empty handle, or one whose object is not a TornadoAgent_G, takes the other branch and
    // leads to a new spawn.
    if (const auto* spawned = dynamic_cast<const TornadoAgent_G*>(tornado.Get())) {
        // The tornado comes back only once it has vanished at the end of its path.
        const auto* shown = dynamic_cast<const Node_Z*>(spawned->GetNode().Get());
        if (shown != nullptr && (shown->flags & Node_Z::kHidden) == 0)
            return;
    } else {
        if (pathLoaded == 0)
            LoadPath();
        tornado = SpawnTornado();
        // A failed spawn leaves the handle empty, so the next frame that passes the distance tests
        // tries again.
        if (dynamic_cast<TornadoAgent_G*>(tornado.Get()) == nullptr) {
            tornado = Handle_Z();
            return;
        }
    }
    StartTornado(home, agent->speed);
}

void IT_TornadoPathMove::StartTornado(const Vec3f& home, float speed)
{
    auto* agent = dynamic_cast<TornadoAgent_G*>(tornado.Get());
    if (agent == nullptr)
        return;
    agent->SetFlags(kTornadoAwake);
    agent->ClearFlags(kTornadoAsleep);
    agent->WakeUp();
    auto* node = dynamic_cast<Node_Z*>(agent->GetNode().Get());
    if (node != nullptr)
        node->LinkSeads(false);
    auto* mover = dynamic_cast<SmallTornadoManipulator_G*>(agent->GetMove().Get());
    if (mover == nullptr)
        return;
    // Without any points the tornado starts at the path node's own position, and the mover
    // receives an empty path.
    const Vec3f start = path.GetCount() > 0 ? Vec3f(path[0].x, path[0].y, path[0].z) : home;
    if (node != nullptr)
        node->SetPosition(start);
    mover->currentPosition = start;
    mover->path.Clear();
    for (const PathPoint& point : path)
        mover->path.Add(point);
    mover->defaultSpeed = speed;
    // A tornado shown again after it finished its path starts over from its first point.
    mover->firstFrame = 1;
    mover->ResetPath();
    if (node != nullptr)
        node->Update();
}
