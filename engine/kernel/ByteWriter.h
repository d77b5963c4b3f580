#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Writes fixed-width fields, little-endian unless the name says BE. Over a caller's fixed buffer it
/// never writes past the end: a write that does not fit writes nothing and sets the sticky error
/// flag, after which every further write fails too. Over a std::vector it appends, growing the
/// vector, and never fails.
class ByteWriter {
public:
    ByteWriter(void* data, size_t capacity) : bytes(static_cast<uint8_t*>(data)), capacity(capacity) {}

    /// Appends to out after the bytes it already holds.
    explicit ByteWriter(std::vector<uint8_t>& out);

    void WriteU8(uint8_t value)
    {
        if (uint8_t* p = Reserve(1))
            p[0] = value;
    }

    void WriteU16(uint16_t value)
    {
        if (uint8_t* p = Reserve(2)) {
            p[0] = static_cast<uint8_t>(value);
            p[1] = static_cast<uint8_t>(value >> 8);
        }
    }

    void WriteU32(uint32_t value)
    {
        if (uint8_t* p = Reserve(4))
            StoreU32(p, value);
    }

    /// Most significant byte first.
    void WriteU16BE(uint16_t value)
    {
        if (uint8_t* p = Reserve(2)) {
            p[0] = static_cast<uint8_t>(value >> 8);
            p[1] = static_cast<uint8_t>(value);
        }
    }

    /// Most significant byte first.
    void WriteU32BE(uint32_t value)
    {
        if (uint8_t* p = Reserve(4)) {
            p[0] = static_cast<uint8_t>(value >> 24);
            p[1] = static_cast<uint8_t>(value >> 16);
            p[2] = static_cast<uint8_t>(value >> 8);
            p[3] = static_cast<uint8_t>(value);
        }
    }

    void WriteU64(uint64_t value);
    void WriteI32(int32_t value);
    void WriteF32(float value);
    void WriteBytes(const void* data, size_t count);

    /// Overwrites a little-endian u32 already written at offset (a size known only at the end).
    void WriteU32At(size_t offset, uint32_t value);

    /// Bytes written so far.
    size_t Position() const { return pos; }
    bool Failed() const { return failed; }

private:
    static void StoreU32(uint8_t* p, uint32_t value)
    {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
        p[3] = static_cast<uint8_t>(value >> 24);
    }

    uint8_t* Reserve(size_t count)
    {
        if (count <= capacity - pos) {
            uint8_t* p = bytes + pos;
            pos += count;
            return p;
        }
        return ReserveSlow(count);
    }

    uint8_t* ReserveSlow(size_t count);

    uint8_t* bytes = nullptr;
    size_t capacity = 0;
    size_t pos = 0;
    std::vector<uint8_t>* growable = nullptr;
    size_t growableStart = 0;
    bool failed = false;
};
