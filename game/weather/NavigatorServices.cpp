/*
 * Answers questions about the ground, the roads and the HUD pages. Two paths meet here: the
 * NavigatorServices members pick the first game's world and pass it to the free functions that
 * take a world, while the free HUD lookups go through Current() to the installed object.
 */
#include "game/weather/NavigatorServices.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/GameWorld.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NearestRayHit.h"
#include "engine/world/World_Z.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>

namespace {

constexpr float kNoGround = -10000.0f;
constexpr float kRayStart = 10.0f;
constexpr float kRayLength = 100.0f;

// A missing manager, a missing game or a world that is not a World_Z gives null, which the
// functions below accept.
World_Z* FirstGameWorld()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    return game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
}

GenWorldTerrain_Z* GeneratedWorld(World_Z* world)
{
    return world != nullptr ? dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world)) : nullptr;
}

} // namespace

float GetGroundHeightUnder(World_Z* world, const Vec3f& point)
{
    float altitude = kNoGround;
    if (GenWorldTerrain_Z* generated = GeneratedWorld(world))
        altitude = std::max(generated->GetAltitude(point), kNoGround);
    NodeWorld* grid = world != nullptr ? GameWorld::AsNodeWorld(world->GetHandle()) : nullptr;
    if (grid == nullptr)
        return altitude;
    // With the point at y 5 and terrain at 20 the ray starts at 30 and ends at -70, so it never
    // starts under the terrain.
    const Segment ray = DownwardRay(Vec3f(point.x, std::max(point.y, altitude) + kRayStart, point.z), kRayLength);
    const MoveHit nearest = NearestRayHit(*grid, ray, kGroundRayMasks);
    if (nearest.valid == 0)
        return altitude;
    // From a start at 30, a hit after 8 units gives 22; one after 15 gives 15, and terrain at 20
    // wins.
    return std::max(altitude, ray.origin.y - nearest.ray.distance);
}

bool HasRoadStore(World_Z* world)
{
    const GenWorldTerrain_Z* generated = GeneratedWorld(world);
    return generated != nullptr && dynamic_cast<const GwRoad_Z*>(generated->roadNetwork.Get()) != nullptr;
}

float NavigatorServices::GetGroundHeightUnder(const Vec3f& point)
{
    // The leading colons are needed: the member of the same name would hide the free function.
    return ::GetGroundHeightUnder(FirstGameWorld(), point);
}

bool NavigatorServices::HasRoadStore()
{
    return ::HasRoadStore(FirstGameWorld());
}

SpecialEffectsManager_G* NavigatorServices::GetEffectsManager()
{
    return GetSpecialEffectsManager();
}

NavigatorServices& NavigatorServices::Current()
{
    static NavigatorServices worldOnly;
    return current != nullptr ? *current : worldOnly;
}

Navigator3dHUD* GetLocalNavigator3dHUD()
{
    return NavigatorServices::Current().GetLocalNavigator3dHUD();
}

MapHUD* GetPlayerMapHUD()
{
    return NavigatorServices::Current().GetPlayerMapHUD();
}
