#include "net/ComUDP_Z.h"
#include "tests/support/UdpTestTransport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

int32_t SendFramed(ComUDP_Z& transport, int32_t id, const std::vector<uint8_t>& payload, uint32_t voice = 0,
                   uint32_t talker = 0)
{
    NetMessageDesc message;
    message.size = static_cast<uint32_t>(payload.size());
    message.data = const_cast<uint8_t*>(payload.data());
    message.voice = voice;
    message.talkerId = talker;
    return transport.SendMsg(id, message);
}

struct Received {
    int32_t result = 0;
    std::vector<uint8_t> payload;
    uint32_t voice = 0;
    uint32_t talker = 0;
};

Received ReceiveFramed(ComUDP_Z& transport, int32_t id, uint32_t capacity = 32768)
{
    Received out;
    std::vector<uint8_t> buffer(capacity);
    NetMessageDesc message;
    message.size = capacity;
    message.data = buffer.data();
    out.result = transport.RecvMsg(id, message);
    out.payload.assign(buffer.begin(), buffer.begin() + message.size);
    out.voice = message.voice;
    out.talker = message.talkerId;
    return out;
}

// A listening transport on a port of the system's choice and a client transport aimed at it.
class UdpPairTest : public ::testing::Test {
protected:
    UdpTestTransport server;
    UdpTestTransport client;
    int32_t listenId = 0;
    int32_t clientId = 0;
    uint16_t port = 0;

    void SetUp() override
    {
        ASSERT_TRUE(server.Startup());
        ASSERT_TRUE(server.Listen(0, listenId));
        port = server.GetConnectionPort(listenId);
        ASSERT_NE(port, 0);
        ASSERT_TRUE(client.Connect("127.0.0.1", port, clientId));
    }

    int32_t SendRaw(const std::vector<uint8_t>& bytes) { return client.Send(clientId, bytes.data(), bytes.size()); }

    /// The peer connection that the client's first datagram makes.
    int32_t AcceptClient()
    {
        int32_t peer = 0;
        EXPECT_TRUE(server.Accept(listenId, peer));
        return peer;
    }
};

} // namespace

TEST(ComUDPTransport, ConnectsAndClosesWhatItOpened)
{
    UdpTestTransport transport;
    int32_t id = -1;
    EXPECT_FALSE(transport.Connect("", 5000, id));
    EXPECT_EQ(transport.GetLastError(), 1);
    ASSERT_TRUE(transport.Connect("127.0.0.1", 5000, id));
    EXPECT_GT(id, 0);
    EXPECT_EQ(transport.GetConnectionCount(), 1);
    EXPECT_EQ(transport.Send(id, nullptr, 0), 0);
    EXPECT_EQ(transport.Send(id + 1, reinterpret_cast<const uint8_t*>("x"), 1), 0) << "bad id";
    EXPECT_TRUE(transport.CloseConnection(id));
    EXPECT_FALSE(transport.CloseConnection(id));
    EXPECT_EQ(transport.GetLastError(), 6);
    EXPECT_EQ(transport.GetConnectionCount(), 0);
    char text[8] = "x";
    transport.GetConnectionText(id, text, sizeof(text));
    EXPECT_STREQ(text, "");
}

TEST_F(UdpPairTest, ListeningOnPortZeroReportsTheChosenPort)
{
    char text[64];
    server.GetConnectionText(listenId, text, sizeof(text));
    EXPECT_EQ(std::string(text), "Port: " + std::to_string(port) + " Address: 0.0.0.0");
    EXPECT_EQ(server.GetConnectionCount(), 0) << "a listening entry is no peer";
}

