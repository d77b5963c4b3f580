/*
 * Converts the animation payload to and from its byte form. ReadPayload and WritePayload walk the
 * same sequence: bitmap pairs, eight flagged tracks, two step lists, then material key, length and
 * flags. A change to one side must be matched on the other. The KeyStore_Read overloads stand at
 * global scope beside the key types, because lookup by argument type does not see into an
 * anonymous namespace.
 */
#include "engine/scene/MaterialAnim_Z.h"

#include "engine/kernel/KeyTrackStore.h"

// The material animation's key kinds join the shared track readers, which find them by type (the
// two-value key is the kernel's own).
static void KeyStore_Read(ByteReader& c, FixedLinearKey& key)
{
    key.time = c.ReadF32();
    // The 16 bits are reinterpreted as signed: 0xF000 becomes -4096, which is -1.0 in units of
    // 1/4096.
    key.value = static_cast<int16_t>(c.ReadU16());
    // Read although unused, since it fills the key to 8 bytes and the next key starts after it.
    key.unused = c.ReadU16();
}

static void KeyStore_Read(ByteReader& c, LinearVector4Key& key)
{
    key.time = c.ReadF32();
    for (float& v : key.value)
        v = c.ReadF32();
}

static void KeyStore_Read(ByteReader& c, StepKey& key)
{
    key.time = c.ReadF32();
    key.value = c.ReadU32();
}

namespace {

void WriteMatAnimKey(ByteWriter& out, const FixedLinearKey& key)
{
    out.WriteF32(key.time);
    out.WriteU16(static_cast<uint16_t>(key.value));
    // The filler is written as 0, whatever was read into the key.
    out.WriteU16(0);
}

void WriteMatAnimKey(ByteWriter& out, const LinearVector2Key& key)
{
    out.WriteF32(key.time);
    for (float v : key.values)
        out.WriteF32(v);
}

void WriteMatAnimKey(ByteWriter& out, const LinearVectorKey& key)
{
    KeyStore_Write(out, key);
}

void WriteMatAnimKey(ByteWriter& out, const LinearVector4Key& key)
{
    out.WriteF32(key.time);
    for (float v : key.value)
        out.WriteF32(v);
}

void WriteMatAnimKey(ByteWriter& out, const StepKey& key)
{
    out.WriteF32(key.time);
    out.WriteU32(key.value);
}

template <class Key>
void WriteMatAnimKeys(ByteWriter& out, const DynArray_Z<Key, 8>& keys)
{
    // The count goes first, as the reader has to know how many keys follow.
    out.WriteU32(keys.GetCount());
    for (const Key& key : keys)
        WriteMatAnimKey(out, key);
}

template <class Key>
void WriteMatAnimTrack(ByteWriter& out, const KeyTrack<Key>& track)
{
    // The flags precede the list, so a track without keys still takes 6 bytes.
    out.WriteU16(static_cast<uint16_t>(track.flags));
    WriteMatAnimKeys(out, track.keys);
}

} // namespace

bool MaterialAnim_Z::ReadPayload(ByteReader& cursor, Payload& out)
{
    Payload p;
    Tracks& t = p.tracks;
    // The chain stops at the first list that fails, and its order is the stored order.
    const bool read = ReadKeyPairList(cursor, t.bitmaps) && ReadKeyTrack(cursor, t.offset) &&
                      ReadKeyTrack(cursor, t.scale) && ReadKeyTrack(cursor, t.rotation) &&
                      ReadKeyTrack(cursor, t.colour) && ReadKeyTrack(cursor, t.colour2) &&
                      ReadKeyTrack(cursor, t.opacity) && ReadKeyTrack(cursor, t.params1) &&
                      ReadKeyTrack(cursor, t.params2) && ReadKeyList(cursor, t.mode) &&
                      ReadKeyList(cursor, t.renderFlags);
    if (!read)
        return false;
    p.materialKey = cursor.ReadU32();
    p.length = cursor.ReadF32();
    p.flags = cursor.ReadU8();
    // One test after the three reads covers them all.
    if (cursor.Failed())
        return false;
    // Only a complete payload reaches the caller; on each failure path out is untouched.
    out = std::move(p);
    return true;
}

void MaterialAnim_Z::WritePayload(ByteWriter& out, const Payload& p)
{
    const Tracks& t = p.tracks;
    // In a payload fresh from ReadPayload these pairs still hold name keys, as LinkHandles works
    // on the animation's own tracks.
    WriteKeyPairList(out, t.bitmaps);
    WriteMatAnimTrack(out, t.offset);
    WriteMatAnimTrack(out, t.scale);
    WriteMatAnimTrack(out, t.rotation);
    WriteMatAnimTrack(out, t.colour);
    WriteMatAnimTrack(out, t.colour2);
    WriteMatAnimTrack(out, t.opacity);
    WriteMatAnimTrack(out, t.params1);
    WriteMatAnimTrack(out, t.params2);
    WriteMatAnimKeys(out, t.mode);
    WriteMatAnimKeys(out, t.renderFlags);
    out.WriteU32(p.materialKey);
    out.WriteF32(p.length);
    out.WriteU8(p.flags);
}
