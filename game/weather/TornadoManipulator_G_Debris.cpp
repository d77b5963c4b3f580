/*
 * Picks, spawns and launches the debris a tornado throws at the local player. ThrowDebris re-arms
 * the caller's timer, measures the distance, has ChooseDebris give a kind and an item key, and
 * passes the key to SpawnDebris. The kind then goes with the scene to PlanDebrisLaunch, whose plan
 * sets up and launches the piece. Here RandomF is drawn in the order timer, choice, launch, so an
 * added draw shifts those after it.
 */
#include "game/weather/TornadoManipulator_G.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/agents/TornadoEventVolumeAgent_G.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/weather/WeatherServices.h"
#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

namespace {

constexpr float kDebrisThrowReach = 500.0f;
constexpr float kDebrisNearReach = 250.0f;
constexpr float kDebrisVolumeProbe = 20.0f;
constexpr float kDebrisDenseForest = 0.5f;

} // namespace

DebrisKind TornadoManipulator_G::ChooseDebris(const Vec3f& p, NameKey_Z& key) const
{
    if (TornadoEventVolumeAgent_G::OverlapsSphere(p.x, p.y, p.z, kDebrisVolumeProbe))
        return PickTreeDebris(RandomF(), key);
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    auto* generated = world != nullptr ? dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world)) : nullptr;
    // Without a game, a world or generated terrain the choice falls through to the open table, as
    // it does at a density of exactly 0.5.
    if (generated != nullptr && EvalGroundFieldWithDensity(generated->MainContext(), p) > kDebrisDenseForest)
        return PickForestDebris(RandomF(), key);
    return PickOpenDebris(RandomF(), key);
}

IT_DebrisMove* TornadoManipulator_G::SpawnDebris(NameKey_Z key)
{
    WeatherServices* services = WeatherServices::Current();
    ItemMgr_G* items = services != nullptr ? services->ItemManager() : nullptr;
    if (items == nullptr)
        return nullptr;
    // The piece waits hidden and asleep until its thrower releases it.
    return dynamic_cast<IT_DebrisMove*>(ReleaseForLaunch(items->SpawnNodeUnderObject(key)));
}

void TornadoManipulator_G::ThrowDebris(const Vec3f& p, float& timer, float radius)
{
    // Set before the early returns, so a call that throws nothing waits too: a draw of 0.25 gives
    // 1.25 s.
    timer = RandomF() + 1.0f;
    DebrisThrowScene scene;
    if (!GetLocalPlayerNodePosition(scene.player))
        return;
    // Height counts here: a player 300 across and 450 above is about 541 away, out of reach.
    const float distance = (scene.player - p).Length();
    if (distance > kDebrisThrowReach)
        return;
    NameKey_Z key = 0;
    const DebrisKind kind = ChooseDebris(p, key);
    // Recorded before the spawn, so it can name an item that gave no piece, which thrownCount
    // leaves out.
    lastThrown = key;
    IT_DebrisMove* piece = SpawnDebris(key);
    if (piece == nullptr)
        return;
    scene.tornado = p;
    scene.radius = radius;
    GetLocalPlayerOrigin(scene.origin);
    GetLocalPlayerVehicleHeading(scene.heading);
    GetLocalPlayerVelocity(scene.velocity);
    float draws[3] = {};
    // Small pieces use three draws, large ones one, other kinds none; unused entries stay 0.
    const int drawCount = kind == DebrisKind::Small ? 3 : kind == DebrisKind::Large ? 1 : 0;
    for (int i = 0; i < drawCount; ++i)
        draws[i] = RandomF();
    const DebrisLaunch launch = PlanDebrisLaunch(kind, scene, distance < kDebrisNearReach, draws);
    if (launch.clearBuoyancy)
        piece->buoyant = 0;
    if (launch.clearContacts)
        piece->SetContactSwitches(false);
    piece->Launch(launch.start, launch.velocity, launch.angular);
    ++thrownCount;
}
