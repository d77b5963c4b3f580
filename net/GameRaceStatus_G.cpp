/*
 * Registers the two status bytes; the setters store a value first and then mark its field changed
 * by the same address.
 */
#include "net/GameRaceStatus_G.h"

#include "net/CompField_Z.h"

GameRaceStatus_G::GameRaceStatus_G()
{
    type = kType;
    AddField(&before, kCompU_8, 0.5f);
    AddField(&ready, kCompU_8, 0.5f);
}

void GameRaceStatus_G::MarkReady()
{
    ready = 1;
    MarkFieldChanged(&ready);
}

void GameRaceStatus_G::ClearBytes()
{
    before = 0;
    ready = 0;
    MarkFieldChanged(&before);
    MarkFieldChanged(&ready);
}
