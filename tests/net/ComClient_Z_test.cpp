#include "net/ClientGame_G.h"
#include "tests/support/EndpointHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint16_t kPort = 4700;

// A server and a client on one memory transport, stepped with an injected frame time.
class EndpointTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start(net, kPort));
        ASSERT_TRUE(client.SetServer("10.0.0.1", kPort));
        ASSERT_TRUE(client.SetLogin("rider", "pw"));
        ASSERT_TRUE(client.AttachTransport(net));
    }
    void Step(float dt, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            client.Tick(dt);
            server.Tick(dt);
            client.Update(dt);
            if (serverRuns)
                server.Update(dt);
        }
    }
    uint32_t Status()
    {
        uint32_t changes = 0;
        return client.GetStatusWords(changes);
    }
    int32_t ServerSideConnection()
    {
        for (const auto& [id, c] : net.connections)
            if (c.peer == client.GetConnectionId())
                return id;
        return 0;
    }

    MemoryNet net;
    AcceptingServer server;
    AllCodecsClient client;
    bool serverRuns = true;
};

} // namespace

TEST_F(EndpointTest, TheLoginLeavesAtTheFirstManagerUpdateAndEverySecondUntilAnswered)
{
    serverRuns = false;
    Step(0.25f);
    EXPECT_EQ(client.GetClientState(), ComClient_Z::kConnected) << "the pipe and manager are built";
    EXPECT_EQ(net.sentMessages, 0u);
    std::vector<uint64_t> sentAt;
    for (int update = 2; update <= 10; ++update) {
        const uint64_t before = net.sentMessages;
        Step(0.25f);
        if (net.sentMessages != before)
            sentAt.push_back(static_cast<uint64_t>(update));
    }
    EXPECT_EQ(sentAt, (std::vector<uint64_t>{2, 6, 10}));
}

TEST_F(EndpointTest, TheClientLogsInReceivesTheServersObjectsAndPingsComeAtMostEveryThreeSeconds)
{
    server.AddObject();
    Step(0.1f, 10);
    EXPECT_EQ(Status(), ComClient_Z::kLoggedIn);
    EXPECT_EQ(client.GetConnectionState(), 6);
    ASSERT_EQ(server.GetClientCount(), 1);
    EXPECT_EQ(server.FirstClient()->GetLoginName(), "rider");
    EXPECT_EQ(server.FirstClient()->GetHostName(), "testhost");
    EXPECT_EQ(server.FirstClient()->GetProtocolName(), "NeravNetV0.001");
    EXPECT_EQ(client.GetWorld()->ObjectCount(), 1);
    Step(0.1f, 300);
    const uint32_t pings = server.FirstClient()->sent[ComMgr_Z::kPing];
    EXPECT_GE(pings, 9u);
    EXPECT_LE(pings, 11u) << "31 s at one ping per 3 s at most";
    EXPECT_EQ(Status(), ComClient_Z::kLoggedIn);
    EXPECT_EQ(client.GetWorld()->ObjectCount(), 1) << "the object's records keep it alive";
    EXPECT_LT(std::fabs(client.networkTime.DiffSeconds(server.networkTime)), 0.2f);
}

TEST_F(EndpointTest, ASilentOrNeverLoggedInClientIsRemovedAfterFifteenSeconds)
{
    server.AddObject();
    Step(0.1f, 10);
    ASSERT_EQ(server.GetClientCount(), 1);
    net.Silence(client.GetConnectionId(), true);
    Step(0.1f, 115);  // the last pong came at most 3 s before the silence
    EXPECT_EQ(server.GetClientCount(), 1);
    Step(0.1f, 40);
    EXPECT_EQ(server.GetClientCount(), 0) << "no pong for 15 s";

    MemoryNet otherNet;
    AcceptingServer strict;
    strict.acceptLogins = false;  // the base check leaves the client in state 2
    ASSERT_TRUE(strict.Start(otherNet, kPort));
    AllCodecsClient waiting;
    ASSERT_TRUE(waiting.SetServer("10.0.0.1", kPort));
    ASSERT_TRUE(waiting.SetLogin("rider", "pw"));
    ASSERT_TRUE(waiting.AttachTransport(otherNet));
    for (int i = 0; i < 155; ++i) {
        waiting.Update(0.1f);
        strict.Update(0.1f);
        if (i == 140) {
            EXPECT_EQ(strict.GetClientCount(), 1);
        }
    }
    EXPECT_EQ(strict.GetClientCount(), 0) << "not logged in after 15 s";
}

