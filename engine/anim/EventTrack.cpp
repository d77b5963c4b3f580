/*
 * Stores, links and searches the timed events of an animation. EventTrack_Read and
 * EventTrack_Write share one layout; EventTrack_LinkHandles then resolves the object names, and
 * EventTrack_Mark passes on the handles it stored. The collecting functions copy the events of a
 * time window into a fired list, in key order. A window includes its start and leaves out its end,
 * so back-to-back windows do not fire a key twice.
 */
#include "engine/anim/EventTrack.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/KeyTrackStore.h"

namespace {

// An event is stored as five 4-byte fields and a key as its time and event count, which makes 20
// and 8 bytes. Both must change along with EventTrack_Read and EventTrack_Write.
constexpr size_t kStoredEventBytes = 20;
constexpr size_t kStoredEventKeyBytes = 8;

/// The keys of the window [from, to) over keys[0..n): first and last inclusive; last < first
/// when none.
void EventWindowKeys(const EventKey* keys, uint32_t n, float from, float to, float duration, int64_t& first,
                     int64_t& last)
{
    // With no key at or after the start, first stays n, past any value last can take, so the
    // caller's loop does not run.
    first = n;
    for (uint32_t k = 0; k < n; ++k)
        if (keys[k].time >= from) {
            first = k;
            break;
        }
    last = -1;
    // A window that reaches the end takes the last key too; a key exactly at the duration would
    // fail the strict test below and not fire.
    if (to >= duration) {
        last = static_cast<int64_t>(n) - 1;
        return;
    }
    for (uint32_t k = n; k-- > 0;)
        if (keys[k].time < to) {
            last = k;
            break;
        }
}

void CollectEventRange(const EventKey* keys, uint32_t n, float from, float to, float duration, FiredEventList& list,
                       const FiredEventRecord& firer)
{
    int64_t first = 0;
    int64_t last = 0;
    EventWindowKeys(keys, n, from, to, duration, first, last);
    // The indices are signed because last is -1 when nothing matches.
    for (int64_t k = first; k <= last; ++k) {
        for (const AnimEvent& event : keys[k].events) {
            // The firer's record is the template: code, arguments and time are replaced for each
            // event, the rest says who fired it.
            FiredEventRecord record = firer;
            record.code = event.code;
            record.a = event.FiredA();
            record.b = event.b;
            record.c = event.c;
            record.d = event.d;
            record.time = keys[k].time;
            list.Append(record);
        }
    }
}

/// A window that wrapped is its two halves; each half is taken as it is, never wrapped again
/// (a start past the duration would otherwise wrap for ever).
int32_t CollectEventKeys(const EventKey* keys, uint32_t n, float from, float to, float duration,
                         FiredEventList& list, const FiredEventRecord& firer)
{
    // The count before appending is returned, so the new records run from that index to the list's
    // end.
    const int32_t start = list.GetCount();
    // With a duration of 2.0, a step from 1.8 to 0.3 takes the keys from 1.8 through the end, then
    // those from 0 up to but not including 0.3.
    if (to < from) {
        CollectEventRange(keys, n, from, duration, duration, list, firer);
        CollectEventRange(keys, n, 0.0f, to, duration, list, firer);
    } else {
        CollectEventRange(keys, n, from, to, duration, list, firer);
    }
    return start;
}

} // namespace

bool EventTrack_Read(ByteReader& cursor, EventTrack& track)
{
    uint32_t keyCount = 0;
    if (!KeyStore_ReadCount(cursor, kStoredEventKeyBytes, keyCount))
        return false;
    // Filled apart from the caller's track, which is replaced only after everything was read; on
    // failure it keeps its old keys.
    EventTrack read(keyCount);
    for (EventKey& key : read) {
        key.time = cursor.ReadF32();
        uint32_t eventCount = 0;
        if (!KeyStore_ReadCount(cursor, kStoredEventBytes, eventCount))
            return false;
        key.events.resize(eventCount);
        for (AnimEvent& event : key.events) {
            event.code = cursor.ReadI32();
            event.a = cursor.ReadU32();
            event.b = cursor.ReadU32();
            event.c = cursor.ReadF32();
            event.d = cursor.ReadU32();
        }
    }
    if (cursor.Failed())
        return false;
    track = std::move(read);
    return true;
}

void EventTrack_Write(ByteWriter& out, const EventTrack& track)
{
    out.WriteU32(static_cast<uint32_t>(track.size()));
    for (const EventKey& key : track) {
        out.WriteF32(key.time);
        out.WriteU32(static_cast<uint32_t>(key.events.size()));
        for (const AnimEvent& event : key.events) {
            out.WriteI32(event.code);
            out.WriteU32(event.a);
            out.WriteU32(event.b);
            out.WriteF32(event.c);
            out.WriteU32(event.d);
        }
    }
}

void EventTrack_LinkHandles(EventTrack& track)
{
    // Run this after reading, since the stored form holds only the name in a. A name of 0 or a
    // missing class manager gives an empty handle.
    ClassManager_Z* classes = gData.classManager;
    for (EventKey& key : track)
        for (AnimEvent& event : key.events)
            if (event.NamesObject())
                event.object = classes && event.a ? classes->FindObjectByName(event.a) : Handle_Z();
}

void EventTrack_Mark(const EventTrack& track)
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    for (const EventKey& key : track)
        for (const AnimEvent& event : key.events)
            if (event.NamesObject())
                classes->MarkObjectOfHandle(event.object);
}

int32_t EventTrack_Collect(const EventTrack& track, float from, float to, float duration, FiredEventList& list,
                           const FiredEventRecord& firer)
{
    return CollectEventKeys(track.data(), static_cast<uint32_t>(track.size()), from, to, duration, list, firer);
}

int32_t EventTrack_CollectAt(const EventTrack& pool, uint32_t first, uint32_t count, float from, float to,
                             float duration, FiredEventList& list, const FiredEventRecord& firer)
{
    // Subtracting instead of adding first and count avoids overflow: in a pool of 10, first 8 with
    // count 3 is refused because 3 > 2. The returned count then marks an empty range.
    if (first > pool.size() || count > pool.size() - first)
        return list.GetCount();
    return CollectEventKeys(pool.data() + first, count, from, to, duration, list, firer);
}

bool EventTrack_Find(const EventTrack& track, float from, float to, float duration, int32_t code, uint32_t a,
                     AnimEvent& out, float& time)
{
    int64_t first = 0;
    int64_t last = 0;
    EventWindowKeys(track.data(), static_cast<uint32_t>(track.size()), from, to, duration, first, last);
    // Returns the earliest match in key order; out and time are left untouched when there is none.
    // The window is not split here, so a step that wraps needs one call for each half.
    for (int64_t k = first; k <= last; ++k)
        for (const AnimEvent& event : track[static_cast<size_t>(k)].events)
            if (event.code == code && event.FiredA() == a) {
                // FiredA() is compared rather than a, so the search matches the same value that
                // collecting puts in the fired record.
                out = event;
                time = track[static_cast<size_t>(k)].time;
                return true;
            }
    return false;
}
