/*
 * Supplies the default behaviour of a pipe: connection questions are passed to the transport with
 * the stored id, and the message and update calls do nothing until a layer overrides them. Without
 * a transport the state queries answer false.
 */
#include "net/ComPipe_Z.h"

#include "net/ComNet_Z.h"

ComPipe_Z::ComPipe_Z(ComNet_Z* net, int32_t id) : transport(net), connectionId(id) {}

ComPipe_Z::~ComPipe_Z() = default;

void ComPipe_Z::FlushSend(unsigned) {}

void ComPipe_Z::StartSendRecv(uint8_t*, unsigned) {}

void ComPipe_Z::EndSendRecv() {}

bool ComPipe_Z::IsConnectionLost()
{
    return transport != nullptr && transport->IsConnectionLost(connectionId);
}

bool ComPipe_Z::IsConnected()
{
    return transport != nullptr && transport->IsConnected(connectionId);
}

bool ComPipe_Z::IsConnectionFailed()
{
    return transport != nullptr && transport->IsConnectionFailed(connectionId);
}

void ComPipe_Z::GetConnectionText(char* text, unsigned size)
{
    if (text == nullptr || size == 0)
        return;
    // Terminated first, so the caller gets an empty string when no transport exists.
    text[0] = '\0';
    if (transport != nullptr)
        transport->GetConnectionText(connectionId, text, size);
}

unsigned ComPipe_Z::SendMsg(const uint8_t*, unsigned)
{
    return 0;
}

unsigned ComPipe_Z::RecvMsg(uint8_t*, unsigned)
{
    return 0;
}

bool ComPipe_Z::IsSendBufferEmpty()
{
    return false;
}
