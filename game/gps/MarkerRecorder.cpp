/*
 * Times the player's drive through placed markers and turns it into a race. BeginRaceRecord
 * appends an empty description, and Update then finds the markers near the player and hands them
 * to Reach, which stores each new one as the start or as a checkpoint. Collect reports the markers
 * and spawns the car that Reach requested. EndRaceRecord closes the description and copies it into
 * the race container's list, where it is registered like other races. The description is held by
 * list and index, so the list must outlive the recording.
 */
#include "game/gps/MarkerVisibleObject.h"

#include "engine/anim/Skel_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/IACarVisibleObject.h"
#include "game/gps/RaceListBuild.h"
#include "game/items/ItemMgr_G.h"
#include "game/vehicles/MVehicle_G.h"

#include <cstdio>
#include <utility>

// The marker container's frame and its race recorder; the pool and the marker files are in
// MarkerVisibleObject.cpp.

namespace {

RaceOrientation OrientationOf(const Quat& rotation)
{
    return RaceOrientation{Quat::ToRotationVector(rotation), 1.0f};
}

} // namespace

// Called on every frame the player is within reach, so its steps must bear repetition: the
// marker's state guards the recording, and lastMarker guards the split time.
void MarkerVisibleObject::Reach(Marker& marker, uint16_t slot)
{
    RaceDesc* race = recordList != nullptr && recordedRace >= 0 && static_cast<size_t>(recordedRace) < recordList->size()
                         ? &(*recordList)[static_cast<size_t>(recordedRace)]
                         : nullptr;
    if (recording != 0 && marker.state == 0 && race != nullptr) {
        // Leaving state 0 keeps a marker from being recorded a second time while the player stands
        // in it or comes back.
        marker.state = 2;
        marker.spawnRequest = 1;
        // The first marker reached gives the start, later ones become checkpoints. The finish is
        // not known yet, so it is stored as a checkpoint too and taken out by FinishRecordedRace.
        if (recordedPoints == 0) {
            race->startPosition = marker.position;
            race->startRotation = OrientationOf(marker.rotation);
        } else {
            race->checkpoints.Add(marker.position);
            race->orientations.Add(OrientationOf(marker.rotation));
        }
        ++recordedPoints;
    }
    // The first marker ever reached starts the total from zero. The split restarts there and
    // whenever a different marker is reached, but not while the player remains at the same one.
    const bool wasStarted = chronometerStarted != 0;
    if (!wasStarted) {
        totalTime = 0.0f;
        chronometerStarted = 1;
    }
    if (!wasStarted || lastMarker != slot) {
        splitTime = 0.0f;
        lastMarker = slot;
    }
}

void MarkerVisibleObject::Update(VisibleObjectMgr_G&, float dt)
{
    // The clocks advance before the player is looked up, so time also passes in frames without a
    // player position.
    if (recording != 0 || chronometerOn != 0) {
        splitTime += dt;
        totalTime += dt;
    }
    Vec3f player;
    if (!GetLocalPlayerPosition(player))
        return;
    // Slot 0 ends the chain and is never a marker.
    for (uint16_t slot = First(); slot != 0; slot = slots[slot].next) {
        Marker& marker = slots[slot];
        const float dx = marker.position.x - player.x;
        const float dz = marker.position.z - player.z;
        // The distance is horizontal and squared: height plays no part, and no square root is
        // needed.
        if (dx * dx + dz * dz < kReachSq)
            Reach(marker, slot);
    }
}

// Leaves a car where the player is at this moment, not at the marker. It is posed and given one
// display update here, since Collect calls this only on a spawn request.
void MarkerVisibleObject::SpawnCar(VisibleObjectMgr_G::VisibleEntry& entry)
{
    ItemMgr_G* items = services != nullptr && services->host != nullptr ? services->host->ItemManager() : nullptr;
    if (items == nullptr)
        return;
    entry.instance = items->SpawnNodeUnderObject(NameKeyOf("MVehicle_G"));
    entry.spawned = entry.instance.Get() != nullptr ? 1 : 0;
    auto* vehicle = dynamic_cast<MVehicle_G*>(entry.instance.Get());
    if (vehicle == nullptr)
        return;
    GetLocalPlayerOrigin(entry.position);
    GetLocalPlayerRotation(entry.rotation);
    entry.placedPosition = entry.position;
    entry.placedRotation = entry.rotation;
    vehicle->isRemote = 1;
    vehicle->setupRequest = 1;
    vehicle->Setup(kCarModel);
    vehicle->SetColour(1, true);
    vehicle->ShowLiveryAtLod(1);
    if (Skel_Z* skeleton = vehicle->GetBodySkeleton())
        skeleton->SetRigPartsShown(true);
    PilotLiveryState& pilot = vehicle->pilotLivery;
    const std::pair<int32_t, int32_t*> looks[] = {
        {vehicle->GetHeadPartName(), &pilot.headVariant}, {vehicle->GetHeadPartName(), &pilot.headLivery},
        {vehicle->GetChestPartName(), &pilot.chestVariant}, {vehicle->GetChestPartName(), &pilot.chestLivery},
        {vehicle->GetLegsPartName(), &pilot.legsVariant}, {vehicle->GetLegsPartName(), &pilot.legsLivery},
        {vehicle->GetBodyPartName(), &pilot.bodyVariant}};
    // Takes the first choice of each part that offers one. A part with a count of 0 keeps its
    // present value, and the head, chest and legs counts each cover both a variant and a livery.
    for (const auto& [available, choice] : looks)
        if (available >= 1)
            *choice = 1;
    ResetFadeWeights3(vehicle->damage);
    vehicle->isPlayerVehicle = 0;
    vehicle->localPhysics = 0;
    vehicle->visibilityRequest = 1;
    vehicle->UpdateNodeVisibility();
    // Read after Setup, which is given the model, and stored on the entry for its later placement.
    entry.heightOffset = vehicle->meanRestClearance;
    vehicle->MoveToGround(entry.position, entry.rotation);
    vehicle->SetLookTarget(Quat::RotateVector(entry.rotation, {0.0f, 0.0f, 1.0f}), {});
    if (vehicle->replaying == 0)
        vehicle->UpdateDisplay(0.6f);
}

