#include "game/module/LevelManipulator_G.h"

LevelManipulator_G::LevelManipulator_G()
{
    ownRequest.heading = kDefaultHeading;
    ownRequest.wait = 1;
}
