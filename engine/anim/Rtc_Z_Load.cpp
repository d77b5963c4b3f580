/*
 * Reads and writes the cut-scene payload as one fixed sequence of fields, without padding.
 * ReadPayload runs each list through RtcReadRecords, which checks the count and then calls a small
 * reader for each record; the first failure stops the chain. WritePayload goes through the same
 * lists in the same order, so a change to one side needs the same change on the other. Key kinds
 * that the shared track code does not cover get their readers and writers here.
 */
#include "engine/anim/Rtc_Z.h"

#include "engine/kernel/KeyTrackStore.h"

namespace {

// Bytes in the stream, not sizeof: six 4-byte words and the one-byte fromMap flag make 25. The
// attachment below is six words, 24 bytes.
constexpr size_t kRtcEntryBytes = 25;
constexpr size_t kRtcAttachmentBytes = 24;
// The least bytes of each record with variable parts: its fixed words and empty arrays.
constexpr size_t kRtcObjectTrackBytes = 4 + 2 + 4 + 6 + 6 + 4;
// Each of the four tracks takes at least 6 bytes, 2 for flags and 4 for a key count of 0, so a
// camera track needs 4 + 2 + 24 = 30.
constexpr size_t kRtcCameraTrackBytes = 4 + 2 + 4 * 6;
constexpr size_t kRtcLightTrackBytes = 4 + 2 + 3 * 6;

} // namespace

// The cut-scene's own key kinds join the shared track readers, which find them by their key type.
static void KeyStore_Read(ByteReader& cursor, VectorKey& key)
{
    key.frame = static_cast<int16_t>(cursor.ReadU16());
    key.flags = cursor.ReadU16();
    // A key is 40 bytes: 4 for frame and flags, then three vectors of 12. RtcWriteKey below must
    // keep this order of vectors.
    for (Vec3f* v : {&key.value, &key.inTangent, &key.outTangent}) {
        v->x = cursor.ReadF32();
        v->y = cursor.ReadF32();
        v->z = cursor.ReadF32();
    }
}

namespace {

void RtcWriteKey(ByteWriter& out, const VectorKey& key)
{
    out.WriteU16(static_cast<uint16_t>(key.frame));
    out.WriteU16(key.flags);
    for (const Vec3f* v : {&key.value, &key.inTangent, &key.outTangent}) {
        out.WriteF32(v->x);
        out.WriteF32(v->y);
        out.WriteF32(v->z);
    }
}

} // namespace

// This has to stand outside the unnamed namespace: the lookup by argument type that the track
// reader templates depend on does not search there.
static void KeyStore_Read(ByteReader& cursor, KeyCubicFloat& key)
{
    key.time = cursor.ReadF32();
    key.value = cursor.ReadF32();
    key.inTangent = cursor.ReadF32();
    key.outTangent = cursor.ReadF32();
}