TEST_F(UdpPairTest, ANewAddressMakesOneConnectionAndLaterDatagramsJoinIt)
{
    ASSERT_EQ(SendFramed(client, clientId, {1, 2}), 5);
    ASSERT_EQ(SendFramed(client, clientId, {3}), 4);
    const int32_t peer = AcceptClient();
    EXPECT_NE(peer, listenId);
    EXPECT_EQ(server.GetConnectionCount(), 1);
    int32_t again = 0;
    EXPECT_FALSE(server.Accept(listenId, again)) << "the second datagram joined the first connection";
    EXPECT_EQ(ReceiveFramed(server, peer).payload, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(ReceiveFramed(server, peer).payload, (std::vector<uint8_t>{3}));
    EXPECT_EQ(ReceiveFramed(server, peer).result, 0);

    UdpTestTransport second;
    int32_t secondId = 0;
    ASSERT_TRUE(second.Connect("127.0.0.1", port, secondId));
    ASSERT_GT(SendFramed(second, secondId, {9}), 0);
    int32_t other = 0;
    ASSERT_TRUE(server.Accept(listenId, other));
    EXPECT_NE(other, peer);
    EXPECT_EQ(server.GetConnectionCount(), 2);

    char text[256];
    server.GetConnectionsText(text, sizeof(text));
    const std::string lines = text;
    EXPECT_NE(lines.find("Connection on port: " + std::to_string(port) + " adress: 0.0.0.0\n"), std::string::npos);
    size_t count = 0;
    for (char c : lines)
        count += c == '\n' ? 1 : 0;
    EXPECT_EQ(count, 3u) << lines;
    server.GetConnectionsText(text, 40);
    EXPECT_EQ(std::string(text).find('\n'), std::string::npos) << "a line that does not fit is left out";

    // The answer goes back to the peer's own address.
    ASSERT_EQ(SendFramed(server, peer, {4, 5, 6}), 6);
    EXPECT_EQ(ReceiveFramed(client, clientId).payload, (std::vector<uint8_t>{4, 5, 6}));
}

TEST_F(UdpPairTest, FramesCarryThreeHeaderBytesForGameDataAndSevenForVoice)
{
    ASSERT_EQ(SendFramed(client, clientId, {0xAA, 0xBB}, 1, 0x01020304), 9);
    ASSERT_EQ(SendFramed(client, clientId, {0xCC}), 4);
    const int32_t peer = AcceptClient();
    const Received voice = ReceiveFramed(server, peer);
    EXPECT_EQ(voice.result, 2);
    EXPECT_EQ(voice.voice, 1u);
    EXPECT_EQ(voice.talker, 0x01020304u);
    int32_t none = 0;
    EXPECT_FALSE(server.Accept(listenId, none)) << "drains the listening socket into the peer's buffer";
    const Received game = ReceiveFramed(server, peer);
    EXPECT_EQ(game.payload, (std::vector<uint8_t>{0xCC}));
    EXPECT_EQ(game.voice, 0u);
    EXPECT_EQ(server.bytesReceived, 9u + 4u);
    EXPECT_EQ(server.messagesReceived, 2u);
    EXPECT_EQ(client.bytesSent, 13u);
    EXPECT_EQ(client.messagesSent, 2u);
}

TEST_F(UdpPairTest, TheLargestFrameIs32768BytesWithItsHeader)
{
    const std::vector<uint8_t> largest(32768 - 3, 0x5A);
    ASSERT_EQ(SendFramed(client, clientId, largest), 32768);
    std::vector<uint8_t> over(largest.size() + 1, 0x5A);
    EXPECT_EQ(SendFramed(client, clientId, over), 0);
    EXPECT_EQ(SendFramed(client, clientId, {}), 0);
    const int32_t peer = AcceptClient();
    EXPECT_EQ(ReceiveFramed(server, peer).payload, largest);
    EXPECT_EQ(ReceiveFramed(server, peer).result, 0) << "nothing else was sent";
}

TEST_F(UdpPairTest, ASmallCapacityLeavesTheMessageAndCountsAnErrorEachTime)
{
    ASSERT_GT(SendFramed(client, clientId, std::vector<uint8_t>(10, 1)), 0);
    const int32_t peer = AcceptClient();
    EXPECT_EQ(ReceiveFramed(server, peer, 12).result, 0);
    EXPECT_EQ(ReceiveFramed(server, peer, 12).result, 0);
    EXPECT_EQ(server.receiveErrors, 2u);
    EXPECT_EQ(ReceiveFramed(server, peer, 13).result, 10) << "header plus payload fit";
}

TEST_F(UdpPairTest, ClosingAnAcceptedConnectionKeepsTheListeningSocket)
{
    ASSERT_GT(SendFramed(client, clientId, {1}), 0);
    const int32_t peer = AcceptClient();
    EXPECT_TRUE(server.CloseConnection(peer));
    EXPECT_EQ(server.GetConnectionCount(), 0);
    ASSERT_GT(SendFramed(client, clientId, {2}), 0);
    int32_t again = 0;
    ASSERT_TRUE(server.Accept(listenId, again)) << "the listening socket still reads";
    EXPECT_EQ(ReceiveFramed(server, again).payload, (std::vector<uint8_t>{2}));
    EXPECT_TRUE(server.CloseConnection(listenId));
    EXPECT_EQ(server.GetConnectionCount(), 1) << "the listening entry was never a connection";
}

TEST_F(UdpPairTest, ABrokenFrameDropsTheRestOfItsDatagramAndTheNextIsRead)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> datagram;
    };
    const Case cases[] = {
        {"two bytes", {0, 1}},
        {"payload past the datagram", {0, 9, 0, 1, 2}},
        {"voice header cut short", {1, 1, 0, 5}},
        {"unknown flag", {7, 1, 0, 1}},
        {"size past the largest frame", [] {
             std::vector<uint8_t> v(3 + 100, 0);
             v[1] = 0xFF;
             v[2] = 0xFF;
             return v;
         }()},
    };
    ASSERT_GT(SendFramed(client, clientId, {0x11}), 0);
    const int32_t peer = AcceptClient();
    EXPECT_EQ(ReceiveFramed(server, peer).result, 1);
    uint32_t errors = server.receiveErrors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(SendRaw(c.datagram), 0);
        ASSERT_GT(SendFramed(client, clientId, {0x22, 0x33}), 0);
        int32_t none = 0;
        EXPECT_FALSE(server.Accept(listenId, none));
        EXPECT_EQ(ReceiveFramed(server, peer).result, 0);
        EXPECT_EQ(server.receiveErrors, ++errors);
        EXPECT_EQ(ReceiveFramed(server, peer).payload, (std::vector<uint8_t>{0x22, 0x33}));
        EXPECT_EQ(server.GetBufferedBytes(peer), 0u);
    }
}

