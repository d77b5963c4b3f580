/*
 * Drives the hubs' traffic vehicles round closed road loops. Add registers an entry in the stock,
 * which finds items by place, and in states, which holds what moves; both use the same item
 * number. Each UpdateHubVehicles pass picks the items near the player plus those of a forced hub,
 * frees the ones that dropped out, moves the rest along their circuits and offers the nearest for
 * a real vehicle slot. CheckCatch and the two list methods then read the positions, distances and
 * slots that the pass left behind.
 */
#include "game/ai/HubTraffic.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/maths/Quat.h"
#include "engine/physics/PhysicObj_Z.h"
#include "game/ai/HubElement.h"
#include "game/ai/HubTrafficLinks.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// The shown direction turns toward the driving direction by the damping law at this rate.
constexpr float kShownTurnRate = 2.0f;
// Compared with a squared length, so a direction shorter than about 0.032 counts as not set yet.
constexpr float kShownDirectionMinSq = 0.001f;
// The map's pass for a newly forced hub runs with this frame time.
constexpr float kForcedPassSeconds = 0.1f;

float HubSquaredDistance(const Vec2f& a, const Vec3f& b)
{
    // The y of a ground point is the world's z; height plays no part in this distance.
    const float dx = a.x - b.x;
    const float dz = a.y - b.z;
    return dx * dx + dz * dz;
}

Vec2f TurnShownDirection(const Vec2f& shown, const Vec2f& target, float dt)
{
    const Vec3f forward(0.0f, 0.0f, 1.0f);
    // Both directions become rotations away from the same forward axis, so they can be blended and
    // the result read back by rotating that axis.
    const Quat to = Quat::FromTwoVectors(forward, Vec3f(target.x, 0.0f, target.y));
    const Quat from = Quat::FromTwoVectors(forward, Vec3f(shown.x, 0.0f, shown.y));
    const Vec3f turned = Quat::RotateVector(Quat::SlerpClamped(to, from, kShownTurnRate, dt), forward);
    return Vec2f(turned.x, turned.z);
}

// ((circuit clock + phase x period) modulo the period) x speed, less the length beyond it.
float DistanceOnCircuit(const TrafficCircuit& circuit, float phase)
{
    // Works on a copy, so the phase never builds up in the circuit's own clock. With clock 30,
    // period 100, phase 0.8 and speed 12, the time is 110 modulo 100 = 10 and the distance 120.
    Time40_Z shifted = circuit.clock;
    shifted.AddSeconds(phase * circuit.period);
    float d = shifted.ModSeconds(circuit.period) * circuit.speed;
    if (d > circuit.loop.length)
        d -= circuit.loop.length;
    return d;
}

uint32_t PackChannel(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128, which makes the default colour
    // 0xFF808080.
    return static_cast<uint32_t>(std::lround(clamped * 255.0f));
}

} // namespace

uint32_t HubElement::PackedColour() const
{
    return (PackChannel(colour[3]) << 24) | (PackChannel(colour[0]) << 16) | (PackChannel(colour[1]) << 8) |
           PackChannel(colour[2]);
}

int32_t HubElement::MessageKind() const
{
    switch (rewardType) {
    case kVistaPoint:
        return 10;
    case kVehicleLivery:
        return 9;
    case kChallenge:
        return 11;
    case kVehicle:
        return 8;
    default:
        return -1;
    }
}

int32_t HubTraffic::Add(int32_t hubIndex, int32_t entryIndex, const HubElement& element, const GenWorldTerrain_Z* world)
{
    const float* r = element.rect;
    const int32_t item = stock.AddItem(hubIndex, entryIndex, r[0], r[1], r[2], r[3]);
    // Every stock item needs its state appended in the same call, since the other methods index
    // states with the stock's item number.
    HubTrafficItem& state = states.emplace_back();
    state.colour = element.PackedColour();
    state.mesh = element.vehicleKey;
    state.catchable = element.caught == 0;
    // The point depends only on the entry's corner, hub and reward, which spreads the starting
    // phases without storing them. The added ones keep hub 0 and reward 0 from cancelling the
    // corner's coordinates.
    const Vec3f noisePoint(r[0] * static_cast<float>(hubIndex + 1), 0.0f,
                           r[1] * static_cast<float>(element.rewardType + 1));
    state.phase = world != nullptr ? world->GetGroundRandom(noisePoint) : 0.0f;
    return item;
}

