#pragma once

#include <cstdint>

class ComNet_Z;

/// The per-connection channel between an endpoint and the transport, built as a chain of layers
/// (ComPipeMessage_Z and the classes that derive from it); this base holds the transport (not
/// owned) and the connection id, set by the endpoint that makes the pipe. Main thread.
class ComPipe_Z {
public:
    ComPipe_Z(ComNet_Z* transport, int32_t connectionId);
    virtual ~ComPipe_Z();
    ComPipe_Z(const ComPipe_Z&) = delete;
    ComPipe_Z& operator=(const ComPipe_Z&) = delete;

    /// Called before a message of size bytes joins the send buffer; nothing here.
    virtual void FlushSend(unsigned size);
    /// Installs the update's work buffer; nothing here.
    virtual void StartSendRecv(uint8_t* buffer, unsigned size);
    /// Ends the update; nothing here.
    virtual void EndSendRecv();
    virtual bool IsConnectionLost();
    virtual bool IsConnected();
    virtual bool IsConnectionFailed();
    virtual void GetConnectionText(char* text, unsigned size);
    /// Bytes accepted, 0 on failure.
    virtual unsigned SendMsg(const uint8_t* data, unsigned size);
    /// Size of the message delivered into buffer, 0 when none.
    virtual unsigned RecvMsg(uint8_t* buffer, unsigned capacity);
    virtual bool IsSendBufferEmpty();

    ComNet_Z* GetTransport() const { return transport; }
    int32_t GetConnectionId() const { return connectionId; }
    void SetConnectionId(int32_t id) { connectionId = id; }

protected:
    ComNet_Z* transport = nullptr;
    int32_t connectionId = 0;
};
