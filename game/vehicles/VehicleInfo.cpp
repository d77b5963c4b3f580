#include "game/vehicles/VehicleInfo.h"

#include <cstdlib>
#include <cstring>

namespace {

// The decimal number after a colour word's letter, in 0..1; 0 when the word lacks the letter.
float ColourPart(const char* letter)
{
    constexpr float kByteScale = 1.0f / 255.0f;
    return letter != nullptr ? static_cast<float>(std::atoi(letter + 1)) * kByteScale : 0.0f;
}

} // namespace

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
    owned = flag ? 1 : 0;
    if (!flag)
        return;
    SetUnlocked(true, alwaysLiveries);
    if (alwaysLiveries != nullptr)
        alwaysLiveries(meshKey);
}

void VehicleInfo::AddColour(const char* word)
{
    if (word[0] == '\0')
        return;
    // The green and blue parts start at the first "G" and "B" after the leading "R".
    const char* green = std::strchr(word + 1, 'G');
    const char* blue = std::strchr(word + 1, 'B');
    const int32_t slot = colourCount < kMaxColours ? colourCount++ : kMaxColours - 1;
    colours[slot][0] = ColourPart(word);
    colours[slot][1] = ColourPart(green);
    colours[slot][2] = ColourPart(blue);
}