void MarkerVisibleObject::Collect(VisibleObjectMgr_G::VisibleEntryList& list, float)
{
    for (uint16_t slot = First(); slot != 0; slot = slots[slot].next) {
        Marker& marker = slots[slot];
        const uint16_t node = list.FindOrAdd(kTag | slot, this);
        if (node == 0)
            continue;
        VisibleObjectMgr_G::VisibleEntry& entry = *list.At(node).entry;
        entry.source = &marker;
        entry.position = marker.position;
        entry.rotation = marker.rotation;
        std::snprintf(entry.name, sizeof(entry.name), "%s", marker.name);
        entry.kind = kMarkerKind;
        if (marker.spawnRequest != 0) {
            SpawnCar(entry);
            // Cleared whether or not a car was made, so a marker reached gets a single attempt.
            marker.spawnRequest = 0;
        }
        entry.groundSnap = 1;
    }
}

void MarkerVisibleObject::BeginRaceRecord(const char* name, RaceDescArray& scripted)
{
    recording = 1;
    recordList = &scripted;
    // An index rather than a pointer, because the list may move its elements when it grows.
    recordedRace = static_cast<int32_t>(AppendNewRaceDesc(scripted));
    recordedPoints = 0;
    std::snprintf(scripted.back().name, sizeof(scripted.back().name), "%s", name != nullptr ? name : "");
}

// Moves the last checkpoint out to become the finish. It fails without a checkpoint, which is the
// case when fewer than two markers were reached. After five markers there are a start and four
// checkpoints; the fourth becomes the finish and three remain.
bool MarkerVisibleObject::FinishRecordedRace()
{
    if (recordList == nullptr || recordedRace < 0 || static_cast<size_t>(recordedRace) >= recordList->size())
        return false;
    RaceDesc& race = (*recordList)[static_cast<size_t>(recordedRace)];
    const uint32_t n = race.checkpoints.GetCount();
    if (n == 0)
        return false;
    race.endPosition = race.checkpoints[n - 1];
    race.checkpoints.SetCount(n - 1, false);
    // Orientations are trimmed only when there is one for the last checkpoint, so the two arrays
    // stay in step.
    if (race.orientations.GetCount() >= n) {
        race.endRotation = race.orientations[n - 1];
        race.orientations.SetCount(n - 1, false);
    }
    return true;
}

void MarkerVisibleObject::EndRaceRecord(GeneratedOfflineVisibleObject* races)
{
    recording = 0;
    const int32_t index = recordedRace;
    recordedRace = -1;
    if (recordList == nullptr || index < 0 || static_cast<size_t>(index) >= recordList->size())
        return;
    // FinishRecordedRace finds its race through this field, so the index is put back for the call
    // and cleared again afterwards.
    recordedRace = index;
    const bool finished = FinishRecordedRace();
    recordedRace = -1;
    if (!finished) {
        // A recording too short to have a finish is taken out of the list again instead of staying
        // there half filled.
        recordList->erase(recordList->begin() + index);
        return;
    }
    if (races == nullptr)
        return;
    const RaceDesc& desc = (*recordList)[static_cast<size_t>(index)];
    // The reference is taken after the list has grown, and nothing may be appended while it is in
    // use, as that could move the record.
    races->races.emplace_back();
    MissionInfo& race = races->races.back();
    std::snprintf(race.name, sizeof(race.name), "%s", desc.name);
    race.startPosition = desc.startPosition;
    race.startRotation = desc.startRotation;
    race.endPosition = desc.endPosition;
    race.endRotation = desc.endRotation;
    // The start and the finish are not checkpoints: five recorded points leave 5 - 2 = 3. The loop
    // is also bounded by the description's own count, and a missing orientation is replaced by a
    // default one.
    const int32_t checkpoints = recordedPoints - 2;
    for (int32_t i = 0; i < checkpoints && static_cast<uint32_t>(i) < desc.checkpoints.GetCount(); ++i) {
        race.checkpoints.Add(desc.checkpoints[static_cast<uint32_t>(i)]);
        race.orientations.Add(static_cast<uint32_t>(i) < desc.orientations.GetCount()
                                  ? desc.orientations[static_cast<uint32_t>(i)]
                                  : RaceOrientation{});
    }
    race.timer = kRecordedTimer;
    // Keeps bits 8 to 15 of the description's kind and drops its low byte: 0x0305 contributes
    // 0x0300.
    race.kind = kRecordedKind | (desc.kind & 0xFF00u);
    race.listWord = MissionInfo::kBuiltListWord;
    race.scripted = 1;
    race.sourceIndex = -1;
    // The row is the record's place in the list, so it must be set after the append: the twelfth
    // race gets row 11.
    race.ownIndex = static_cast<int32_t>(races->races.size() - 1);
    SetRecordedRaceRoads(races->World().roads, race);
    races->totalCount = static_cast<int32_t>(races->races.size());
    // Registered last, when the row, the positions and the roads are filled in, since the race's
    // gates and start are filed from this record.
    races->RegisterMission(race);
}
