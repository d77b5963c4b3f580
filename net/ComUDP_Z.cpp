#include "net/ComUDP_Z.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

ComUDP_Z::~ComUDP_Z()
{
    Close();
}

bool ComUDP_Z::Connect(const char* host, uint16_t port, int32_t& connectionId)
{
    in_addr parsed{};
    if (host == nullptr || inet_pton(AF_INET, host, &parsed) != 1) {
        lastError = 1;
        return false;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (fd < 0) {
        lastError = 1;
        return false;
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr = parsed;
    // Aiming the socket at the peer lets Send write without an address and drops datagrams from
    // anyone else.
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK) != 0 ||
        connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0) {
        close(fd);
        lastError = 1;
        return false;
    }
    Connection connection;
    connection.socket = fd;
    std::memcpy(connection.address, &parsed.s_addr, sizeof(connection.address));
    connection.port = port;
    connectionId = static_cast<int32_t>(connections.size());
    for (size_t i = 0; i < connections.size(); ++i)
        if (connections[i].socket < 0) {
            connectionId = static_cast<int32_t>(i);
            break;
        }
    if (connectionId == static_cast<int32_t>(connections.size()))
        connections.push_back(connection);
    else
        connections[static_cast<size_t>(connectionId)] = connection;
    ++connectionCount;
    return true;
}

const ComUDP_Z::Connection* ComUDP_Z::Find(int32_t connectionId) const
{
    if (connectionId < 0 || static_cast<size_t>(connectionId) >= connections.size())
        return nullptr;
    const Connection& connection = connections[static_cast<size_t>(connectionId)];
    return connection.socket >= 0 ? &connection : nullptr;
}

int32_t ComUDP_Z::Send(int32_t connectionId, const uint8_t* data, size_t size)
{
    const Connection* connection = Find(connectionId);
    if (connection == nullptr || size == 0)
        return 0;
    const ssize_t sent = send(connection->socket, data, size, 0);
    if (sent < 0) {
        connections[static_cast<size_t>(connectionId)].broken = 1;
        return 0;
    }
    return static_cast<int32_t>(sent);
}

int32_t ComUDP_Z::SendMsg(int32_t connectionId, const uint8_t* payload, size_t size)
{
    const size_t total = kGameDataHeaderSize + size;
    if (size == 0 || total > kMaxMessageSize || Find(connectionId) == nullptr)
        return 0;
    // Header and payload in one block, so that one message is one datagram.
    std::vector<uint8_t> frame(total);
    frame[0] = 0;
    frame[1] = static_cast<uint8_t>(size & 0xFF);
    frame[2] = static_cast<uint8_t>(size >> 8);
    std::memcpy(frame.data() + kGameDataHeaderSize, payload, size);
    const int32_t sent = Send(connectionId, frame.data(), total);
    return static_cast<size_t>(sent) == total ? sent : 0;
}

void ComUDP_Z::GetHostName(char* text, size_t size) const
{
    if (size == 0)
        return;
    if (gethostname(text, size) != 0)
        text[0] = '\0';
    text[size - 1] = '\0';
}

bool ComUDP_Z::CloseConnection(int32_t connectionId)
{
    if (Find(connectionId) == nullptr)
        return false;
    Connection& connection = connections[static_cast<size_t>(connectionId)];
    shutdown(connection.socket, SHUT_RDWR);
    const bool closed = close(connection.socket) == 0;
    connection = Connection{};
    --connectionCount;
    return closed;
}

void ComUDP_Z::GetConnectionText(int32_t connectionId, char* text, size_t size) const
{
    if (size == 0)
        return;
    text[0] = '\0';
    const Connection* connection = Find(connectionId);
    if (connection == nullptr)
        return;
    const int written = std::snprintf(text, size, "Port: %d Address: %d.%d.%d.%d", connection->port,
                                      connection->address[0], connection->address[1], connection->address[2],
                                      connection->address[3]);
    if (written < 0 || static_cast<size_t>(written) >= size)
        text[0] = '\0';
}

bool ComUDP_Z::IsBroken(int32_t connectionId) const
{
    const Connection* connection = Find(connectionId);
    return connection != nullptr && connection->broken != 0;
}

void ComUDP_Z::Close()
{
    for (size_t i = 0; i < connections.size(); ++i)
        if (connections[i].socket >= 0)
            CloseConnection(static_cast<int32_t>(i));
    connections.clear();
}
