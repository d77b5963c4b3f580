/*
 * Checks that a row hands back the id and name it was given, and that after Reset both getters
 * still succeed but yield 0 and an empty name, with the data cleared too.
 */
#include "platform/os/WinPlayerDataSet_Z.h"

#include <gtest/gtest.h>

#include <string>

TEST(WinPlayerDataSet_Z, AnswersItsRowAndNothingAfterReset)
{
    WinPlayerDataSet_Z row;
    row.Set(0x0000000200000001ull, "Ana");
    char name[WinPlayerDataSet_Z::kNameBytes] = "garbage";
    uint64_t id = 0;
    EXPECT_TRUE(row.GetName(name));
    EXPECT_TRUE(row.GetId(id));
    EXPECT_EQ(std::string(name), "Ana");
    EXPECT_EQ(id, 0x0000000200000001ull);

    row.data[5] = 9;
    row.Reset();
    EXPECT_TRUE(row.GetName(name));
    EXPECT_TRUE(row.GetId(id));
    EXPECT_EQ(std::string(name), "");
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(row.data[5], 0);
}
