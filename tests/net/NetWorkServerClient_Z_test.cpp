/*
 * Drives a holder of one client and one server over an in-memory network and checks when each is
 * started, stopped and removed. Stopping or failing only ends the request; the object itself goes
 * in a later update, so the tests count updates exactly. The last test checks the player list,
 * whose incoming entries become visible only when published, which the holder's update also does.
 */
#include "engine/kernel/PlayerInfoList_Z.h"
#include "tests/support/EndpointHarness.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t kServerPort = 4800;

NetWorkServerClient_Z::ClientParams Params(const char* name)
{
    NetWorkServerClient_Z::ClientParams params;
    params.host = "127.0.0.1";
    params.port = kServerPort;
    params.loginName = name;
    params.password = "pw";
    return params;
}

uint32_t StatusOf(ComClient_Z& client)
{
    uint32_t changes = 0;
    return client.GetStatusWords(changes);
}

} // namespace

TEST(NetWorkServerClient, AClientIsStartedOnceUntilStopped)
{
    MemoryNet net;
    TestHolder holder(&net, nullptr);
    ASSERT_TRUE(holder.StartClient(Params("rider")));
    EXPECT_FALSE(holder.StartClient(Params("other")));
    EXPECT_EQ(net.GetConnectionCount(), 1) << "the refused start made nothing";
    // The pending request alone refuses this call. The same name is tried again after the stop,
    // where its length of 16 characters is the only reason left.
    EXPECT_FALSE(holder.StartClient(Params("sixteen-letters!"))) << "still requested";
    EXPECT_TRUE(holder.StopClient());
    EXPECT_FALSE(holder.StopClient());
    EXPECT_FALSE(holder.StartClient(Params("sixteen-letters!"))) << "a login of 16 characters";
    // A connection refused at once must also clear the request, or the holder would go on
    // reporting a started client.
    net.refuseConnect = true;
    EXPECT_FALSE(holder.StartClient(Params("rider")));
    EXPECT_FALSE(holder.IsClientStarted());
}

TEST(NetWorkServerClient, AFailedClientIsRemovedOneUpdateLater)
{
    MemoryNet net;
    net.failConnections = true;
    TestHolder holder(&net, nullptr);
    ASSERT_TRUE(holder.StartClient(Params("rider")));
    holder.Update(0.1f);
    // The failed client outlives the request by one update so that its status can still be read.
    ASSERT_NE(holder.GetRunningClient(), nullptr);
    EXPECT_EQ(StatusOf(*holder.GetRunningClient()), ComClient_Z::kFailedBeforeLogin);
    EXPECT_FALSE(holder.IsClientStarted()) << "the failure stopped the request";
    holder.Update(0.1f);
    EXPECT_EQ(holder.GetRunningClient(), nullptr);
}

TEST(NetWorkServerClient, StoppingTheServerSendsStateSixAndEndsTheHostsOwnClient)
{
    MemoryNet net;
    PlayerInfoList_Z players;
    TestHolder holder(&net, &players);
    ASSERT_TRUE(holder.StartServer({0, kServerPort}));
    EXPECT_FALSE(holder.StartServer({0, kServerPort})) << "one server";
    ASSERT_TRUE(holder.StartClient(Params("host")));
    // Login takes several exchanges between both ends, so ten rounds are run before the status is
    // checked.
    for (int i = 0; i < 10; ++i) {
        holder.Tick(0.1f);
        holder.Update(0.1f);
    }
    ComClient_Z* client = holder.GetRunningClient();
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(StatusOf(*client), ComClient_Z::kLoggedIn);
    auto* server = static_cast<AcceptingServer*>(holder.GetRunningServer());
    ASSERT_EQ(server->GetClientCount(), 1);

    EXPECT_TRUE(holder.StopServer());
    // The order is fixed: this update sends the ending and removes the server, the next lets the
    // client read it and drop its request, and the third removes the client. Neither raw pointer
    // may be used once its object has gone.
    holder.Update(0.1f);
    EXPECT_EQ(holder.GetRunningServer(), nullptr) << "its last update sent state 6, then it went";
    holder.Update(0.1f);
    EXPECT_EQ(StatusOf(*client), ComClient_Z::kEndedByServer);
    EXPECT_FALSE(holder.IsClientStarted());
    holder.Update(0.1f);
    EXPECT_EQ(holder.GetRunningClient(), nullptr);
}

TEST(PlayerInfoList, TheHoldersSwapPublishesTheIncomingEntries)
{
    PlayerInfoList_Z players;
    players.WriteLocal(77, "a-name-longer-than-sixteen");
    players.SetLocalId(3);
    NetPlayerEntry entry;
    entry.playerId = 9;
    std::strcpy(entry.name, "nine");
    players.AppendIncoming(entry);
    NetPlayerEntry found;
    EXPECT_FALSE(players.LookupNetPlayerEntry(9, found)) << "not yet published";
    players.Publish();
    ASSERT_TRUE(players.LookupNetPlayerEntry(9, found));
    EXPECT_STREQ(found.name, "nine");
    ASSERT_TRUE(players.LookupNetPlayerEntry(3, found)) << "the local entry";
    // The name is cut to 16 characters.
    EXPECT_STREQ(found.name, "a-name-longer-th");
    EXPECT_TRUE(players.FindByUserId(77, found));
    EXPECT_TRUE(players.FindByName("nine", found));
    char name[NetPlayerEntry::kNameBytes];
    EXPECT_FALSE(players.GetNetPlayerName(5, name));
    // An unknown id must still write an empty text, since the array has no initial value.
    EXPECT_STREQ(name, "");

    TestHolder holder(nullptr, &players);
    // The update publishes an incoming list that is now empty, so the entry for 9 disappears.
    holder.Update(0.1f);
    EXPECT_FALSE(players.LookupNetPlayerEntry(9, found)) << "nothing came in this update";
}
