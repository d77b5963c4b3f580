#include "worldgen/terrain/TerrainFormHooks.h"

// No terrain form is built yet: every hook leaves the point as it is.

float TerrainFormHooks::GulchTerm(Vec3f&, GroundQuery&) { return 0.0f; }

float TerrainFormHooks::FlatsBeforeRoadsTerm(Vec3f&, GroundQuery&) { return 0.0f; }

float TerrainFormHooks::RoadTerm(Vec3f& point, float, float, float& roadHeight, GroundQuery&)
{
    roadHeight = point.y;
    return 0.0f;
}

void TerrainFormHooks::FlatsAfterRoadsTerm(Vec3f&, GroundQuery&) {}

void TerrainFormHooks::BumpTerm(Vec3f&, GroundQuery&) {}
