/*
 * Registers the car's members with their codecs and send periods, and copies position or rotation
 * out only once that field is set.
 */
#include "net/GameCar_G.h"

#include "net/CompField_Z.h"

#include <algorithm>

GameCar_G::GameCar_G()
{
    type = kType;
    AddField(position, kCompVec3100k_72, 0.1f);
    AddField(rotation, kCompQuat_32, 0.1f);
    AddField(&hidden, kCompU_8, 0.5f);
    AddField(&driverId, kCompU_32, 2.0f);
}

bool GameCar_G::GetPosition(float out[3])
{
    if (!IsFieldSet(position))
        return false;
    // A caller's array stays untouched when the field is not set.
    std::copy(position, position + 3, out);
    return true;
}

bool GameCar_G::GetOrientation(float out[4])
{
    if (!IsFieldSet(rotation))
        return false;
    std::copy(rotation, rotation + 4, out);
    return true;
}
