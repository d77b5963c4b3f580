/*
 * Gathers small messages into one packet and splits received packets back into messages, in a
 * buffer that the caller lends from StartSendRecv to EndSendRecv. SendMsg only appends to the send
 * area, which FlushSend passes to the stamped layer; RecvMsg walks the current packet and asks
 * that layer for another when it is used up.
 */
#include "net/ComPipeGroupedCompressedCRCMessage_Z.h"

#include <cstring>

void ComPipeGroupedCompressedCRCMessage_Z::FlushSend(unsigned size)
{
    if (sendArea == nullptr)
        return;
    const uint64_t buffered = static_cast<uint64_t>(sendCursor - sendArea);
    // With 300 bytes buffered, a message of 211 makes 511 and waits; one of 212 makes 512 and
    // sends the 300 first.
    if (buffered + size < flushThreshold)
        return;
    // The base is named explicitly because this class's own SendMsg would buffer the records
    // again.
    if (buffered > 0)
        ComPipeStampedCompressedCRCMessage_Z::SendMsg(sendArea, static_cast<unsigned>(buffered));
    sendCursor = sendArea;
}

void ComPipeGroupedCompressedCRCMessage_Z::StartSendRecv(uint8_t* buffer, unsigned size)
{
    if (buffer == nullptr || size < kMinWorkBuffer)
        return;
    sendAreaSize = size / 2;
    recvAreaSize = size - sendAreaSize;
    sendArea = buffer;
    sendCursor = buffer;
    recvArea = buffer + sendAreaSize;
    RecvBufferPtr = recvArea;
    RecvBufferEnd = recvArea;
    flushThreshold = kFlushThreshold;
}

void ComPipeGroupedCompressedCRCMessage_Z::EndSendRecv()
{
    // A size far above the threshold forces out what is buffered; this needs the pointers that are
    // cleared next.
    FlushSend(1000000000u);
    sendArea = recvArea = sendCursor = RecvBufferPtr = RecvBufferEnd = nullptr;
    flushThreshold = sendAreaSize = recvAreaSize = 0;
    ComPipeStampedCompressedCRCMessage_Z::EndSendRecv();
}

unsigned ComPipeGroupedCompressedCRCMessage_Z::SendMsg(const uint8_t* data, unsigned size)
{
    if (sendArea == nullptr || size == 0 || data == nullptr)
        return 0;
    FlushSend(size);
    const uint64_t buffered = static_cast<uint64_t>(sendCursor - sendArea);
    // The length prefix needs room too: a work buffer of 4096 gives a send area of 2048, so a
    // message of at most 2046.
    if (buffered + size + 2 > sendAreaSize)
        return 0;
    sendCursor[0] = static_cast<uint8_t>(size & 0xFF);
    sendCursor[1] = static_cast<uint8_t>((size >> 8) & 0xFF);
    std::memcpy(sendCursor + 2, data, size);
    sendCursor += size + 2;
    return size;
}

unsigned ComPipeGroupedCompressedCRCMessage_Z::RecvMsg(uint8_t* buffer, unsigned capacity)
{
    if (recvArea == nullptr)
        return 0;
    if (RecvBufferPtr >= RecvBufferEnd) {
        const unsigned got = ComPipeStampedCompressedCRCMessage_Z::RecvMsg(recvArea, recvAreaSize);
        RecvBufferPtr = recvArea;
        RecvBufferEnd = recvArea + got;
    }
    const size_t unread = static_cast<size_t>(RecvBufferEnd - RecvBufferPtr);
    if (unread == 0)
        return 0;
    const auto discard = [&] {
        RecvBufferPtr = RecvBufferEnd;
        return 0u;
    };
    // Must come before the length is read, and keeps unread - 2 below from wrapping.
    if (unread < 2)
        return discard();
    const unsigned n = RecvBufferPtr[0] | static_cast<unsigned>(RecvBufferPtr[1]) << 8;
    // A record larger than the caller's capacity also costs the rest of the packet.
    if (n == 0 || n > capacity || n > unread - 2 || buffer == nullptr)
        return discard();
    std::memcpy(buffer, RecvBufferPtr + 2, n);
    RecvBufferPtr += 2 + n;
    return n;
}

bool ComPipeGroupedCompressedCRCMessage_Z::IsSendBufferEmpty()
{
    return sendArea == nullptr || sendCursor == sendArea;
}
