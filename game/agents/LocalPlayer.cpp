#include "game/agents/LocalPlayer.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"

namespace {

Node_Z* LocalPlayerNode()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    const auto* player = game != nullptr ? dynamic_cast<const Agent_Z*>(game->GetPlayer(0).Get()) : nullptr;
    return player != nullptr ? dynamic_cast<Node_Z*>(player->GetNode().Get()) : nullptr;
}

} // namespace

Vec3f GetLocalPlayerPosition()
{
    const Node_Z* node = LocalPlayerNode();
    return node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f{};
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
