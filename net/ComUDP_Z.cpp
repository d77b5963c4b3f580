/*
 * Presents UDP sockets as numbered connections and carries framed messages over them, one message
 * to a datagram when sending. Peers accepted by a listener share its socket, so Accept is also
 * their pump: it files the datagrams of known peers into their receive buffers. A connected entry
 * instead reads its own socket inside Recv and RecvMsg. A buffer holds datagrams end to end, with
 * readPosition marking what is consumed and datagramEnds marking the borders RecvMsg checks frames
 * against. The lock is recursive because locked methods call others that lock again.
 */
#include "net/ComUDP_Z.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

ComUDP_Z::ComUDP_Z()
{
    // One scratch buffer, sized once, receives from the sockets in both Accept and ReadOwnSocket;
    // the bytes are copied on to a connection's buffer.
    datagram.resize(kMaxDatagramSize);
}

ComUDP_Z::~ComUDP_Z() = default;

bool ComUDP_Z::Startup()
{
    connectionCount = 0;
    return host::UdpStartup();
}

void ComUDP_Z::Shutdown()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (uint16_t id = table.Head(); id != 0; id = table.Older(id)) {
        Connection& connection = table[id];
        // Accepted peers hold a copy of their listener's handle, so only owning entries close it;
        // otherwise one socket would be closed several times.
        if (connection.ownsSocket != 0 && connection.socket != host::kNoSocket) {
            SocketShutdown(connection.socket, host::kShutdownBoth);
            SocketClose(connection.socket);
        }
    }
    table.Clear(true);
    addressMap.Clear();
    connectionCount = 0;
    host::UdpCleanup();
}

int32_t ComUDP_Z::GetConnectionCount() const
{
    return connectionCount;
}

ComUDP_Z::Connection* ComUDP_Z::Find(int32_t connectionId)
{
    // The range is checked before the cast to 16 bits: 65537 would otherwise become 1 and reach
    // another connection. Id 0 means none, which lets callers pass a failed lookup straight in.
    if (connectionId <= 0 || connectionId > 65531 || !table.IsUsed(static_cast<uint16_t>(connectionId)))
        return nullptr;
    return &table[static_cast<uint16_t>(connectionId)];
}

const ComUDP_Z::Connection* ComUDP_Z::Find(int32_t connectionId) const
{
    return const_cast<ComUDP_Z*>(this)->Find(connectionId);
}

void ComUDP_Z::GetConnectionText(int32_t connectionId, char* text, size_t size) const
{
    if (text == nullptr || size == 0)
        return;
    text[0] = '\0';
    std::lock_guard<std::recursive_mutex> guard(lock);
    const Connection* connection = Find(connectionId);
    if (connection == nullptr)
        return;
    // The address bytes follow the two port bytes, which start at offset 2.
    const uint8_t* a = connection->address.bytes + 4;
    const int written = std::snprintf(text, size, "Port: %d Address: %d.%d.%d.%d", static_cast<int>(connection->port),
                                      a[0], a[1], a[2], a[3]);
    // Text that does not fit is returned empty, not cut short, so a partial address is never
    // shown.
    if (written < 0 || static_cast<size_t>(written) >= size)
        text[0] = '\0';
}

void ComUDP_Z::GetConnectionsText(char* text, size_t size) const
{
    if (text == nullptr || size == 0)
        return;
    text[0] = '\0';
    size_t used = 0;
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (uint16_t id = table.Head(); id != 0; id = table.Older(id)) {
        const Connection& connection = table[id];
        const uint8_t* a = connection.address.bytes + 4;
        char line[96];
        const int written = std::snprintf(line, sizeof(line), "Connection on port: %d adress: %d.%d.%d.%d\n",
                                          static_cast<int>(connection.port), a[0], a[1], a[2], a[3]);
        // Only whole lines are added. Equality also stops the loop, because the terminator needs
        // one more byte.
        if (written < 0 || used + static_cast<size_t>(written) >= size)
            break;
        // The terminator is copied too and the next line overwrites it, so the text is complete
        // after each pass.
        std::memcpy(text + used, line, static_cast<size_t>(written) + 1);
        used += static_cast<size_t>(written);
    }
}