namespace {

void RtcWriteKey(ByteWriter& out, const KeyCubicFloat& key)
{
    out.WriteF32(key.time);
    out.WriteF32(key.value);
    out.WriteF32(key.inTangent);
    out.WriteF32(key.outTangent);
}

// Serves the tracks whose key type has an RtcWriteKey overload here; the other tracks go through
// KeyStore_WriteTrack. An empty track comes to 6 bytes, the figure the least sizes above count on.
template <class Key>
void RtcWriteTrack(ByteWriter& out, const KeyTrack<Key>& track)
{
    out.WriteU16(static_cast<uint16_t>(track.flags));
    out.WriteU32(track.keys.GetCount());
    for (const Key& key : track.keys)
        RtcWriteKey(out, key);
}

/// count records of at least minBytes each, read by read(cursor, record).
template <class Record, class Read>
bool RtcReadRecords(ByteReader& cursor, size_t minBytes, std::vector<Record>& out, Read read)
{
    uint32_t count = 0;
    // The count is checked against the bytes left before the resize, so a corrupt count cannot ask
    // for a huge allocation. For example, 1000 entries need at least 25000 bytes.
    if (!KeyStore_ReadCount(cursor, minBytes, count))
        return false;
    out.resize(count);
    for (Record& record : out)
        if (!read(cursor, record))
            return false;
    return !cursor.Failed();
}

// The stored order is rotation, scale, position, which differs from the struct. The rotation list
// has a count but no flags word, hence 4 bytes where the two tracks have 6.
bool RtcReadObjectTrack(ByteReader& c, RtcObjectTrack& t)
{
    t.key = c.ReadU32();
    t.entry = static_cast<int16_t>(c.ReadU16());
    return !c.Failed() && ReadKeyList(c, t.rotation) && ReadKeyTrack(c, t.scale) &&
           ReadKeyTrack(c, t.position) && EventTrack_Read(c, t.events);
}

bool RtcReadCameraTrack(ByteReader& c, RtcCameraTrack& t)
{
    t.cameraKey = c.ReadU32();
    // The index is stored as an unsigned 16-bit word; the cast brings 0xFFFF back to -1.
    t.entry = static_cast<int16_t>(c.ReadU16());
    return !c.Failed() && ReadKeyTrack(c, t.roll) && ReadKeyTrack(c, t.fieldOfView) &&
           ReadKeyTrack(c, t.farDistance) && ReadKeyTrack(c, t.nearDistance);
}

bool RtcReadLightTrack(ByteReader& c, RtcLightTrack& t)
{
    t.key = c.ReadU32();
    t.entry = static_cast<int16_t>(c.ReadU16());
    return !c.Failed() && ReadKeyTrack(c, t.colour) && ReadKeyTrack(c, t.parameter) &&
           ReadKeyTrack(c, t.radius);
}

// mapName is stored ahead of parentIndex, unlike in the struct. Failure is tested once at the end,
// so the fields of a failed entry must not be used.
bool RtcReadEntry(ByteReader& c, RtcObjectEntry& e)
{
    e.parentName = c.ReadU32();
    e.objectId = c.ReadI32();
    e.mapName = c.ReadU32();
    e.parentIndex = c.ReadI32();
    e.fromMap = c.ReadU8();
    e.node = Handle_Z(c.ReadU32());
    e.secondReference = Handle_Z(c.ReadU32());
    return !c.Failed();
}

// The object comes before the animation in the stream, the reverse of the struct; swapping the two
// reads would exchange the keys without any error.
bool RtcReadAttachment(ByteReader& c, RtcAttachment& a)
{
    a.entry = c.ReadI32();
    a.reserved = c.ReadU32();
    a.mapObjectName = c.ReadU32();
    a.object = Handle_Z(c.ReadU32());
    a.animation = Handle_Z(c.ReadU32());
    a.nodeReference = Handle_Z(c.ReadU32());
    return !c.Failed();
}

bool RtcReadKeyWord(ByteReader& c, Handle_Z& key)
{
    key = Handle_Z(c.ReadU32());
    return !c.Failed();
}

bool RtcReadTarget(ByteReader& c, int32_t& id)
{
    id = c.ReadI32();
    return !c.Failed();
}

} // namespace

// Everything is read into a local payload and moved out at the end, so out is untouched when a
// read fails halfway.
bool Rtc_Z::ReadPayload(ByteReader& cursor, Payload& out)
{
    Payload p;
    p.duration = cursor.ReadF32();
    // The && chain fixes the order of reading as well as stopping it: each list starts where the
    // one before ended, so these lines cannot be reordered.
    const bool read = !cursor.Failed() &&
                      RtcReadRecords(cursor, kRtcObjectTrackBytes, p.objectTracks, &RtcReadObjectTrack) &&
                      RtcReadRecords(cursor, kRtcCameraTrackBytes, p.cameraTracks, &RtcReadCameraTrack) &&
                      RtcReadRecords(cursor, 4, p.cameraTargets, &RtcReadTarget) &&
                      RtcReadRecords(cursor, kRtcLightTrackBytes, p.lightTracks, &RtcReadLightTrack) &&
                      RtcReadRecords(cursor, kRtcEntryBytes, p.entries, &RtcReadEntry) &&
                      RtcReadRecords(cursor, kRtcAttachmentBytes, p.attachments, &RtcReadAttachment) &&
                      RtcReadRecords(cursor, 4, p.firstTable, &RtcReadKeyWord) &&
                      RtcReadRecords(cursor, 4, p.secondTable, &RtcReadKeyWord) &&
                      EventTrack_Read(cursor, p.globalEvents);
    if (!read)
        return false;
    out = std::move(p);
    return true;
}

