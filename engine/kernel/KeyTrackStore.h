#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/KeyTrack.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

/// The stored form of key records (little-endian, packed) and of key arrays and tracks: an array
/// is a u32 count and the keys, a track a u16 flags word before its array. Readers check every
/// count against the bytes left and leave the array as it was on failure.

void KeyStore_Read(ByteReader& cursor, FixedScalarKey& key);
void KeyStore_Read(ByteReader& cursor, FixedVectorKey& key);
void KeyStore_Read(ByteReader& cursor, FloatVectorKey& key);
void KeyStore_Read(ByteReader& cursor, LinearVectorKey& key);
void KeyStore_Read(ByteReader& cursor, PackedRotationKey& key);
void KeyStore_Read(ByteReader& cursor, KeyFloat& key);
void KeyStore_Read(ByteReader& cursor, Vec2Key& key);
void KeyStore_Write(ByteWriter& out, const FixedScalarKey& key);
void KeyStore_Write(ByteWriter& out, const FixedVectorKey& key);
void KeyStore_Write(ByteWriter& out, const FloatVectorKey& key);
void KeyStore_Write(ByteWriter& out, const LinearVectorKey& key);
void KeyStore_Write(ByteWriter& out, const PackedRotationKey& key);

/// The handle value of the object named by key through gData's class manager; 0 when none.
uint32_t KeyStore_HandleOfKey(uint32_t key);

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

/// The one family of key readers of every resource that keeps tracks. A record list is a u32
/// count n and n records copied as they stand; a key track is a u16 flag word before its list. The
/// list is resized to exactly n (its storage kept when n is its count, freed at 0). The count is
/// checked against what is left before anything changes: false, the list and track untouched.
template <class Key>
bool ReadKeyList(ByteReader& cursor, DynArray_Z<Key, 8>& keys)
{
    uint32_t count = 0;
    if (!KeyStore_ReadCount(cursor, kKeyStoreSize<Key>, count) || count > DynArray_Z<Key, 8>::kMaxCount)
        return false;
    keys.SetCount(count, false);
    for (Key& key : keys)
        KeyStore_Read(cursor, key);
    return !cursor.Failed();
}

template <class Key>
bool ReadKeyTrack(ByteReader& cursor, KeyTrack<Key>& track)
{
    const uint16_t flags = cursor.ReadU16();
    if (cursor.Failed() || !ReadKeyList(cursor, track.keys))
        return false;
    track.flags = flags;
    return true;
}

/// A pair list: n pairs stored name key first, held value first (the value word, then the name
/// key, which LinkKeyPairHandles turns into a handle). Pair is any 8-byte record of that layout.
template <class Pair>
    requires(sizeof(Pair) == 8)
bool ReadKeyPairList(ByteReader& cursor, DynArray_Z<Pair, 8>& pairs)
{
    uint32_t count = 0;
    if (!KeyStore_ReadCount(cursor, sizeof(Pair), count) || count > DynArray_Z<Pair, 8>::kMaxCount)
        return false;
    pairs.SetCount(count, false);
    for (Pair& pair : pairs) {
        const uint32_t key = cursor.ReadU32();
        const uint32_t words[2] = {cursor.ReadU32(), key};
        std::memcpy(static_cast<void*>(&pair), words, sizeof(words));
    }
    return !cursor.Failed();
}

/// Each pair's name key becomes the handle of the object of that key, 0 when none has it (or
/// when there is no class manager).
template <class Pair>
    requires(sizeof(Pair) == 8)
void LinkKeyPairHandles(DynArray_Z<Pair, 8>& pairs)
{
    for (Pair& pair : pairs) {
        uint32_t words[2];
        std::memcpy(words, static_cast<const void*>(&pair), sizeof(words));
        words[1] = KeyStore_HandleOfKey(words[1]);
        std::memcpy(static_cast<void*>(&pair), words, sizeof(words));
    }
}

/// Writes a pair list in its stored order (name key, then value).
template <class Pair>
    requires(sizeof(Pair) == 8)
void WriteKeyPairList(ByteWriter& out, const DynArray_Z<Pair, 8>& pairs)
{
    out.WriteU32(pairs.GetCount());
    for (const Pair& pair : pairs) {
        uint32_t words[2];
        std::memcpy(words, static_cast<const void*>(&pair), sizeof(words));
        out.WriteU32(words[1]);
        out.WriteU32(words[0]);
    }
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
