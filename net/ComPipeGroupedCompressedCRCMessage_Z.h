#pragma once

#include "net/ComPipeStampedCompressedCRCMessage_Z.h"

#include <cstdint>

/// The grouping layer: between StartSendRecv and EndSendRecv many small messages share one packet
/// as records [u16 length n >= 1][n bytes]. The update's work buffer is split into a send area and
/// a receive area; a packet leaves when the next message would bring the buffered bytes to the
/// flush threshold, and at EndSendRecv. Outside that window nothing is sent or received.
class ComPipeGroupedCompressedCRCMessage_Z : public ComPipeStampedCompressedCRCMessage_Z {
public:
    static constexpr unsigned kFlushThreshold = 512;
    static constexpr unsigned kMinWorkBuffer = 1024;

    using ComPipeStampedCompressedCRCMessage_Z::ComPipeStampedCompressedCRCMessage_Z;

    /// Sends the buffered records as one packet when they and the incoming size reach the threshold.
    void FlushSend(unsigned size) override;
    /// Installs the work buffer: its first half sends, the rest receives. A buffer below
    /// kMinWorkBuffer bytes installs nothing (the pipe then sends and receives nothing).
    void StartSendRecv(uint8_t* buffer, unsigned size) override;
    /// Flushes what is buffered, uninstalls the work buffer and sends the queued voice.
    void EndSendRecv() override;
    /// Buffers the message as one record: size, or 0 with no send area, no bytes or no room.
    unsigned SendMsg(const uint8_t* data, unsigned size) override;
    /// The next record of the current packet (a new packet is read when it is used up); 0 when
    /// none. A bad record discards the rest of its packet.
    unsigned RecvMsg(uint8_t* buffer, unsigned capacity) override;
    bool IsSendBufferEmpty() override;

protected:
    uint8_t* sendArea = nullptr;
    uint8_t* recvArea = nullptr;
    uint8_t* sendCursor = nullptr;
    uint8_t* RecvBufferPtr = nullptr;
    uint8_t* RecvBufferEnd = nullptr;
    uint32_t flushThreshold = 0;
    uint32_t sendAreaSize = 0;
    uint32_t recvAreaSize = 0;
};
