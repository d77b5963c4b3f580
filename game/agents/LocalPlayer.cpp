#include "game/agents/LocalPlayer.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "game/agents/BaseAgent_G.h"

#include <algorithm>

namespace {

Agent_Z* LocalPlayerAgent()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    return game != nullptr ? dynamic_cast<Agent_Z*>(game->GetPlayer(0).Get()) : nullptr;
}

Node_Z* LocalPlayerNode()
{
    const Agent_Z* player = LocalPlayerAgent();
    return player != nullptr ? dynamic_cast<Node_Z*>(player->GetNode().Get()) : nullptr;
}

} // namespace

Vec3f GetLocalPlayerPosition()
{
    const Node_Z* node = LocalPlayerNode();
    return node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f{};
}

bool GetLocalPlayerNodePosition(Vec3f& out)
{
    const Node_Z* node = LocalPlayerNode();
    if (node == nullptr)
        return false;
    out = node->GetWorldMatrix().Translation();
    return true;
}

Quat GetLocalPlayerNodeRotation()
{
    const Node_Z* node = LocalPlayerNode();
    return node != nullptr ? node->worldRotation : Quat{};
}

bool PlaceLocalPlayer(const Vec3f& position, const Quat& rotation)
{
    Node_Z* node = LocalPlayerNode();
    if (node == nullptr)
        return false;
    node->SetRotation(position, rotation);
    node->Update();
    return true;
}

float GetDistanceToLocalPlayer(const Vec3f& point)
{
    return (point - GetLocalPlayerPosition()).Length();
}

bool IsLocalPlayerGameplaySuspended()
{
    const auto* player = dynamic_cast<const BaseAgent_G*>(LocalPlayerAgent());
    return player != nullptr && player->IsMoverGameplaySuspended();
}

void HeatBoostGauge(BoostGauge& gauge, float x)
{
    if (gauge.locked != 0)
        return;
    gauge.inUse = 1;
    gauge.level += x;
    if (gauge.level >= 1.0f) {
        gauge.level = 1.0f;
        gauge.locked = 1;
    }
}

void CoolBoostGauge(BoostGauge& gauge, float x)
{
    gauge.level -= x;
    if (gauge.level <= 0.0f) {
        gauge.level = 0.0f;
        gauge.locked = 0;
    }
}

BoostGauge* GetLocalPlayerBoostGauge()
{
    auto* player = dynamic_cast<BaseAgent_G*>(LocalPlayerAgent());
    return player != nullptr ? player->GetBoostGauge() : nullptr;
}

void HeatLocalPlayerBoostGauge(float x)
{
    if (BoostGauge* gauge = GetLocalPlayerBoostGauge())
        HeatBoostGauge(*gauge, x);
}

void CoolLocalPlayerBoostGauge(float x)
{
    if (BoostGauge* gauge = GetLocalPlayerBoostGauge())
        CoolBoostGauge(*gauge, x);
}

void ResetLocalPlayerBoostGauge()
{
    if (BoostGauge* gauge = GetLocalPlayerBoostGauge()) {
        gauge->level = 0.0f;
        gauge->locked = 0;
    }
}

bool IsLocalPlayerBoostGaugeLocked()
{
    const BoostGauge* gauge = GetLocalPlayerBoostGauge();
    return gauge != nullptr && gauge->locked != 0;
}

namespace {

const Node_Z* LocalCameraNode()
{
    const Renderer_Z* renderer = gData.renderer;
    return renderer != nullptr ? dynamic_cast<const Node_Z*>(renderer->GetViewport(0).camera.Get()) : nullptr;
}

} // namespace

bool GetLocalPlayerCameraPosition(Vec3f& out)
{
    const Node_Z* node = LocalCameraNode();
    if (node == nullptr || dynamic_cast<const Camera_Z*>(node->object) == nullptr)
        return false;
    out = node->GetWorldMatrix().Translation();
    return true;
}

const Camera_Z* GetLocalPlayerCamera()
{
    const Node_Z* node = LocalCameraNode();
    return node != nullptr ? dynamic_cast<const Camera_Z*>(node->object) : nullptr;
}

void QueryGround(World_Z* world, const Vec3f& point, float* shares, Float4& colour, float& depth)
{
    if (GenWorld_Z* ground = GenWorld_Z::Of(world)) {
        ground->GetDrivingSurface(point, shares, colour, depth);
        return;
    }
    std::fill(shares, shares + GenWorld_Z::kDrivingSurfaces, 0.0f);
    depth = 0.0f;
}
