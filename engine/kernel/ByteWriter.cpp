/*
 * Writes go through Reserve, which hands out space while it lasts and otherwise calls ReserveSlow
 * to grow the vector or set the error flag.
 */
#include "engine/kernel/ByteWriter.h"

#include <bit>
#include <cstring>

// bytes and capacity start empty, so the first write goes to ReserveSlow; positions count from
// growableStart, not from the vector's beginning.
ByteWriter::ByteWriter(std::vector<uint8_t>& out) : growable(&out), growableStart(out.size()) {}

void ByteWriter::WriteU64(uint64_t value)
{
    if (uint8_t* p = Reserve(8)) {
        StoreU32(p, static_cast<uint32_t>(value));
        StoreU32(p + 4, static_cast<uint32_t>(value >> 32));
    }
}

void ByteWriter::WriteI32(int32_t value)
{
    WriteU32(static_cast<uint32_t>(value));
}

void ByteWriter::WriteF32(float value)
{
    WriteU32(std::bit_cast<uint32_t>(value));
}

void ByteWriter::WriteBytes(const void* data, size_t count)
{
    if (uint8_t* p = Reserve(count); p && count)
        std::memcpy(p, data, count);
}

void ByteWriter::WriteU32At(size_t offset, uint32_t value)
{
    // offset > pos is tested first so that the subtraction cannot wrap. With 10 bytes written,
    // offset 6 is the last one accepted.
    if (failed || offset > pos || pos - offset < 4) {
        failed = true;
        // With no room left, Reserve sends every later non-empty write to ReserveSlow, which
        // refuses it.
        capacity = pos;
        return;
    }
    StoreU32(bytes + offset, value);
}

uint8_t* ByteWriter::ReserveSlow(size_t count)
{
    if (growable && !failed) {
        // The vector's own growth is geometric, so appending stays amortised constant time.
        growable->resize(growableStart + pos + count);
        // resize may move the storage, so the pointer is fetched again.
        bytes = growable->data() + growableStart;
        capacity = growable->size() - growableStart;
        uint8_t* p = bytes + pos;
        pos += count;
        return p;
    }
    failed = true;
    capacity = pos;
    return nullptr;
}
