#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Mat4x4.h"

#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

/// One flat area placed by data: a generated world carries a list of them and a
/// GenWorldSurface_Z carries one. Stored as the object's name key followed by kStoredBytes of
/// fixed fields in the order below; the terrain's flat form reads them when the world finalises.
struct FlatPlacement {
    /// The stored fields after the object key: 64 + 8 + 4 + 20 + 20 + 2 + 2 + 1 + 6 bytes.
    static constexpr size_t kStoredBytes = 127;
    /// Shapes above this one all act as the last shape.
    static constexpr uint8_t kLastPlainShape = 5;

    /// The flat's object; holds its stored name key until linked (0 when the key is unknown).
    Handle_Z object;
    /// Rows 0 to 2 the axes, row 3 the centre; the fourth column is not read.
    Mat4x4 transform;
    float pair[2] = {};
    float radius = 0.0f;
    float values[5] = {};
    uint8_t unread[20] = {};
    uint16_t word = 0;
    uint8_t unreadPair[2] = {};
    uint8_t shape = 0;
    uint8_t bytes[6] = {};

    /// Reads the kStoredBytes after the key (the key is read by the caller). False when the bytes
    /// run short; the cursor's error flag is then set and out may be partly written, so callers
    /// read into a copy.
    static bool ReadFields(ByteReader& cursor, FlatPlacement& out);
    /// Writes the kStoredBytes that ReadFields reads.
    void WriteFields(ByteWriter& w) const;
    /// The shape the flat form uses: 0 to 5 as stored, anything above 5 as 6.
    uint8_t EffectiveShape() const { return shape > kLastPlainShape ? kLastPlainShape + 1 : shape; }
};
