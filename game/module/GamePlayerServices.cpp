/*
 * Answers the players' questions by forwarding them to the module's records, layers and agents.
 * Objects behind handles are resolved on each call and checked with dynamic_cast, so an absent one
 * ends in false or in no action. The teleport target, the odometer and the pilot looks are handed
 * out as references or pointers into the module: writes through them change its state, and they
 * last only as long as it does.
 */
#include "game/module/GamePlayerServices.h"

#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/ai/AiClasses.h"
#include "game/level/GamePause.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"

bool GamePlayerServices::IsTeleportOn()
{
    return module.commands.teleportOnDemand != 0;
}

int32_t& GamePlayerServices::TeleportTarget()
{
    return module.commands.teleportDummyNumber;
}

const char* GamePlayerServices::TeleportName()
{
    return module.commands.teleportDummyName;
}

Handle_Z GamePlayerServices::FindTeleportDummy()
{
    return module.FindNodeOfAgentClass(NameKeyOf("DUMMY_TELEP"));
}

bool GamePlayerServices::IsPlayRunning(const Player_G& player)
{
    // A player outside any world counts as not running, even when nothing is paused.
    return player.GetWorld().Get() != nullptr && !IsGamePaused();
}

bool GamePlayerServices::RunLogicCommand(const Player_G& player, int32_t command, const int32_t* arguments,
                                         bool& answer)
{
    // The agent is found through the world that owns it. False means that no game logic took the
    // command and that answer was left alone; the command's own result comes back only in answer.
    auto* logic = dynamic_cast<LogicAgent_G*>(module.FindAgentByOwner(player.GetWorld()).Get());
    if (logic == nullptr || (logic->kindFlags & LogicAgent_G::kKindGame) == 0)
        return false;
    answer = logic->RunPlayerCommand(player.playerSlot, command, arguments);
    return true;
}

int32_t GamePlayerServices::PlayerInputTemplate()
{
    return module.gameActions.templateNumber;
}

void GamePlayerServices::SetMenuInputMode(bool on)
{
    if (auto* layer = dynamic_cast<InGamePlayer_G*>(module.GetPlayerLayer().Get()))
        layer->SetMenuInputMode(on);
}

void GamePlayerServices::PlacePlayer(Player_G& player)
{
    const Node_Z* node = player.NodePtr();
    if (node == nullptr)
        return;
    // The facing passed on is the node's +Z axis turned by its world rotation; with no rotation it
    // is (0, 0, 1).
    module.RequestPausedGeneration(player.GetWorld(), node->GetWorldMatrix().Translation(),
                                   Quat::RotateVector(node->worldRotation, Vec3f(0.0f, 0.0f, 1.0f)));
}

bool GamePlayerServices::SnapPlayerToRespawn(Player_G& player)
{
    auto* level = dynamic_cast<LevelAgent_G*>(module.GetLevelAgent().Get());
    return level != nullptr && level->SnapPlayerToRespawn(player);
}

void GamePlayerServices::ShowInGameLayer(Player_G& player, int32_t viewSlot)
{
    auto* layer = dynamic_cast<InGamePlayer_G*>(player.inGameLayer.Get());
    if (layer == nullptr)
        return;
    // A negative slot hides the layer, 0 and up shows it, and a layer already in the wanted state
    // is left alone: -1 on an active layer deactivates it, 2 on an active layer does nothing.
    if (viewSlot < 0 && layer->IsActive())
        layer->Deactivate();
    else if (viewSlot >= 0 && !layer->IsActive())
        layer->Activate();
}

Odometer* GamePlayerServices::GetOdometer()
{
    return &module.odometer;
}

bool GamePlayerServices::IsMissionRunning()
{
    const auto* status = dynamic_cast<const MissionStatus_G*>(module.GetWorldManager(WorldManagerSlot::MissionStatus).Get());
    return status != nullptr && status->state != 0;
}

PilotLookSave* GamePlayerServices::GetPilotLookSave()
{
    return &module.pilotLooks;
}

bool GamePlayerServices::IsBikeMode()
{
    return module.GetGameMode() == ScriptManager_G::kModePublicDemo;
}
