#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/Time40_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/ai/HubTraffic.h"
#include "game/ai/HubTrafficLinks.h"
#include "game/ai/TrafficCircuit.h"
#include "game/gps/RaceQueries.h"
#include "worldgen/roads/RoadLoop.h"

#include <cstdint>
#include <functional>
#include <string>

class ABC_Agent;
class ItemMgr_G;
class PhysicObj_Z;
class MVehicle_G;
struct HubTrafficItem;

/// One cell of the 4 x 4 cache of the road traffic: the cell it holds (its key), the circuit of
/// the cell's search box and up to 16 traffic vehicles, each a place on the circuit and the
/// realized vehicle slot that shows it (-1 none).
struct TrafficCellSlot {
    static constexpr int32_t kEmptyKey = 0x7FFF7FFF;
    static constexpr int32_t kMostVehicles = 16;

    int32_t key = kEmptyKey;
    TrafficCircuit circuit;
    int32_t vehicleCount = 0;
    int8_t realized[kMostVehicles] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    LoopCursor places[kMostVehicles];
};

/// What the realization pass needs of a hub traffic item that holds a candidate slot: where its
/// realized slot is kept, its place and circuit, its looks and whether it may be caught. The hub
/// traffic fills it when the candidate slot takes the item.
struct TrafficHubOccupant {
    int16_t* vehicleSlot = nullptr;
    LoopCursor* place = nullptr;
    TrafficCircuit* circuit = nullptr;
    uint32_t colour = 0;
    NameKey_Z mesh = 0;
    bool catchable = false;
};

/// One of the five nearest traffic vehicles of the frame: a cell vehicle (cell and index) or a
/// hub item. Reset every frame.
struct TrafficCandidate {
    static constexpr float kNone = 1e24f;

    float squaredDistance = kNone;
    TrafficCellSlot* cell = nullptr;
    HubTrafficItem* hubItem = nullptr;
    TrafficHubOccupant hub;
    int16_t vehicleIndex = -1;

    bool IsEmpty() const { return cell == nullptr && hubItem == nullptr; }
    void Forget();
};

/// A traffic vehicle shown by a vehicle agent (one of five): where it stands and drives.
struct TrafficVehicleRecord {
    LoopCursor* place = nullptr;
    float distance = 0.0f;
    uint8_t free = 1;
    Handle_Z vehicle;
    Vec3f direction;
    Vec3f position;
    Quat orientation;
    uint8_t placed = 0;
    /// The livery colour index 0 to 9 of a cell vehicle, the packed ARGB colour of a hub vehicle.
    uint32_t colour = 0;
    NameKey_Z mesh = 0;
};

/// The local player as the traffic sees it in a frame: its position and forward axis.
struct TrafficPlayer {
    bool present = false;
    Vec3f position;
    Vec3f forward{0.0f, 0.0f, 1.0f};
};

/// The road traffic around the player. The world is cut into cells of 2000 units; each of the 16
/// cells around the player owns its road circuit, whose vehicles are evenly spaced points placed
/// by the circuit's clock (the same clock time always gives the same places). The five nearest
/// points ahead of the player become vehicle agents posed on the road each frame. The traffic's
/// clock is the game clock, which it keeps moving forward by at least 10 ms a frame. A game-wide
/// manager made by the class manager with the world managers; update group kGroupAIDrivers; main
/// thread. World units, seconds.
class TrafficManipulator_G : public ObjectGame_Z, public HubTrafficSlots {
public:
    static constexpr float kCellSize = 2000.0f;
    static constexpr int32_t kCells = 16;
    static constexpr int32_t kCandidates = 5;
    /// One traffic vehicle per this many units of circuit.
    static constexpr float kUnitsPerVehicle = 600.0f;
    /// A point is offered within this distance of the player and of the look-ahead point.
    static constexpr float kPlayerReach = 450.0f;
    static constexpr float kAheadReach = 350.0f;
    static constexpr float kLookAhead = 225.0f;
    /// A vehicle pushed this far from its place holds its circuit.
    static constexpr float kPushedOff = 5.0f;
    /// The catalogue's fleet models: a cell vehicle is a big truck when its noise is above 0.5.
    static const char* const kBigTruck;
    static const char* const kJeep;

    void Init() override;
    /// UpdateTraffic on the level's world, with the local player read unless playerFixed.
    void Update(float dt) override;
    /// The frame: nothing while the traffic is switched off (all cell traffic removed) or the game
    /// is paused, or without roads and a road graph; then the clock, the cells, the realization.
    void UpdateTraffic(const RaceWorld& world, float dt);
    /// Keeps the traffic clock moving forward against the game clock and writes it back there.
    void UpdateClock(Time40_Z& game);
    /// The 16 cells around the player: new circuits for new cells, their vehicles placed by their
    /// clocks and the near ones offered as candidates.
    void UpdateCells(const RaceWorld& world, float dt);
    /// Takes the squared distance into a candidate slot, evicting the farthest occupant; the slot
    /// or -1 when the value is the largest.
    int32_t OfferCandidate(float squaredDistance) override;
    /// Realizes and drives the five candidates.
    void UpdateNearVehicles(const RaceWorld& world, float dt);
    /// Poses the record's vehicle on its circuit's road for the frame.
    void PlaceVehicle(TrafficCircuit& circuit, TrafficVehicleRecord& record, const RaceWorld& world, float dt);
    /// Removes the realized vehicle of that slot (nothing when free).
    void RemoveVehicle(int32_t slot) override;
    /// Removes every cell's vehicles and empties the cells (nothing before the first realization).
    void ClearCellTraffic();

