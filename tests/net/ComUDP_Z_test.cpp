#include "net/ComClient_Z.h"
#include "net/ComUDP_Z.h"

#include <gtest/gtest.h>

#include <string>

TEST(ComUDPTransport, ConnectsOnlyToDottedAddressesAndClosesWhatItOpened)
{
    ComUDP_Z transport;
    int32_t id = -1;
    EXPECT_FALSE(transport.Connect("localhost", 5000, id)) << "no name look-up";
    EXPECT_FALSE(transport.Connect("", 5000, id));
    EXPECT_EQ(transport.GetLastError(), 1);
    ASSERT_TRUE(transport.Connect("127.0.0.1", 5000, id));
    EXPECT_EQ(transport.GetConnectionCount(), 1);
    EXPECT_EQ(transport.Send(id, nullptr, 0), 0);
    EXPECT_EQ(transport.Send(id + 1, reinterpret_cast<const uint8_t*>("x"), 1), 0) << "bad id";
    EXPECT_TRUE(transport.CloseConnection(id));
    EXPECT_FALSE(transport.CloseConnection(id));
    EXPECT_EQ(transport.GetConnectionCount(), 0);
    char text[8] = "x";
    transport.GetConnectionText(id, text, sizeof(text));
    EXPECT_STREQ(text, "");
}

TEST(ComClientLogin, NamesAndCodesOfOneToFifteenCharacters)
{
    struct Case {
        const char* name;
        const char* code;
        bool accepted;
    };
    const Case cases[] = {
        {"dev", "k", true},
        {"", "k", false},
        {"dev", "", false},
        {"fifteen-letters", "fifteen-letters", true},
        {"sixteen-letters!", "k", false},
        {"dev", "sixteen-letters!", false},
        {"dev", nullptr, false},
    };
    for (const Case& c : cases) {
        ComClient_Z client;
        EXPECT_EQ(client.SetLogin(c.name, c.code), c.accepted) << c.name;
        EXPECT_EQ(client.HasLogin(), c.accepted) << c.name;
    }
}

TEST(ComClientServer, AttachingOpensAConnectionToTheStoredServer)
{
    ComUDP_Z transport;
    ComClient_Z client;
    EXPECT_FALSE(client.AttachTransport(transport)) << "no server yet";
    EXPECT_FALSE(client.SetServer("", 1));
    ASSERT_TRUE(client.SetServer("127.0.0.1", 4100));
    ASSERT_TRUE(client.AttachTransport(transport));
    EXPECT_TRUE(client.HasTransport());
    EXPECT_EQ(transport.GetConnectionCount(), 1);
}
