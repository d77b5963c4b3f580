#include "net/CheckSumCRC32_Z.h"
#include "net/ComComputeStatsMessage_Z.h"
#include "net/CompressorArith_Z.h"
#include "tests/support/UdpTestTransport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// What the pipe hands the transport: the CRC's low 16 bits, then the compressed stamped payload.
Bytes WirePacket(const Bytes& stamped, bool breakChecksum = false)
{
    CompressorArith_Z compressor;
    Bytes packed(40000);
    packed.resize(compressor.Compress(packed.data(), packed.size(), stamped.data(), stamped.size()));
    uint32_t crc = CheckSumCRC32_Z::Compute(0, packed.data(), packed.size());
    if (breakChecksum)
        crc ^= 1;
    Bytes wire{static_cast<uint8_t>(crc & 0xFF), static_cast<uint8_t>((crc >> 8) & 0xFF)};
    wire.insert(wire.end(), packed.begin(), packed.end());
    return wire;
}

// A stamped payload of records.
Bytes Stamped(uint8_t stamp, const std::vector<Bytes>& records)
{
    Bytes out{stamp};
    for (const Bytes& record : records) {
        out.push_back(static_cast<uint8_t>(record.size() & 0xFF));
        out.push_back(static_cast<uint8_t>(record.size() >> 8));
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

// A client pipe and a server pipe over two loopback transports; the server's pipe exists once
// the client's first datagram has made its connection, as an endpoint's would.
class PipePairTest : public ::testing::Test {
protected:
    UdpTestTransport serverNet;
    UdpTestTransport clientNet;
    int32_t listenId = 0;
    int32_t clientId = 0;
    int32_t peerId = 0;
    std::unique_ptr<ComComputeStatsMessage_Z> client;
    std::unique_ptr<ComComputeStatsMessage_Z> server;
    uint8_t clientWork[2048] = {};
    uint8_t serverWork[2048] = {};

    void SetUp() override
    {
        ASSERT_TRUE(serverNet.Listen(0, listenId));
        ASSERT_TRUE(clientNet.Connect("127.0.0.1", serverNet.GetConnectionPort(listenId), clientId));
        client = std::make_unique<ComComputeStatsMessage_Z>(&clientNet, clientId);
    }

    /// Sends raw bytes as one game-data frame from the client's transport.
    void Inject(const Bytes& wire)
    {
        NetMessageDesc message{static_cast<uint32_t>(wire.size()), const_cast<uint8_t*>(wire.data()), 0, 0};
        ASSERT_GT(clientNet.SendMsg(clientId, message), 0);
    }
    void InjectVoice(const Bytes& bytes, uint32_t talker)
    {
        NetMessageDesc message{static_cast<uint32_t>(bytes.size()), const_cast<uint8_t*>(bytes.data()), 1, talker};
        ASSERT_GT(clientNet.SendMsg(clientId, message), 0);
    }

    /// Drains the listening socket as the server endpoint does each update; makes the server pipe.
    void Drain()
    {
        int32_t id = 0;
        while (serverNet.Accept(listenId, id))
            peerId = id;
        if (server == nullptr && peerId != 0)
            server = std::make_unique<ComComputeStatsMessage_Z>(&serverNet, peerId);
    }

    /// One server update's receive loop: every message until RecvMsg gives 0.
    std::vector<Bytes> ServerUpdate()
    {
        Drain();
        std::vector<Bytes> out;
        if (server == nullptr)
            return out;
        server->StartSendRecv(serverWork, sizeof(serverWork));
        for (;;) {
            Bytes buffer(1024);
            const unsigned got = server->RecvMsg(buffer.data(), static_cast<unsigned>(buffer.size()));
            if (got == 0)
                break;
            buffer.resize(got);
            out.push_back(buffer);
        }
        server->EndSendRecv();
        return out;
    }
};

Bytes Filled(size_t size, uint8_t value)
{
    return Bytes(size, value);
}

} // namespace

TEST_F(PipePairTest, SmallMessagesShareDatagramsAndLeaveAtTheThreshold)
{
    client->StartSendRecv(clientWork, sizeof(clientWork));
    for (uint8_t i = 0; i < 10; ++i) {
        const Bytes message = Filled(60, i);
        ASSERT_EQ(client->SendMsg(message.data(), 60), 60u);
        EXPECT_EQ(clientNet.messagesSent, i < 8 ? 0u : 1u) << "the ninth message flushes the first eight";
    }
    EXPECT_FALSE(client->IsSendBufferEmpty());
    client->EndSendRecv();
    EXPECT_EQ(clientNet.messagesSent, 2u);
    EXPECT_EQ(client->GetPacketsSent(), 2u);
    EXPECT_EQ(client->SendMsg(clientWork, 10), 0u) << "nothing is grouped outside an update";

    const std::vector<Bytes> received = ServerUpdate();
    ASSERT_EQ(received.size(), 10u);
    for (uint8_t i = 0; i < 10; ++i)
        EXPECT_EQ(received[i], Filled(60, i));
    EXPECT_EQ(server->GetPacketsReceived(), 2u);
    EXPECT_EQ(server->GetLostPackets(), 0u);
}

TEST_F(PipePairTest, TheSendAreaTakes900BytesButNot1023)
{
    client->StartSendRecv(clientWork, sizeof(clientWork));
    const Bytes small = Filled(10, 1);
    const Bytes large = Filled(900, 2);
    const Bytes tooLarge = Filled(1023, 3);
    EXPECT_EQ(client->SendMsg(small.data(), 10), 10u);
    EXPECT_EQ(client->SendMsg(large.data(), 900), 900u);
    EXPECT_EQ(clientNet.messagesSent, 1u) << "what was buffered left before it";
    EXPECT_EQ(client->SendMsg(tooLarge.data(), 1023), 0u);
    EXPECT_EQ(client->SendMsg(small.data(), 0), 0u);
    client->EndSendRecv();
    EXPECT_EQ(clientNet.messagesSent, 2u);
    const std::vector<Bytes> received = ServerUpdate();
    EXPECT_EQ(received, (std::vector<Bytes>{small, large}));

    ComComputeStatsMessage_Z pipe(&clientNet, clientId);
    uint8_t work[1000];
    pipe.StartSendRecv(work, sizeof(work));
    EXPECT_EQ(pipe.SendMsg(small.data(), 10), 0u) << "a work buffer below 1,024 bytes installs nothing";
}

TEST_F(PipePairTest, LostPacketsCountTheGapsBetweenStamps)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> stamps;
        uint64_t lost;
    };
    const Case cases[] = {
        {"1, 2, 5", {1, 2, 5}, 2},
        {"a repeated stamp", {1, 2, 2}, 100},
        {"255 to 0", {254, 255, 0, 1}, 0},
        {"the first packet", {77}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.reset();
        for (uint8_t stamp : c.stamps)
            Inject(WirePacket(Stamped(stamp, {{stamp}})));
        const std::vector<Bytes> received = ServerUpdate();
        EXPECT_EQ(received.size(), c.stamps.size()) << "every packet is delivered";
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(server->GetLostPackets(), c.lost);
        server->UpdateStats(0.25f);
        EXPECT_EQ(server->GetLastLostPackets(), c.lost);
        EXPECT_FLOAT_EQ(server->GetStoredValue(), 0.25f);
        server->UpdateStats(0.5f);
        EXPECT_EQ(server->GetLastLostPackets(), 0u);
    }
}

