#pragma once

#include <cstddef>
#include <cstdint>

class ByteReader;
class ClassNameResManager_Z;

/// An animation or sound table as a resource chunk stores it: a presence word, then, when
/// present, a count and that many {key, resource name key} pairs. Skins and level-of-detail
/// objects carry two of them. The span points into the chunk's bytes, which outlive it.
struct ResourceTableChunk {
    bool present = false;
    const uint8_t* pairs = nullptr;     ///< the count word and the pairs, as stored
    size_t size = 0;

    /// Reads the presence word and the table; false (table left absent) when the count runs past
    /// the bytes. The cursor then has its sticky failure.
    bool Read(ByteReader& cursor);
    /// Registers a present table in the manager under the key pair, adding the entry when it is
    /// missing, its pairs inserted into the entry's keys; the entry's index, -1 when absent.
    int32_t Register(ClassNameResManager_Z& manager, uint32_t ownerKey, uint32_t secondKey) const;
};
