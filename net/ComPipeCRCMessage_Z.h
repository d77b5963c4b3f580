#pragma once

#include "net/ComPipeStatisticsMessage_Z.h"

/// The checksum layer: each packet goes out behind the low 16 bits of its CRC-32 (start value 0,
/// low byte first); a packet whose checksum does not match is dropped on receipt.
class ComPipeCRCMessage_Z : public ComPipeStatisticsMessage_Z {
public:
    static constexpr unsigned kBufferSize = 32768;

    using ComPipeStatisticsMessage_Z::ComPipeStatisticsMessage_Z;

    /// The checksum and the bytes to the base layer: its result (0 for no bytes or a packet
    /// longer than the layer buffer).
    unsigned SendMsg(const uint8_t* data, unsigned size) override;
    /// The next packet's bytes after the checksum; 0 when none, or when it is shorter than 3
    /// bytes, longer than capacity or its checksum does not match (it is then dropped).
    unsigned RecvMsg(uint8_t* buffer, unsigned capacity) override;
};