void HubTraffic::RemoveItemVehicle(int32_t item, HubTrafficSlots* slots)
{
    HubTrafficItem& state = states[static_cast<size_t>(item)];
    if (state.vehicleSlot >= 0 && slots != nullptr)
        slots->RemoveVehicle(state.vehicleSlot);
    state.vehicleSlot = -1;
}

void HubTraffic::FreeCircuit(int32_t item)
{
    HubTrafficItem& state = states[static_cast<size_t>(item)];
    state.circuit.reset();
    state.place = LoopCursor();
    // Lets the item search for a loop again when it next becomes active.
    state.circuitAsked = false;
}

bool HubTraffic::MoveItem(int32_t item, const HubTrafficFrame& frame, const Time40_Z& gameClock, float dt)
{
    HubTrafficItem& state = states[static_cast<size_t>(item)];
    if (state.circuit == nullptr) {
        if (state.circuitAsked || frame.graph == nullptr)
            return false;
        // Set before the search, so that a failed one is not repeated in each pass while the item
        // stays active.
        state.circuitAsked = true;
        // The box holds world units divided by two; a stored 150 stands for 300.
        const int16_t* b = stock.Item(item).box;
        auto circuit = std::make_unique<TrafficCircuit>();
        if (frame.graph->FindLoop(Vec2f(b[0] * 2.0f, b[1] * 2.0f), Vec2f(b[2] * 2.0f, b[3] * 2.0f), circuit->loop) == 0 ||
            !(circuit->loop.length > 0.0f))
            return false;
        circuit->Start(circuit->loop);
        state.circuit = std::move(circuit);
        frame.graph->SetLoopCursor(state.place, state.circuit->loop, 0.0f);
        // A zero direction makes the code below take the heading at once, not turn toward it from
        // an old one.
        state.shownDirection = Vec2f();
    }
    TrafficCircuit& circuit = *state.circuit;
    // While no vehicle is realized, a circuit that is out of step is switched to the unseen way of
    // catching up. This has to precede AdvanceClock, which moves the clock.
    if (state.vehicleSlot < 0 && circuit.catchUp != TrafficCircuit::CatchUp::InStep)
        circuit.catchUp = TrafficCircuit::CatchUp::CatchingUpUnseen;
    circuit.AdvanceClock(gameClock, dt);
    const float d = DistanceOnCircuit(circuit, state.phase);
    if (frame.graph != nullptr)
        frame.graph->SetLoopCursor(state.place, circuit.loop, d);
    // The realized vehicle gets the same distance as the cursor, so both stay at one place on the
    // loop.
    if (state.vehicleSlot >= 0 && frame.slots != nullptr)
        frame.slots->SetVehicleDistance(state.vehicleSlot, d);
    state.position = state.place.Position();
    state.direction = state.place.Heading();
    if (state.shownDirection.LengthSq() < kShownDirectionMinSq)
        state.shownDirection = state.direction;
    else
        state.shownDirection = TurnShownDirection(state.shownDirection, state.direction, dt);
    return true;
}

