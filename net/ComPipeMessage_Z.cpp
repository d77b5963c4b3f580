/*
 * Keeps game and voice traffic apart on one connection. SendMsg and RecvMsg go straight to the
 * transport on the caller's thread, while voice passes through two bounded queues under the lock.
 * RecvMsg fills the incoming queue as a side effect and PopVoice drains it, so voice arrives only
 * while someone polls for game messages. QueueVoice fills the outgoing queue, which EndSendRecv
 * sends and empties.
 */
#include "net/ComPipeMessage_Z.h"

#include "net/ComNet_Z.h"

#include <cstring>

ComPipeMessage_Z::ComPipeMessage_Z(ComNet_Z* net, int32_t id) : ComPipe_Z(net, id) {}

ComPipeMessage_Z::~ComPipeMessage_Z() = default;

void ComPipeMessage_Z::PushVoice(VoiceQueue& queue, const NetMessageDesc& message)
{
    // Room is made before Take: with 64 records waiting, the tail, which is the oldest, goes
    // first.
    if (queue.Count() >= kMaxQueuedVoice)
        queue.Free(queue.Tail());
    const uint16_t index = queue.Take();
    if (index == 0)
        return;
    VoiceRecord& record = queue[index];
    record.bytes.assign(message.data, message.data + message.size);
    record.desc = message;
    // The copied descriptor still points at the caller's buffer, so it is redirected to the
    // record's own bytes.
    record.desc.data = record.bytes.data();
}

void ComPipeMessage_Z::QueueVoice(const NetMessageDesc& message)
{
    if (message.data == nullptr || message.size == 0)
        return;
    std::lock_guard<std::mutex> guard(lock);
    PushVoice(outgoingVoice, message);
}

bool ComPipeMessage_Z::PopVoice(NetMessageDesc& message)
{
    std::lock_guard<std::mutex> guard(lock);
    const uint16_t head = incomingVoice.Head();
    if (head == 0 || message.data == nullptr)
        return false;
    const VoiceRecord& record = incomingVoice[head];
    // A message too large for the buffer stays at the head, so a retry with more room gets it.
    if (record.desc.size > message.size)
        return false;
    std::memcpy(message.data, record.bytes.data(), record.desc.size);
    message.size = record.desc.size;
    message.voice = record.desc.voice;
    message.talkerId = record.desc.talkerId;
    incomingVoice.Free(head);
    return true;
}

bool ComPipeMessage_Z::HasVoice()
{
    std::lock_guard<std::mutex> guard(lock);
    return incomingVoice.Count() != 0;
}

void ComPipeMessage_Z::EndSendRecv()
{
    std::lock_guard<std::mutex> guard(lock);
    for (uint16_t index = outgoingVoice.Head(); index != 0; index = outgoingVoice.Older(index)) {
        const VoiceRecord& record = outgoingVoice[index];
        if (record.desc.size != 0 && transport != nullptr)
            transport->SendMsg(connectionId, record.desc);
    }
    outgoingVoice.Clear(false);
}

unsigned ComPipeMessage_Z::SendMsg(const uint8_t* data, unsigned size)
{
    if (transport == nullptr || data == nullptr || size == 0)
        return 0;
    NetMessageDesc message;
    message.size = size;
    message.data = const_cast<uint8_t*>(data);
    const int32_t sent = transport->SendMsg(connectionId, message);
    return sent > 0 ? static_cast<unsigned>(sent) : 0;
}

unsigned ComPipeMessage_Z::RecvMsg(uint8_t* buffer, unsigned capacity)
{
    if (transport == nullptr || buffer == nullptr)
        return 0;
    for (;;) {
        // The descriptor is rebuilt on each pass because the transport overwrites its size. A
        // voice message is copied out before the next pass reuses buffer.
        NetMessageDesc message;
        message.size = capacity;
        message.data = buffer;
        const int32_t got = transport->RecvMsg(connectionId, message);
        if (got <= 0)
            return 0;
        if (message.voice == 0)
            return static_cast<unsigned>(got);
        std::lock_guard<std::mutex> guard(lock);
        PushVoice(incomingVoice, message);
    }
}
