/*
 * Runs the frame of the visible-object registry: containers report into a shared entry list,
 * entries nobody reported are dropped, and the rest are put on the ground with their world
 * instances moved to match. Init builds the containers and Reinit destroys them. Update finds the
 * generated world and hands it to RunFrame, which drives the containers and then PlaceEntries.
 * Placement is cached in flags on each entry, so the ground is sampled again only when an entry
 * moves or comes near the player.
 */
#include "game/gps/VisibleObjectMgr_G.h"

#include "engine/kernel/Globals.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/gps/DiscoveryPointVisibleObject.h"
#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/IACarVisibleObject.h"
#include "game/gps/MarkerVisibleObject.h"
#include "game/gps/VisibleObjectContainer.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>

namespace {

/// The generated world as the registry's ground.
class WorldGround final : public VisibleObjectMgr_G::Ground {
public:
    explicit WorldGround(GenWorldTerrain_Z& world) : world(world) {}
    float Height(float x, float z) override { return world.GetAltitude({x, 0.0f, z}); }
    Vec3f Normal(float x, float z) override
    {
        Vec3f normal(0.0f, 1.0f, 0.0f);
        world.GetGroundNormal({x, 0.0f, z}, normal, 1.0f);
        return normal;
    }
    float BaseHeight(float x, float z) override { return world.GetBaseFractal({x, 0.0f, z}); }

private:
    GenWorldTerrain_Z& world;
};

// Null when there is no game or its world is not generated by a GenWorldTerrain_Z, so callers must
// check the result.
GenWorldTerrain_Z* GeneratedWorldOf(const Game_Z* game)
{
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    return dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
}

// Compares x and z only: a change of height alone never counts as a move.
bool MovedFrom(const Vec3f& a, const Vec3f& b, float distance)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz > distance * distance;
}

} // namespace

VisibleObjectMgr_G::VisibleObjectMgr_G() = default;

VisibleObjectMgr_G::~VisibleObjectMgr_G()
{
    Reinit();
    entries.Clear();
    containers.Free();
}

void VisibleObjectMgr_G::Init()
{
    ObjectGame_Z::Init();
    auto* race = new GeneratedOfflineVisibleObject();
    auto* discovery = new DiscoveryPointVisibleObject();
    auto* cars = new IACarVisibleObject();
    auto* self = new PlayerVisibleObject();
    auto* marks = new MarkerVisibleObject();
    auto* online = new OnlineVisibleObject();
    auto* onlineCars = new OnlineCarVisibleObject();
    online->services = &race->services;
    onlineCars->services = &race->services;
    // This order is also the order of updates and reports in every frame. The services pointers
    // refer to a member of the race container, and all of them are set before the Reset calls
    // below.
    for (VisibleObjectContainer* c : std::initializer_list<VisibleObjectContainer*>{
             online, onlineCars, race, discovery, cars, self, marks})
        containers.Add(c);
    generatedRaces = race;
    discoveryPoints = discovery;
    aiCars = cars;
    cars->services = &race->services;
    marks->services = &race->services;
    player = self;
    markers = marks;
    for (VisibleObjectContainer* c : containers)
        c->Reset(*this);
    farRadius = 10000.0f;
    if (GetGroup() != kGroupLevelManagers)
        SetGroup(kGroupLevelManagers);
}

void VisibleObjectMgr_G::Reinit()
{
    for (VisibleObjectContainer* c : containers) {
        c->Shutdown();
        delete c;
    }
    containers.Clear();
    generatedRaces = nullptr;
    discoveryPoints = nullptr;
    player = nullptr;
    aiCars = nullptr;
    markers = nullptr;
}

std::vector<MissionInfo>* VisibleObjectMgr_G::RaceList()
{
    return generatedRaces != nullptr ? &generatedRaces->races : nullptr;
}

const std::vector<MissionInfo>* VisibleObjectMgr_G::RaceList() const
{
    return generatedRaces != nullptr ? &generatedRaces->races : nullptr;
}

// Reset is called only by Init on the containers it finds, so one appended later has to arrive
// ready for use.
void VisibleObjectMgr_G::AddContainer(VisibleObjectContainer* container)
{
    containers.Add(container);
}

bool VisibleObjectMgr_G::CollectLiveryOnContact(Handle_Z instance)
{
    return discoveryPoints != nullptr && discoveryPoints->CollectLiveryOnContact(entries, instance);
}

float VisibleObjectMgr_G::GroundHeight(const Vec3f& point) const
{
    GenWorldTerrain_Z* world = GeneratedWorldOf(ResolveGame());
    return world != nullptr ? world->GetAltitude(point) : 0.0f;
}

