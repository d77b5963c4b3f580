#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

/// Outcome of decoding an LZ block; anything but Ok refuses the block.
enum class LzStatus : uint8_t {
    Ok,
    BadHeader,           ///< shorter than its header, or sizes that cannot hold together
    DestinationTooSmall, ///< the unpacked size does not fit the caller's destination
    Truncated,           ///< the groups end before the unpacked size is reached
    BadDistance,         ///< a match reaches back before the start of the output
    BadLength,           ///< a match runs past the unpacked size
};

/// Decoder of the engine's LZ blocks (the format is described with Pack_Z). Every control word,
/// literal and code word is read within the packed block and every match is checked against the
/// bytes already written and the room left, so a damaged block is refused with a ">?" log line and
/// never read or written out of bounds. Holds the last result; one job at a time, on any thread.
class UnPack_Z {
public:
    /// Spare bytes behind the unpacked size that let a block's last groups move as wide as the others:
    /// a destination with this many bytes to spare decodes every group on the fast path.
    static constexpr size_t kSpareBytes = 48;

    /// Reads the header and decodes. With a destination, decodes into it (its first
    /// destinationSize bytes may be overwritten even when the block is refused); without one,
    /// allocates a buffer of the unpacked size that this object owns until Free or the next Unpack.
    LzStatus Unpack(const uint8_t* block, size_t blockSize, uint8_t* destination = nullptr,
                    size_t destinationSize = 0);

    /// The decoder proper: decodes the groups behind the 8-byte header of block into exactly
    /// unpackedSize bytes of destination, reading nothing past blockSize.
    static LzStatus Decode(const uint8_t* block, size_t blockSize, uint8_t* destination, uint32_t unpackedSize);

    /// The same into a destination of destinationSize bytes (at least unpackedSize), all of which may
    /// be overwritten: spare bytes behind the unpacked size let the decoder move wider to the end.
    static LzStatus Decode(const uint8_t* block, size_t blockSize, uint8_t* destination, uint32_t unpackedSize,
                           size_t destinationSize);

    /// Releases an owned buffer and clears the result.
    void Free();

    uint8_t* Buffer() const { return buffer; }
    uint32_t UnpackedSize() const { return unpackedSize; }
    uint32_t PackedSize() const { return packedSize; }
    bool Owned() const { return ownedBuffer != nullptr; }

private:
    std::unique_ptr<uint8_t[]> ownedBuffer;
    uint8_t* buffer = nullptr;
    uint32_t unpackedSize = 0;
    uint32_t packedSize = 0;
};
