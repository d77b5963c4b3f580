/*
 * Numbers each pad record by its array position and stamps it at construction.
 */
#include "game/career/PaddleChecker_G.h"

#include "engine/kernel/Globals.h"

PaddleChecker_G::PaddleChecker_G()
{
    for (int i = 0; i < kPadCount; ++i) {
        pads[i].number = i;
        pads[i].stamp = gData.totalTime;
    }
}
