#pragma once

#include "engine/kernel/LinkedPool.h"
#include "net/ComAddressMap.h"
#include "net/ComNet_Z.h"
#include "platform/host/net/UdpSockets.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

/// The datagram transport: a table of connections (sockets this side opened and peers first heard
/// on a listening socket), an address map from a peer's socket address to its connection id, and
/// the framing of messages, one message to a datagram. The socket primitives are the slots that a
/// platform subclass binds (ComWinsockUDP_Z, LivesockVDP_Z); the frame header slots are the plain
/// framing: [voice flag u8][payload size u16][talker id u32, voice only][payload].
/// Beyond the fixed behaviour: a frame fault drops the rest of its datagram (no frame spans two
/// datagrams), a connection holds at most kMaxBufferedBytes unread (a datagram past that is
/// dropped as a receive error), and a listening socket takes at most kMaxAcceptedPeers peers (a new
/// sender past that counts a receive error). The lock guards the table, the receive buffers and
/// the address map; sockets are used on the calling thread (the main thread for every endpoint).
class ComUDP_Z : public ComNet_Z {
public:
    static constexpr size_t kGameDataHeaderSize = 3;
    static constexpr size_t kMaxMessageSize = 32768;  ///< header and payload of one framed message
    static constexpr size_t kMaxDatagramSize = 32770;
    static constexpr int kSendBufferBytes = 24576;
    static constexpr size_t kMaxBufferedBytes = 4 * kMaxDatagramSize;
    static constexpr uint32_t kMaxAcceptedPeers = 256;
    /// The bound on peers per listening socket (kMaxAcceptedPeers; tests lower it).
    uint32_t acceptedPeerLimit = kMaxAcceptedPeers;

    /// Offered every datagram read from a socket before the table sees it.
    class PacketFilter {
    public:
        virtual ~PacketFilter() = default;
        /// True when the filter has consumed the datagram.
        virtual bool Consume(const uint8_t* data, size_t size, const host::SocketAddress& from) = 0;
    };

    ComUDP_Z();
    ~ComUDP_Z() override;

    bool Startup() override;
    void Shutdown() override;
    int32_t GetConnectionCount() const override;
    void GetConnectionText(int32_t connectionId, char* text, size_t size) const override;
    void GetConnectionsText(char* text, size_t size) const override;
    void GetHostName(char* text, size_t size) const override;
    /// A non-blocking socket bound to the port on any local address (port 0: the system's choice,
    /// read back into the entry); false with last error 1 when a step fails.
    bool Listen(uint16_t port, int32_t& connectionId) override;
    /// Drains the listening socket: known senders' bytes join their connections; the first
    /// datagram of a new sender makes its connection, whose id is returned (true). False when the
    /// socket has no more datagrams.
    bool Accept(int32_t listeningId, int32_t& newConnectionId) override;
    /// A non-blocking socket for the host (dotted or a name) and port; nothing is sent.
    bool Connect(const char* host, uint16_t port, int32_t& connectionId) override;
    bool CloseConnection(int32_t connectionId) override;
    bool IsConnectionLost(int32_t) const override { return false; }
    bool IsConnected(int32_t) const override { return true; }
    bool IsConnectionFailed(int32_t) const override { return false; }
    int32_t Send(int32_t connectionId, const uint8_t* data, size_t size) override;
    int32_t Recv(int32_t connectionId, uint8_t* buffer, size_t capacity) override;
    /// Header and payload as one datagram: their size, or 0 (empty, over kMaxMessageSize, bad id,
    /// failed or partial send; a failed send marks the connection broken).
    int32_t SendMsg(int32_t connectionId, const NetMessageDesc& message) override;
    /// The next framed message of the connection into message (size: capacity in, payload size
    /// out): the payload size, or 0 (none, or a receive error).
    int32_t RecvMsg(int32_t connectionId, NetMessageDesc& message) override;

    virtual bool SocketSetNonBlocking(host::SocketHandle socket, bool on);
    virtual bool ResolveHost(const char* host, uint32_t& addressNetworkOrder);
    virtual void ReportLastError();

