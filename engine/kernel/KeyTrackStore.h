#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/KeyTrack.h"

#include <cstddef>
#include <cstdint>
#include <utility>

/// The stored form of key records (little-endian, packed) and of key arrays and tracks: an array
/// is a u32 count and the keys, a track a u16 flags word before its array. Readers check every
/// count against the bytes left and leave the array as it was on failure.

void KeyStore_Read(ByteReader& cursor, FixedScalarKey& key);
void KeyStore_Read(ByteReader& cursor, FixedVectorKey& key);
void KeyStore_Read(ByteReader& cursor, FloatVectorKey& key);
void KeyStore_Read(ByteReader& cursor, LinearVectorKey& key);
void KeyStore_Read(ByteReader& cursor, PackedRotationKey& key);
void KeyStore_Write(ByteWriter& out, const FixedScalarKey& key);
void KeyStore_Write(ByteWriter& out, const FixedVectorKey& key);
void KeyStore_Write(ByteWriter& out, const FloatVectorKey& key);
void KeyStore_Write(ByteWriter& out, const LinearVectorKey& key);
void KeyStore_Write(ByteWriter& out, const PackedRotationKey& key);

/// Stored bytes of one key of each kind.
template <class Key>
constexpr size_t kKeyStoreSize = sizeof(Key);
template <>
inline constexpr size_t kKeyStoreSize<FloatVectorKey> = 40;

/// A u32 count that must leave room for count records of recordSize bytes.
inline bool KeyStore_ReadCount(ByteReader& cursor, size_t recordSize, uint32_t& count)
{
    count = cursor.ReadU32();
    return !cursor.Failed() && static_cast<uint64_t>(count) * recordSize <= cursor.Remaining();
}

template <class Key>
bool KeyStore_ReadKeys(ByteReader& cursor, DynArray_Z<Key, 8>& keys)
{
    uint32_t count = 0;
    if (!KeyStore_ReadCount(cursor, kKeyStoreSize<Key>, count) || count > DynArray_Z<Key, 8>::kMaxCount)
        return false;
    DynArray_Z<Key, 8> read;
    read.SetCount(count, false);
    for (uint32_t i = 0; i < count; ++i)
        KeyStore_Read(cursor, read[i]);
    if (cursor.Failed())
        return false;
    keys = std::move(read);
    return true;
}

template <class Key>
bool KeyStore_ReadTrack(ByteReader& cursor, KeyTrack<Key>& track)
{
    const uint16_t flags = cursor.ReadU16();
    if (cursor.Failed() || !KeyStore_ReadKeys(cursor, track.keys))
        return false;
    track.flags = flags;
    return true;
}

template <class Key>
void KeyStore_WriteKeys(ByteWriter& out, const DynArray_Z<Key, 8>& keys)
{
    out.WriteU32(keys.GetCount());
    for (const Key& key : keys)
        KeyStore_Write(out, key);
}

template <class Key>
void KeyStore_WriteTrack(ByteWriter& out, const KeyTrack<Key>& track)
{
    out.WriteU16(static_cast<uint16_t>(track.flags));
    KeyStore_WriteKeys(out, track.keys);
}