void ComUDP_Z::GetHostName(char* text, size_t size) const
{
    host::UdpGetHostName(text, size);
}

int32_t ComUDP_Z::AddEntry(Connection&& entry)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    const uint16_t id = table.Take();
    // A full table gives 0, and the caller keeps the duty of closing the socket it opened.
    if (id == 0)
        return 0;
    table[id] = std::move(entry);
    return id;
}

bool ComUDP_Z::Listen(uint16_t port, int32_t& connectionId)
{
    const host::SocketHandle socket = CreateDatagramSocket();
    if (socket == host::kNoSocket) {
        lastError = kErrorSocket;
        return false;
    }
    const auto fail = [&] {
        // The platform error is read before SocketClose, which could replace it.
        ReportLastError();
        lastError = kErrorSocket;
        SocketClose(socket);
        return false;
    };
    host::SocketAddress address = host::MakeSocketAddress(0, 0);
    // The port is written in network byte order directly into the address, at offset 2.
    const uint16_t networkPort = SocketHtons(port);
    std::memcpy(address.bytes + 2, &networkPort, 2);
    if (SocketBind(socket, address) != 0)
        return fail();
    // Port 0 lets the system choose, so the real port is read back from the bound socket;
    // otherwise the entry would report 0.
    if (port == 0) {
        host::SocketAddress bound;
        if (SocketGetSockName(socket, bound) != 0)
            return fail();
        std::memcpy(address.bytes + 2, bound.bytes + 2, 2);
    }
    // Accept reads until the socket has nothing left, so a blocking socket would hang it.
    if (!SocketSetNonBlocking(socket, true))
        return fail();
    const int sendBuffer = kSendBufferBytes;
    // The result is not checked: listening goes on even if the larger send buffer is refused.
    SocketSetSockOpt(socket, host::kSocketLevel, host::kOptionSendBuffer, &sendBuffer, sizeof(sendBuffer));
    Connection entry;
    entry.socket = socket;
    // Both flags set mark a listener. An accepted peer has only fedByListener and a connected
    // entry has only ownsSocket; CloseConnection and ReadOwnSocket rely on these combinations.
    entry.ownsSocket = 1;
    entry.fedByListener = 1;
    entry.address = address;
    uint16_t chosen = 0;
    std::memcpy(&chosen, address.bytes + 2, 2);
    entry.port = SocketNtohs(chosen);
    const int32_t id = AddEntry(std::move(entry));
    if (id == 0)
        return fail();
    connectionId = id;
    return true;
}

bool ComUDP_Z::AppendDatagram(Connection& connection, const uint8_t* data, size_t size)
{
    // Consumed bytes may be released first, and the limit then counts only unread ones. A datagram
    // that would exceed it is refused whole, so the buffer never holds part of one.
    ReleaseConsumed(connection);
    if (connection.receiveBuffer.size() - connection.readPosition + size > kMaxBufferedBytes) {
        ++receiveErrors;
        return false;
    }
    connection.receiveBuffer.insert(connection.receiveBuffer.end(), data, data + size);
    // Each end is an offset into receiveBuffer, so whatever removes bytes from the front must
    // shift the ends as well.
    connection.datagramEnds.push_back(static_cast<uint32_t>(connection.receiveBuffer.size()));
    return true;
}