void HubTraffic::UpdateHubVehicles(const HubTrafficFrame& frame, const Time40_Z& gameClock, float dt)
{
    if (stock.GetNbItems() == 0)
        return;
    // The forced hub outlives as many passes as the countdown held: from 3, the fourth pass
    // reaches -1 and drops it. ListHubVehicles refills the countdown on each call.
    if (forcedHub >= 0 && --forcedCountdown < 0)
        forcedHub = -1;

    int32_t chosen[kMaxActive];
    const Vec3f& p = frame.player;
    int32_t count = stock.CollectInRect(p.x - kActiveHalfSide, p.z - kActiveHalfSide, p.x + kActiveHalfSide,
                                        p.z + kActiveHalfSide, chosen, kMaxActive);
    // The flag marks this pass's choice. It keeps the forced hub's items from being chosen twice
    // and shows below which active items have dropped out.
    for (int32_t k = 0; k < count; ++k)
        stock.Item(chosen[k]).flags |= SpecialTrafficItem::kSelected;
    if (forcedHub >= 0) {
        for (int32_t i = 0; i < stock.GetNbItems() && count < kMaxActive; ++i) {
            SpecialTrafficItem& item = stock.Item(i);
            if (item.hubIndex == forcedHub && (item.flags & SpecialTrafficItem::kSelected) == 0) {
                item.flags |= SpecialTrafficItem::kSelected;
                chosen[count++] = i;
            }
        }
    }
    // Must run while active still holds the previous pass's items and the flags are still set; the
    // loop after it overwrites the one and clears the other.
    for (int32_t k = 0; k < activeCount; ++k) {
        if ((stock.Item(active[k]).flags & SpecialTrafficItem::kSelected) == 0) {
            RemoveItemVehicle(active[k], frame.slots);
            FreeCircuit(active[k]);
        }
    }
    activeCount = static_cast<uint16_t>(count);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t item = chosen[k];
        active[k] = item;
        stock.Item(item).flags &= static_cast<uint8_t>(~SpecialTrafficItem::kSelected);
        HubTrafficItem& state = states[static_cast<size_t>(item)];
        // Stays in place when the item cannot be moved, which keeps it out of ListNearHubVehicles.
        state.squaredDistance = kFarAway;
        if (frame.host != nullptr) {
            const HubElement* element = frame.host->FindElement(stock.Item(item).hubIndex, stock.Item(item).entryIndex);
            // Read again from the career in each pass, so a caught or vanished entry stops being
            // catchable.
            state.catchable = element != nullptr && element->caught == 0;
        }
        if (!MoveItem(item, frame, gameClock, dt))
            continue;
        state.squaredDistance = HubSquaredDistance(state.position, p);
        const int32_t candidate =
            state.squaredDistance < kVehicleRangeSq && frame.slots != nullptr ? frame.slots->OfferCandidate(state.squaredDistance) : -1;
        // Out of range, without slots or refused as a candidate: in each case the item gives up
        // the vehicle it had.
        if (candidate < 0)
            RemoveItemVehicle(item, frame.slots);
        else
            frame.slots->TakeHubCandidate(candidate, state);
    }
}

bool HubTraffic::CheckCatch(const Vec3f& p, HubTrafficHost& host, HubTrafficSlots& slots)
{
    uint32_t cellCount = 0;
    const int32_t* entries = stock.GetCellItems(p.x, p.z, cellCount);
    int32_t nearest = -1;
    float nearestSq = kFarAway;
    for (uint32_t k = 0; k < cellCount; ++k) {
        const HubTrafficItem& state = states[static_cast<size_t>(entries[k])];
        Vec3f at;
        // Items without a circuit or a realized vehicle cannot have been touched.
        if (state.circuit == nullptr || state.vehicleSlot < 0 || !slots.GetVehiclePosition(state.vehicleSlot, at))
            continue;
        const float dx = at.x - p.x;
        const float dy = at.y - p.y;
        const float dz = at.z - p.z;
        const float sq = dx * dx + dy * dy + dz * dz;
        if (sq < nearestSq) {
            nearestSq = sq;
            nearest = entries[k];
        }
    }
    // Compares squared distances, height included, and also ends here when the cell had no
    // candidate.
    if (nearest < 0 || !(nearestSq < kCatchDistanceSq))
        return false;
    const SpecialTrafficItem& item = stock.Item(nearest);
    HubElement* element = host.FindElement(item.hubIndex, item.entryIndex);
    // An entry pays out once: it is marked as caught and its reward granted before the save
    // command is issued.
    if (element != nullptr && element->caught == 0) {
        element->caught = 1;
        element->reported = 1;
        host.GrantReward(item.hubIndex, *element);
        host.ExecLine("SaveGameData");
        const int32_t kind = element->MessageKind();
        // Just a vehicle reward passes its key along; the other kinds send -1.
        if (kind >= 0)
            host.ShowMessage(element->rewardType == HubElement::kVehicle ? static_cast<int32_t>(element->vehicleKey) : -1,
                             kind, kMessageSeconds);
    }
    // Also done when the entry had been caught before, so the body no longer carries the flags.
    // The result is true in that case too.
    states[static_cast<size_t>(nearest)].catchable = false;
    if (PhysicObj_Z* body = slots.GetVehicleBody(states[static_cast<size_t>(nearest)].vehicleSlot))
        body->contactFlags &= ~(kCatchableFlag | kTrafficFlag);
    return true;
}

