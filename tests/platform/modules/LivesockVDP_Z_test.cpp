/*
 * Checks how voice and game messages are framed, first as bytes in memory and then over a real
 * loopback connection. Message describes a payload, the header functions turn that description
 * into bytes and back, and the second test sends such messages between two sockets and compares
 * what arrives.
 */
#include "platform/modules/LivesockVDP_Z.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The result only points into payload. The vector must outlive it, and after a resize the
// description has to be made again.
NetMessageDesc Message(std::vector<uint8_t>& payload, uint32_t voice, uint32_t talker)
{
    NetMessageDesc message;
    message.size = static_cast<uint32_t>(payload.size());
    message.data = payload.data();
    message.voice = voice;
    message.talkerId = talker;
    return message;
}

} // namespace

TEST(LivesockVDPFraming, VoiceCarriesNineHeaderBytesAndGameDataThree)
{
    LivesockVDP_Z vdp;
    ComWinsockUDP_Z plain;
    std::vector<uint8_t> payload{1, 2, 3, 4, 5};
    EXPECT_EQ(vdp.GetHeaderSize(Message(payload, 1, 9)), 9u);
    EXPECT_EQ(vdp.GetHeaderSize(Message(payload, 0, 0)), 3u);
    EXPECT_EQ(plain.GetHeaderSize(Message(payload, 1, 9)), 7u);
    EXPECT_EQ(plain.GetHeaderSize(Message(payload, 0, 0)), 3u);

    uint8_t header[9] = {};
    vdp.WriteHeader(header, Message(payload, 0, 0));
    EXPECT_EQ(std::vector<uint8_t>(header, header + 3), (std::vector<uint8_t>{6, 0, 0})) << "n + 1, flag 0";
    vdp.localTalkerId = 0x0A0B0C0D;
    vdp.WriteHeader(header, Message(payload, 1, 0));
    // The low byte comes first in each number. The length is 5 + 2 = 7 for voice against 5 + 1 = 6
    // for game data; then come the flag, the voice size 5 in two bytes and the talker in four.
    EXPECT_EQ(std::vector<uint8_t>(header, header + 9), (std::vector<uint8_t>{7, 0, 1, 5, 0, 0x0D, 0x0C, 0x0B, 0x0A}))
        << "a talker id of 0 is the local talker's";
    NetMessageDesc read;
    ASSERT_TRUE(vdp.ReadHeader(header, read));
    EXPECT_EQ(read.size, 5u);
    EXPECT_EQ(read.talkerId, 0x0A0B0C0Du);
    const uint8_t zeroLength[3] = {0, 0, 0};
    // Marked as voice with 5 bytes, but its length is 6 where 7 is needed, so the two sizes
    // disagree.
    const uint8_t badVoice[9] = {6, 0, 1, 5, 0, 0, 0, 0, 0};
    EXPECT_FALSE(vdp.ReadHeader(zeroLength, read));
    EXPECT_FALSE(vdp.ReadHeader(badVoice, read));
}

TEST(LivesockVDPFraming, MessagesCrossTheLoopbackBothWays)
{
    LivesockVDP_Z server;
    LivesockVDP_Z client;
    int32_t listenId = 0;
    int32_t clientId = 0;
    ASSERT_TRUE(server.Startup());
    // Port 0 lets the system choose a free port, so the number has to be read back from the
    // connection text, after its first six characters.
    ASSERT_TRUE(server.Listen(0, listenId));
    char text[64];
    server.GetConnectionText(listenId, text, sizeof(text));
    const int port = std::atoi(text + 6);
    ASSERT_GT(port, 0);
    ASSERT_TRUE(client.Connect("127.0.0.1", static_cast<uint16_t>(port), clientId));
    std::vector<uint8_t> voice{9, 8, 7};
    // With the 3 header bytes this makes exactly 32768, the largest message sent here; one more
    // byte must be refused with 0. SendMsg counts the header, 9 + 3 = 12 for the voice message,
    // while RecvMsg returns the payload alone.
    std::vector<uint8_t> game(32768 - 3, 0x42);
    ASSERT_EQ(client.SendMsg(clientId, Message(voice, 1, 77)), 12);
    ASSERT_EQ(client.SendMsg(clientId, Message(game, 0, 0)), 32768);
    game.push_back(0);
    EXPECT_EQ(client.SendMsg(clientId, Message(game, 0, 0)), 0);
    game.pop_back();

    int32_t peer = 0;
    ASSERT_TRUE(server.Accept(listenId, peer));
    int32_t none = 0;
    // Only one client has connected, so a second call finds nobody and must return without
    // waiting.
    EXPECT_FALSE(server.Accept(listenId, none));
    std::vector<uint8_t> buffer(32768);
    NetMessageDesc in{static_cast<uint32_t>(buffer.size()), buffer.data(), 0, 0};
    ASSERT_EQ(server.RecvMsg(peer, in), 3);
    EXPECT_EQ(in.voice, 1u);
    EXPECT_EQ(in.talkerId, 77u);
    // The size is the room in the buffer on the way in and the bytes received on the way out. Left
    // at 3, it would offer too little room for the next message.
    in.size = static_cast<uint32_t>(buffer.size());
    ASSERT_EQ(server.RecvMsg(peer, in), static_cast<int32_t>(game.size()));
    EXPECT_EQ(in.voice, 0u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + in.size), game);
}
