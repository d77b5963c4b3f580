/*
 * Computes where traffic would be on the road circuits around the player and picks the few points
 * that may become real vehicles. A frame advances the shared clock, empties the candidates, reads
 * the player, lets the cells and then the hub traffic compete for the same candidate slots, and
 * realizes the winners last. A vehicle's place is derived from its circuit's clock, so a point
 * needs no simulation while nobody is near it. Realized vehicles are referred to by record index,
 * with -1 for none.
 */
#include "game/ai/TrafficManipulator_G.h"

#include "engine/kernel/ServiceSwitches.h"
#include "engine/scene/UpdateGroups.h"
#include "game/agents/LocalPlayer.h"
#include "game/vehicles/VehicleServices.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// The traffic clock keeps at least this many milliseconds ahead of its last value each frame.
constexpr uint64_t kLeastClockStep = 10;
// A traffic clock more than this many milliseconds ahead of the game clock means the game clock
// went back: the traffic starts again from the game clock.
constexpr uint64_t kClockJumpBack = 1000;

int32_t CellOf(float coordinate)
{
    // Floor, not truncation: truncating would put both -1 and +1 in cell 0 and make that cell
    // twice as wide.
    return static_cast<int32_t>(std::floor(coordinate * (1.0f / TrafficManipulator_G::kCellSize)));
}

float SquaredDistance(const Vec2f& a, const Vec2f& b)
{
    const Vec2f d = a - b;
    return d.x * d.x + d.y * d.y;
}

} // namespace

// Leaves squaredDistance alone, so a caller that empties or refills the slot has to set it as
// well.
void TrafficCandidate::Forget()
{
    cell = nullptr;
    hubItem = nullptr;
    hub = TrafficHubOccupant();
    vehicleIndex = -1;
}

void TrafficManipulator_G::Init()
{
    ObjectGame_Z::Init();
    if (GetGroup() != kGroupAIDrivers)
        SetGroup(kGroupAIDrivers);
}

int32_t TrafficManipulator_G::KeyOfCell(int32_t i, int32_t j)
{
    // j fills the high 16 bits and i the low 16. The mask keeps a negative i from flipping j's
    // bits: i = -1, j = 2 gives 0x0002FFFF.
    return static_cast<int32_t>((static_cast<uint32_t>(j) << 16) ^ (static_cast<uint32_t>(i) & 0xFFFFu));
}

bool TrafficManipulator_G::IsNearPoint(const Vec2f& q, const Vec2f& p, const Vec2f& ahead)
{
    // Both circles must contain the point. With a unit forward axis the look-ahead centre is 225
    // in front, so a point straight ahead passes up to 450 away, but one straight behind only up
    // to 125 (350 - 225).
    return SquaredDistance(q, p) < kPlayerReach * kPlayerReach && SquaredDistance(q, ahead) < kAheadReach * kAheadReach;
}

int32_t TrafficManipulator_G::VehiclesForLength(float length)
{
    const float period = length / TrafficCircuit::kSpeed;
    // The speed cancels out, leaving length / 600: 1500 units give 2 vehicles, 500 give 0 raised
    // to 1, and 12000 give 20 cut to 16, the size of the slot's arrays.
    const auto count = static_cast<int32_t>(std::trunc(period * TrafficCircuit::kSpeed / kUnitsPerVehicle));
    return std::clamp(count, 1, TrafficCellSlot::kMostVehicles);
}

void TrafficManipulator_G::Update(float dt)
{
    // Only a manager of a game whose world is loaded drives; tools and tests call the steps.
    if (GetWorld().Get() == nullptr || worldOf == nullptr)
        return;
    const RaceWorld world = worldOf();
    // Traffic runs only on a generated world (kind 1); switched off it is cleared on any.
    if ((world.world != nullptr && world.world->Kind() == 1) || TrafficSwitch == 0)
        UpdateTraffic(world, dt);
}

void TrafficManipulator_G::UpdateTraffic(const RaceWorld& world, float dt)
{
    if (TrafficSwitch == 0) {
        ClearCellTraffic();
        return;
    }
    if (IsGamePaused() || world.roads == nullptr || world.graph == nullptr || !world.graph->IsBound())
        return;
    hubTraffic.RebuildGridIfDirty();
    if (Time40_Z* game = gameClockOf != nullptr ? gameClockOf() : nullptr)
        UpdateClock(*game);
    // Last frame's occupants must go before anything is offered: a stale one would compete with
    // its old distance and could have its vehicle removed on eviction. kNone makes an empty slot
    // the farthest, so it is taken first.
    for (TrafficCandidate& candidate : candidates) {
        candidate.squaredDistance = TrafficCandidate::kNone;
        candidate.Forget();
    }
    ReadPlayer();
    UpdateCells(world, dt);
    // Runs after the cells and before the realization, since a hub item may still evict a cell
    // vehicle from the candidates.
    hubTraffic.UpdateHubVehicles({world.graph, player.position, this, hubHost}, trafficClock, dt);
    UpdateNearVehicles(world, dt);
}