bool ComUDP_Z::Accept(int32_t listeningId, int32_t& newConnectionId)
{
    host::SocketHandle socket = host::kNoSocket;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        const Connection* listening = Find(listeningId);
        if (listening == nullptr) {
            lastError = kErrorBadConnection;
            return false;
        }
        // The handle is copied so that the lock is not held during the receive call.
        socket = listening->socket;
    }
    // One call may file many datagrams of known peers before it returns a new one or finds the
    // socket empty. Accept must therefore be called regularly even when no new peer is expected,
    // or accepted connections receive nothing.
    for (;;) {
        host::SocketAddress from;
        const int got = SocketRecvFrom(socket, datagram.data(), static_cast<int>(datagram.size()), 0, from);
        if (got < 0)
            return false;
        const size_t size = static_cast<size_t>(got);
        // The filter sees each datagram before any address lookup, so one it consumes neither
        // reaches a peer nor creates a connection.
        if (packetFilter != nullptr && packetFilter->Consume(datagram.data(), size, from))
            continue;
        std::lock_guard<std::recursive_mutex> guard(lock);
        const int32_t known = addressMap.Find(from.bytes);
        if (Connection* peer = Find(known); peer != nullptr) {
            if (size > 0)
                AppendDatagram(*peer, datagram.data(), size);
            continue;
        }
        // The lock was released during the receive, so the listener is looked up again in case it
        // has been closed.
        Connection* listening = Find(listeningId);
        if (listening == nullptr)
            return false;
        // Past the limit only the newcomer's datagram is dropped and counted; the loop goes on so
        // that known peers are still served.
        if (listening->acceptedPeers >= acceptedPeerLimit) {
            ++receiveErrors;
            continue;
        }
        Connection entry;
        entry.socket = socket;
        entry.ownsSocket = 0;
        entry.fedByListener = 1;
        entry.address = from;
        entry.port = host::SocketAddressPort(from);
        const int32_t id = AddEntry(std::move(entry));
        if (id == 0) {
            ++receiveErrors;
            continue;
        }
        ++Find(listeningId)->acceptedPeers;
        // From here on, datagrams from this address find the new id and are filed instead of being
        // accepted again.
        addressMap.Insert(from.bytes, id);
        ++connectionCount;
        // The datagram that announced the peer may already carry its first message, so it is kept.
        // An empty one still creates the connection.
        if (size > 0)
            AppendDatagram(table[static_cast<uint16_t>(id)], datagram.data(), size);
        newConnectionId = id;
        return true;
    }
}

// Nothing is sent here: success means that the address was resolved and the entry exists, not that
// a server answered.
bool ComUDP_Z::Connect(const char* host, uint16_t port, int32_t& connectionId)
{
    const host::SocketHandle socket = CreateDatagramSocket();
    if (socket == host::kNoSocket) {
        lastError = kErrorSocket;
        return false;
    }
    uint32_t address = 0;
    if (!ResolveHost(host, address)) {
        SocketClose(socket);
        lastError = kErrorSocket;
        return false;
    }
    if (!SocketSetNonBlocking(socket, true)) {
        ReportLastError();
        SocketClose(socket);
        lastError = kErrorSocket;
        return false;
    }
    Connection entry;
    entry.socket = socket;
    entry.ownsSocket = 1;
    // No listener feeds this entry, so Recv and RecvMsg read its socket themselves.
    entry.fedByListener = 0;
    entry.address = host::MakeSocketAddress(address, 0);
    const uint16_t networkPort = SocketHtons(port);
    std::memcpy(entry.address.bytes + 2, &networkPort, 2);
    entry.port = port;
    const int32_t id = AddEntry(std::move(entry));
    if (id == 0) {
        SocketClose(socket);
        lastError = kErrorSocket;
        return false;
    }
    ++connectionCount;
    connectionId = id;
    return true;
}

bool ComUDP_Z::CloseConnection(int32_t connectionId)
{
    // The handle is picked up under the lock and closed after it is released. For an accepted peer
    // it stays kNoSocket, which leaves the shared socket open and the call returns true.
    host::SocketHandle socket = host::kNoSocket;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        Connection* connection = Find(connectionId);
        if (connection == nullptr) {
            lastError = kErrorBadConnection;
            return false;
        }
        // A listening entry never counted as a connection, so closing it leaves the count alone.
        const bool listening = connection->ownsSocket != 0 && connection->fedByListener != 0;
        if (!listening)
            --connectionCount;
        if (connection->ownsSocket != 0)
            socket = connection->socket;
        // A listener's peers keep reading the listening socket's datagrams only while it lives.
        if (addressMap.Find(connection->address.bytes) == connectionId)
            addressMap.Remove(connection->address.bytes);
        // After this the id may be given to another connection, so holders must stop using it.
        table.Free(static_cast<uint16_t>(connectionId));
    }
    if (socket == host::kNoSocket)
        return true;
    SocketShutdown(socket, host::kShutdownBoth);
    return SocketClose(socket) == 0;
}

