#include "net/ComPipeDirect_Z.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ComPipeDirect, CarriesMessagesOldestFirstToItsPeer)
{
    ComPipeDirect_Z a;
    ComPipeDirect_Z b;
    const uint8_t first[] = {1, 2, 3};
    const uint8_t second[] = {4};
    EXPECT_EQ(a.SendMsg(first, sizeof(first)), 0u) << "no peer yet";
    a.SetPeer(&b);
    b.SetPeer(&a);
    EXPECT_EQ(a.SendMsg(first, sizeof(first)), 3u);
    EXPECT_EQ(a.SendMsg(second, sizeof(second)), 1u);
    EXPECT_EQ(a.SendMsg(second, 0), 0u);
    uint8_t buffer[8] = {};
    EXPECT_EQ(b.RecvMsg(buffer, 2), 0u) << "too large: it stays queued";
    EXPECT_EQ(b.RecvMsg(buffer, sizeof(buffer)), 3u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(b.RecvMsg(buffer, sizeof(buffer)), 1u);
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(b.RecvMsg(buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(a.RecvMsg(buffer, sizeof(buffer)), 0u) << "nothing came back";
    EXPECT_EQ(b.SendMsg(second, 1), 1u);
    EXPECT_EQ(a.RecvMsg(buffer, sizeof(buffer)), 1u);
}