TEST_F(PipePairTest, ABadChecksumEndsTheUpdatesReading)
{
    Inject(WirePacket(Stamped(1, {{1}})));
    Inject(WirePacket(Stamped(2, {{2}}), true));
    Inject(WirePacket(Stamped(3, {{3}})));
    EXPECT_EQ(ServerUpdate(), (std::vector<Bytes>{{1}}));
    EXPECT_EQ(ServerUpdate(), (std::vector<Bytes>{{3}})) << "the packet behind it waits for the next update";
    EXPECT_EQ(server->GetLostPackets(), 1u);
    EXPECT_EQ(server->GetPacketsReceived(), 3u);
}

TEST_F(PipePairTest, ABadRecordEndsItsPacket)
{
    struct Case {
        const char* name;
        Bytes stamped;
    };
    Bytes zeroLength = Stamped(1, {{7, 7}});
    zeroLength.insert(zeroLength.end(), {0, 0, 1, 0, 9});
    Bytes pastTheEnd = Stamped(1, {{7, 7}});
    pastTheEnd.insert(pastTheEnd.end(), {9, 0, 1});
    Bytes oneByteLeft = Stamped(1, {{7, 7}});
    oneByteLeft.push_back(5);
    const Case cases[] = {
        {"a record length of 0", zeroLength},
        {"a record past the packet", pastTheEnd},
        {"one byte after the last record", oneByteLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inject(WirePacket(c.stamped));
        Inject(WirePacket(Stamped(2, {{8}})));
        EXPECT_EQ(ServerUpdate(), (std::vector<Bytes>{{7, 7}}));
        EXPECT_EQ(ServerUpdate(), (std::vector<Bytes>{{8}}));
    }
}

TEST_F(PipePairTest, AStampedPayloadLargerThanTheReceiveAreaIsDroppedWhole)
{
    Inject(WirePacket(Stamped(1, {Filled(1100, 4)})));
    Inject(WirePacket(Stamped(2, {Filled(1020, 5)})));
    EXPECT_TRUE(ServerUpdate().empty());
    EXPECT_EQ(ServerUpdate(), (std::vector<Bytes>{Filled(1020, 5)}));
}

TEST_F(PipePairTest, VoiceBetweenGameMessagesIsQueuedAside)
{
    Inject(WirePacket(Stamped(1, {{1}})));
    InjectVoice({0xA1, 0xA2}, 7);
    InjectVoice({0xB1}, 8);
    Inject(WirePacket(Stamped(2, {{2}})));
    EXPECT_EQ(ServerUpdate(), (std::vector<Bytes>{{1}, {2}}));
    ASSERT_TRUE(server->HasVoice());
    Bytes buffer(16);
    NetMessageDesc voice{static_cast<uint32_t>(buffer.size()), buffer.data(), 0, 0};
    ASSERT_TRUE(server->PopVoice(voice));
    EXPECT_EQ(voice.talkerId, 8u) << "the newest first";
    EXPECT_EQ(voice.size, 1u);
    EXPECT_EQ(voice.data, buffer.data());
    voice.size = static_cast<uint32_t>(buffer.size());
    ASSERT_TRUE(server->PopVoice(voice));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + voice.size), (Bytes{0xA1, 0xA2}));
    EXPECT_FALSE(server->PopVoice(voice));
}

