#include "net/ClientGame_G.h"
#include "net/ComClient_Z.h"
#include "net/ComLoginMessage_Z.h"
#include "net/ComUDP_Z.h"
#include "tests/support/UdpTestTransport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A UDP socket on the loopback address at a port the system chooses; it closes itself.
class LoopbackUdpServer {
public:
    LoopbackUdpServer()
    {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        const timeval wait{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    }
    ~LoopbackUdpServer()
    {
        if (fd >= 0)
            close(fd);
    }
    LoopbackUdpServer(const LoopbackUdpServer&) = delete;
    LoopbackUdpServer& operator=(const LoopbackUdpServer&) = delete;

    // The next datagram (waiting up to a second); empty when none came.
    std::vector<uint8_t> Receive(bool wait = true) const
    {
        std::vector<uint8_t> data(ComUDP_Z::kMaxMessageSize + 16);
        const ssize_t got = recv(fd, data.data(), data.size(), wait ? 0 : MSG_DONTWAIT);
        data.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return data;
    }

    int fd = -1;
    uint16_t port = 0;
};

int32_t SendBytes(ComUDP_Z& transport, int32_t id, const uint8_t* data, size_t size)
{
    NetMessageDesc message;
    message.size = static_cast<uint32_t>(size);
    message.data = const_cast<uint8_t*>(data);
    return transport.SendMsg(id, message);
}

std::string LoginField(const std::vector<uint8_t>& datagram, int index)
{
    const size_t start = ComUDP_Z::kGameDataHeaderSize + 1 + ComLoginMessage_Z::kFieldSize * static_cast<size_t>(index);
    if (datagram.size() < start + ComLoginMessage_Z::kFieldSize)
        return "<short>";
    const auto* text = reinterpret_cast<const char*>(datagram.data() + start);
    return std::string(text, strnlen(text, ComLoginMessage_Z::kFieldSize));
}

} // namespace

TEST(ComUDPFraming, GameDataGoesOutAsOneDatagramBehindAThreeByteHeader)
{
    LoopbackUdpServer server;
    ASSERT_NE(server.port, 0);
    UdpTestTransport transport;
    int32_t id = -1;
    ASSERT_TRUE(transport.Connect("127.0.0.1", server.port, id));

    const uint8_t payload[] = {7, 8, 9};
    EXPECT_EQ(SendBytes(transport, id, payload, sizeof(payload)), 6);
    EXPECT_EQ(server.Receive(), (std::vector<uint8_t>{0, 3, 0, 7, 8, 9}));

    const std::vector<uint8_t> largest(ComUDP_Z::kMaxMessageSize - ComUDP_Z::kGameDataHeaderSize, 0xAB);
    EXPECT_EQ(SendBytes(transport, id, largest.data(), largest.size()), 32768);
    const std::vector<uint8_t> received = server.Receive();
    ASSERT_EQ(received.size(), 32768u);
    EXPECT_EQ(received[1], 0xFD);
    EXPECT_EQ(received[2], 0x7F);

    const std::vector<uint8_t> oversize(largest.size() + 1, 0xAB);
    EXPECT_EQ(SendBytes(transport, id, oversize.data(), oversize.size()), 0);
    EXPECT_EQ(SendBytes(transport, id, payload, 0), 0);
    EXPECT_EQ(SendBytes(transport, id + 1, payload, sizeof(payload)), 0) << "bad id";
    EXPECT_TRUE(server.Receive(false).empty()) << "refused messages send nothing";
}

TEST(ComLoginMessage, FourNulPaddedTextsBehindTheLoginType)
{
    const ComLoginMessage_Z message("dev", "k3y", "sixteen-letters!", "NeravNetV0.001");
    ASSERT_EQ(message.bytes.size(), 65u);
    EXPECT_EQ(message.bytes[0], 4);
    const auto field = [&](int index) {
        const auto* text = reinterpret_cast<const char*>(message.bytes.data() + 1 + 16 * index);
        return std::string(text, strnlen(text, 16));
    };
    EXPECT_EQ(field(0), "dev");
    EXPECT_EQ(field(1), "k3y");
    EXPECT_EQ(field(2), "") << "a text that would lose its terminator is left out";
    EXPECT_EQ(field(3), "NeravNetV0.001");
    EXPECT_EQ(message.bytes[1 + 3], 0) << "padding";
}

TEST(ComClientLogin, TheFirstUpdateLogsInAndTheLoginRepeatsEverySecond)
{
    LoopbackUdpServer server;
    ASSERT_NE(server.port, 0);
    UdpTestTransport transport;
    ComClient_Z client;
    client.Update(1.0f);
    ASSERT_TRUE(client.SetServer("127.0.0.1", server.port));
    ASSERT_TRUE(client.SetLogin("dev", "k3y"));
    ASSERT_TRUE(client.AttachTransport(transport));

    client.Update(0.016f);
    const std::vector<uint8_t> login = server.Receive();
    ASSERT_EQ(login.size(), 68u);
    EXPECT_EQ(login[0], 0) << "game data";
    EXPECT_EQ(login[1], 65);
    EXPECT_EQ(login[3], 4) << "the login type";
    EXPECT_EQ(LoginField(login, 0), "dev");
    EXPECT_EQ(LoginField(login, 1), "k3y");
    EXPECT_EQ(LoginField(login, 2), client.GetHostName());
    EXPECT_EQ(LoginField(login, 3), "NeravNetV0.001");

    client.Update(0.5f);
    EXPECT_TRUE(server.Receive(false).empty()) << "half a second later";
    client.Update(0.5f);
    EXPECT_EQ(server.Receive(), login) << "a second later, without an answer";
}

TEST(ComClientLogin, TheGamesClientLogsInWithItsProtocolName)
{
    LoopbackUdpServer server;
    ASSERT_NE(server.port, 0);
    UdpTestTransport transport;
    ClientGame_G client;
    ASSERT_TRUE(client.SetServer("127.0.0.1", server.port));
    ASSERT_TRUE(client.SetLogin("bot0001", "bot0001"));
    ASSERT_TRUE(client.AttachTransport(transport));
    client.UpdateSecond(0.016f);
    EXPECT_EQ(LoginField(server.Receive(), 3), "KolvarnV0.041");
}
