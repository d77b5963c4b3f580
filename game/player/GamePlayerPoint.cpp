/*
 * Keeps the one shared point in a function-local static, built on first call.
 */
#include "game/player/GamePlayerPoint.h"

GamePlayerPoint& GetGamePlayerPoint()
{
    static GamePlayerPoint point;
    return point;
}
