// "worldtool weather": the sample world's weather at a point with the sample parameter set.
#include "tests/tools/worldtool/WorldToolProgram.h"

namespace {

class WorldToolWeather : public WorldToolProgram {
protected:
    void SetUp() override
    {
        WriteSampleGenWorld();
        folder.Write("PP001.TSC", TempFolder::Read(TestDataDir() + "/../../data/PARAM/PP001.TSC"));
    }
};

TEST_F(WorldToolWeather, TheSampleWorldRainsAroundTheStartAndSnowsOnItsHighestGround)
{
    const struct {
        const char* x;
        const char* y;
        const char* z;
        const char* amounts;
    } cases[] = {
        {"250", "0", "50", "cloud 0.502 fog 0.300 rain 1.000 snow 0.000 sand 0.000\n"},
        {"-61250", "1490", "-61250", "cloud 0.502 fog 0.500 rain 0.000 snow 1.000 sand 0.000\n"},
        {"250", "600", "50", "cloud 0.502 fog 0.250 rain 0.500 snow 0.500 sand 0.000\n"},
    };
    for (const auto& c : cases) {
        const ChildProcess tool = Run({"weather", "world.txt", c.x, c.y, c.z, "PP001.TSC"});
        ASSERT_EQ(tool.exitCode, 0) << tool.err;
        EXPECT_EQ(tool.out.rfind(c.amounts, 0), 0u) << tool.out;
        // The wind layer gives 0.4 of the maximum wind of 20; the grid turns it.
        EXPECT_NE(tool.out.find(" strength 8.000 base 8.000\n"), std::string::npos) << tool.out;
    }
}

TEST_F(WorldToolWeather, WithoutAScriptNoParameterIsSetAndABadScriptLineIsAnError)
{
    const ChildProcess bare = Run({"weather", "world.txt", "250", "0", "50"});
    ASSERT_EQ(bare.exitCode, 0) << bare.err;
    EXPECT_NE(bare.out.find("strength 0.000 base 0.000"), std::string::npos) << bare.out;
    // A word is a name key, as the game reads it; a number that does not read whole is an error.
    WriteText("bad.tsc", "// fine\nPutParameter 5460 20\nPutParameter 3200 CAR_BODY\nPutParameter 5461 2x\n");
    const ChildProcess bad = Run({"weather", "world.txt", "250", "0", "50", "bad.tsc"});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.err.find("bad.tsc: line 4: not a PutParameter line"), std::string::npos) << bad.err;
    EXPECT_NE(Run({"weather", "world.txt", "250", "0"}).exitCode, 0);
}

} // namespace
