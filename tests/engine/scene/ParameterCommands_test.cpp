/*
 * Runs console command lines and checks what reaches the parameter store and the global switches.
 * The fixture registers the commands on a test console and installs a fake store that records puts
 * and reads, so a line can be judged by both its answer and its effect. The store pointer and the
 * switches are global and are put back after each test.
 */
#include "engine/scene/ParameterCommands.h"

#include "engine/kernel/ParameterStore.h"
#include "engine/kernel/ServiceSwitches.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>

namespace {

// A table of every index, with a set loaded or not, that records what it is asked.
class FakeStore : public ParameterStore {
public:
    bool Put(int32_t index, uint32_t bits) override
    {
        if (!loaded)
            return false;
        values[index] = bits;
        return true;
    }
    void Read(int32_t set) override { lastRead = set; }
    float Get(int32_t) const override { return 0.0f; }

    bool loaded = true;
    std::map<int32_t, uint32_t> values;
    int32_t lastRead = -100;
};

class ParameterCommandsTest : public ::testing::Test {
protected:
    ParameterCommandsTest()
    {
        RegisterParameterCommands(*console);
        SetParameterStore(&store);
    }
    ~ParameterCommandsTest() override
    {
        // This body runs before the members are destroyed, so the global pointer is cleared while
        // the store still exists.
        SetParameterStore(nullptr);
        TrafficSwitch = 1;
        NetworkVerbose = 1;
    }

    TestConsole console;
    FakeStore store;
};

TEST_F(ParameterCommandsTest, PutParameterStoresNumbersColoursAndNameKeys)
{
    struct Case { const char* line; int32_t index; uint32_t stored; };
    // Colours pack as alpha, red, green, blue from the top byte down, and -1 and 300 both become
    // 255. An index drops its fraction, 7.9 giving 7. Text that is not a complete R, G, B, A
    // colour in that order, such as R12, is stored as its name key.
    const Case cases[] = {
        {"PutParameter 3 R255G0B0A255", 3, 0xFFFF0000u},
        {"PutParameter 4 R0G128B255A0", 4, 0x000080FFu},
        {"PutParameter 5 R-1G300B0A255", 5, 0xFFFFFF00u},
        {"PutParameter 6 5 PC", 6, std::bit_cast<uint32_t>(5.0f)},
        {"PutParameter 7.9 -0.5", 7, std::bit_cast<uint32_t>(-0.5f)},
        {"PutParameter 8 R12", 8, NameKeyOf("R12")},
        {"PutParameter 9 RB0G0A0", 9, NameKeyOf("RB0G0A0")},
        {"PutParameter 10 Fog", 10, NameKeyOf("Fog")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(console.Run(c.line));
        // Checked first because operator[] would insert a missing index with the value 0.
        ASSERT_EQ(store.values.count(c.index), 1u);
        EXPECT_EQ(store.values[c.index], c.stored);
    }
}

TEST_F(ParameterCommandsTest, AMalformedOrForeignPutParameterStoresNothingAndAnswersFalse)
{
    for (const char* line : {"PutParameter 3 5 X360", "PutParameter 3 5 ps3", "PutParameter 3", "PutParameter 3 5 6",
                             "PutParameter 3 5 PC 6", "PutParameter x 5"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(console.Run(line));
    }
    store.loaded = false;
    // The line itself is well formed; the false answer comes from the store refusing the put.
    EXPECT_FALSE(console.Run("PutParameter 3 5"));
    EXPECT_TRUE(store.values.empty());
}

TEST_F(ParameterCommandsTest, ReadParametersAndTheSwitches)
{
    EXPECT_FALSE(console.Run("ReadParameters"));
    EXPECT_TRUE(console.Run("ReadParameters 4.9"));
    EXPECT_EQ(store.lastRead, 4);
    EXPECT_TRUE(console.Run("ReadParameters -1"));
    EXPECT_EQ(store.lastRead, -1);

    EXPECT_TRUE(console.Run("TrafficOFF"));
    EXPECT_EQ(TrafficSwitch, 0);
    EXPECT_TRUE(console.Run("TrafficON"));
    EXPECT_EQ(TrafficSwitch, 1);
    // This command flips its switch, from 1 to 0 and back, while the traffic commands each set a
    // fixed value.
    EXPECT_TRUE(console.Run("VerboseNetwork"));
    EXPECT_EQ(NetworkVerbose, 0);
    EXPECT_TRUE(console.Run("VerboseNetwork"));
    EXPECT_EQ(NetworkVerbose, 1);
    for (const char* line : {"MarkMEMory", "ShowUnmarkedMEMory", "SMNM"})
        EXPECT_TRUE(console.Run(line)) << line;
}

} // namespace
