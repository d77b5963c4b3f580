#include "game/module/GamePlayerServices.h"

#include "engine/kernel/NameKey_Z.h"
#include "game/module/GamePause.h"
#include "game/module/LogicAgent_G.h"
#include "game/module/ScriptManager_G.h"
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
    return player.GetWorld().Get() != nullptr && !IsGamePaused();
}

bool GamePlayerServices::RunLogicCommand(const Player_G& player, int32_t command, const int32_t* arguments,
                                         bool& answer)
{
    auto* logic = dynamic_cast<LogicAgent_G*>(module.FindAgentByOwner(player.GetWorld()).Get());
    if (logic == nullptr || (logic->kindFlags & LogicAgent_G::kKindGame) == 0)
        return false;
    answer = logic->RunPlayerCommand(player.playerSlot, command, arguments);
    return true;
}
