/*
 * Converts an animation payload between its stored bytes and memory. Reading goes through the
 * header, the key pools and then the four track lists, and a final check holds every track range
 * against its pool before the result is handed out. WritePayload emits the same fields in the same
 * order, so a change to the layout has to be made in both functions and in the record sizes.
 */
#include "engine/anim/Animation_Z.h"

#include "engine/kernel/KeyTrackStore.h"

namespace {

// Name 4, slot 2, flags 2 and five ranges of 4 bytes each: 4 + 2 + 2 + 20 = 28. The size must
// match what the reading lambda consumes, because the count check relies on it.
constexpr size_t kStoredBoneTrackBytes = 28;
// Also 28, with two skipped bytes where a bone track has its flags.
constexpr size_t kStoredMaterialTrackBytes = 28;
// Name 4, slot 2, two skipped bytes and one range of 4, for part and morph tracks alike.
constexpr size_t kStoredSmallTrackBytes = 12;

PoolRange ReadAnimRange(ByteReader& cursor)
{
    PoolRange range;
    range.first = cursor.ReadU16();
    range.count = cursor.ReadU16();
    return range;
}

void WriteAnimRange(ByteWriter& out, const PoolRange& range)
{
    out.WriteU16(range.first);
    out.WriteU16(range.count);
}

// The sum is formed in size_t, so large 16-bit values cannot wrap. For a pool of 10 keys, first 8
// with count 2 fits and count 3 does not; an empty range may start at 10 but not at 11.
bool AnimRangeFits(const PoolRange& range, size_t poolSize)
{
    return static_cast<size_t>(range.first) + range.count <= poolSize;
}

/// Reads count records of recordSize stored bytes with read(cursor, record).
template <class Record, class Read>
bool ReadAnimTracks(ByteReader& cursor, size_t recordSize, std::vector<Record>& out, Read read)
{
    uint32_t count = 0;
    // The count is checked against the bytes left before the resize, so a damaged count cannot ask
    // for a huge allocation.
    if (!KeyStore_ReadCount(cursor, recordSize, count))
        return false;
    out.resize(count);
    for (Record& record : out)
        read(cursor, record);
    // Single reads inside a record are not tested; the cursor's failure state is asked once, after
    // the last record.
    return !cursor.Failed();
}

// Later code, such as Animation_Z::FindMarkerTime, indexes the pools by first + k without a test
// of its own, so one range out of bounds rejects the whole payload. A new range or pool needs its
// line here.
bool AnimTracksFitPools(const Animation_Z::Payload& p)
{
    const AnimationPools& pools = p.pools;
    for (const BoneTrack& t : p.boneTracks)
        if (!AnimRangeFits(t.position, pools.position.keys.GetCount()) ||
            !AnimRangeFits(t.rotation, pools.rotation.GetCount()) || !AnimRangeFits(t.euler, pools.euler.GetCount()) ||
            !AnimRangeFits(t.scale, pools.scale.keys.GetCount()) || !AnimRangeFits(t.events, pools.events.size()))
            return false;
    for (const MaterialTrack& t : p.materialTracks)
        if (!AnimRangeFits(t.pool1, pools.material1.keys.GetCount()) ||
            !AnimRangeFits(t.pool2, pools.material2.keys.GetCount()) ||
            !AnimRangeFits(t.pool3, pools.material3.keys.GetCount()) ||
            !AnimRangeFits(t.pool4, pools.material4.keys.GetCount()) ||
            !AnimRangeFits(t.pool5, pools.material5.keys.GetCount()))
            return false;
    for (const PartTrack& t : p.partTracks)
        if (!AnimRangeFits(t.range, pools.part.keys.GetCount()))
            return false;
    for (const MorphTrack& t : p.morphTracks)
        if (!AnimRangeFits(t.range, pools.morph.keys.GetCount()))
            return false;
    return true;
}

} // namespace

