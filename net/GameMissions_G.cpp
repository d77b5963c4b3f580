/*
 * Registers the race's members for replication and gives bounds-checked access to its checkpoints.
 * Fields are looked up by member address, so the reads and marks here pass the same addresses that
 * the constructor registered.
 */
#include "net/GameMissions_G.h"

#include "net/CompField_Z.h"

namespace {

// The race's members change rarely: a second between sends.
constexpr float kRacePeriod = 1.0f;

} // namespace

GameMissions_G::GameMissions_G()
{
    type = kType;
    AddField(&startTime, kCompTIME_40, kRacePeriod);
    AddField(startPoint, kCompVec2100k_48, kRacePeriod);
    AddField(&checkpointCount, kCompU_8, kRacePeriod);
    AddField(&lapCount, kCompU_8, kRacePeriod);
    // Bound by reference so that the address of the member array itself is registered, one field
    // per point.
    for (float(&point)[2] : checkpoints)
        AddField(point, kCompVec2100k_48, kRacePeriod);
    AddField(&raceIndex, kCompU_16, kRacePeriod);
    for (uint8_t* byte : {&scenario, &subType, &valueByte, &hour, &weather, &raceState, &rankChanged, &started})
        AddField(byte, kCompU_8, kRacePeriod);
    AddField(&gridIndex, kCompU_32, kRacePeriod);
}

bool GameMissions_G::ReadCheckpoint(int32_t i, float& x, float& z) const
{
    // The range test comes first, so only indices 0 to 31 reach the array.
    if (i < 0 || i >= kMostCheckpoints || !IsFieldSet(checkpoints[i]))
        return false;
    x = checkpoints[i][0];
    z = checkpoints[i][1];
    return true;
}

void GameMissions_G::WriteCheckpoint(int32_t i, float x, float z)
{
    if (i < 0 || i >= kMostCheckpoints)
        return;
    checkpoints[i][0] = x;
    checkpoints[i][1] = z;
    MarkFieldChanged(checkpoints[i]);
}
