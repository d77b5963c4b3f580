// The realized traffic vehicles: made for the five candidates, posed on their circuits' roads each
// frame and given back when they leave the five.

#include "game/ai/TrafficManipulator_G.h"

#include "engine/anim/Skel_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "game/items/ItemMgr_G.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/VehicleServices.h"
#include "game/vehicles/VehiclesDataMgr_G.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// Contact flags of a traffic vehicle's body: every one carries the traffic flag, a hub vehicle
// that may still be caught the catchable flag as well.
constexpr uint32_t kTrafficContact = 0x100;
constexpr uint32_t kCatchableContact = 2;
// Half of the road's paved half width, at least this: the lane's offset from the road's middle.
constexpr float kLeastLaneOffset = 1.5f;
// A vehicle within this distance of its lane eases onto it; farther it is put there at once.
constexpr float kEaseReach = 20.0f;
constexpr int32_t kLastColour = 9;

} // namespace

// The fleet's two models.
const char* const TrafficManipulator_G::kBigTruck = "MESH_ID_FLOTTE_BIGTRUCK_1";
const char* const TrafficManipulator_G::kJeep = "MESH_ID_FLOTTE_JEEP_1";

namespace {

Vec2f Unit(const Vec2f& v)
{
    const float length = v.Length();
    return length > 1e-6f ? v / length : Vec2f{0.0f, 1.0f};
}

} // namespace

ItemMgr_G* TrafficManipulator_G::Items() const
{
    VehicleServices* services = VehicleServices::Current();
    return services != nullptr ? services->GetItemManager() : nullptr;
}

void TrafficManipulator_G::UpdateNearVehicles(const RaceWorld& world, float dt)
{
    for (TrafficCandidate& candidate : candidates) {
        if (candidate.IsEmpty())
            continue;
        int32_t slot = candidate.cell != nullptr ? candidate.cell->realized[candidate.vehicleIndex]
                                                 : (candidate.hub.vehicleSlot != nullptr ? *candidate.hub.vehicleSlot : -1);
        if (slot < 0) {
            if (!Realize(candidate, world))
                continue;
            slot = candidate.cell != nullptr ? candidate.cell->realized[candidate.vehicleIndex] : *candidate.hub.vehicleSlot;
        }
        TrafficVehicleRecord& record = records[slot];
        auto* vehicle = dynamic_cast<MVehicle_G*>(record.vehicle.Get());
        if (vehicle != nullptr)
            if (IT_Dyn_VehicleMove_G* mover = vehicle->GetDynMove()) {
                mover->contactFlags |= kTrafficContact | (candidate.hub.catchable ? kCatchableContact : 0u);
                // The contact hook of either body tells the traffic when the player touches this car.
                vehicle->MarkBody(MVehicle_G::kTrafficBodyMarker, true);
            }
        TrafficCircuit* circuit = candidate.cell != nullptr ? &candidate.cell->circuit : candidate.hub.circuit;
        if (circuit != nullptr)
            PlaceVehicle(*circuit, record, world, dt);
    }
    fresh = 0;
}

bool TrafficManipulator_G::Realize(TrafficCandidate& candidate, const RaceWorld& world)
{
    int32_t slot = 0;
    while (slot < kCandidates && records[slot].free == 0)
        ++slot;
    if (slot == kCandidates)
        return false;
    TrafficVehicleRecord& record = records[slot];
    const bool hub = candidate.cell == nullptr;
    if (hub) {
        if (candidate.hub.vehicleSlot == nullptr || candidate.hub.place == nullptr)
            return false;
        record.colour = candidate.hub.colour;
        record.mesh = candidate.hub.mesh;
        record.place = candidate.hub.place;
    } else {
        const int32_t key = candidate.cell->key;
        const int32_t k = candidate.vehicleIndex;
        // The look of a traffic vehicle is fixed by its cell and its number on the circuit.
        const float n = world.world != nullptr
                            ? world.world->GetGroundRandom({float((key & 0xFFFF) + k), 0.0f, float(key >> 16)})
                            : 0.0f;
        record.colour = static_cast<uint32_t>(std::min(static_cast<int32_t>(std::trunc(n * 10.0f)), kLastColour));
        record.mesh = NameKeyOf(n > 0.5f ? kBigTruck : kJeep);
        record.place = &candidate.cell->places[k];
    }
    const Handle_Z made = CreateVehicle(record, hub);
    if (made.Get() == nullptr)
        return false;
    record.vehicle = made;
    record.position = Vec3f();
    record.orientation = Quat();
    record.placed = 0;
    record.free = 0;
    if (hub)
        *candidate.hub.vehicleSlot = static_cast<int16_t>(slot);
    else
        candidate.cell->realized[candidate.vehicleIndex] = static_cast<int8_t>(slot);
    return true;
}