TEST_F(PipePairTest, AFullVoiceQueueDropsItsOldestMessage)
{
    Inject(WirePacket(Stamped(1, {{1}})));
    const uint32_t sent = ComPipeMessage_Z::kMaxQueuedVoice + 5;
    for (uint32_t talker = 1; talker <= sent; ++talker)
        InjectVoice({static_cast<uint8_t>(talker)}, talker);
    ServerUpdate();
    uint8_t byte = 0;
    std::vector<uint32_t> talkers;
    NetMessageDesc voice{1, &byte, 0, 0};
    while (server->PopVoice(voice)) {
        talkers.push_back(voice.talkerId);
        voice.size = 1;
    }
    ASSERT_EQ(talkers.size(), ComPipeMessage_Z::kMaxQueuedVoice);
    EXPECT_EQ(talkers.front(), sent);
    EXPECT_EQ(talkers.back(), 6u) << "the five oldest went";
}

TEST_F(PipePairTest, QueuedVoiceLeavesAtTheEndOfTheUpdate)
{
    Bytes bytes{1, 2, 3};
    client->QueueVoice({3, bytes.data(), 1, 42});
    client->QueueVoice({0, bytes.data(), 1, 43});
    EXPECT_EQ(clientNet.messagesSent, 0u);
    client->StartSendRecv(clientWork, sizeof(clientWork));
    client->EndSendRecv();
    EXPECT_EQ(clientNet.messagesSent, 1u) << "an empty voice message is ignored";
    client->EndSendRecv();
    EXPECT_EQ(clientNet.messagesSent, 1u) << "the queue is empty afterwards";
}

TEST_F(PipePairTest, TheStatisticsCountBothDirectionsAndTheCompression)
{
    EXPECT_EQ(client->GetCompressionRatio(), 0.0);
    client->StartSendRecv(clientWork, sizeof(clientWork));
    const std::string text = "position 120.5 44.25 speed 31 gear 3 position 120.5 44.25 speed 31 gear 3 ";
    for (int i = 0; i < 4; ++i)
        client->SendMsg(reinterpret_cast<const uint8_t*>(text.data()), static_cast<unsigned>(text.size()));
    client->EndSendRecv();
    EXPECT_GT(client->GetCompressionRatio(), 0.0);
    EXPECT_LT(client->GetCompressionRatio(), 0.6);
    client->UpdateStats(1.0f);
    EXPECT_EQ(client->GetLastSentPackets(), 1u);
    EXPECT_EQ(client->GetLastSentBytes(), clientNet.bytesSent) << "what the transport sent, frame included";
    ASSERT_EQ(ServerUpdate().size(), 4u);
    server->UpdateStats(1.0f);
    EXPECT_EQ(server->GetLastReceivedPackets(), 1u);
    EXPECT_EQ(server->GetLastReceivedBytes(), client->GetBytesSent() - 3) << "the packet without its frame";
}
