#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/DynArray_Z.h"

#include <cstddef>
#include <cstdint>

/// Reads a stored array, a u32 count then count records of recordBytes each, into out (resized to
/// exactly the count). The count is checked against what is left of the payload and against what
/// a DynArray_Z can hold before anything is allocated; false on a bad count or short bytes, with
/// out then holding an unspecified prefix (callers read into staging arrays).
template <class T, uint32_t Step, class ReadOne>
bool ReadStoredArray(ByteReader& cursor, DynArray_Z<T, Step>& out, size_t recordBytes, ReadOne readOne)
{
    const uint32_t count = cursor.ReadU32();
    if (cursor.Failed() || count > DynArray_Z<T, Step>::kMaxCount || count > cursor.Remaining() / recordBytes)
        return false;
    out.SetCount(count, false);
    for (T& element : out)
        element = readOne(cursor);
    return !cursor.Failed();
}

/// The same for an array of stored 32-bit words (name keys, handles until linked).
template <class T, uint32_t Step>
bool ReadStoredWords(ByteReader& cursor, DynArray_Z<T, Step>& out)
{
    static_assert(sizeof(T) == 4);
    return ReadStoredArray(cursor, out, 4, [](ByteReader& r) { return T(r.ReadU32()); });
}
