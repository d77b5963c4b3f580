/*
 * Keeps the unlocked and owned bytes consistent, so that an owned vehicle is also unlocked, and
 * fills the colour palette.
 */
#include "game/vehicles/VehicleInfo.h"

#include "game/vehicles/ColourWord.h"

void VehicleInfo::SetUnlocked(bool flag, AlwaysLiveryUnlock alwaysLiveries)
{
    if (flag == (unlocked != 0))
        return;
    unlocked = flag ? 1 : 0;
    if (!flag) {
        owned = 0;
        return;
    }
    // A free vehicle is the player's as soon as it can be seen.
    if (price <= 0 && owned == 0) {
        owned = 1;
        if (alwaysLiveries != nullptr)
            alwaysLiveries(meshKey);
    }
}

void VehicleInfo::SetOwned(bool flag, AlwaysLiveryUnlock alwaysLiveries)
{
    if (flag == (owned != 0))
        return;
    // Set before SetUnlocked runs: its free-vehicle branch then finds the vehicle owned and does
    // not unlock the liveries a second time.
    owned = flag ? 1 : 0;
    if (!flag)
        return;
    SetUnlocked(true, alwaysLiveries);
    if (alwaysLiveries != nullptr)
        alwaysLiveries(meshKey);
}

void VehicleInfo::AddColour(const char* word)
{
    // An eleventh colour overwrites slot 9 and the count stays 10.
    const int32_t slot = colourCount < kMaxColours ? colourCount++ : kMaxColours - 1;
    ReadColourWord(word, colours[slot]);
}