void TrafficManipulator_G::UpdateClock(Time40_Z& game)
{
    uint64_t g = game.Get();
    const uint64_t t = trafficClock.Get();
    // With the traffic clock at 5000, a game clock of 5004 becomes 5010, 5016 stays 5016, and 3900
    // clears the cells and restarts at 3900. A traffic clock of 0 counts as not yet set and takes
    // the game time unchanged.
    if (t != 0 && t > g + kClockJumpBack)
        ClearCellTraffic();
    else if (t != 0)
        g = std::max(g, t + kLeastClockStep);
    trafficClock.Set(g);
    game.Set(g);
}

void TrafficManipulator_G::ReadPlayer()
{
    if (playerFixed)
        return;
    player = TrafficPlayer();
    player.present = GetLocalPlayerPosition(player.position);
    if (player.present)
        GetLocalPlayerNodeForward(player.forward);
}

bool TrafficManipulator_G::IsGamePaused() const
{
    VehicleServices* services = VehicleServices::Current();
    return services != nullptr && services->IsGamePaused();
}

void TrafficManipulator_G::UpdateCells(const RaceWorld& world, float dt)
{
    const Vec2f p{player.position.x, player.position.z};
    const Vec2f f{player.forward.x, player.forward.z};
    const Vec2f ahead = p + f * kLookAhead;
    const int32_t ci = CellOf(p.x);
    const int32_t cj = CellOf(p.y);
    // Four consecutive indices differ in their low two bits, so the 16 cells land in 16 different
    // slots. As each search box spans two cells, the boxes together reach two cells to either side
    // of the player's own.
    for (int32_t i = ci - 2; i <= ci + 1; ++i)
        for (int32_t j = cj - 2; j <= cj + 1; ++j) {
            const int32_t slotIndex = SlotOfCell(i, j);
            TrafficCellSlot& cell = cells[slotIndex];
            const int32_t key = KeyOfCell(i, j);
            // A different key means the slot still holds a cell the player has left. A cell filled
            // here gets its first clock and places on the next frame.
            if (cell.key != key)
                FillCell(cell, i, j, key, world);
            else if (cell.vehicleCount > 0)
                UpdateCell(cell, slotIndex, world, dt, p, ahead);
        }
}

void TrafficManipulator_G::FillCell(TrafficCellSlot& cell, int32_t i, int32_t j, int32_t key, const RaceWorld& world)
{
    // Must precede the reset of vehicleCount, which tells RemoveCellVehicles how many entries to
    // visit.
    RemoveCellVehicles(cell);
    // Set before the search, so that a cell without a loop is remembered as empty and not searched
    // again every frame.
    cell.key = key;
    cell.vehicleCount = 0;
    // The search box is two cells wide, so neighbouring boxes overlap by one cell.
    const Vec2f low{kCellSize * float(i), kCellSize * float(j)};
    const Vec2f high{kCellSize * float(i + 2), kCellSize * float(j + 2)};
    RoadLoop loop;
    if (world.graph == nullptr || world.graph->FindLoop(low, high, loop) <= 0 || !(loop.length > 0.0f))
        return;
    cell.circuit.Start(loop);
    cell.vehicleCount = VehiclesForLength(loop.length);
    for (int32_t k = 0; k < cell.vehicleCount; ++k) {
        cell.realized[k] = -1;
        cell.places[k] = LoopCursor();
        world.graph->SetLoopCursor(cell.places[k], cell.circuit.loop, 0.0f);
    }
}