TEST_F(UdpPairTest, NewAddressesPastTheBoundAddNoConnection)
{
    server.acceptedPeerLimit = 2;
    std::vector<UdpTestTransport> peers(4);
    for (UdpTestTransport& peer : peers) {
        int32_t id = 0;
        ASSERT_TRUE(peer.Connect("127.0.0.1", port, id));
        ASSERT_GT(SendFramed(peer, id, {1}), 0);
    }
    int32_t accepted = 0;
    EXPECT_TRUE(server.Accept(listenId, accepted));
    EXPECT_TRUE(server.Accept(listenId, accepted));
    EXPECT_FALSE(server.Accept(listenId, accepted));
    EXPECT_EQ(server.GetConnectionCount(), 2);
    EXPECT_EQ(server.receiveErrors, 2u);
}

TEST_F(UdpPairTest, AConnectionHoldsABoundedNumberOfUnreadBytes)
{
    const std::vector<uint8_t> big(16000, 7);
    ASSERT_GT(SendFramed(client, clientId, big), 0);
    const int32_t peer = AcceptClient();
    for (int i = 0; i < 8; ++i)
        ASSERT_GT(SendFramed(client, clientId, big), 0);
    int32_t none = 0;
    EXPECT_FALSE(server.Accept(listenId, none));
    EXPECT_LE(server.GetBufferedBytes(peer), ComUDP_Z::kMaxBufferedBytes);
    EXPECT_EQ(server.receiveErrors, 1u) << "the datagram past the bound";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ReceiveFramed(server, peer).payload.size(), big.size());
    EXPECT_EQ(ReceiveFramed(server, peer).result, 0);
}

TEST_F(UdpPairTest, AFailedSendMarksTheConnectionBroken)
{
    client.sendFails = true;
    EXPECT_EQ(SendFramed(client, clientId, {1}), 0);
    EXPECT_TRUE(client.IsBroken(clientId));
    EXPECT_TRUE(client.IsConnected(clientId)) << "a datagram transport never reports a lost connection";
}

TEST_F(UdpPairTest, AnswersReachTheClientAndShutdownEmptiesTheTable)
{
    ASSERT_GT(SendFramed(client, clientId, {1}), 0);
    const int32_t peer = AcceptClient();
    ASSERT_GT(SendFramed(server, peer, {2}), 0);
    EXPECT_EQ(ReceiveFramed(client, clientId).payload, (std::vector<uint8_t>{2}));
    server.Shutdown();
    EXPECT_EQ(server.GetConnectionCount(), 0);
    EXPECT_EQ(ReceiveFramed(client, clientId).result, 0);
}