    /// The slot of a cell in the cache and its key.
    static int32_t SlotOfCell(int32_t i, int32_t j) { return (j & 3) * 4 + (i & 3); }
    static int32_t KeyOfCell(int32_t i, int32_t j);
    /// Whether a point of a circuit is near enough to be offered: within 450 of the player p and
    /// 350 of the look-ahead point.
    static bool IsNearPoint(const Vec2f& q, const Vec2f& p, const Vec2f& ahead);
    /// The traffic vehicles of a circuit of that length: one per 600 units, 1 to 16.
    static int32_t VehiclesForLength(float length);
    /// Where vehicle k of the slot's cell stands at the circuit's time: its distance along the loop.
    float VehicleDistance(const TrafficCellSlot& cell, int32_t slotIndex, int32_t k) const;

    /// The traffic's lines of "WriteGameLog": the switch and clock, the cell slots, the records.
    void AppendLog(std::string& text) const;

    // The hub traffic's side of the five candidates and realized vehicles (HubTrafficSlots).
    void TakeHubCandidate(int32_t candidate, HubTrafficItem& item) override;
    void SetVehicleDistance(int32_t slot, float distance) override { records[slot].distance = distance; }
    bool GetVehiclePosition(int32_t slot, Vec3f& out) override;
    PhysicObj_Z* GetVehicleBody(int32_t slot) override;

    /// The realized vehicle nearest the point over x and z: its slot, -1 when none is realized.
    int32_t FindNearestVehicle(const Vec3f& point) const;

    // The hubs' traffic vehicles (TrafficManipulator_G_Hub.cpp).
    /// The hub traffic entry (hub list index, entry index) joins the traffic.
    int32_t AddHubTrafficVehicle(int32_t hubIndex, int32_t entryIndex, const HubElement& element);
    /// Rebuilds the hub traffic grid when items were added since it was built.
    void RebuildHubGridIfDirty() { hubTraffic.RebuildGridIfDirty(); }
    /// The per-frame hub traffic pass, after the cell traffic, on a generated world whose road
    /// graph is ready; nothing otherwise.
    void UpdateHubVehicles(const Time40_Z& gameClock, float dt);
    /// The map's list of one hub (HubTraffic::ListHubVehicles) on this manager's world.
    int32_t ListHubVehicles(HubMapRecord* out, int32_t max, int32_t hubIndex, const Time40_Z& gameClock);
    int32_t ListNearHubVehicles(HubMapRecord* out, int32_t max) const;
    /// The road graph of its game's generated world while it is ready; null otherwise.
    RoadGraph* ReadyRoadGraph() const;

    HubTraffic hubTraffic;
    /// The career's side of the hub traffic (entries, rewards, messages); the module installs it.
    HubTrafficHost* hubHost = nullptr;
    /// The road traffic's five candidates and realized vehicles, shared with the hub traffic.
    HubTrafficSlots* hubSlots = this;

    TrafficCellSlot cells[kCells];
    TrafficCandidate candidates[kCandidates];
    TrafficVehicleRecord records[kCandidates];
    Time40_Z trafficClock;
    /// 1 until the first realization pass; while set a reset has nothing to remove.
    uint8_t fresh = 1;

    /// The level's world and game clock (the game module fills them; tests their own).
    RaceWorld (*worldOf)() = nullptr;
    Time40_Z* (*gameClockOf)() = nullptr;
    /// The player of the frame; read from the local-player queries unless playerFixed.
    TrafficPlayer player;
    bool playerFixed = false;
    /// Makes a vehicle agent instead of the item manager (tests).
    std::function<Handle_Z()> spawnVehicle;

private:
    void ReadPlayer();
    ItemMgr_G* Items() const;
    bool IsGamePaused() const;
    void UpdateCell(TrafficCellSlot& cell, int32_t slotIndex, const RaceWorld& world, float dt, const Vec2f& p,
                    const Vec2f& ahead);
    void FillCell(TrafficCellSlot& cell, int32_t i, int32_t j, int32_t key, const RaceWorld& world);
    void RemoveCellVehicle(TrafficCellSlot& cell, int32_t k);
    void RemoveCellVehicles(TrafficCellSlot& cell);
    bool Realize(TrafficCandidate& candidate, const RaceWorld& world);
    Handle_Z CreateVehicle(const TrafficVehicleRecord& record, bool hubVehicle);
    void Drive(MVehicle_G& vehicle, TrafficVehicleRecord& record, const Quat& previous, float dt);
};

/// The catch check of a body that the player's vehicle touched, when the body carries the
/// catchable hub vehicle flag: see HubTraffic::CheckCatch. False without a host.
bool CheckHubVehicleCatch(const PhysicObj_Z& touched, TrafficManipulator_G& manager);
/// The traffic's reaction to a vehicle touching one of its cars, told with that car's agent (the
/// vehicle agent, or its body's agent as the contact hook names it): the catch check
/// (HubTraffic::CheckCatch) at the car's position. False for an agent that is neither, or without
/// a host.
bool CatchTouchedHubVehicle(const ABC_Agent& agent, TrafficManipulator_G& manager);
