#pragma once

#include "engine/kernel/NetTransport_Z.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The datagram transport over POSIX UDP sockets, as far as a client endpoint needs it: a table of
/// connections to IPv4 peers that Connect opens, Send writes to and CloseConnection closes. Hosts
/// are dotted IPv4 texts; no name look-up is made. Connecting sends nothing: the client's first
/// message opens the exchange. Game messages go out framed: a voice flag byte (0), the payload
/// size (16 bits, low byte first), then the payload, one message to a datagram. Main thread.
class ComUDP_Z : public NetTransport_Z {
public:
    static constexpr size_t kGameDataHeaderSize = 3;
    static constexpr size_t kMaxMessageSize = 32768;  ///< header and payload of one framed message

    ComUDP_Z() = default;
    ~ComUDP_Z() override;

    /// A non-blocking datagram socket aimed at host:port; false (last error 1, nothing added)
    /// when the socket cannot be made or the host is not a dotted IPv4 address.
    bool Connect(const char* host, uint16_t port, int32_t& connectionId);
    /// The bytes sent as one datagram; 0 for no bytes, a bad id or a failed send (the
    /// connection is then marked broken).
    int32_t Send(int32_t connectionId, const uint8_t* data, size_t size);
    /// The payload framed as one game-data message and sent as one datagram: the bytes sent
    /// (header and payload), or 0 for an empty payload, a frame over kMaxMessageSize, a bad id, a
    /// failed send (the connection is then marked broken) or a partial one.
    int32_t SendMsg(int32_t connectionId, const uint8_t* payload, size_t size);
    /// This machine's host name into text (empty when it cannot be read or does not fit).
    void GetHostName(char* text, size_t size) const;
    /// Closes the connection's socket and frees its id; false for a bad id.
    bool CloseConnection(int32_t connectionId);
    /// "Port: %d Address: %d.%d.%d.%d" of the connection; empty for a bad id.
    void GetConnectionText(int32_t connectionId, char* text, size_t size) const;
    int32_t GetConnectionCount() const { return connectionCount; }
    bool IsBroken(int32_t connectionId) const;
    int32_t GetLastError() const { return lastError; }
    /// Closes every connection.
    void Close() override;

private:
    struct Connection {
        int socket = -1;
        uint8_t broken = 0;
        uint8_t address[4] = {};
        uint16_t port = 0;
    };
    const Connection* Find(int32_t connectionId) const;

    std::vector<Connection> connections;
    int32_t connectionCount = 0;
    int32_t lastError = 0;
};
