#pragma once

#include "engine/kernel/NetManager_Z.h"

#include <cstdint>

/// The network manager of the live-service stand-in, put in gData.netManager by
/// "RegisterNetManager". Its start makes the process-wide transport (datagrams over POSIX
/// sockets, with the voice-and-data framing); the net-play manager, sessions and sign-in come
/// with online play. Main thread.
class WinLiveNetManager_Z : public NetManager_Z {
public:
    WinLiveNetManager_Z() = default;

    /// Puts a new LivesockVDP_Z in gData.netTransport when it is empty and starts it; a failed start
    /// ends the process with the fatal message naming it. True: the network runs.
    bool Start() override;

    uint16_t sessionState = 0;
    uint16_t signInState = 0;
    uint16_t pendingRequest = 0;
    uint16_t userCount = 1;
    uint16_t reservedWord = 0;
    uint32_t sessionHandle = 0;
    uint32_t contextHandle = 0;
};
