#pragma once

#include "engine/anim/FiredEventRecord.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Handle_Z.h"

#include <cstdint>
#include <vector>

/// One timed event: a code whose meaning belongs to the player that fires it, and its words.
/// For the codes that name an object (kFirstObjectCode to kLastObjectCode) a is the stored
/// name key and object the handle it links to.
struct AnimEvent {
    static constexpr int32_t kFirstObjectCode = 36;
    static constexpr int32_t kLastObjectCode = 44;

    int32_t code = 0;
    uint32_t a = 0;
    uint32_t b = 0;
    float c = 0.0f;
    uint32_t d = 0;
    Handle_Z object;

    bool NamesObject() const { return code >= kFirstObjectCode && code <= kLastObjectCode; }
    /// The a word as players read it: the linked handle for the codes naming an object.
    uint32_t FiredA() const { return NamesObject() ? object.Value() : a; }
};

struct EventKey {
    float time = 0.0f;
    std::vector<AnimEvent> events;
};

/// Events fired as an animation's time passes, keys in increasing time.
using EventTrack = std::vector<EventKey>;

/// u32 key count; per key f32 time, u32 event count and 20-byte events. Counts are checked
/// against the bytes left; false (track unchanged) on short or bad data.
bool EventTrack_Read(ByteReader& cursor, EventTrack& track);
void EventTrack_Write(ByteWriter& out, const EventTrack& track);
/// The object-naming events' names become handles (null when nothing has that name).
void EventTrack_LinkHandles(EventTrack& track);
void EventTrack_Mark(const EventTrack& track);

/// Appends a record for every event of the window [from, to) (closed at the end when to reaches
/// duration; a window with to < from wraps), in key order, each taking firer's other words.
/// Answers the index of the first record appended (the list's count when none was).
int32_t EventTrack_Collect(const EventTrack& track, float from, float to, float duration, FiredEventList& list,
                           const FiredEventRecord& firer);
/// The same over count keys starting at first in a shared key pool.
int32_t EventTrack_CollectAt(const EventTrack& pool, uint32_t first, uint32_t count, float from, float to,
                             float duration, FiredEventList& list, const FiredEventRecord& firer);
/// The first event of the window (never wrapping) with that code and a; its key's time.
bool EventTrack_Find(const EventTrack& track, float from, float to, float duration, int32_t code, uint32_t a,
                     AnimEvent& out, float& time);
