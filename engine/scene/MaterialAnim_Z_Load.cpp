#include "engine/scene/MaterialAnim_Z.h"

#include "engine/kernel/KeyTrackStore.h"

namespace {

void ReadMatAnimKey(ByteReader& c, FixedLinearKey& key)
{
    key.time = c.ReadF32();
    key.value = static_cast<int16_t>(c.ReadU16());
    key.unused = c.ReadU16();
}

void ReadMatAnimKey(ByteReader& c, LinearVector2Key& key)
{
    key.time = c.ReadF32();
    for (float& v : key.values)
        v = c.ReadF32();
}

void ReadMatAnimKey(ByteReader& c, LinearVectorKey& key)
{
    KeyStore_Read(c, key);
}

void ReadMatAnimKey(ByteReader& c, LinearVector4Key& key)
{
    key.time = c.ReadF32();
    for (float& v : key.value)
        v = c.ReadF32();
}

void ReadMatAnimKey(ByteReader& c, StepKey& key)
{
    key.time = c.ReadF32();
    key.value = c.ReadU32();
}

/// The bitmap list stores the name key before the time.
void ReadMatAnimKey(ByteReader& c, BitmapStepKey& key)
{
    key.nameKey = c.ReadU32();
    key.time = c.ReadF32();
    key.bitmap = Handle_Z();
}

void WriteMatAnimKey(ByteWriter& out, const FixedLinearKey& key)
{
    out.WriteF32(key.time);
    out.WriteU16(static_cast<uint16_t>(key.value));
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

void WriteMatAnimKey(ByteWriter& out, const BitmapStepKey& key)
{
    out.WriteU32(key.nameKey);
    out.WriteF32(key.time);
}

template <class Key>
constexpr size_t kMatAnimKeyBytes = sizeof(Key);
template <>
constexpr size_t kMatAnimKeyBytes<BitmapStepKey> = 8;

template <class Key>
bool ReadMatAnimKeys(ByteReader& cursor, DynArray_Z<Key, 8>& keys)
{
    uint32_t count = 0;
    if (!KeyStore_ReadCount(cursor, kMatAnimKeyBytes<Key>, count) || count > DynArray_Z<Key, 8>::kMaxCount)
        return false;
    keys.SetCount(count, false);
    for (Key& key : keys)
        ReadMatAnimKey(cursor, key);
    return !cursor.Failed();
}

template <class Key>
bool ReadMatAnimTrack(ByteReader& cursor, KeyTrack<Key>& track)
{
    track.flags = cursor.ReadU16();
    return !cursor.Failed() && ReadMatAnimKeys(cursor, track.keys);
}

template <class Key>
void WriteMatAnimKeys(ByteWriter& out, const DynArray_Z<Key, 8>& keys)
{
    out.WriteU32(keys.GetCount());
    for (const Key& key : keys)
        WriteMatAnimKey(out, key);
}

template <class Key>
void WriteMatAnimTrack(ByteWriter& out, const KeyTrack<Key>& track)
{
    out.WriteU16(static_cast<uint16_t>(track.flags));
    WriteMatAnimKeys(out, track.keys);
}

} // namespace

bool MaterialAnim_Z::ReadPayload(ByteReader& cursor, Payload& out)
{
    Payload p;
    Tracks& t = p.tracks;
    const bool read = ReadMatAnimKeys(cursor, t.bitmaps) && ReadMatAnimTrack(cursor, t.offset) &&
                      ReadMatAnimTrack(cursor, t.scale) && ReadMatAnimTrack(cursor, t.rotation) &&
                      ReadMatAnimTrack(cursor, t.colour) && ReadMatAnimTrack(cursor, t.colour2) &&
                      ReadMatAnimTrack(cursor, t.opacity) && ReadMatAnimTrack(cursor, t.params1) &&
                      ReadMatAnimTrack(cursor, t.params2) && ReadMatAnimKeys(cursor, t.mode) &&
                      ReadMatAnimKeys(cursor, t.renderFlags);
    if (!read)
        return false;
    p.materialKey = cursor.ReadU32();
    p.length = cursor.ReadF32();
    p.flags = cursor.ReadU8();
    if (cursor.Failed())
        return false;
    out = std::move(p);
    return true;
}

void MaterialAnim_Z::WritePayload(ByteWriter& out, const Payload& p)
{
    const Tracks& t = p.tracks;
    WriteMatAnimKeys(out, t.bitmaps);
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
