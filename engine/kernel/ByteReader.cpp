#include "engine/kernel/ByteReader.h"

#include <bit>
#include <cstring>

uint64_t ByteReader::ReadU64()
{
    const uint8_t* p = Take(8);
    return p ? uint64_t{LoadU32(p)} | uint64_t{LoadU32(p + 4)} << 32 : 0;
}

int32_t ByteReader::ReadI32()
{
    return static_cast<int32_t>(ReadU32());
}

float ByteReader::ReadF32()
{
    return std::bit_cast<float>(ReadU32());
}

bool ByteReader::ReadBytes(void* out, size_t count)
{
    const uint8_t* p = Take(count);
    if (!p) {
        if (count)
            std::memset(out, 0, count);
        return false;
    }
    if (count)
        std::memcpy(out, p, count);
    return true;
}

const uint8_t* ByteReader::Fail()
{
    // Ending the readable range here keeps Position() for error messages while every later read fails.
    failed = true;
    end = pos;
    return nullptr;
}
