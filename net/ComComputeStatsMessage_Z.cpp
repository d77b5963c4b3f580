/*
 * Turns running totals into per-interval changes by remembering where each total stood at the
 * previous snapshot.
 */
#include "net/ComComputeStatsMessage_Z.h"

namespace {

// With total 1500 and seen 1000 it returns 500 and moves seen to 1500, so a second call at once
// returns 0.
uint32_t Interval(uint64_t total, uint64_t& seen)
{
    const uint64_t change = total - seen;
    seen = total;
    return static_cast<uint32_t>(change);
}

} // namespace

void ComComputeStatsMessage_Z::UpdateStats(float value)
{
    lastReceivedBytes = Interval(bytesReceived, seenReceivedBytes);
    lastSentBytes = Interval(bytesSent, seenSentBytes);
    lastReceivedPackets = Interval(packetsReceived, seenReceivedPackets);
    lastSentPackets = Interval(packetsSent, seenSentPackets);
    lastLostPackets = Interval(lostPackets, seenLostPackets);
    storedValue = value;
}

double ComComputeStatsMessage_Z::GetCompressionRatio() const
{
    if (uncompressedBytes == 0)
        return 0.0;
    return static_cast<double>(compressedBytes) / static_cast<double>(uncompressedBytes);
}
