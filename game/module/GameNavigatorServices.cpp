/*
 * Looks up the player layer and the mission manager afresh on each call and keeps no pointer
 * between calls. A layer that is absent or of another class gives null, and an absent mission
 * manager gives false with both outputs untouched.
 */
#include "game/module/GameNavigatorServices.h"

#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"

Navigator3dHUD* GameNavigatorServices::GetLocalNavigator3dHUD()
{
    auto* layer = dynamic_cast<InGamePlayer_G*>(module.GetPlayerLayer().Get());
    return layer != nullptr ? &layer->navigator3d : nullptr;
}

MapHUD* GameNavigatorServices::GetPlayerMapHUD()
{
    auto* layer = dynamic_cast<InGamePlayer_G*>(module.GetPlayerLayer().Get());
    return layer != nullptr ? &layer->mapHud : nullptr;
}

bool GameNavigatorServices::ReadCurrentMission(int32_t& state, int32_t& mode)
{
    const auto* missions = module.GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    return missions != nullptr && missions->ReadCurrentMission(state, mode);
}