void VisibleObjectMgr_G::Update(float dt)
{
    GenWorldTerrain_Z* world = GeneratedWorldOf(ResolveGame());
    // Without a generated world the whole frame is skipped: no container is updated and the
    // entries stay as they were.
    if (world == nullptr)
        return;
    WorldGround ground(*world);
    RunFrame(dt, &ground, GetLocalPlayerPosition());
}

void VisibleObjectMgr_G::RunFrame(float dt, Ground* ground, const Vec3f& playerPosition)
{
    entries.BeginFrame();
    for (VisibleObjectContainer* c : containers) {
        // The loading test comes after the update, so the container whose update starts a load is
        // not collected either. Entries left unreported keep their stale mark and EndFrame removes
        // them.
        c->Update(*this, dt);
        // A level that starts loading during an update leaves the later kinds unreported.
        if (LevelLoading())
            break;
        c->Collect(entries, farRadius);
    }
    entries.EndFrame(ResolveGame());
    if (!LevelLoading() && ground != nullptr)
        PlaceEntries(*ground, playerPosition);
}

void VisibleObjectMgr_G::PlaceEntries(Ground& ground, const Vec3f& playerPosition)
{
    for (uint16_t i = entries.Head(); i != 0; i = entries.At(i).next) {
        VisibleEntry& entry = *entries.At(i).entry;
        if (entry.manualPose == 0)
            PlaceOnGround(entry, ground, playerPosition);
        if (!entry.IsInstanceLive() || entry.frozen != 0)
            continue;
        // PlaceOnGround clears placed whenever it computes a new pose, which lets a place-once
        // instance move again. The mark is set only for a live instance, so one spawned later
        // still gets its first move.
        if (entry.placeOnce != 0 && entry.placed != 0)
            continue;
        entry.placed = 1;
        // The height offset is in the placed position already: it counts once.
        entry.MoveInstance(entry.manualPose != 0 ? entry.position : entry.placedPosition,
                           entry.manualPose != 0 ? entry.rotation : entry.placedRotation);
    }
}

// Fills the placed pose, sampling the ground only when the cached one no longer holds. Offsets of
// 600 and 900 give 1170000, above the limit of 1000000, so that entry takes the base height.
// Coming nearer, it is placed again on the detailed ground, because the near branch looks only at
// placedNear. Going away again keeps the detailed pose until the entry moves.
void VisibleObjectMgr_G::PlaceOnGround(VisibleEntry& entry, Ground& ground, const Vec3f& playerPosition)
{
    if (entry.groundSnap == 0) {
        entry.placedPosition = entry.position;
        entry.placedRotation = entry.rotation;
        return;
    }
    const float dx = entry.position.x - playerPosition.x;
    const float dz = entry.position.z - playerPosition.z;
    // Measured from the last placement, not the last frame, so slow motion adds up: at 0.4 m a
    // frame the third frame reaches 1.2 m and triggers a new placement.
    const bool moved = MovedFrom(entry.position, entry.placedPosition, kReplaceDistance);
    float height = 0.0f;
    Vec3f normal(0.0f, 1.0f, 0.0f);
    if (dx * dx + dz * dz < kNearDistanceSq) {
        if (entry.placedNear != 0 && moved)
            entry.placedNear = 0;
        if (entry.placedNear != 0)
            return;
        entry.placed = 0;
        height = ground.Height(entry.position.x, entry.position.z);
        normal = ground.Normal(entry.position.x, entry.position.z);
        entry.placedNear = 1;
    } else {
        if ((entry.placedNear != 0 || entry.placedFar != 0) && moved)
            entry.placedNear = entry.placedFar = 0;
        if (entry.placedNear != 0 || entry.placedFar != 0)
            return;
        entry.placed = 0;
        height = ground.BaseHeight(entry.position.x, entry.position.z);
        entry.placedFar = 1;
    }
    // The ground height replaces the entry's own y, which plays no part when snapping.
    entry.placedPosition = {entry.position.x, height + entry.heightOffset, entry.position.z};
    entry.placedRotation = entry.rotation;
    if (entry.keepRotation != 0)
        return;
    if (entry.yawOnly != 0) {
        Vec3f forward = Quat::RotateVector(entry.rotation, {0.0f, 0.0f, 1.0f});
        forward.y = 0.0f;
        const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
        // An entry facing straight up or down has no horizontal heading and keeps its own
        // rotation, which also avoids a division by zero.
        if (length > 0.0f)
            entry.placedRotation = Quat::FromTwoVectors({0.0f, 0.0f, 1.0f}, {forward.x / length, 0.0f, forward.z / length});
        return;
    }
    entry.placedRotation = Quat::Mul(Quat::FromTwoVectors({0.0f, 1.0f, 0.0f}, normal), entry.rotation);
}
