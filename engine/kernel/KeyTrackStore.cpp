/*
 * Stores and loads key records field by field through the byte reader and writer, so the stored
 * layout follows the order of the calls here. The list templates in the header pick an overload by
 * key type and call it once for each record. The readers do not test for failure themselves;
 * ReadKeyList looks at the cursor's failed state after its loop. Each reader and its writer must
 * keep the same field order and widths.
 */
#include "engine/kernel/KeyTrackStore.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"

namespace {

Vec3f ReadStoredVec3(ByteReader& cursor)
{
    const float x = cursor.ReadF32();
    const float y = cursor.ReadF32();
    const float z = cursor.ReadF32();
    return {x, y, z};
}

void WriteStoredVec3(ByteWriter& out, const Vec3f& v)
{
    out.WriteF32(v.x);
    out.WriteF32(v.y);
    out.WriteF32(v.z);
}

void ReadStoredI16s(ByteReader& cursor, int16_t* out, int count)
{
    // The stored word is unsigned, and the cast restores the sign: 0xFFFF becomes -1.
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(cursor.ReadU16());
}

void WriteStoredI16s(ByteWriter& out, const int16_t* values, int count)
{
    for (int i = 0; i < count; ++i)
        out.WriteU16(static_cast<uint16_t>(values[i]));
}

} // namespace

// Consumes 12 bytes. ReadKeyList checks the room left with kKeyStoreSize, so a change in what is
// read here must keep the two equal.
void KeyStore_Read(ByteReader& cursor, FixedScalarKey& key)
{
    key.time = cursor.ReadF32();
    key.value = static_cast<int16_t>(cursor.ReadU16());
    key.inTangent = static_cast<int16_t>(cursor.ReadU16());
    key.outTangent = static_cast<int16_t>(cursor.ReadU16());
    // Read even though sampling has no use for it, so that the cursor lands on the next key.
    key.unused = cursor.ReadU16();
}

void KeyStore_Read(ByteReader& cursor, FixedVectorKey& key)
{
    key.time = cursor.ReadF32();
    ReadStoredI16s(cursor, key.value, 3);
    ReadStoredI16s(cursor, key.inTangent, 3);
    ReadStoredI16s(cursor, key.outTangent, 3);
    key.unused = cursor.ReadU16();
}

void KeyStore_Read(ByteReader& cursor, FloatVectorKey& key)
{
    key.time = cursor.ReadF32();
    key.value = ReadStoredVec3(cursor);
    key.inTangent = ReadStoredVec3(cursor);
    key.outTangent = ReadStoredVec3(cursor);
}

void KeyStore_Read(ByteReader& cursor, LinearVectorKey& key)
{
    key.time = cursor.ReadF32();
    key.value = ReadStoredVec3(cursor);
}

void KeyStore_Read(ByteReader& cursor, PackedRotationKey& key)
{
    key.time = cursor.ReadF32();
    ReadStoredI16s(cursor, key.q, 4);
}

void KeyStore_Read(ByteReader& cursor, KeyFloat& key)
{
    key.time = cursor.ReadF32();
    key.value = cursor.ReadF32();
}

void KeyStore_Read(ByteReader& cursor, Vec2Key& key)
{
    key.time = cursor.ReadF32();
    for (float& value : key.values)
        value = cursor.ReadF32();
}

void KeyStore_Write(ByteWriter& out, const FixedScalarKey& key)
{
    out.WriteF32(key.time);
    out.WriteU16(static_cast<uint16_t>(key.value));
    out.WriteU16(static_cast<uint16_t>(key.inTangent));
    out.WriteU16(static_cast<uint16_t>(key.outTangent));
    // Writes 0 whatever the key holds, which keeps the record at 12 bytes.
    out.WriteU16(0);
}

void KeyStore_Write(ByteWriter& out, const FixedVectorKey& key)
{
    out.WriteF32(key.time);
    WriteStoredI16s(out, key.value, 3);
    WriteStoredI16s(out, key.inTangent, 3);
    WriteStoredI16s(out, key.outTangent, 3);
    out.WriteU16(0);
}

// Writes 4 + 3 × 12 = 40 bytes, the size given for this kind in kKeyStoreSize.
void KeyStore_Write(ByteWriter& out, const FloatVectorKey& key)
{
    out.WriteF32(key.time);
    WriteStoredVec3(out, key.value);
    WriteStoredVec3(out, key.inTangent);
    WriteStoredVec3(out, key.outTangent);
}

void KeyStore_Write(ByteWriter& out, const LinearVectorKey& key)
{
    out.WriteF32(key.time);
    WriteStoredVec3(out, key.value);
}

void KeyStore_Write(ByteWriter& out, const PackedRotationKey& key)
{
    out.WriteF32(key.time);
    WriteStoredI16s(out, key.q, 4);
}

uint32_t KeyStore_HandleOfKey(uint32_t key)
{
    if (gData.classManager == nullptr)
        return 0;
    // The result is whatever this call leaves in key, the function's own copy of the argument.
    gData.classManager->KeyToHandle(key);
    return key;
}
