#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/Time40_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"
#include "game/ai/TrafficCircuit.h"
#include "worldgen/roads/RoadLoop.h"
#include "worldgen/roads/StockSpecialTraffic.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class GenWorldTerrain_Z;
class HubTrafficHost;
class HubTrafficSlots;
class RoadGraph;
struct HubElement;

/// One hub vehicle on the map: eight 32-bit values in this order. The vehicle position is written
/// only for an item with a realized vehicle; otherwise it keeps what the caller's array held.
struct HubMapRecord {
    float x = 0.0f;
    float z = 0.0f;
    float vehicleX = 0.0f;
    float vehicleZ = 0.0f;
    float directionX = 0.0f;
    float directionZ = 0.0f;
    int32_t hubIndex = -1;
    int32_t entryIndex = -1;
};
static_assert(sizeof(HubMapRecord) == 32);

/// The moving state of one hub traffic item (the store holds its box and marks): its realized
/// vehicle slot, its circuit and place on it, where it is and heads, and its looks. Items never
/// move in memory, so the road traffic may keep pointers to their slot and place.
struct HubTrafficItem {
    int16_t vehicleSlot = -1;
    /// The circuit of the box with its clock; null while inactive or when the box holds none.
    std::unique_ptr<TrafficCircuit> circuit;
    /// The vehicle's place on the circuit.
    LoopCursor place;
    /// The box was asked for a circuit since the item became active.
    bool circuitAsked = false;
    float squaredDistance = 1e20f;
    Vec2f position{1e20f, 1e20f};
    Vec2f direction;
    Vec2f shownDirection;
    /// Fraction of the circuit's period by which this vehicle runs ahead of the clock.
    float phase = 0.0f;
    /// The entry's colour (0xAARRGGBB) and vehicle, and whether it may still be caught.
    uint32_t colour = 0;
    NameKey_Z mesh = 0;
    bool catchable = false;
};

/// What one hub traffic pass works with: the road graph of the generated world, the player's
/// position and the road traffic whose vehicle slots it shares.
struct HubTrafficFrame {
    RoadGraph* graph = nullptr;
    Vec3f player;
    HubTrafficSlots* slots = nullptr;
    /// The career's entries: whether each may still be caught; null: every one may.
    HubTrafficHost* host = nullptr;
};

/// The hubs' traffic vehicles: each drives a road circuit inside its rectangle on the traffic's
/// clock and becomes a real vehicle while it is among the five traffic candidates nearest the
/// player within 1000 units. Items are added as the hub scripts declare them and live as long as
/// their owner (the traffic manager). An item is active, with a circuit, while its box meets the
/// square of +-1000 around the player or its hub is forced by the map; at most 32 are active.
/// Main thread; world units and seconds.
class HubTraffic {
public:
    static constexpr int32_t kMaxActive = 32;
    static constexpr float kActiveHalfSide = 1000.0f;
    static constexpr float kVehicleRangeSq = 1e6f;
    /// A touched body nearer than this (squared) to a hub vehicle catches it.
    static constexpr float kCatchDistanceSq = 10.0f;
    /// Hub passes a forced hub stays forced after the map's last request, less one.
    static constexpr int32_t kForcedPasses = 4;
    static constexpr float kFarAway = 1e20f;
    /// The catchable hub vehicle and the traffic vehicle, on the contact flags of a body.
    static constexpr uint32_t kCatchableFlag = 2;
    static constexpr uint32_t kTrafficFlag = 0x100;
    static constexpr float kMessageSeconds = 5.0f;

    /// Appends the item of hub entry (hubIndex, entryIndex) whose rectangle, reward and key the
    /// element gives; its phase is the generated world's noise (0 without one). Its index.
    int32_t Add(int32_t hubIndex, int32_t entryIndex, const HubElement& element, const GenWorldTerrain_Z* world);
    int32_t ItemCount() const { return stock.GetNbItems(); }
    const HubTrafficItem& State(int32_t item) const { return states[static_cast<size_t>(item)]; }
    const SpecialTrafficItem& Item(int32_t item) const { return stock.Item(item); }
    const StockSpecialTraffic& Stock() const { return stock; }
    /// Rebuilds the grid when items were added since the last build.
    void RebuildGridIfDirty() { stock.RebuildIfDirty(); }

    /// The per-frame pass, after the road traffic's cells: the forced hub's countdown, the active
    /// items chosen and moved, and each offered to the road traffic's candidates.
    void UpdateHubVehicles(const HubTrafficFrame& frame, const Time40_Z& gameClock, float dt);

    /// The catch check of a touched body at p: the realized hub vehicle nearest to p within the
    /// catch distance is caught; the first catch of its entry grants the reward, saves the game
    /// and shows the message. True when a vehicle was caught.
    bool CheckCatch(const Vec3f& p, HubTrafficHost& host, HubTrafficSlots& slots);

    /// The map's list of one hub: forces the hub for the next passes; when it was forced already,
    /// writes its items (at most max) and returns their number, otherwise runs one pass at once
    /// (frame.graph may be null: then nothing moves) and returns 0.
    int32_t ListHubVehicles(HubMapRecord* out, int32_t max, int32_t hubIndex, const HubTrafficFrame& frame,
                            const Time40_Z& gameClock);
    /// The active items within 1000 of the player, at most max.
    int32_t ListNearHubVehicles(HubMapRecord* out, int32_t max, HubTrafficSlots* slots) const;

    int32_t ForcedHub() const { return forcedHub; }
    int32_t ForcedCountdown() const { return forcedCountdown; }
    int32_t ActiveCount() const { return static_cast<int32_t>(activeCount); }
    int32_t ActiveItem(int32_t k) const { return active[k]; }

    /// The "WriteGameLog" lines: the forced hub and every item with its state.
    void AppendLog(std::string& text) const;

private:
    bool MoveItem(int32_t item, const HubTrafficFrame& frame, const Time40_Z& gameClock, float dt);
    void RemoveItemVehicle(int32_t item, HubTrafficSlots* slots);
    void FreeCircuit(int32_t item);
    void WriteRecord(int32_t item, HubMapRecord& out, HubTrafficSlots* slots) const;

    StockSpecialTraffic stock;
    std::deque<HubTrafficItem> states;
    int32_t active[kMaxActive] = {};
    uint16_t activeCount = 0;
    int32_t forcedHub = -1;
    int32_t forcedCountdown = 0;
};
