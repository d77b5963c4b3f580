#pragma once

#include "platform/modules/ComWinsockUDP_Z.h"

#include <cstdint>

/// The process-wide transport that WinLiveNetManager_Z makes: the live service's voice-and-data
/// framing over plain UDP sockets (the live service's own protocol has no Linux form, so its
/// sockets are the host's UDP sockets). Frame: [length of the game-data part u16: n + 1 for game
/// data, 7 for voice][voice flag u8][voice only: payload size u16, talker id u32][payload].
class LivesockVDP_Z : public ComWinsockUDP_Z {
public:
    /// IPv4 datagram sockets over UDP.
    host::SocketHandle CreateDatagramSocket() override;
    unsigned ReadHeaderSize(const uint8_t* bytes) const override;
    unsigned GetHeaderSize(const NetMessageDesc& message) const override;
    /// A voice message's talker id of 0 becomes the local talker id.
    void WriteHeader(uint8_t* out, const NetMessageDesc& message) const override;
    /// False for a flag other than 0 or 1, a game-data length of 0 or a voice length other than 7.
    bool ReadHeader(const uint8_t* bytes, NetMessageDesc& message) const override;

    /// The local talker's id, set by the voice module.
    uint32_t localTalkerId = 0;
};
