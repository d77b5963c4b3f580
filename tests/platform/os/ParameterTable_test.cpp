#include "platform/os/ParameterTable.h"

#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gSourced;

bool CmdBSource()
{
    gSourced.push_back(gData.console->Word(1));
    return true;
}

class ParameterTableTest : public ::testing::Test {
protected:
    ParameterTableTest()
    {
        console->RegisterCommand("BSouRCe", &*console, &CmdBSource);
        // The list is global; names left by an earlier test would break the comparison of the
        // whole list.
        gSourced.clear();
    }

    TestConsole console;
    ParameterTable table;
};

TEST_F(ParameterTableTest, NothingIsStoredBeforeASetIsRead)
{
    EXPECT_EQ(table.GetCurrentSet(), ParameterTable::kNoSet);
    EXPECT_FALSE(table.Put(3, 5u));
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(table.GetBits(3), 0u);
}

TEST_F(ParameterTableTest, ReadingASetSizesTheTableAndRunsItsNumberedScript)
{
    table.Read(7);
    EXPECT_EQ(table.GetCurrentSet(), 7);
    EXPECT_EQ(table.GetCount(), ParameterTable::kEntries);
    EXPECT_EQ(gSourced, std::vector<std::string>{"PARAM\\PP007.TSC"});

    // 8191 is the last valid index; 8192 and -1 are refused.
    EXPECT_TRUE(table.Put(8191, std::bit_cast<uint32_t>(2.5f)));
    EXPECT_FALSE(table.Put(8192, 1u));
    EXPECT_FALSE(table.Put(-1, 1u));
    EXPECT_FLOAT_EQ(table.Get(8191), 2.5f);

    // Another set keeps what its script does not store.
    table.Read(12);
    EXPECT_EQ(gSourced.back(), "PARAM\\PP012.TSC");
    EXPECT_FLOAT_EQ(table.Get(8191), 2.5f);

    // A negative set number empties the table, so Put fails again.
    table.Read(-1);
    EXPECT_EQ(table.GetCurrentSet(), ParameterTable::kNoSet);
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_FALSE(table.Put(8191, 1u));
}

} // namespace