int32_t ComUDP_Z::Send(int32_t connectionId, const uint8_t* data, size_t size)
{
    if (size == 0 || data == nullptr)
        return 0;
    host::SocketHandle socket = host::kNoSocket;
    host::SocketAddress address;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        const Connection* connection = Find(connectionId);
        if (connection == nullptr) {
            lastError = kErrorBadConnection;
            return 0;
        }
        // Handle and address are copied so that the send itself runs without the lock.
        socket = connection->socket;
        address = connection->address;
    }
    const int sent = SocketSendTo(socket, data, static_cast<int>(size), 0, address);
    if (sent < 0) {
        ReportLastError();
        std::lock_guard<std::recursive_mutex> guard(lock);
        // The entry is looked up again because it may have been closed while the lock was
        // released.
        if (Connection* connection = Find(connectionId))
            connection->broken = 1;
        return 0;
    }
    bytesSent += static_cast<uint32_t>(sent);
    ++messagesSent;
    return sent;
}

void ComUDP_Z::ReleaseConsumed(Connection& connection)
{
    if (connection.readPosition == 0)
        return;
    if (connection.readPosition >= connection.receiveBuffer.size()) {
        // Swapping with an empty vector gives the memory back, which clear would not do.
        std::vector<uint8_t>().swap(connection.receiveBuffer);
        connection.datagramEnds.clear();
        connection.readPosition = 0;
        return;
    }
    // The consumed front goes once it is half the buffer, so a steady stream keeps it small.
    if (connection.readPosition * 2 < connection.receiveBuffer.size())
        return;
    // With 100 bytes buffered, 60 consumed and ends at 40, 60 and 100, the first 60 bytes go and
    // the one remaining end becomes 40. Ends at or before the cut belong to datagrams already
    // read.
    const uint32_t cut = connection.readPosition;
    connection.receiveBuffer.erase(connection.receiveBuffer.begin(), connection.receiveBuffer.begin() + cut);
    std::vector<uint32_t> ends;
    for (uint32_t end : connection.datagramEnds)
        if (end > cut)
            ends.push_back(end - cut);
    connection.datagramEnds.swap(ends);
    connection.readPosition = 0;
}

void ComUDP_Z::ReadOwnSocket(Connection& connection)
{
    if (connection.fedByListener != 0)
        return;
    // At most one datagram is taken per call. It must pass the filter and then match the server's
    // port and address, bytes 2 to 7, before it is buffered.
    host::SocketAddress from;
    const int got = SocketRecvFrom(connection.socket, datagram.data(), static_cast<int>(kMaxMessageSize), 0, from);
    if (got <= 0)
        return;
    const size_t size = static_cast<size_t>(got);
    if (packetFilter != nullptr && packetFilter->Consume(datagram.data(), size, from))
        return;
    // A connected entry reads only its server's datagrams.
    if (std::memcmp(from.bytes + 2, connection.address.bytes + 2, 6) != 0)
        return;
    AppendDatagram(connection, datagram.data(), size);
}

size_t ComUDP_Z::ReadBuffered(Connection& connection, uint8_t* out, size_t capacity, bool peek)
{
    // Everything has been read, so the buffer's memory is released and position and ends restart
    // together.
    if (connection.readPosition >= connection.receiveBuffer.size()) {
        std::vector<uint8_t>().swap(connection.receiveBuffer);
        connection.datagramEnds.clear();
        connection.readPosition = 0;
        return 0;
    }
    // Datagram borders are ignored here, so a large capacity may read across several; RecvMsg
    // checks the borders before it takes a payload.
    const size_t count = std::min(connection.receiveBuffer.size() - connection.readPosition, capacity);
    std::memcpy(out, connection.receiveBuffer.data() + connection.readPosition, count);
    // A peek leaves the position alone, so a header can be examined without being consumed.
    if (!peek)
        connection.readPosition += static_cast<uint32_t>(count);
    return count;
}

void ComUDP_Z::DropRestOfDatagram(Connection& connection)
{
    // Ends are in ascending order, so the first one past the position closes the current datagram.
    // With ends at 40 and 100 and a position of 45, reading resumes at 100.
    for (uint32_t end : connection.datagramEnds)
        if (end > connection.readPosition) {
            connection.readPosition = end;
            return;
        }
    connection.readPosition = static_cast<uint32_t>(connection.receiveBuffer.size());
}

