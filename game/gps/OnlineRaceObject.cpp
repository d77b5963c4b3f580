/*
 * Turns the 2D points of a race object into ground-plane vectors, point.y becoming z and height 0;
 * on false, the Vec3f outputs keep their old value.
 */
#include "game/gps/OnlineRaceObject.h"

bool GetMissionObjectPoint(const OnlineRaceObject& race, Vec3f& out)
{
    Vec2f point;
    if (!race.StartPoint(point))
        return false;
    out = {point.x, 0.0f, point.y};
    return true;
}

bool GetMissionObjectPointArray(const OnlineRaceObject& race, int32_t i, Vec3f& out)
{
    Vec2f point;
    if (!race.CheckpointPoint(i, point))
        return false;
    out = {point.x, 0.0f, point.y};
    return true;
}

bool GetMissionObjectPoint2D(const OnlineRaceObject& race, Vec2f& out)
{
    return race.StartPoint(out);
}