Handle_Z TrafficManipulator_G::CreateVehicle(const TrafficVehicleRecord& record, bool hubVehicle)
{
    Handle_Z made;
    if (spawnVehicle)
        made = spawnVehicle();
    else if (ItemMgr_G* items = Items())
        made = items->SpawnNodeUnderObject(NameKeyOf("MVehicle_G"));
    auto* vehicle = dynamic_cast<MVehicle_G*>(made.Get());
    if (vehicle == nullptr)
        return Handle_Z();
    vehicle->isHubVehicle = hubVehicle ? 1 : 0;
    vehicle->visibilityRequest = 1;
    vehicle->UpdateNodeVisibility();
    vehicle->hasPilot = 1;
    VehicleServices* services = VehicleServices::Current();
    const VehiclesDataMgr_G* catalogue = services != nullptr ? services->GetCatalogue() : nullptr;
    vehicle->setupRequest = 1;
    vehicle->Setup(catalogue != nullptr ? catalogue->IndexOfVehicle(record.mesh) : -1);
    vehicle->SetColour(static_cast<int32_t>(record.colour), true);
    vehicle->bodyLivery.requested = -1;
    vehicle->ShowLiveryAtLod(0);
    if (Skel_Z* skeleton = vehicle->GetBodySkeleton())
        skeleton->SetRigPartsShown(false);
    vehicle->isPlayerVehicle = 0;
    // The mover leaves the drowned flag of a car that the game poses alone.
    vehicle->isRemote = 1;
    return made;
}

void TrafficManipulator_G::RemoveVehicle(int32_t slot)
{
    if (slot < 0 || slot >= kCandidates)
        return;
    TrafficVehicleRecord& record = records[slot];
    if (record.free != 0)
        return;
    if (auto* vehicle = dynamic_cast<MVehicle_G*>(record.vehicle.Get())) {
        if (IT_Dyn_VehicleMove_G* mover = vehicle->GetDynMove())
            mover->contactFlags &= ~(kTrafficContact | kCatchableContact);
        vehicle->MarkBody(MVehicle_G::kTrafficBodyMarker, false);
        if (ItemMgr_G* items = Items())
            items->RemoveNodeInstance(record.vehicle);
    }
    record.vehicle = Handle_Z();
    record.place = nullptr;
    record.placed = 0;
    record.free = 1;
}

void TrafficManipulator_G::PlaceVehicle(TrafficCircuit& circuit, TrafficVehicleRecord& record, const RaceWorld& world,
                                        float dt)
{
    if (record.place == nullptr || record.place->loop == nullptr || world.graph == nullptr)
        return;
    const LoopCursor& place = *record.place;
    const Vec2f g = place.Position();
    auto* vehicle = dynamic_cast<MVehicle_G*>(record.vehicle.Get());
    // Pushed off its place, the vehicle holds its whole circuit until it is back.
    if (record.placed != 0 && vehicle != nullptr) {
        const Vec2f actual{vehicle->position.x, vehicle->position.z};
        const bool pushed = (actual - Vec2f{record.position.x, record.position.z}).LengthSq() > kPushedOff * kPushedOff;
        if (pushed)
            circuit.catchUp = TrafficCircuit::CatchUp::Held;
        else if (circuit.catchUp == TrafficCircuit::CatchUp::Held)
            circuit.catchUp = TrafficCircuit::CatchUp::CatchingUp;
    }
    // The road type's half width here spans its whole carved cross-section (39 units for a double
    // road, kerbs, ditches, shoulders and fades included): half of it would put the vehicles beside
    // the road. The lane is taken from the paved core's half width instead.
    float halfWidth = 0.0f;
    if (world.roads != nullptr && place.roadIndex >= 0 && place.roadIndex < place.loop->count) {
        const int32_t road = place.loop->roads[static_cast<size_t>(place.roadIndex)];
        if (const RoadTypeParams* type = GetRoadType(world.roads->Road(road).Type()))
            halfWidth = type->coreHalfWidth;
    }
    const float lane = std::max(halfWidth * 0.5f, kLeastLaneOffset);
    const Vec2f h = world.graph->LoopPointAhead(place);
    const Vec2f u = Unit(h - g);
    // Always the same side of the direction of travel.
    const Vec2f side{-u.y, u.x};
    const Vec2f laneFrom = g + side * lane;
    const Vec2f laneTo = h + side * lane;
    const Vec2f old{record.position.x, record.position.z};
    const Vec2f now = record.placed != 0 && (old - laneFrom).LengthSq() < kEaseReach * kEaseReach
                          ? old * 0.25f + laneFrom * 0.5f + laneTo * 0.25f
                          : (laneFrom + laneTo) * 0.5f;
    const Vec2f heading = Unit(laneTo - now);
    record.direction = Vec3f(heading.x, 0.0f, heading.y);
    record.position = Vec3f(now.x, 0.0f, now.y);
    Vec3f normal(0.0f, 1.0f, 0.0f);
    if (world.world != nullptr) {
        record.position.y = world.world->GetAltitude(record.position);
        world.world->GetGroundNormal(record.position, normal, 1.0f);
    }
    const Quat previous = record.orientation;
    const Quat facing = Quat::FromTwoVectors({0.0f, 0.0f, 1.0f}, record.direction);
    record.orientation = Quat::Mul(Quat::FromTwoVectors({0.0f, 1.0f, 0.0f}, normal), facing);
    if (vehicle != nullptr)
        Drive(*vehicle, record, previous, dt);
    record.placed = 1;
}

