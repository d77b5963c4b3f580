#include "game/module/GameWeatherServices.h"

#include "game/module/ScriptManager_G.h"

uint64_t GameWeatherServices::ReadSharedClock()
{
    return module.ReadSharedClock().Get();
}
