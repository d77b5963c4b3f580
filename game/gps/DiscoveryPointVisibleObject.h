#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec3f.h"
#include "game/gps/DiscoveryPointGrid.h"
#include "game/gps/VisibleObjectContainer.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cstdint>
#include <memory>

/// What the discovery points ask of the layers above the GPS: the player, the race status and its
/// career points, the hub's vista and livery entries, the vehicle catalogue and the console. The
/// base answers as a game without them: the first game's generated world and the local player's
/// position, and nothing else (no race status: points are neither touched nor paid).
class DiscoveryServices {
public:
    virtual ~DiscoveryServices() = default;
    virtual GenWorldTerrain_Z* World();
    virtual bool PlayerPosition(Vec3f& out);
    /// The first player's mover reports gameplay suspended.
    virtual bool IsGameplaySuspended() { return false; }
    /// Whether the race status exists, whether a race runs, and its 100 career points.
    virtual bool HasMissionStatus() { return false; }
    virtual bool IsRaceRunning() { return false; }
    virtual void AddDiscoveryBonus() {}
    /// The hub's vista entry of that key is marked discovered and new when it exists and was not
    /// yet: its identifier then, -1 otherwise.
    virtual int32_t DiscoverVista(int32_t /*saveKey*/) { return -1; }
    /// The hub's livery entry of that key is marked collected and new when it exists and was not
    /// yet: the identifier of its vehicle's catalogue record then, -1 otherwise.
    virtual int32_t CollectHubLivery(int32_t /*saveKey*/) { return -1; }
    /// Runs a console line next ("SaveGameData").
    virtual void RunLine(const char* /*line*/) {}
    /// The vehicle catalogue: whether there is one, the object of a vehicle, and dressing a shown
    /// vehicle in the point's livery (worn, tinted, answering contacts with the livery category).
    virtual bool HasVehicleCatalogue() { return false; }
    virtual NameKey_Z VehicleObjectKey(int32_t /*vehicleIndex*/) { return 0; }
    virtual void DressLiveryVehicle(GenWorldTerrain_Z::PointOfInterest& /*point*/, Handle_Z /*instance*/) {}
};

/// The generated world's points of interest as the registry shows them (kind 16): each point in
/// reach as an object of its kind, touched by the player within 4 m (one new point per frame),
/// paying its reward and saving the progress; vehicle livery points are taken on contact instead.
/// The point list belongs to the world: the container only indexes it, and the indices stay valid
/// until the next Rebuild. Main thread, but the point grid answers the decor placement's thread.
class DiscoveryPointVisibleObject : public VisibleObjectContainer {
public:
    static constexpr uint32_t kTag = 0xFu << 28;
    static constexpr int32_t kKind = 16;
    /// A point is touched below this horizontal squared distance (4 m).
    static constexpr float kTouchSq = 16.0f;
    static constexpr float kTouchQuery = 30.0f;
    /// Objects are shown for the points within 1000 m.
    static constexpr float kShowSq = 1000000.0f;
    /// The vista object fades from 20 m down to 10 % of its opacity.
    static constexpr float kFadeDistance = 20.0f;
    static constexpr int32_t kVistaAnimation = 335;
    /// The contact category word that the vehicle contact hook answers with a livery collection.
    static constexpr uint32_t kLiveryCategory = 0x400;
    /// Message kinds of a vista (during a race, else) and of a livery (during a race, else).
    static constexpr int32_t kVistaRaceMessage = 6;
    static constexpr int32_t kVistaMessage = 7;
    static constexpr int32_t kLiveryRaceMessage = 4;
    static constexpr int32_t kLiveryMessage = 5;

    enum PointKind : uint32_t {
        kNone = 0,
        kPilotLivery = 1,
        kVehicleLivery = 2,
        kVista = 3,
        kTruckRespawn = 4,
        kBarrel = 5,
    };

    DiscoveryPointVisibleObject();
    const char* Name() const override { return "DiscoveryPointVisibleObject"; }
    /// Elapsed time 0, then Rebuild.
    void Reset(VisibleObjectMgr_G& manager) override;
    /// Touches the first new point within 4 m of the player.
    void Update(VisibleObjectMgr_G& manager, float dt) override;
    /// Reports the points within radius and shows objects for those within 1000 m.
    void Collect(VisibleObjectMgr_G::VisibleEntryList& list, float radius) override;

    /// Sorts the world's points by kind, refreshes their heights, gives a point of kind 0 a kind
    /// from its index, and files them in the grid; false (nothing done) without a generated world.
    bool Rebuild();
    /// The point indices of the cells within 5000 of (x, z), at most 256 (see DiscoveryPointGrid).
    int32_t QueryPoints(float x, float z, int32_t (&out)[DiscoveryPointGrid::kMaxQuery]) const;
    bool IsClearOfPoints(float x, float y, float z, float r) const;
    /// The vehicle livery point whose shown vehicle is that instance is taken (once): its hub
    /// entry collected, a message shown and the progress saved. False when no point shows it.
    bool CollectLiveryOnContact(VisibleObjectMgr_G::VisibleEntryList& list, Handle_Z instance);

    /// The kind a point of kind 0 at that list position gets: 5 at odd positions, else a kind of
    /// 1 to 5 drawn from the position, so that every rebuild gives the same.
    static uint32_t KindFromIndex(size_t index);
    /// The vista object's opacity at that horizontal distance from the player.
    static float VistaOpacity(float distance);

    float Elapsed() const { return elapsed; }
    /// The grid, shared with the decor placement.
    std::shared_ptr<const DiscoveryPointGrid> SharedGrid() const { return grid; }

    /// The answers of the layers above; the base's when not set.
    DiscoveryServices* services = nullptr;

private:
    DiscoveryServices& Services() { return services != nullptr ? *services : fallback; }
    void ShowPoint(VisibleObjectMgr_G::VisibleEntry& entry, GenWorldTerrain_Z::PointOfInterest& point,
                   float distanceSq);
    Game_Z* RegistryGame() const;

    DiscoveryServices fallback;
    std::shared_ptr<DiscoveryPointGrid> grid;
    VisibleObjectMgr_G* registry = nullptr;
    float elapsed = 0.0f;
};