    // The socket primitives, with the socket calls' arguments and results (0 or -1, counts).
    virtual int SocketBind(host::SocketHandle socket, const host::SocketAddress& address) = 0;
    virtual int SocketConnect(host::SocketHandle socket, const host::SocketAddress& address) = 0;
    virtual host::SocketHandle SocketCreate(int family, int type, int protocol) = 0;
    virtual int SocketListen(host::SocketHandle socket, int backlog) = 0;
    virtual int SocketRecv(host::SocketHandle socket, uint8_t* buffer, int size, int flags) = 0;
    virtual int SocketSend(host::SocketHandle socket, const uint8_t* data, int size, int flags) = 0;
    virtual int SocketSendTo(host::SocketHandle socket, const uint8_t* data, int size, int flags,
                             const host::SocketAddress& to) = 0;
    virtual int SocketSetSockOpt(host::SocketHandle socket, int level, int option, const void* value, int size) = 0;
    virtual uint32_t SocketHtonl(uint32_t value) = 0;
    virtual uint16_t SocketHtons(uint16_t value) = 0;
    virtual uint32_t SocketNtohl(uint32_t value) = 0;
    virtual uint16_t SocketNtohs(uint16_t value) = 0;
    virtual host::SocketHandle CreateDatagramSocket() = 0;
    virtual int SocketClose(host::SocketHandle socket) = 0;
    virtual int SocketGetSockName(host::SocketHandle socket, host::SocketAddress& address) = 0;
    virtual uint32_t SocketInetAddr(const char* text) = 0;
    virtual int SocketIoctl(host::SocketHandle socket, long request, uint32_t* value) = 0;
    virtual int SocketRecvFrom(host::SocketHandle socket, uint8_t* buffer, int size, int flags,
                               host::SocketAddress& from) = 0;
    virtual int SocketShutdown(host::SocketHandle socket, int how) = 0;

    /// The header size of the frame whose first kGameDataHeaderSize bytes are given.
    virtual unsigned ReadHeaderSize(const uint8_t* bytes) const;
    /// The header size for a message to send.
    virtual unsigned GetHeaderSize(const NetMessageDesc& message) const;
    /// Writes the header of the message (GetHeaderSize bytes).
    virtual void WriteHeader(uint8_t* out, const NetMessageDesc& message) const;
    /// Reads a header of ReadHeaderSize bytes into size, voice flag and talker id; false for a
    /// header that no sender writes.
    virtual bool ReadHeader(const uint8_t* bytes, NetMessageDesc& message) const;

    void SetPacketFilter(std::unique_ptr<PacketFilter> filter);
    /// True for an id of the table that a send or receive failed on.
    bool IsBroken(int32_t connectionId) const;
    /// The entry's port (peer's, or the local one of a listening entry); 0 for a bad id.
    uint16_t GetConnectionPort(int32_t connectionId) const;
    /// Unread bytes of the connection.
    size_t GetBufferedBytes(int32_t connectionId) const;

private:
    struct Connection {
        host::SocketHandle socket = host::kNoSocket;
        uint8_t broken = 0;
        host::SocketAddress address;
        std::vector<uint8_t> receiveBuffer;
        uint32_t readPosition = 0;
        uint8_t fedByListener = 0;
        uint32_t port = 0;
        uint8_t ownsSocket = 0;
        std::vector<uint32_t> datagramEnds;  ///< where each buffered datagram ends in receiveBuffer
        uint32_t acceptedPeers = 0;          ///< listening entries: peers taken so far
    };
    using ConnectionTable = LinkedPool<Connection, uint16_t, 65531>;

    Connection* Find(int32_t connectionId);
    const Connection* Find(int32_t connectionId) const;
    int32_t AddEntry(Connection&& entry);
    /// Appends a datagram to the connection's buffer (false: over the bound, dropped).
    bool AppendDatagram(Connection& connection, const uint8_t* data, size_t size);
    /// Reads one datagram of the connection's own socket into its buffer.
    void ReadOwnSocket(Connection& connection);
    /// Copies up to capacity unread bytes; consumes them unless peeking.
    size_t ReadBuffered(Connection& connection, uint8_t* out, size_t capacity, bool peek);
    /// Drops the unread rest of the datagram that the read position is in.
    void DropRestOfDatagram(Connection& connection);
    void ReleaseConsumed(Connection& connection);

    std::unique_ptr<PacketFilter> packetFilter;
    mutable std::recursive_mutex lock;
    ConnectionTable table;
    ComAddressMap addressMap;
    int32_t connectionCount = 0;
    std::vector<uint8_t> datagram;
};
