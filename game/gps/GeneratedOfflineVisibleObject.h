#pragma once

#include "game/gps/RaceGateGrid.h"
#include "game/gps/RaceQueries.h"
#include "game/gps/RaceServices.h"
#include "game/gps/Sead2D.h"
#include "game/gps/VisibleObjectContainer.h"
#include "game/items/MissionInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class GenWorldTerrain_Z;
class StockRoads;

/// The race container of the visible-object registry: it owns the race list of the current
/// level (a race's row is its index in the list), the grid of race starts and the grid of every
/// race gate. While no race runs it shows a start gate at every race start around the player and
/// offers the race whose start the player drives into; while a race runs it shows that race's
/// gates, flags, lights and map marks. Owned by the registry; main thread, except the gate
/// question, which the decor placement asks from the generation thread.
class GeneratedOfflineVisibleObject : public VisibleObjectContainer {
public:
    static constexpr uint32_t kTag = 0x8u << 28;
    /// Records reserved before a build.
    static constexpr size_t kReservedRaces = 300;
    /// The start grid: rows by start position over -70000 to 70000 in x and z, cells of 5000.
    static constexpr float kStartGridExtent = 70000.0f;
    static constexpr float kStartGridCell = 5000.0f;
    /// The offer zone is searched within this distance of the player.
    static constexpr float kOfferRadius = 100.0f;
    /// The global parameter that holds the smallest offset of a gate's posts.
    static constexpr int32_t kPostOffsetParameter = 360;
    /// Gates stand this much below the ground they are put on.
    static constexpr float kGateHeightOffset = -0.3f;
    /// A start or finish gate is at least this wide.
    static constexpr float kLeastStartWidth = 20.0f;
    static constexpr float kFinishSeparation = 0.1f;

    /// Entry kinds of the gates: middles 3 (start) and 7 (finish), posts 5 (left) and 6 (right),
    /// the map mark 9, flags 10 to 13 and lights 14 and 15.
    enum Kind : int32_t {
        kStartMiddle = 3,
        kLeftPost = 5,
        kRightPost = 6,
        kFinishMiddle = 7,
        kMapMark = 9,
        kLeftFlag = 10,
        kRightFlag = 11,
        kLeftFlag2 = 12,
        kRightFlag2 = 13,
        kLeftLight = 14,
        kRightLight = 15,
    };
    /// Sides of a key: 0 a middle part, 1 the right post, 2 the left post.
    static uint32_t GateKey(int32_t side, int32_t kind, int32_t index)
    {
        return kTag | static_cast<uint32_t>(side) << 25 | static_cast<uint32_t>(kind) << 16 |
               (static_cast<uint32_t>(index) & 0xFFFFu);
    }
    /// The library object that shows an entry kind; null for kinds without one.
    static const char* KindObject(int32_t kind);

    GeneratedOfflineVisibleObject() = default;
    ~GeneratedOfflineVisibleObject() override;
    const char* Name() const override { return "GeneratedOfflineVisibleObject"; }
    void Reset(VisibleObjectMgr_G& manager) override { registry = &manager; }
    void Update(VisibleObjectMgr_G& manager, float dt) override;
    void Collect(VisibleObjectMgr_G::VisibleEntryList& list, float radius) override;

    /// Empties the list, the start grid and the gate grid, ready for a build.
    void ResetRaceList();
    /// The generated world of the registry's game, looked for while none was found; kept after.
    GenWorldTerrain_Z* GetGenWorld();
    /// The world and roads the race queries read.
    RaceWorld World();
    /// Files the race's gates and start; nothing for a record outside the list.
    void RegisterMission(const MissionInfo& race);
    void AddMissionGates(int32_t row, const MissionInfo& race);
    void ClearRaceGates() { gates.Clear(); }
    /// Whether a sphere keeps off every gate: any thread.
    bool IsClearOfRaceGates(float x, float y, float z, float r) const;
    /// The first row whose name equals name ignoring ASCII case; -1 for none or a null name.
    int32_t FindMissionIndexByName(const char* name) const;
    MissionInfo* FindMissionByName(const char* name);

    /// One gate part: its entry made or refreshed, its post offset and turn, its object. keyIndex
    /// is the index in its key when that differs from the entry's index (the finish posts').
    void ReportGate(VisibleObjectMgr_G::VisibleEntryList& list, const Quat& rotation, const Vec3f& position,
                    const char* name, const MissionInfo& race, int32_t index, int32_t side, int32_t kind, float width,
                    int32_t keyIndex = -1);
    /// The finish gate's posts are keyed apart from the start's (the same kinds at the same row):
    /// their key index carries this bit.
    static constexpr int32_t kFinishKeyBit = 0x8000;
    /// Everything of the running race of that row.
    void ShowRunningRace(VisibleObjectMgr_G::VisibleEntryList& list, int32_t row);

    /// The races built from descriptions (generated and scripted), then with the edited races.
    int32_t describedCount = 0;
    /// Set while the player stands in the offer zone of a start gate.
    uint8_t inStartZone = 0;
    int32_t totalCount = 0;
    std::vector<MissionInfo> races;
    Sead2D startGrid;
    /// The gate grid, shared with the decor placement, which keeps a reference while it asks
    /// from the generation thread (the grid locks itself against a build).
    std::shared_ptr<RaceGateGrid> sharedGates = std::make_shared<RaceGateGrid>();
    RaceGateGrid& gates = *sharedGates;
    RaceServices services;
    /// The registry's generated world: found on first use, or given by a test.
    GenWorldTerrain_Z* genWorld = nullptr;
    /// The road store the race list was last built on: the gates' roads (else the world's).
    const StockRoads* gateRoads = nullptr;

private:
    /// The three parts of a gate all exist and are spawned: they are kept for the frame.
    bool GateKept(VisibleObjectMgr_G::VisibleEntryList& list, int32_t row, int32_t posts, int32_t middle);
    void ShowGate(VisibleObjectMgr_G::VisibleEntryList& list, int32_t row, bool finish);
    void ShowCheckpoint(VisibleObjectMgr_G::VisibleEntryList& list, const MissionInfo& race, int32_t i, int32_t next);
    void ReportPair(VisibleObjectMgr_G::VisibleEntryList& list, const MissionInfo& race, int32_t i, int32_t rightKind,
                    int32_t leftKind, float width);
    void Offer(int32_t row, MissionInfo& race, RaceOfferHud& hud, bool& stop);
    Game_Z* RegistryGame() const;

    VisibleObjectMgr_G* registry = nullptr;
};

/// The result blocks of a race never played.
void InitResultBlock(RaceResultBlock& block);
/// Stores the option level clamped to 0 to 5.
void SetOptionLevel(RaceResultBlock& block, int32_t level);
