#include "game/agents/FlashScreenFx_G.h"

void FlashScreenFx_G::Flash(const Float4& newColour, float left, float top, float w, float h)
{
    colour = newColour;
    x = left;
    y = top;
    width = w;
    height = h;
    scale = 1.0f;
    time = 0.0f;
    on = 1;
    ++flashes;
}

FlashScreenFx_G& FlashScreenFx_G::OfPlayer(int32_t player)
{
    // The HUD layer that will own the flashes keeps one per game player for the whole program.
    static FlashScreenFx_G flashes[kPlayers];
    return flashes[player >= 0 && player < kPlayers ? player : 0];
}
