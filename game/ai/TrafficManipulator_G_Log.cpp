// The traffic's lines of the game log: one line of state, one per filled cell slot, one per
// realized record.

#include "game/ai/TrafficManipulator_G.h"

#include "engine/kernel/ServiceSwitches.h"
#include "engine/kernel/AppendFormat.h"
#include "game/vehicles/MVehicle_G.h"

#include <cmath>

namespace {

// Turns a mesh key back into readable text by comparing it with the keys of the two fleet names. A
// hub vehicle takes its mesh from its own item, so another key is possible and prints as "other".
const char* MeshName(NameKey_Z mesh)
{
    if (mesh == NameKeyOf(TrafficManipulator_G::kBigTruck))
        return TrafficManipulator_G::kBigTruck;
    if (mesh == NameKeyOf(TrafficManipulator_G::kJeep))
        return TrafficManipulator_G::kJeep;
    return mesh == 0 ? "none" : "other";
}

} // namespace

void TrafficManipulator_G::AppendLog(std::string& text) const
{
    AppendFormat(text, "traffic switch %d clock %.3f s fresh %d\n", TrafficSwitch,
                 static_cast<double>(trafficClock.ToSeconds()), fresh);
    for (int32_t s = 0; s < kCells; ++s) {
        const TrafficCellSlot& cell = cells[s];
        // The empty key marks a slot without a cell. In a filled one the low half is read as
        // signed 16 bits: key 0x0002FFFF prints as cell -1 2. With no vehicles the circuit length
        // prints as 0.0 and the loop is not read.
        if (cell.key == TrafficCellSlot::kEmptyKey)
            continue;
        // The key keeps the cell's x in its low 16 bits and its z above them.
        AppendFormat(text, "traffic cell slot %d cell %d %d key 0x%08X circuit %.1f vehicles %d catch-up %d clock %.3f s\n",
                     s, static_cast<int32_t>(static_cast<int16_t>(cell.key & 0xFFFF)), cell.key >> 16,
                     static_cast<uint32_t>(cell.key), static_cast<double>(cell.vehicleCount > 0 ? cell.circuit.loop.length : 0.0f),
                     cell.vehicleCount, static_cast<int32_t>(cell.circuit.catchUp),
                     static_cast<double>(cell.circuit.clock.ToSeconds()));
    }
    for (int32_t r = 0; r < kCandidates; ++r) {
        const TrafficVehicleRecord& record = records[r];
        // RemoveVehicle clears a freed record's handle and place but leaves its other fields, so
        // just the slot number is printed.
        if (record.free != 0) {
            AppendFormat(text, "traffic vehicle %d free\n", r);
            continue;
        }
        // The lane: how far the vehicle stands left of its place's point, across the way it drives.
        float lane = 0.0f;
        if (record.place != nullptr) {
            const Vec2f g = record.place->Position();
            // Same side vector as in PlaceVehicle, with g.y holding the world z: driving along +x,
            // standing 1.5 further in z than the place gives lane 1.5.
            lane = record.direction.x * (record.position.z - g.y) - record.direction.z * (record.position.x - g.x);
        }
        // When the handle gives no MVehicle_G, the line shows agent 0 and speed 0.00, while the
        // pose still comes from the record.
        const auto* vehicle = dynamic_cast<const MVehicle_G*>(record.vehicle.Get());
        AppendFormat(text,
                     "traffic vehicle %d mesh %s colour %u agent %d placed %d distance %.1f position %.2f %.2f %.2f "
                     "direction %.3f %.3f lane %.2f speed %.2f\n",
                     r, MeshName(record.mesh), record.colour, vehicle != nullptr ? 1 : 0, record.placed,
                     static_cast<double>(record.distance), static_cast<double>(record.position.x),
                     static_cast<double>(record.position.y), static_cast<double>(record.position.z),
                     static_cast<double>(record.direction.x), static_cast<double>(record.direction.z),
                     static_cast<double>(lane),
                     static_cast<double>(vehicle != nullptr ? vehicle->velocity.Length() : 0.0f));
    }
}
