/*
 * Puts a 16-bit checksum in front of each packet on the way down and checks it on the way up,
 * around the statistics layer's transfer.
 */
#include "net/ComPipeCRCMessage_Z.h"

#include "net/CheckSumCRC32_Z.h"

#include <cstring>

unsigned ComPipeCRCMessage_Z::SendMsg(const uint8_t* data, unsigned size)
{
    if (size == 0 || data == nullptr || size > kBufferSize)
        return 0;
    uint8_t packet[kBufferSize + 2];
    const uint32_t crc = CheckSumCRC32_Z::Compute(0, data, size);
    packet[0] = static_cast<uint8_t>(crc & 0xFF);
    packet[1] = static_cast<uint8_t>((crc >> 8) & 0xFF);
    std::memcpy(packet + 2, data, size);
    const unsigned sent = ComPipeStatisticsMessage_Z::SendMsg(packet, size + 2);
    bytesSent += sent;
    ++packetsSent;
    return sent;
}

unsigned ComPipeCRCMessage_Z::RecvMsg(uint8_t* buffer, unsigned capacity)
{
    uint8_t packet[kBufferSize];
    const unsigned size = ComPipeStatisticsMessage_Z::RecvMsg(packet, kBufferSize);
    if (size == 0)
        return 0;
    // Counted before the checks, so dropped packets show in the totals too.
    bytesReceived += size;
    ++packetsReceived;
    // size still includes the checksum here, so a payload of 100 bytes needs a capacity of 102.
    if (size < 3 || size > capacity || buffer == nullptr)
        return 0;
    const uint32_t crc = CheckSumCRC32_Z::Compute(0, packet + 2, size - 2);
    const uint32_t stored = packet[0] | static_cast<uint32_t>(packet[1]) << 8;
    if ((crc & 0xFFFF) != stored)
        return 0;
    // The caller's buffer is written only once the checksum has matched.
    std::memcpy(buffer, packet + 2, size - 2);
    return size - 2;
}
