/*
 * Passes each height term on to the form bound for it, so callers need no null checks; the forms
 * do the reshaping through the point reference.
 */
#include "worldgen/terrain/TerrainFormHooks.h"

#include "worldgen/terrain/AGW_Gulches.h"
#include "worldgen/terrain/AGW_TerraFlat.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/AGW_WorkBumps.h"

float TerrainFormHooks::GulchTerm(Vec3f& point, GroundQuery& record)
{
    return gulches != nullptr ? static_cast<float>(gulches->Carve(point, record, nullptr, nullptr, nullptr)) : 0.0f;
}

float TerrainFormHooks::FlatsBeforeRoadsTerm(Vec3f& point, GroundQuery& record)
{
    return flats != nullptr ? flats->FlatsTerm(point, record, false) : 0.0f;
}

float TerrainFormHooks::RoadTerm(Vec3f& point, float ditchScale, float lowering, float& roadHeight, GroundQuery& record)
{
    // Set before the null test, so without a road the caller still gets the point's own height.
    roadHeight = point.y;
    return road != nullptr ? road->CarveHeight(point, roadHeight, ditchScale, lowering, record) : 0.0f;
}

void TerrainFormHooks::FlatsAfterRoadsTerm(Vec3f& point, GroundQuery& record)
{
    if (flats != nullptr)
        flats->FlatsTerm(point, record, true);
}

void TerrainFormHooks::BumpTerm(Vec3f& point, GroundQuery& record)
{
    if (bumps != nullptr)
        bumps->ApplyBumps(point, record);
}
