#pragma once

#include "net/ComPipeMessage_Z.h"

#include <cstdint>

/// Adds the pipe's running totals, kept by the checksum layer: bytes and packets each way.
class ComPipeStatisticsMessage_Z : public ComPipeMessage_Z {
public:
    using ComPipeMessage_Z::ComPipeMessage_Z;

    uint64_t GetBytesSent() const { return bytesSent; }
    uint64_t GetBytesReceived() const { return bytesReceived; }
    uint64_t GetPacketsSent() const { return packetsSent; }
    uint64_t GetPacketsReceived() const { return packetsReceived; }

protected:
    uint64_t bytesSent = 0;
    uint64_t bytesReceived = 0;
    uint64_t packetsSent = 0;
    uint64_t packetsReceived = 0;
};
