#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/DynArray_Z.h"

#include <cstddef>
#include <cstdint>

/// Reads a stored array, a u32 count then count records of recordBytes each, into out. A count
/// equal to out's keeps its storage and spare capacity; another count leaves exactly that many
/// elements with no spare, and 0 frees the storage. The count is checked against what is left of
/// the stream and against what a DynArray_Z can hold before out is touched: false, out as it
/// was, on a bad count or a short stream.
template <class T, uint32_t Step, class ReadOne>
bool ReadStreamArray(ByteReader& cursor, DynArray_Z<T, Step>& out, size_t recordBytes, ReadOne readOne)
{
    const uint32_t count = cursor.ReadU32();
    if (cursor.Failed() || count > DynArray_Z<T, Step>::kMaxCount || count > cursor.Remaining() / recordBytes)
        return false;
    out.SetCount(count, false);
    // The records are all there, so reading them cannot fail.
    for (T& element : out)
        element = readOne(cursor);
    return !cursor.Failed();
}

/// The same for an array of stored 32-bit words (name keys, handles until linked).
template <class T, uint32_t Step>
bool ReadStoredWords(ByteReader& cursor, DynArray_Z<T, Step>& out)
{
    static_assert(sizeof(T) == 4);
    return ReadStreamArray(cursor, out, 4, [](ByteReader& r) { return T(r.ReadU32()); });
}
