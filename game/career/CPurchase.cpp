/*
 * Takes the price out of the caller's points when they cover it, and searches the levels' mission
 * progress to decide whether a solo set is offered.
 */
#include "game/career/CPurchase.h"

#include "game/career/LevelData_G.h"

bool CPurchase::Buy(int32_t& balance)
{
    // A balance never goes below 0 through a purchase.
    if (price > balance)
        return false;
    balance -= price;
    locked = 0;
    return true;
}

bool CPurchaseSolo::IsAvailable(const DynArray_Z<Handle_Z, 32>& levels) const
{
    for (const Handle_Z& handle : levels) {
        const auto* level = dynamic_cast<const LevelData_G*>(handle.Get());
        // Handles that give no LevelData_G are passed over.
        if (level == nullptr)
            continue;
        for (const LevelMissionEntry& mission : level->progress.missions)
            if (mission.group == groupValue && mission.key > 0)
                return true;
    }
    return false;
}
