/*
 * Tests the module's two development aids: a console command that sends players' vehicles to a
 * point, and a client that logs in to a console on the same machine. The login comes from a
 * settings map that the fixture puts behind the engine's setting hook. ConnectDevConsole reads it,
 * opens a connection through the transport in gData and hands its client to the network manager.
 * The packet leaves only when that manager is updated, so the tests install transport and manager
 * first, then connect, then update.
 */
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/NetManager_Z.h"
#include "engine/main/EngineHooks.h"
#include "game/player/PlayerAgents.h"
#include "game/vehicles/VehicleClasses.h"
#include "net/ComUDP_Z.h"
#include "tests/support/UdpTestTransport.h"
#include "tests/support/LevelAgentFixture.h"
#include "tests/support/ScopedSlot.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// Shared by the fixture, the tests and the hook. The hook is a plain function pointer that can't
// carry an object, so the map has to be reachable from anywhere.
std::map<std::string, std::string>& DevLinkSettings()
{
    static std::map<std::string, std::string> settings;
    return settings;
}

bool ReadDevLinkSetting(const char* name, std::string& out)
{
    const auto found = DevLinkSettings().find(name);
    if (found == DevLinkSettings().end())
        return false;
    out = found->second;
    return true;
}

class DevelopmentLinkTest : public LevelAgentFixture {
protected:
    DevelopmentLinkTest() : savedHooks(GetEngineHooks())
    {
        // Starts from a copy of the current hooks, so that replacing the setting reader leaves the
        // others working.
        EngineHooks hooks = savedHooks;
        hooks.readSettingText = &ReadDevLinkSetting;
        SetEngineHooks(hooks);
        // The map is static and outlives each test, so a login left in it could make the next test
        // connect. It is emptied here and again at the end.
        DevLinkSettings().clear();
    }
    ~DevelopmentLinkTest() override
    {
        SetEngineHooks(savedHooks);
        DevLinkSettings().clear();
    }

    EngineHooks savedHooks;
};

// A UDP socket listening on the loopback address at port; -1 when the port is taken.
int ListenOnLoopback(uint16_t port)
{
    // The caller owns the descriptor and has to close it. Port and address are stored in network
    // byte order, hence htons and htonl.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return fd;
    // The socket exists but couldn't be bound, so it is closed here; the caller gets -1 and has
    // nothing to close.
    if (fd >= 0)
        close(fd);
    return -1;
}

} // namespace

TEST_F(DevelopmentLinkTest, MovePlayerToAimsTheVehicleOfEveryGamesPlayer)
{
    Game_Z& riding = MakeGame("RIDE");
    Game_Z& walking = MakeGame("WALK");
    ASSERT_TRUE(riding.AddPlayer(1, NameKeyOf("Player_G"), 1));
    ASSERT_TRUE(walking.AddPlayer(1, NameKeyOf("Player_G"), 1));
    auto* vehicle = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    ASSERT_NE(vehicle, nullptr);
    // Only the first game's player gets a vehicle. The command also meets a player without one and
    // must still succeed.
    Get<Player_G>(riding.GetPlayer(0))->vehicle = vehicle->GetHandle();
    ASSERT_TRUE(console.Run("MovePlayerTo 1 2 3"));
    // The command leaves a request and a target in the vehicle, which is all that is checked; no
    // update runs here to carry out the move.
    EXPECT_EQ(vehicle->teleportRequest, 1);
    EXPECT_FLOAT_EQ(vehicle->teleportTarget.x, 1.0f);
    EXPECT_FLOAT_EQ(vehicle->teleportTarget.y, 2.0f);
    EXPECT_FLOAT_EQ(vehicle->teleportTarget.z, 3.0f);
}

TEST_F(DevelopmentLinkTest, NothingConnectsWithoutALoginInTheSettings)
{
    UdpTestTransport transport;
    ScopedSlot<NetTransport_Z> slot(gData.netTransport, &transport);
    // Only half of a login: both the user and the code are needed before anything is opened.
    DevLinkSettings()["DevConsoleUser"] = "dev";
    module->ConnectDevConsole();
    EXPECT_EQ(module->GetDevConsoleClient(), nullptr) << "a user without an access code";
    EXPECT_EQ(transport.GetConnectionCount(), 0);
    // 16 characters, one more than the longest code accepted.
    DevLinkSettings()["DevConsoleCode"] = "sixteen-letters!";
    module->ConnectDevConsole();
    EXPECT_EQ(module->GetDevConsoleClient(), nullptr) << "a code longer than 15 characters";
    EXPECT_EQ(transport.GetConnectionCount(), 0);
}

