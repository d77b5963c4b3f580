#pragma once

#include "net/ComPipeGroupedCompressedCRCMessage_Z.h"

#include <cstdint>

/// The outermost pipe class, the one the endpoints use: adds a once-a-second snapshot of the
/// counters (received and sent bytes and packets, lost packets) giving each one's change over the
/// last interval, and the value passed to the last snapshot (the endpoints' last network update,
/// seconds).
class ComComputeStatsMessage_Z : public ComPipeGroupedCompressedCRCMessage_Z {
public:
    using ComPipeGroupedCompressedCRCMessage_Z::ComPipeGroupedCompressedCRCMessage_Z;

    /// Takes the snapshot and stores value.
    void UpdateStats(float value);
    uint32_t GetLastReceivedBytes() const { return lastReceivedBytes; }
    uint32_t GetLastSentBytes() const { return lastSentBytes; }
    uint32_t GetLastReceivedPackets() const { return lastReceivedPackets; }
    uint32_t GetLastSentPackets() const { return lastSentPackets; }
    uint32_t GetLastLostPackets() const { return lastLostPackets; }
    float GetStoredValue() const { return storedValue; }
    /// Compressed bytes over uncompressed bytes; 0 when nothing was counted.
    double GetCompressionRatio() const;

private:
    uint32_t lastReceivedBytes = 0;
    uint32_t lastSentBytes = 0;
    uint32_t lastReceivedPackets = 0;
    uint32_t lastSentPackets = 0;
    uint32_t lastLostPackets = 0;
    uint64_t seenReceivedBytes = 0;
    uint64_t seenSentBytes = 0;
    uint64_t seenReceivedPackets = 0;
    uint64_t seenSentPackets = 0;
    uint64_t seenLostPackets = 0;
    float storedValue = 0.0f;
};
