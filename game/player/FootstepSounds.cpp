/*
 * Picks a footstep's sound symbol from the ground class first, and from the surface kind only when
 * the class has no case.
 */
#include "game/player/FootstepSounds.h"

int32_t FootstepSoundSymbol(uint32_t groundMaterial, int32_t r)
{
    const uint32_t groundClass = (groundMaterial >> 16) & 0xF;
    const uint32_t surfaceKind = (groundMaterial >> 20) & 0xF;
    switch (groundClass) {
    case 3:
        return 195 + r;
    case 8:
    case 2:
        return 186 + r;
    case 4:
        return 183 + r;
    case 1:
        return 192 + r;
    case 5:
        return 189 + r;
    case 7:
        return 198 + r;
    case 6:
        return 201 + r;
    default:
        break;
    }
    // These two kinds have one fixed sound and ignore r.
    if (surfaceKind == 6)
        return 209;
    if (surfaceKind == 5)
        return 210;
    return 180 + r;
}
