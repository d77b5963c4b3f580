/*
 * Unpacks LZ blocks: an 8-byte header, then groups made of a 32-bit control word and up to 30
 * items, each a literal byte or a 16-bit match that copies earlier output. Unpack checks the
 * header's sizes before it allocates, leaves the groups to Decode and records the result only on
 * success. After a refusal the object holds no buffer, though a caller's destination may be partly
 * written.
 */
#include "engine/kernel/UnPack_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"

#include <cstring>

namespace {
constexpr uint32_t kHeaderSize = 8;
constexpr int kGroupItems = 30;
// The best a group can do is 30 matches of 34 bytes from 4 + 60 bytes, and a shorter last group of
// k matches gives 34k bytes from 4 + 2k: every block unpacks to less than 17 bytes per packed byte.
constexpr uint64_t kMaxExpansion = 17;

LzStatus Refuse(LzStatus status, const char* what, size_t packedAt, uint32_t unpackedAt)
{
    LogF(kLogChannel, 0, ">? LZ block refused: %s (packed byte %zu, unpacked byte %u)", what, packedAt, unpackedAt);
    return status;
}

void CopyMatch(uint8_t* out, uint32_t distance, uint32_t length)
{
    const uint8_t* from = out - distance;
    if (distance >= length) {
        std::memcpy(out, from, length);
        return;
    }
    // The source overlaps the bytes being written: a distance of 1 repeats the last byte.
    for (uint32_t i = 0; i < length; ++i)
        out[i] = from[i];
}
} // namespace

LzStatus UnPack_Z::Unpack(const uint8_t* block, size_t blockSize, uint8_t* destination, size_t destinationSize)
{
    // Drops the previous result first, so block must not lie inside a buffer this object owns.
    Free();
    ByteReader header(block, blockSize);
    const uint32_t unpacked = header.ReadU32();
    const uint32_t packed = header.ReadU32();
    if (header.Failed())
        return Refuse(LzStatus::BadHeader, "shorter than its header", blockSize, 0);
    // The packed size counts the header too; bytes of the block beyond it are ignored.
    if (packed < kHeaderSize || packed > blockSize)
        return Refuse(LzStatus::BadHeader, "packed size outside the block", 4, 0);
    // Bounds the allocation by the real input: 72 packed bytes allow (72 - 8) * 17 = 1088, above
    // the 1020 that one full group can give.
    if (unpacked > (uint64_t{packed} - kHeaderSize) * kMaxExpansion)
        return Refuse(LzStatus::BadHeader, "unpacked size too large for the packed size", 0, 0);
    if (destination && unpacked > destinationSize)
        return Refuse(LzStatus::DestinationTooSmall, "unpacked size larger than the destination", 0, 0);

    // Held locally until Decode succeeds, so a refused block releases it on return.
    std::unique_ptr<uint8_t[]> owned;
    if (!destination) {
        owned = std::make_unique_for_overwrite<uint8_t[]>(unpacked);
        destination = owned.get();
    }
    const LzStatus status = Decode(block, packed, destination, unpacked);
    if (status != LzStatus::Ok)
        return status;
    ownedBuffer = std::move(owned);
    buffer = destination;
    unpackedSize = unpacked;
    packedSize = packed;
    return LzStatus::Ok;
}

LzStatus UnPack_Z::Decode(const uint8_t* block, size_t blockSize, uint8_t* destination, uint32_t unpackedSize)
{
    ByteReader in(block, blockSize);
    if (!in.Skip(kHeaderSize))
        return Refuse(LzStatus::BadHeader, "shorter than its header", blockSize, 0);
    uint32_t written = 0;
    while (written < unpackedSize) {
        const uint32_t control = in.ReadU32BE();
        if (in.Failed())
            return Refuse(LzStatus::Truncated, "groups end early", in.Position(), written);
        // The low two bits set how a match code is split: 0 gives 14 distance bits (up to 16384
        // back, lengths 3 to 6), 3 gives 11 (up to 2048 back, lengths 3 to 34).
        const uint32_t distanceBits = 14 - (control & 3);
        const uint32_t distanceMask = (1u << distanceBits) - 1;
        // The unpacked size ends the stream, even in the middle of a group.
        for (int i = 0; i < kGroupItems && written < unpackedSize; ++i) {
            // Items use bits 31 down to 2, clear of the two split bits.
            if (!(control & (0x80000000u >> i))) {
                const uint8_t literal = in.ReadU8();
                if (in.Failed())
                    return Refuse(LzStatus::Truncated, "groups end early", in.Position(), written);
                destination[written++] = literal;
                continue;
            }
            const uint32_t code = in.ReadU16BE();
            if (in.Failed())
                return Refuse(LzStatus::Truncated, "groups end early", in.Position(), written);
            // With 12 distance bits, code 0x1005 means length 1 + 3 = 4 and distance 5 + 1 = 6.
            const uint32_t length = (code >> distanceBits) + 3;
            const uint32_t distance = (code & distanceMask) + 1;
            // Distance is at least 1, so a block's first item has to be a literal.
            if (distance > written)
                return Refuse(LzStatus::BadDistance, "match before the start of the output", in.Position() - 2, written);
            if (length > unpackedSize - written)
                return Refuse(LzStatus::BadLength, "match past the unpacked size", in.Position() - 2, written);
            CopyMatch(destination + written, distance, length);
            written += length;
        }
    }
    return LzStatus::Ok;
}

void UnPack_Z::Free()
{
    // Only an owned buffer is released; a caller's destination is merely forgotten.
    ownedBuffer.reset();
    buffer = nullptr;
    unpackedSize = 0;
    packedSize = 0;
}
