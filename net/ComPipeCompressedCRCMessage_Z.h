#pragma once

#include "net/ComPipeCRCMessage_Z.h"

#include <cstdint>

/// The compression layer: each packet is compressed on its own (CompressorArith_Z) before the
/// checksum layer; the compressed and uncompressed byte counts of both directions are summed.
class ComPipeCompressedCRCMessage_Z : public ComPipeCRCMessage_Z {
public:
    using ComPipeCRCMessage_Z::ComPipeCRCMessage_Z;

    /// The compressed packet to the checksum layer: its result, 0 when compression fails.
    unsigned SendMsg(const uint8_t* data, unsigned size) override;
    /// The next packet restored into buffer: its size, 0 when none or it does not decompress.
    unsigned RecvMsg(uint8_t* buffer, unsigned capacity) override;

    uint64_t GetCompressedBytes() const { return compressedBytes; }
    uint64_t GetUncompressedBytes() const { return uncompressedBytes; }

protected:
    uint64_t compressedBytes = 0;
    uint64_t uncompressedBytes = 0;
};
