#pragma once

#include "net/ComPipeCompressedCRCMessage_Z.h"

#include <cstdint>

/// The stamp layer: each packet goes out behind a one-byte stamp counting packets (the first
/// carries 1, wrapping at 256). On receipt the gap between a stamp and the one expected counts
/// lost packets (at most 100 a packet; the pipe's first packet counts none); every packet is
/// delivered whatever its stamp.
class ComPipeStampedCompressedCRCMessage_Z : public ComPipeCompressedCRCMessage_Z {
public:
    static constexpr unsigned kMaxGap = 100;

    using ComPipeCompressedCRCMessage_Z::ComPipeCompressedCRCMessage_Z;

    unsigned SendMsg(const uint8_t* data, unsigned size) override;
    /// The next packet without its stamp; 0 when none, or when it is shorter than 2 bytes or
    /// longer than capacity (it is then dropped whole).
    unsigned RecvMsg(uint8_t* buffer, unsigned capacity) override;

    uint64_t GetLostPackets() const { return lostPackets; }

protected:
    uint8_t lastReceivedStamp = 0;
    uint8_t lastSentStamp = 0;
    uint64_t lostPackets = 0;
    bool firstPacket = true;
};
