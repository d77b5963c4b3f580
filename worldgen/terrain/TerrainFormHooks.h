#pragma once

#include "engine/maths/Vec3f.h"

class AGW_Gulches;
class AGW_TerraFlat;
class AGW_WorkBumps;
class AGW_TerraRoad;
struct GroundQuery;

/// Where the terrain forms reshape a height: the gulches, the flat areas applied before and after
/// the roads, the road carving and the bumps. Each term reshapes point.y in place and returns its
/// influence. A form that is not bound, or has no surface at the point, leaves the point
/// unchanged with an influence of 0.
class TerrainFormHooks {
public:
    /// The context's road form, which carves the roads.
    void BindRoad(AGW_TerraRoad* form) { road = form; }
    /// The context's gulch form, which cuts the gulches.
    void BindGulches(AGW_Gulches* form) { gulches = form; }
    /// The context's flat form and bump form.
    void BindFlats(AGW_TerraFlat* form) { flats = form; }
    void BindBumps(AGW_WorkBumps* form) { bumps = form; }

    /// The gulches' influence at point.
    float GulchTerm(Vec3f& point, GroundQuery& record);
    /// The influence of the flats applied before the roads.
    float FlatsBeforeRoadsTerm(Vec3f& point, GroundQuery& record);
    /// Road carving with ditch scale and lowering (every road contribution is lowered by 1.5 x
    /// lowering); roadHeight gets the road's height; returns the road cover weight.
    float RoadTerm(Vec3f& point, float ditchScale, float lowering, float& roadHeight, GroundQuery& record);
    void FlatsAfterRoadsTerm(Vec3f& point, GroundQuery& record);
    void BumpTerm(Vec3f& point, GroundQuery& record);

private:
    AGW_TerraRoad* road = nullptr;
    AGW_Gulches* gulches = nullptr;
    AGW_TerraFlat* flats = nullptr;
    AGW_WorkBumps* bumps = nullptr;
};