void TrafficManipulator_G::Drive(MVehicle_G& vehicle, TrafficVehicleRecord& record, const Quat& previous, float dt)
{
    vehicle.MoveToGround(record.position, record.orientation);
    Vec3f velocity;
    Vec3f spin;
    if (record.placed != 0 && dt > 0.0f) {
        velocity = Quat::RotateVector(record.orientation, {0.0f, 0.0f, 1.0f}) * TrafficCircuit::kSpeed;
        spin = Quat::ToRotationVector(Quat::MulConjugate(previous, record.orientation)) * (1.0f / dt);
    }
    vehicle.SetLookTarget(velocity, spin);
    // The vehicle's own display update: body, wheels posed from this frame, the throttled slow
    // part by its distance to the viewer.
    if (vehicle.replaying == 0)
        vehicle.UpdateDisplay(dt);
    // The body stands where it is posed: no remote steering pulls it back next step.
    if (IT_Dyn_VehicleMove_G* mover = vehicle.GetDynMove())
        mover->record.firstFrame = 1;
}

void TrafficManipulator_G::TakeHubCandidate(int32_t candidate, HubTrafficItem& item)
{
    TrafficCandidate& chosen = candidates[candidate];
    chosen.hubItem = &item;
    chosen.hub = {&item.vehicleSlot, &item.place, item.circuit.get(), item.colour, item.mesh, item.catchable};
}

bool TrafficManipulator_G::GetVehiclePosition(int32_t slot, Vec3f& out)
{
    if (slot < 0 || slot >= kCandidates || records[slot].free != 0)
        return false;
    const auto* vehicle = dynamic_cast<const MVehicle_G*>(records[slot].vehicle.Get());
    out = vehicle != nullptr ? vehicle->position : records[slot].position;
    return true;
}

PhysicObj_Z* TrafficManipulator_G::GetVehicleBody(int32_t slot)
{
    if (slot < 0 || slot >= kCandidates || records[slot].free != 0)
        return nullptr;
    auto* vehicle = dynamic_cast<MVehicle_G*>(records[slot].vehicle.Get());
    return vehicle != nullptr ? vehicle->GetDynMove() : nullptr;
}

int32_t TrafficManipulator_G::FindNearestVehicle(const Vec3f& point) const
{
    int32_t nearest = -1;
    float best = 0.0f;
    for (int32_t slot = 0; slot < kCandidates; ++slot) {
        const TrafficVehicleRecord& record = records[slot];
        if (record.free != 0)
            continue;
        const auto* vehicle = dynamic_cast<const MVehicle_G*>(record.vehicle.Get());
        const Vec3f at = vehicle != nullptr ? vehicle->position : record.position;
        const float d = Vec2f{at.x - point.x, at.z - point.z}.LengthSq();
        if (nearest < 0 || d < best) {
            nearest = slot;
            best = d;
        }
    }
    return nearest;
}