// The payload must still hold name keys, as it does before LinkHandles. Handle fields are written
// by their raw value, so a linked payload would store handles that a later load would take for
// names.
void Rtc_Z::WritePayload(ByteWriter& out, const Payload& p)
{
    out.WriteF32(p.duration);
    out.WriteU32(static_cast<uint32_t>(p.objectTracks.size()));
    for (const RtcObjectTrack& t : p.objectTracks) {
        out.WriteU32(t.key);
        out.WriteU16(static_cast<uint16_t>(t.entry));
        // Written as a bare key list to match ReadKeyList; the track writers would add a flags
        // word that the reader does not expect.
        KeyStore_WriteKeys(out, t.rotation);
        RtcWriteTrack(out, t.scale);
        RtcWriteTrack(out, t.position);
        EventTrack_Write(out, t.events);
    }
    out.WriteU32(static_cast<uint32_t>(p.cameraTracks.size()));
    for (const RtcCameraTrack& t : p.cameraTracks) {
        out.WriteU32(t.cameraKey);
        out.WriteU16(static_cast<uint16_t>(t.entry));
        KeyStore_WriteTrack(out, t.roll);
        KeyStore_WriteTrack(out, t.fieldOfView);
        // farDistance has KeyCubicFloat keys, whose writer is in this file, so it takes a
        // different call from its neighbours.
        RtcWriteTrack(out, t.farDistance);
        KeyStore_WriteTrack(out, t.nearDistance);
    }
    out.WriteU32(static_cast<uint32_t>(p.cameraTargets.size()));
    for (int32_t id : p.cameraTargets)
        out.WriteI32(id);
    out.WriteU32(static_cast<uint32_t>(p.lightTracks.size()));
    for (const RtcLightTrack& t : p.lightTracks) {
        out.WriteU32(t.key);
        out.WriteU16(static_cast<uint16_t>(t.entry));
        KeyStore_WriteTrack(out, t.colour);
        KeyStore_WriteTrack(out, t.parameter);
        KeyStore_WriteTrack(out, t.radius);
    }
    out.WriteU32(static_cast<uint32_t>(p.entries.size()));
    for (const RtcObjectEntry& e : p.entries) {
        out.WriteU32(e.parentName);
        out.WriteI32(e.objectId);
        out.WriteU32(e.mapName);
        out.WriteI32(e.parentIndex);
        out.WriteU8(e.fromMap);
        out.WriteU32(e.node.Value());
        out.WriteU32(e.secondReference.Value());
    }
    out.WriteU32(static_cast<uint32_t>(p.attachments.size()));
    for (const RtcAttachment& a : p.attachments) {
        out.WriteI32(a.entry);
        out.WriteU32(a.reserved);
        out.WriteU32(a.mapObjectName);
        out.WriteU32(a.object.Value());
        out.WriteU32(a.animation.Value());
        out.WriteU32(a.nodeReference.Value());
    }
    // Each table has its own count, so an empty one still takes 4 bytes and keeps the reader in
    // step.
    for (const std::vector<Handle_Z>* table : {&p.firstTable, &p.secondTable}) {
        out.WriteU32(static_cast<uint32_t>(table->size()));
        for (Handle_Z key : *table)
            out.WriteU32(key.Value());
    }
    EventTrack_Write(out, p.globalEvents);
}
