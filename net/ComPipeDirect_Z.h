#pragma once

#include "net/ComPipeMessage_Z.h"

#include <cstdint>

/// The loop-back pipe: two of them joined by SetPeer carry messages in one process without a
/// transport; a message sent on one waits in the other's receive queue, read oldest first. Both
/// pipes are used from one thread (no lock).
class ComPipeDirect_Z : public ComPipeMessage_Z {
public:
    ComPipeDirect_Z();

    void SetPeer(ComPipeDirect_Z* other) { peer = other; }
    /// A copy of the message into the peer's queue: size, or 0 without a peer or bytes.
    unsigned SendMsg(const uint8_t* data, unsigned size) override;
    /// The oldest waiting message; 0 when none or it is larger than capacity (it then stays).
    unsigned RecvMsg(uint8_t* buffer, unsigned capacity) override;

private:
    ComPipeDirect_Z* peer = nullptr;
    VoiceQueue receiveQueue;
};
