#pragma once

#include "engine/kernel/LinkedPool.h"
#include "net/ComPipe_Z.h"
#include "net/NetMessageDesc.h"

#include <cstdint>
#include <mutex>
#include <vector>

/// The pipe's base layer: one game message is one transport message, and the live service's voice
/// messages travel beside them in two queues of their own (new records at the head). The voice
/// module fills the outgoing queue and drains the incoming one from its thread: the lock guards
/// only the queues. Each queue holds at most kMaxQueuedVoice messages; a new one past that drops
/// the oldest.
class ComPipeMessage_Z : public ComPipe_Z {
public:
    static constexpr uint32_t kMaxQueuedVoice = 64;

    ComPipeMessage_Z(ComNet_Z* transport, int32_t connectionId);
    ~ComPipeMessage_Z() override;

    /// Sends the queued outgoing voice messages (newest first) and empties that queue.
    void EndSendRecv() override;
    /// The bytes as one game-data message of the transport: the transport's result.
    unsigned SendMsg(const uint8_t* data, unsigned size) override;
    /// The next game message of the transport (voice messages met on the way are queued).
    unsigned RecvMsg(uint8_t* buffer, unsigned capacity) override;

    /// Copies the voice message to the head of the outgoing queue; an empty one is ignored. Any thread.
    void QueueVoice(const NetMessageDesc& message);
    /// The newest incoming voice message into the buffer that message.data points to (at least
    /// its size bytes; message.size gives the capacity); false when none waits or it does not
    /// fit (it then stays). Any thread.
    bool PopVoice(NetMessageDesc& message);
    /// True when an incoming voice message waits. Any thread.
    bool HasVoice();

protected:
    struct VoiceRecord {
        NetMessageDesc desc;
        std::vector<uint8_t> bytes;
    };
    using VoiceQueue = LinkedPool<VoiceRecord, uint16_t, 65531>;

    /// Puts a copy at the head of the queue, dropping the oldest past kMaxQueuedVoice. Lock held.
    static void PushVoice(VoiceQueue& queue, const NetMessageDesc& message);

    std::mutex lock;  ///< guards the two queues: the main thread and the voice module's thread
    VoiceQueue outgoingVoice;
    VoiceQueue incomingVoice;
};