void HubTraffic::WriteRecord(int32_t item, HubMapRecord& out, HubTrafficSlots* slots) const
{
    const HubTrafficItem& state = states[static_cast<size_t>(item)];
    out.x = state.position.x;
    out.z = state.position.y;
    Vec3f at;
    // Without a realized vehicle, vehicleX and vehicleZ keep the values the caller put there.
    if (state.vehicleSlot >= 0 && slots != nullptr && slots->GetVehiclePosition(state.vehicleSlot, at)) {
        out.vehicleX = at.x;
        out.vehicleZ = at.z;
    }
    out.directionX = state.shownDirection.x;
    out.directionZ = state.shownDirection.y;
    out.hubIndex = stock.Item(item).hubIndex;
    out.entryIndex = stock.Item(item).entryIndex;
}

int32_t HubTraffic::ListHubVehicles(HubMapRecord* out, int32_t max, int32_t hubIndex, const HubTrafficFrame& frame,
                                    const Time40_Z& gameClock)
{
    // The first call for a hub only forces it and runs a pass, so it returns 0; records come from
    // the next call for the same hub.
    const bool wasForced = forcedHub == hubIndex;
    forcedHub = hubIndex;
    forcedCountdown = kForcedPasses;
    if (!wasForced) {
        if (frame.graph != nullptr) {
            // The pass looks items up by place, so recently added ones must be in the grid first.
            stock.RebuildIfDirty();
            UpdateHubVehicles(frame, gameClock, kForcedPassSeconds);
        }
        return 0;
    }
    int32_t count = 0;
    for (int32_t i = 0; i < stock.GetNbItems() && count < max; ++i)
        if (stock.Item(i).hubIndex == hubIndex)
            WriteRecord(i, out[count++], frame.slots);
    return count;
}

int32_t HubTraffic::ListNearHubVehicles(HubMapRecord* out, int32_t max, HubTrafficSlots* slots) const
{
    int32_t count = 0;
    // Relies on the distances of the last update pass; items that could not move hold kFarAway.
    for (int32_t k = 0; k < activeCount && count < max; ++k)
        if (states[static_cast<size_t>(active[k])].squaredDistance < kVehicleRangeSq)
            WriteRecord(active[k], out[count++], slots);
    return count;
}

void HubTraffic::AppendLog(std::string& text) const
{
    AppendFormat(text, "hub traffic items %d active %u forced hub %d countdown %d\n", stock.GetNbItems(),
                 static_cast<unsigned>(activeCount), forcedHub, forcedCountdown);
    for (int32_t i = 0; i < stock.GetNbItems(); ++i) {
        const SpecialTrafficItem& item = stock.Item(i);
        const HubTrafficItem& state = states[static_cast<size_t>(i)];
        const bool circuit = state.circuit != nullptr;
        // An item without a circuit shows length -1 and position 0, and the box is doubled back
        // into world units.
        AppendFormat(text,
                     "  hub item %d hub %d entry %d box %d %d %d %d phase %.3f circuit %.1f vehicle slot %d at %.2f %.2f "
                     "heading %.3f %.3f\n",
                     i, item.hubIndex, item.entryIndex, item.box[0] * 2, item.box[1] * 2, item.box[2] * 2, item.box[3] * 2,
                     static_cast<double>(state.phase), circuit ? static_cast<double>(state.circuit->loop.length) : -1.0,
                     state.vehicleSlot, circuit ? static_cast<double>(state.position.x) : 0.0,
                     circuit ? static_cast<double>(state.position.y) : 0.0, static_cast<double>(state.shownDirection.x),
                     static_cast<double>(state.shownDirection.y));
    }
}
