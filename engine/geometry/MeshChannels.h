#pragma once

#include "engine/geometry/CollisionTree.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <vector>

class AnimNameTable;
class ByteReader;

/// An 8-byte record of a channel, kept as stored.
struct MeshChannelRecord {
    uint32_t words[2];
};

/// A named channel of a mesh (a morph target): the key of its name, its index in the
/// animation manager's name table, its records, flags, a 16-bit value and its 16-bit words.
struct MeshChannel {
    NameKey_Z key = 0;
    int32_t nameIndex = -1;
    DynArray_Z<MeshChannelRecord, 8> records;
    uint32_t flags = 0;
    uint16_t value = 0xFFFF;
    DynArray_Z<uint16_t, 32> words;
};

/// The channel block of a mesh: its box-tree nodes, a list of 32-bit words, a list of 16-bit
/// words and its named channels. Read by the mesh loader; main thread.
class MeshChannels {
public:
    /// The longest stored name: 255 characters and the terminating zero.
    static constexpr uint32_t kMaxNameBytes = 256;

    /// Reads the block. Counts are checked against what is left, names must end with their
    /// zero byte and fit kMaxNameBytes, and node links must name nodes of the block. Only a
    /// block read whole replaces the channels and registers its names in the table (when one is
    /// given; without it the channels keep index -1). False, logged and unchanged otherwise.
    bool Read(ByteReader& cursor, AnimNameTable* names);
    /// Keeps the first count channels, or appends new ones (no name, empty arrays, value -1).
    void Resize(uint32_t count);

    CollisionNodes nodes;
    DynArray_Z<uint32_t, 32> words32;
    DynArray_Z<uint16_t, 32> words16;
    std::vector<MeshChannel> channels;
};