TEST_F(EndpointTest, AQuitRemovesItsClientAtTheEndOfThatUpdate)
{
    Step(0.1f, 10);
    ASSERT_EQ(server.GetClientCount(), 1);
    client.GetManager()->RequestDisconnect();
    client.Update(0.1f);
    server.Update(0.1f);
    EXPECT_EQ(server.GetClientCount(), 0);
}

TEST_F(EndpointTest, AnObjectLeavingTheInterestListSendsOneDelete)
{
    const AllCodecsObject* object = server.AddObject();
    Step(0.1f, 10);
    ASSERT_EQ(client.GetWorld()->ObjectCount(), 1);
    AcceptingMgr& manager = *server.FirstClient();
    EXPECT_EQ(manager.sent[ComMgr_Z::kDelete], 0u);
    manager.hidden = object->id;
    Step(0.1f, 5);
    EXPECT_EQ(manager.sent[ComMgr_Z::kDelete], 1u);
    EXPECT_EQ(client.GetWorld()->ObjectCount(), 0);
}

TEST_F(EndpointTest, ASilentServerEndsTheClientAfterThirtySeconds)
{
    server.AddObject();
    Step(0.1f, 10);
    ASSERT_EQ(Status(), ComClient_Z::kLoggedIn);
    net.Silence(ServerSideConnection(), true);
    Step(0.1f, 265);  // the last ping came at most 3 s before the silence
    EXPECT_EQ(Status(), ComClient_Z::kLoggedIn);
    Step(0.1f, 40);
    EXPECT_EQ(Status(), ComClient_Z::kEndedByServer);
    EXPECT_EQ(client.GetClientState(), ComClient_Z::kFailed);

    // Before any login: status 3.
    MemoryNet nobody;
    AllCodecsClient alone;
    ASSERT_TRUE(alone.SetServer("10.0.0.1", kPort));
    ASSERT_TRUE(alone.AttachTransport(nobody));
    for (int i = 0; i < 305; ++i)
        alone.Update(0.1f);
    uint32_t changes = 0;
    EXPECT_EQ(alone.GetStatusWords(changes), ComClient_Z::kFailedBeforeLogin);
    EXPECT_EQ(changes, 1u);
}

TEST(ComClientClock, SmallOffsetsDriftAndLargeOnesJump)
{
    ComClient_Z client;
    client.Tick(1.0f);
    Time40_Z server;
    server.Set(50000);
    client.OnClockSync(server, 0.0f);
    EXPECT_EQ(client.networkTime.Get(), 50000u) << "the first sync sets the clock at once";

    server.Set(50000 + 80);
    client.OnClockSync(server, 0.0f);  // 80 ms ahead of the client's network time
    const uint64_t start = client.networkTime.Get();
    for (int i = 0; i < 10; ++i)
        client.Tick(0.1f);
    const int64_t moved = static_cast<int64_t>(client.networkTime.Get() - start) - 1000;
    EXPECT_NEAR(static_cast<double>(moved), 8.0, 1.5) << "about a tenth of the error in a second";

    const int64_t before = client.GetClockOffset();
    Time40_Z far;
    far.Set(client.GetLocalClock() + static_cast<uint64_t>(before) + 150);
    client.OnClockSync(far, 0.0f);
    client.Tick(0.0f);
    EXPECT_EQ(client.GetClockOffset(), before + 150) << "150 ms jumps";
}

TEST(ComClientServer, TheSameHostAndPortDoNotReconnect)
{
    MemoryNet net;
    ComClient_Z client;
    ASSERT_TRUE(client.SetServer("10.0.0.1", kPort));
    ASSERT_TRUE(client.AttachTransport(net));
    const int32_t first = client.GetConnectionId();
    EXPECT_TRUE(client.SetServer("10.0.0.1", kPort));
    EXPECT_EQ(client.GetConnectionId(), first);
    EXPECT_EQ(net.GetConnectionCount(), 1);
    EXPECT_TRUE(client.SetServer("10.0.0.1", kPort + 1));
    EXPECT_NE(client.GetConnectionId(), first);
    EXPECT_EQ(net.GetConnectionCount(), 1) << "the old connection is closed";
    EXPECT_EQ(client.GetClientState(), ComClient_Z::kConnecting);
}

TEST(ComClientLogin, LoginTextsHoldOneToFifteenCharacters)
{
    ComClient_Z client;
    EXPECT_FALSE(client.SetLogin("sixteen-letters!", "pw"));
    EXPECT_FALSE(client.SetLogin("name", ""));
    EXPECT_FALSE(client.HasLogin());
    EXPECT_TRUE(client.SetLogin("fifteen-letters", "pw"));
    ClientGame_G game;
    EXPECT_STREQ(game.GetProtocolName(), "KolvarnV0.041");
}
