/*
 * Writes and reads the header in front of each payload, with its numbers stored low byte first
 * whatever the host's byte order. A receiver first needs 3 bytes for ReadHeaderSize, then the
 * number of bytes that gives for ReadHeader. The header sizes, WriteHeader and ReadHeader describe
 * the same layout and must change together.
 */
#include "platform/modules/LivesockVDP_Z.h"

host::SocketHandle LivesockVDP_Z::CreateDatagramSocket()
{
    // The voice-and-data protocol number has no Linux socket: the frames travel over UDP.
    return SocketCreate(host::kAddressFamilyInet, host::kSocketDatagram, host::kProtocolUdp);
}

unsigned LivesockVDP_Z::ReadHeaderSize(const uint8_t* bytes) const
{
    return bytes[2] == 1 ? 9u : 3u;
}

unsigned LivesockVDP_Z::GetHeaderSize(const NetMessageDesc& message) const
{
    return message.voice != 0 ? 9u : 3u;
}

void LivesockVDP_Z::WriteHeader(uint8_t* out, const NetMessageDesc& message) const
{
    // The length counts what follows it up to the payload of a voice frame: flag 1, size 2 and
    // talker 4 make 7. For game data it is the flag plus the payload: 300 bytes give 301, written
    // as 2D 01, then flag 00. The payload must therefore not exceed 65534 bytes, or 65535 for
    // voice.
    const uint32_t gameLength = message.voice != 0 ? 7u : message.size + 1u;
    out[0] = static_cast<uint8_t>(gameLength & 0xFF);
    out[1] = static_cast<uint8_t>((gameLength >> 8) & 0xFF);
    out[2] = message.voice != 0 ? 1 : 0;
    if (message.voice == 0)
        return;
    out[3] = static_cast<uint8_t>(message.size & 0xFF);
    out[4] = static_cast<uint8_t>((message.size >> 8) & 0xFF);
    const uint32_t talker = message.talkerId != 0 ? message.talkerId : localTalkerId;
    for (int i = 0; i < 4; ++i)
        out[5 + i] = static_cast<uint8_t>(talker >> (8 * i));
}

bool LivesockVDP_Z::ReadHeader(const uint8_t* bytes, NetMessageDesc& message) const
{
    const uint32_t gameLength = bytes[0] | static_cast<uint32_t>(bytes[1]) << 8;
    if (bytes[2] > 1)
        return false;
    message.voice = bytes[2];
    message.talkerId = 0;
    if (message.voice == 0) {
        // The length includes the flag byte, so 0 is impossible, and subtracting 1 from it would
        // wrap to a huge size.
        if (gameLength == 0)
            return false;
        message.size = gameLength - 1;
        return true;
    }
    if (gameLength != 7)
        return false;
    message.size = bytes[3] | static_cast<uint32_t>(bytes[4]) << 8;
    message.talkerId = bytes[5] | static_cast<uint32_t>(bytes[6]) << 8 | static_cast<uint32_t>(bytes[7]) << 16 |
                       static_cast<uint32_t>(bytes[8]) << 24;
    return true;
}