bool Animation_Z::ReadPayload(ByteReader& cursor, Payload& out)
{
    // Everything is built in a local payload, and out is assigned only after the last check, so a
    // caller's payload survives a failure unchanged.
    Payload p;
    p.duration = cursor.ReadF32();
    p.blendScale = cursor.ReadF32();
    p.flags = cursor.ReadU16();
    p.pools.word = cursor.ReadU16();
    AnimationPools& pools = p.pools;
    // The pools are stored in another order than they are kept.
    const bool pooled = !cursor.Failed() && ReadKeyList(cursor, pools.rotation) &&
                        ReadKeyList(cursor, pools.euler) && ReadKeyTrack(cursor, pools.scale) &&
                        ReadKeyTrack(cursor, pools.position) && EventTrack_Read(cursor, pools.events) &&
                        ReadKeyTrack(cursor, pools.material1) && ReadKeyTrack(cursor, pools.material2) &&
                        ReadKeyTrack(cursor, pools.material4) && ReadKeyTrack(cursor, pools.material3) &&
                        ReadKeyTrack(cursor, pools.material5) && ReadKeyTrack(cursor, pools.part) &&
                        ReadKeyTrack(cursor, pools.morph);
    // The && chain reads strictly from left to right and stops at the first failure, so no pool is
    // read from a misplaced cursor. Note that material4 comes before material3.
    if (!pooled)
        return false;
    const bool tracks =
        ReadAnimTracks(cursor, kStoredBoneTrackBytes, p.boneTracks,
                       [](ByteReader& c, BoneTrack& t) {
                           t.boneName = c.ReadU32();
                           // The stored slot is kept for now, but Animation_Z::AssignSlots
                           // replaces it with the slot the manager gives for the name.
                           t.boneSlot = static_cast<int16_t>(c.ReadU16());
                           t.flags = c.ReadU16();
                           t.position = ReadAnimRange(c);
                           t.rotation = ReadAnimRange(c);
                           t.euler = ReadAnimRange(c);
                           t.scale = ReadAnimRange(c);
                           t.events = ReadAnimRange(c);
                       }) &&
        ReadAnimTracks(cursor, kStoredMaterialTrackBytes, p.materialTracks,
                       [](ByteReader& c, MaterialTrack& t) {
                           t.materialName = c.ReadU32();
                           t.materialSlot = static_cast<int16_t>(c.ReadU16());
                           // Skipping these two bytes keeps the record at 28; without it every
                           // following range would be read two bytes early.
                           c.Skip(2);
                           t.pool1 = ReadAnimRange(c);
                           t.pool3 = ReadAnimRange(c);
                           t.pool4 = ReadAnimRange(c);
                           t.pool5 = ReadAnimRange(c);
                           // The second pool's range is stored last, after the fifth, unlike the
                           // order of the pools themselves.
                           t.pool2 = ReadAnimRange(c);
                       }) &&
        ReadAnimTracks(cursor, kStoredSmallTrackBytes, p.partTracks,
                       [](ByteReader& c, PartTrack& t) {
                           t.partName = c.ReadU32();
                           t.slot = static_cast<int16_t>(c.ReadU16());
                           c.Skip(2);
                           t.range = ReadAnimRange(c);
                       }) &&
        ReadAnimTracks(cursor, kStoredSmallTrackBytes, p.morphTracks, [](ByteReader& c, MorphTrack& t) {
            t.morphName = c.ReadU32();
            t.morphSlot = static_cast<int16_t>(c.ReadU16());
            c.Skip(2);
            t.range = ReadAnimRange(c);
        });
    // Ranges can be checked only now, when both the pools and all the tracks are known.
    if (!tracks || !AnimTracksFitPools(p))
        return false;
    out = std::move(p);
    return true;
}

// Mirrors ReadPayload field by field, including its pool order. Nothing is validated here, so a
// payload with a range outside its pool is written as it stands and refused when read back.
void Animation_Z::WritePayload(ByteWriter& out, const Payload& p)
{
    out.WriteF32(p.duration);
    out.WriteF32(p.blendScale);
    out.WriteU16(p.flags);
    out.WriteU16(p.pools.word);
    KeyStore_WriteKeys(out, p.pools.rotation);
    KeyStore_WriteKeys(out, p.pools.euler);
    KeyStore_WriteTrack(out, p.pools.scale);
    KeyStore_WriteTrack(out, p.pools.position);
    EventTrack_Write(out, p.pools.events);
    KeyStore_WriteTrack(out, p.pools.material1);
    KeyStore_WriteTrack(out, p.pools.material2);
    KeyStore_WriteTrack(out, p.pools.material4);
    KeyStore_WriteTrack(out, p.pools.material3);
    KeyStore_WriteTrack(out, p.pools.material5);
    KeyStore_WriteTrack(out, p.pools.part);
    KeyStore_WriteTrack(out, p.pools.morph);
    out.WriteU32(static_cast<uint32_t>(p.boneTracks.size()));
    for (const BoneTrack& t : p.boneTracks) {
        out.WriteU32(t.boneName);
        out.WriteU16(static_cast<uint16_t>(t.boneSlot));
        out.WriteU16(t.flags);
        // The list order is the stored order and has to match the reads of the bone-track lambda.
        for (const PoolRange& r : {t.position, t.rotation, t.euler, t.scale, t.events})
            WriteAnimRange(out, r);
    }
    out.WriteU32(static_cast<uint32_t>(p.materialTracks.size()));
    for (const MaterialTrack& t : p.materialTracks) {
        out.WriteU32(t.materialName);
        out.WriteU16(static_cast<uint16_t>(t.materialSlot));
        // Fills the two bytes the reader skips, so whatever a source record held there comes back
        // as 0.
        out.WriteU16(0);
        // Same order as the material lambda: 1, 3, 4, 5, 2.
        for (const PoolRange& r : {t.pool1, t.pool3, t.pool4, t.pool5, t.pool2})
            WriteAnimRange(out, r);
    }
    out.WriteU32(static_cast<uint32_t>(p.partTracks.size()));
    for (const PartTrack& t : p.partTracks) {
        out.WriteU32(t.partName);
        out.WriteU16(static_cast<uint16_t>(t.slot));
        out.WriteU16(0);
        WriteAnimRange(out, t.range);
    }
    out.WriteU32(static_cast<uint32_t>(p.morphTracks.size()));
    for (const MorphTrack& t : p.morphTracks) {
        out.WriteU32(t.morphName);
        out.WriteU16(static_cast<uint16_t>(t.morphSlot));
        out.WriteU16(0);
        WriteAnimRange(out, t.range);
    }
}