TEST_F(DevelopmentLinkTest, NothingConnectsWithoutTheNetworksTransport)
{
    DevLinkSettings() = {{"DevConsoleUser", "dev"}, {"DevConsoleCode", "k3y"}};
    // The login is complete this time, so the plain base transport is the only thing left that can
    // prevent the connection.
    NetTransport_Z plain;
    ScopedSlot<NetTransport_Z> slot(gData.netTransport, &plain);
    module->ConnectDevConsole();
    EXPECT_EQ(module->GetDevConsoleClient(), nullptr);
}

TEST_F(DevelopmentLinkTest, AConfiguredLoginConnectsOnceToTheLoopbackConsoleAndLogsIn)
{
    const int server = ListenOnLoopback(4100);
    if (server < 0)
        GTEST_SKIP() << "port 4100 is taken on this machine";
    // The socket waits at most one second, so if no packet comes recv returns -1 and the test
    // fails instead of hanging.
    const timeval wait{1, 0};
    setsockopt(server, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    UdpTestTransport transport;
    ScopedSlot<NetTransport_Z> transportSlot(gData.netTransport, &transport);
    NetManager_Z network;
    ScopedSlot<NetManager_Z> networkSlot(gData.netManager, &network);
    DevLinkSettings() = {{"DevConsoleUser", "dev"}, {"DevConsoleCode", "k3y"}};
    module->ConnectDevConsole();
    const ComClient_Z* client = module->GetDevConsoleClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->GetHost(), "127.0.0.1");
    EXPECT_EQ(client->GetPort(), 4100);
    EXPECT_EQ(client->GetLoginName(), "dev");
    char text[64];
    transport.GetConnectionText(client->GetConnectionId(), text, sizeof(text));
    EXPECT_STREQ(text, "Port: 4100 Address: 127.0.0.1");

    // The first update builds the connection's pipe and manager, whose first update logs in.
    network.Update(0.016f);
    network.Update(0.016f);
    uint8_t received[256] = {};
    const ssize_t got = recv(server, received, sizeof(received), 0);
    ASSERT_GT(got, 3) << "the login's packet reaches the console";
    EXPECT_EQ(received[0], 0) << "game data";
    // Byte 0 is the kind, and bytes 1 and 2 hold the length of the rest, low byte first. A
    // datagram of 20 bytes would carry 17 and 0. Equality also shows that nothing follows the
    // packet.
    EXPECT_EQ(received[1] | received[2] << 8, got - 3) << "one framed packet";

    module->ConnectDevConsole();
    EXPECT_EQ(module->GetDevConsoleClient(), client) << "a second call makes no second client";
    EXPECT_EQ(transport.GetConnectionCount(), 1);
    EXPECT_EQ(network.GetObjectCount(), 1u);
    close(server);
}

TEST_F(DevelopmentLinkTest, TheModulesEndTakesItsClientOutOfTheNetworkManager)
{
    UdpTestTransport transport;
    ScopedSlot<NetTransport_Z> transportSlot(gData.netTransport, &transport);
    NetManager_Z network;
    ScopedSlot<NetManager_Z> networkSlot(gData.netManager, &network);
    DevLinkSettings() = {{"DevConsoleUser", "dev"}, {"DevConsoleCode", "k3y"}};
    {
        // A module of its own in an inner scope, so that it ends while the network manager and the
        // transport are still alive.
        ScriptManager_G other;
        other.ConnectDevConsole();
        ASSERT_NE(other.GetDevConsoleClient(), nullptr);
        EXPECT_EQ(network.GetObjectCount(), 1u);
    }
    EXPECT_EQ(network.GetObjectCount(), 0u);
    // An update after the module's end would reach a client that no longer exists if the manager
    // had kept it.
    network.Update(1.0f);
}
