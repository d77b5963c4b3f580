/*
 * Registers the seven state bytes as separate fields, each with period 0.5.
 */
#include "net/GameState_G.h"

#include "net/CompField_Z.h"

GameState_G::GameState_G()
{
    type = kType;
    for (uint8_t* byte : {&phase, &further[0], &further[1], &gridSize, &gridSlot, &rank, &result})
        AddField(byte, kCompU_8, 0.5f);
}
