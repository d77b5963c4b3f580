/*
 * Base versions: both getters return true yet leave the caller's output untouched, so its earlier
 * contents remain.
 */
#include "engine/kernel/PlayerDataSet_Z.h"

#include <cstring>

PlayerDataSet_Z::~PlayerDataSet_Z() = default;

void PlayerDataSet_Z::Reset()
{
    std::memset(data, 0, sizeof(data));
}

bool PlayerDataSet_Z::GetName(char*)
{
    return true;
}

bool PlayerDataSet_Z::GetId(uint64_t&)
{
    return true;
}