int32_t ComUDP_Z::Recv(int32_t connectionId, uint8_t* buffer, size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Connection* connection = Find(connectionId);
    if (connection == nullptr) {
        lastError = kErrorBadConnection;
        return 0;
    }
    ReadOwnSocket(*connection);
    // The bytes come back raw, headers included, and may span datagrams or stop inside one. Mixing
    // this with RecvMsg on one connection can leave the position in the middle of a frame.
    const size_t got = ReadBuffered(*connection, buffer, capacity, false);
    if (got > 0) {
        bytesReceived += static_cast<uint32_t>(got);
        ++messagesReceived;
    }
    return static_cast<int32_t>(got);
}

int32_t ComUDP_Z::SendMsg(int32_t connectionId, const NetMessageDesc& message)
{
    if (message.size == 0 || message.data == nullptr)
        return 0;
    const size_t header = GetHeaderSize(message);
    const size_t total = header + message.size;
    // The limit covers header and payload together, and a message over it is refused, not split.
    if (total > kMaxMessageSize || Find(connectionId) == nullptr)
        return 0;
    // Header and payload in one block, so that one message is one datagram.
    std::vector<uint8_t> frame(total);
    WriteHeader(frame.data(), message);
    std::memcpy(frame.data() + header, message.data, message.size);
    const int32_t sent = Send(connectionId, frame.data(), total);
    // The result counts the header: a 10-byte game message returns 13. Anything but a complete
    // send is reported as 0.
    return static_cast<size_t>(sent) == total ? sent : 0;
}

int32_t ComUDP_Z::RecvMsg(int32_t connectionId, NetMessageDesc& message)
{
    // On entry size is the buffer's capacity and on success the payload's length. It is cleared at
    // once so that every early return leaves it at 0.
    const uint32_t capacity = message.size;
    message.size = 0;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Connection* connection = Find(connectionId);
    if (connection == nullptr) {
        lastError = kErrorBadConnection;
        return 0;
    }
    ReadOwnSocket(*connection);
    uint8_t start[kGameDataHeaderSize];
    // The header is only peeked at until all checks have passed, so a message that must wait is
    // still whole on the next call.
    const size_t peeked = ReadBuffered(*connection, start, sizeof(start), true);
    if (peeked == 0)
        return 0;
    // After a bad frame the position inside the datagram can't be trusted, so its rest is skipped
    // and the next call starts at a datagram border. This call returns 0 even if more data is
    // buffered.
    const auto frameFault = [&] {
        ++receiveErrors;
        DropRestOfDatagram(*connection);
        return 0;
    };
    if (peeked < kGameDataHeaderSize)
        return frameFault();
    const unsigned headerSize = ReadHeaderSize(start);
    uint8_t header[16];
    // A voice header is longer than the first peek, so the full header is peeked at again, and a
    // buffer that ends too early counts as a fault.
    if (headerSize > sizeof(header) || ReadBuffered(*connection, header, headerSize, true) < headerSize)
        return frameFault();
    NetMessageDesc read;
    if (!ReadHeader(header, read) || headerSize + read.size > kMaxMessageSize)
        return frameFault();
    // The frame must lie within its datagram.
    uint32_t datagramEnd = static_cast<uint32_t>(connection->receiveBuffer.size());
    // The first end past the position bounds the frame, so a wrong length can't swallow the next
    // datagram. With an end at 40 and a position of 30, a 3-byte header announcing 10 bytes would
    // reach 43 and is a fault.
    for (uint32_t end : connection->datagramEnds)
        if (end > connection->readPosition) {
            datagramEnd = end;
            break;
        }
    if (connection->readPosition + headerSize + read.size > datagramEnd)
        return frameFault();
    // Capacity is compared with header and payload together, though only the payload is copied: a
    // 10-byte game message needs 13.
    if (headerSize + read.size > capacity || message.data == nullptr) {
        // The caller's buffer is too small: the message stays for a larger one.
        ++receiveErrors;
        return 0;
    }
    // The checks are done, so the header is now consumed and the payload follows. Any further
    // frame in the same datagram is left for the next call.
    connection->readPosition += headerSize;
    ReadBuffered(*connection, message.data, read.size, false);
    bytesReceived += headerSize + read.size;
    ++messagesReceived;
    message.size = read.size;
    message.voice = read.voice;
    message.talkerId = read.talkerId;
    return static_cast<int32_t>(read.size);
}

