#include "game/player/PlayerAgents.h"

bool Player_G::GetActionSymbolA(int32_t& out) const
{
    out = kVolumeEnterAnswer;
    return true;
}

bool Player_G::GetActionSymbolB(int32_t& out) const
{
    out = kVolumeLeaveAnswer;
    return true;
}
