#pragma once

#include <cstddef>
#include <cstdint>

/// Reads fixed-width fields, little-endian unless the name says BE, from bytes it does not own.
/// Every read is checked against what is left: a read that does not fit reads nothing, returns 0
/// (or zero-fills) and sets the sticky error flag, after which every further read fails too, so a
/// caller can read a whole record and test Failed() once. Never reads outside the given bytes.
class ByteReader {
public:
    ByteReader(const void* data, size_t size)
        : bytes(static_cast<const uint8_t*>(data)), end(size)
    {
    }

    uint8_t ReadU8()
    {
        const uint8_t* p = Take(1);
        return p ? p[0] : 0;
    }

    uint16_t ReadU16()
    {
        const uint8_t* p = Take(2);
        return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
    }

    uint32_t ReadU32()
    {
        const uint8_t* p = Take(4);
        return p ? LoadU32(p) : 0;
    }

    /// Most significant byte first.
    uint16_t ReadU16BE()
    {
        const uint8_t* p = Take(2);
        return p ? static_cast<uint16_t>(p[0] << 8 | p[1]) : 0;
    }

    /// Most significant byte first.
    uint32_t ReadU32BE()
    {
        const uint8_t* p = Take(4);
        return p ? uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3] : 0;
    }

    uint64_t ReadU64();
    int32_t ReadI32();
    float ReadF32();

    /// Copies count bytes into out; on failure out is zero-filled and false returned.
    bool ReadBytes(void* out, size_t count);

    /// The next count bytes in place, or null on failure.
    const uint8_t* ReadSpan(size_t count) { return Take(count); }

    bool Skip(size_t count) { return Take(count) != nullptr; }

    size_t Position() const { return pos; }
    size_t Remaining() const { return end - pos; }
    bool Failed() const { return failed; }

private:
    static uint32_t LoadU32(const uint8_t* p)
    {
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    }

    const uint8_t* Take(size_t count)
    {
        if (count > end - pos)
            return Fail();
        const uint8_t* p = bytes + pos;
        pos += count;
        return p;
    }

    const uint8_t* Fail();

    const uint8_t* bytes;
    size_t end;
    size_t pos = 0;
    bool failed = false;
};