bool ComUDP_Z::SocketSetNonBlocking(host::SocketHandle socket, bool on)
{
    uint32_t value = on ? 1 : 0;
    return SocketIoctl(socket, host::kRequestNonBlocking, &value) == 0;
}

bool ComUDP_Z::ResolveHost(const char* host, uint32_t& addressNetworkOrder)
{
    if (host == nullptr || host[0] == '\0')
        return false;
    // A dotted address is converted directly; other text goes to the name lookup.
    const uint32_t dotted = SocketInetAddr(host);
    if (dotted != host::kNoAddress) {
        addressNetworkOrder = dotted;
        return true;
    }
    return host::UdpLookUpHost(host, addressNetworkOrder);
}

void ComUDP_Z::ReportLastError()
{
    // Fetched for a debugger's eye only: the transport writes no text.
    const std::string text = host::UdpErrorText(host::UdpLastError());
    (void)text;
}

unsigned ComUDP_Z::ReadHeaderSize(const uint8_t* bytes) const
{
    // One kind byte and two size bytes make 3; a voice message adds a four-byte talker id, which
    // makes 7. GetHeaderSize must agree with this, or sender and receiver would split frames
    // differently.
    return bytes[0] == 1 ? 7u : 3u;
}

unsigned ComUDP_Z::GetHeaderSize(const NetMessageDesc& message) const
{
    return message.voice != 0 ? 7u : 3u;
}

void ComUDP_Z::WriteHeader(uint8_t* out, const NetMessageDesc& message) const
{
    out[0] = message.voice != 0 ? 1 : 0;
    // The size goes out low byte first in 16 bits: 300 is written as 44, then 1. The talker id
    // uses the same order over four bytes.
    out[1] = static_cast<uint8_t>(message.size & 0xFF);
    out[2] = static_cast<uint8_t>((message.size >> 8) & 0xFF);
    if (message.voice != 0)
        for (int i = 0; i < 4; ++i)
            out[3 + i] = static_cast<uint8_t>(message.talkerId >> (8 * i));
}

bool ComUDP_Z::ReadHeader(const uint8_t* bytes, NetMessageDesc& message) const
{
    // Only kinds 0 and 1 exist; any other first byte makes RecvMsg drop the rest of the datagram.
    if (bytes[0] > 1)
        return false;
    message.voice = bytes[0];
    // The bytes are joined by shifts, so the result does not depend on the machine's byte order:
    // 44 and 1 give 300 again.
    message.size = bytes[1] | static_cast<uint32_t>(bytes[2]) << 8;
    message.talkerId = 0;
    if (message.voice != 0)
        message.talkerId = bytes[3] | static_cast<uint32_t>(bytes[4]) << 8 | static_cast<uint32_t>(bytes[5]) << 16 |
                           static_cast<uint32_t>(bytes[6]) << 24;
    return true;
}

void ComUDP_Z::SetPacketFilter(std::unique_ptr<PacketFilter> filter)
{
    // Takes ownership and destroys the previous filter; a null one turns filtering off.
    packetFilter = std::move(filter);
}

bool ComUDP_Z::IsBroken(int32_t connectionId) const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    const Connection* connection = Find(connectionId);
    // Set when a send fails. An unknown or closed id gives false, so false alone does not prove
    // that the connection exists.
    return connection != nullptr && connection->broken != 0;
}

uint16_t ComUDP_Z::GetConnectionPort(int32_t connectionId) const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    const Connection* connection = Find(connectionId);
    // The stored port is in host byte order; 0 stands for an unknown id.
    return connection != nullptr ? static_cast<uint16_t>(connection->port) : 0;
}

size_t ComUDP_Z::GetBufferedBytes(int32_t connectionId) const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    const Connection* connection = Find(connectionId);
    // Counts unread bytes with their frame headers, and only what is already buffered, not what
    // still waits in the socket.
    return connection != nullptr ? connection->receiveBuffer.size() - connection->readPosition : 0;
}
