#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "game/gps/RaceServices.h"
#include "game/gps/VisibleObjectContainer.h"
#include "worldgen/roads/RaceDesc.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class GeneratedOfflineVisibleObject;

/// The visible-object container of named markers that the marker commands place at the player:
/// a pool of marker slots linked both ways by 16-bit slot numbers (slot 0 ends a chain), new
/// markers at the front; the stopwatch between markers; and the race being recorded by driving
/// through them. Owned by the visible-object registry of the world; main thread.
class MarkerVisibleObject : public VisibleObjectContainer {
public:
    static constexpr uint32_t kTag = 0xEu << 28;
    static constexpr int32_t kMarkerKind = 17;
    /// A marker is reached within 5 m of the player (squared, horizontal).
    static constexpr float kReachSq = 25.0f;
    /// The vehicle model of the car shown at a reached marker.
    static constexpr int32_t kCarModel = 1;
    /// The time limit and the race kind of a recorded race.
    static constexpr float kRecordedTimer = 1200.0f;
    static constexpr uint32_t kRecordedKind = 28;
    const char* Name() const override { return "MarkerVisibleObject"; }
    /// Times the stopwatch and records the markers the player reaches.
    void Update(VisibleObjectMgr_G& manager, float dt) override;
    /// Reports every marker, with a car at each marker reached while recording.
    void Collect(VisibleObjectMgr_G::VisibleEntryList& list, float radius) override;

    /// Starts recording a race of that name into a new description of the scripted list.
    void BeginRaceRecord(const char* name, RaceDescArray& scripted);
    /// The last recorded point becomes the end of the description; false when only the start
    /// was recorded.
    bool FinishRecordedRace();
    /// Ends the recording: the race is appended to the race list and registered, or, with only
    /// its start recorded, its description removed.
    void EndRaceRecord(GeneratedOfflineVisibleObject* races);

    static constexpr size_t kNameBytes = 32;
    /// Usable slots of the pool (slot numbers 1 to kPoolSlots).
    static constexpr uint32_t kPoolSlots = 1024;
    /// Bytes of one marker in a marker file: the name with its terminator, then x, y, z.
    static constexpr size_t kFileRecordBytes = 44;

    struct Marker {
        int32_t state = 0;
        int32_t number = 0;
        char name[kNameBytes] = {};
        Vec3f position;
        Quat rotation;
        /// Show a car at the marker on the next Collect.
        uint8_t spawnRequest = 0;
        uint16_t next = 0;
        uint16_t previous = 0;
    };

    /// Takes a slot and puts a marker at the front of the list; null when the pool is full. The
    /// name is cut to 31 characters.
    Marker* Add(std::string_view name, const Vec3f& position, const Quat& rotation);
    /// The marker of that name (compared exactly, after the same cut); null when none.
    Marker* Find(std::string_view name);
    /// Unlinks the marker of that slot and gives the slot back.
    void Remove(uint16_t slot);
    void RemoveAll();
    /// The slot of the last marker of the list; 0 when empty.
    uint16_t Last() const { return last; }
    uint16_t First() const { return first; }
    uint32_t Count() const { return count; }
    const Marker& At(uint16_t slot) const { return slots[slot]; }
    uint16_t SlotOf(const Marker& marker) const;

    /// The marker file: the count, then per marker from the first to the last its 32 name bytes
    /// and its position.
    std::vector<uint8_t> WriteFile() const;
    /// Reads a marker file, inserting each marker at the front (so the order reverses). A file
    /// whose count does not match its size or would pass the free slots is refused whole: false,
    /// one ">?" line naming source, and the list as it was.
    bool ReadFile(std::span<const uint8_t> bytes, const char* source);

    /// Flips the stopwatch; its split counter becomes 0 and its current marker none; switched on,
    /// it waits for the next marker reached.
    void ToggleChronometer();

    uint8_t recording = 0;
    uint8_t chronometerOn = 0;
    uint8_t chronometerStarted = 0;
    float splitTime = 0.0f;
    float totalTime = 0.0f;
    int32_t lastMarker = -1;
    /// The race description being recorded (index in the race editor's list); -1 when none.
    int32_t recordedRace = -1;
    int32_t recordedPoints = 0;
    /// The scripted race descriptions the recording writes into (the race editor's list).
    RaceDescArray* recordList = nullptr;
    /// The race container's slots (the registry points it there).
    const RaceServices* services = nullptr;

private:
    void Reach(Marker& marker, uint16_t slot);
    void SpawnCar(VisibleObjectMgr_G::VisibleEntry& entry);

    uint16_t TakeSlot();
    static void CopyName(char (&out)[kNameBytes], std::string_view name);

    std::vector<Marker> slots = std::vector<Marker>(1);
    uint16_t freeChain = 0;
    uint16_t first = 0;
    uint16_t last = 0;
    uint32_t count = 0;
};