float TrafficManipulator_G::VehicleDistance(const TrafficCellSlot& cell, int32_t slotIndex, int32_t k) const
{
    const TrafficCircuit& circuit = cell.circuit;
    // In seconds, not units: the time between two neighbouring vehicles.
    const float spacing = circuit.period / float(cell.vehicleCount);
    // Staggers the slots by at most 15/32 of a spacing, so equal circuits in different slots don't
    // run in unison.
    const float phase = float(slotIndex % kCells) * spacing / 32.0f;
    // The clock modulo the period in whole milliseconds: the same time always gives the same place.
    const int64_t periodMs = Time40_Z::RoundMilliseconds(circuit.period);
    if (periodMs <= 0)
        return 0.0f;
    const int64_t at = static_cast<int64_t>(circuit.clock.Get()) + Time40_Z::RoundMilliseconds(float(k) * spacing);
    const float t = float(at % periodMs) * 0.001f;
    float d = (t + phase) * circuit.speed;
    // One subtraction is enough because the phase is under half a spacing. Length 1700 has a
    // period of 100 s and 2 vehicles 50 s apart; in slot 8 the phase is 12.5 s. Vehicle 1 at clock
    // 140 s has t = 90, so d = 102.5 * 17 = 1742.5, which wraps to 42.5.
    if (d > circuit.loop.length)
        d -= circuit.loop.length;
    return d;
}

void TrafficManipulator_G::UpdateCell(TrafficCellSlot& cell, int32_t slotIndex, const RaceWorld& world, float dt,
                                      const Vec2f& p, const Vec2f& ahead)
{
    // The traffic clock is the game clock of this frame (UpdateClock wrote it into both).
    cell.circuit.AdvanceClock(trafficClock, dt);
    bool seen = false;
    for (int32_t k = 0; k < cell.vehicleCount; ++k) {
        const float d = VehicleDistance(cell, slotIndex, k);
        world.graph->SetLoopCursor(cell.places[k], cell.circuit.loop, d);
        if (cell.realized[k] >= 0)
            records[cell.realized[k]].distance = d;
        const Vec2f q = cell.places[k].Position();
        if (IsNearPoint(q, p, ahead)) {
            const int32_t slot = OfferCandidate(SquaredDistance(q, p));
            if (slot >= 0) {
                candidates[slot].cell = &cell;
                candidates[slot].vehicleIndex = static_cast<int16_t>(k);
                seen = true;
                // Skips the removal below, so a vehicle already realized for this point survives.
                // Points out of reach or refused by OfferCandidate lose theirs.
                continue;
            }
        }
        RemoveCellVehicle(cell, k);
    }
    // No point of this circuit became a candidate, so a held or slowly catching-up clock can run
    // at the faster unseen rate.
    if (!seen && cell.circuit.catchUp != TrafficCircuit::CatchUp::InStep)
        cell.circuit.catchUp = TrafficCircuit::CatchUp::CatchingUpUnseen;
}

int32_t TrafficManipulator_G::OfferCandidate(float squaredDistance)
{
    int32_t largest = 0;
    for (int32_t s = 1; s < kCandidates; ++s)
        if (candidates[s].squaredDistance >= candidates[largest].squaredDistance)
            largest = s;
    // An equal distance still gets in and replaces the occupant.
    if (squaredDistance > candidates[largest].squaredDistance)
        return -1;
    TrafficCandidate& chosen = candidates[largest];
    // The evicted occupant's vehicle is removed at once, which frees its record. A hub item's
    // index is written back through its pointer, or the item would go on naming a removed vehicle.
    if (chosen.cell != nullptr && chosen.vehicleIndex >= 0)
        RemoveCellVehicle(*chosen.cell, chosen.vehicleIndex);
    else if (chosen.hub.vehicleSlot != nullptr && *chosen.hub.vehicleSlot >= 0) {
        RemoveVehicle(*chosen.hub.vehicleSlot);
        *chosen.hub.vehicleSlot = -1;
    }
    chosen.Forget();
    chosen.squaredDistance = squaredDistance;
    return largest;
}

void TrafficManipulator_G::RemoveCellVehicle(TrafficCellSlot& cell, int32_t k)
{
    if (cell.realized[k] < 0)
        return;
    RemoveVehicle(cell.realized[k]);
    cell.realized[k] = -1;
}

void TrafficManipulator_G::RemoveCellVehicles(TrafficCellSlot& cell)
{
    for (int32_t k = cell.vehicleCount - 1; k >= 0; --k)
        RemoveCellVehicle(cell, k);
}

void TrafficManipulator_G::ClearCellTraffic()
{
    // While fresh is set the cells also keep their keys and circuits.
    if (fresh != 0)
        return;
    for (TrafficCellSlot& cell : cells) {
        RemoveCellVehicles(cell);
        cell.vehicleCount = 0;
        // Forces a new loop search the next time UpdateCells reaches this slot.
        cell.key = TrafficCellSlot::kEmptyKey;
    }
}
