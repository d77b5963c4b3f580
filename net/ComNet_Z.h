#pragma once

#include "engine/kernel/NetTransport_Z.h"
#include "net/NetMessageDesc.h"

#include <cstddef>
#include <cstdint>

/// The transport interface that the message pipes and the endpoints use: connections named by
/// positive 32-bit ids, raw and framed sends and receives, and the interval counters that the
/// endpoints' session report rolls over. One instance serves the process (gData.netTransport).
/// Main thread unless a subclass says otherwise.
class ComNet_Z : public NetTransport_Z {
public:
    enum : int32_t { kErrorSocket = 1, kErrorConnectSocket = 2, kErrorBadConnection = 6 };

    ComNet_Z() = default;

    virtual bool Startup() = 0;
    virtual void Shutdown() = 0;
    virtual int32_t GetConnectionCount() const = 0;
    /// "Port: %d Address: %d.%d.%d.%d"; empty for a bad id or when it does not fit.
    virtual void GetConnectionText(int32_t connectionId, char* text, size_t size) const = 0;
    /// One "Connection on port: %d adress: %d.%d.%d.%d\n" line per connection while it fits.
    virtual void GetConnectionsText(char* text, size_t size) const = 0;
    ~ComNet_Z() override;
    virtual void GetHostName(char* text, size_t size) const = 0;
    virtual bool Listen(uint16_t port, int32_t& connectionId) = 0;
    virtual bool Accept(int32_t listeningId, int32_t& newConnectionId) = 0;
    virtual bool Connect(const char* host, uint16_t port, int32_t& connectionId) = 0;
    virtual bool CloseConnection(int32_t connectionId) = 0;
    virtual bool IsConnectionLost(int32_t connectionId) const = 0;
    virtual bool IsConnected(int32_t connectionId) const = 0;
    virtual bool IsConnectionFailed(int32_t connectionId) const = 0;
    virtual int32_t Send(int32_t connectionId, const uint8_t* data, size_t size) = 0;
    virtual int32_t Recv(int32_t connectionId, uint8_t* buffer, size_t capacity) = 0;
    virtual int32_t SendMsg(int32_t connectionId, const NetMessageDesc& message) = 0;
    virtual int32_t RecvMsg(int32_t connectionId, NetMessageDesc& message) = 0;
    /// Diagnostic: formats the bytes 16 to a line; writes nothing.
    virtual void DumpHex(const uint8_t* data, size_t size) const;

    /// The kernel's shutdown of the transport: Shutdown.
    void Close() override { Shutdown(); }

    int32_t GetLastError() const { return lastError; }
    /// The interval's counters become the last interval's, the totals and the averages per
    /// connection (smoothed by 0.99 once there is an average); then they restart at 0.
    void RollOverStats(uint32_t connections);

    int32_t lastError = 0;
    // The interval counters.
    uint32_t bytesSent = 0;
    uint32_t messagesSent = 0;
    uint32_t bytesReceived = 0;
    uint32_t messagesReceived = 0;
    uint32_t neverUpdated = 0;
    uint32_t receiveErrors = 0;
    // What the endpoints' session report rolls over.
    uint32_t averageBytesSent = 0;
    uint32_t averageBytesReceived = 0;
    uint32_t lastBytesSent = 0;
    uint32_t lastBytesReceived = 0;
    uint32_t lastMessagesSent = 0;
    uint32_t lastMessagesReceived = 0;
    uint32_t totalMessagesSent = 0;
    uint32_t totalMessagesReceived = 0;
    uint32_t totalNeverUpdated = 0;
    uint32_t totalReceiveErrors = 0;
};
