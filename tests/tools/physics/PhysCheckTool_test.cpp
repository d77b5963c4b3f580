#include "tests/support/ChildProcess.h"
#include "tools/physics/PhysCheck.h"

#include <gtest/gtest.h>

namespace {

ChildProcess RunTool(std::vector<std::string> arguments)
{
    ChildProcess tool;
    tool.program = PHYSCHECK_PROGRAM;
    tool.arguments = std::move(arguments);
    tool.input = ChildProcess::Input::Closed;
    EXPECT_TRUE(tool.Run());
    return tool;
}

} // namespace

TEST(PhysCheckTool, PrintsAnswersAndExitsZero)
{
    const ChildProcess corners = RunTool({"corners", "0", "0", "0", "1", "2", "3", "0"});
    EXPECT_EQ(corners.exitCode, 0);
    EXPECT_EQ(corners.out, "1 2 3\n1 2 -3\n-1 2 -3\n-1 2 3\n1 -2 3\n1 -2 -3\n-1 -2 -3\n-1 -2 3\n");
    EXPECT_EQ(corners.err, "");

    const ChildProcess bits = RunTool({"bits", "40", "0-39", "next", "0", "0", "upto", "-1"});
    EXPECT_EQ(bits.exitCode, 0);
    EXPECT_EQ(bits.out, "-1\n0\n");
}

TEST(PhysCheckTool, RefusesABadNumberWithExitCodeTwo)
{
    const ChildProcess bad = RunTool({"sphere-box", "0", "0", "0", "1", "1", "1", "0", "0", "0", "0", "1x"});
    EXPECT_EQ(bad.exitCode, kPhysCheckBadLine);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, ">? physcheck sphere-box: \"1x\" is not a number (argument 11)\n");

    const ChildProcess bare = RunTool({});
    EXPECT_EQ(bare.exitCode, kPhysCheckBadLine);
    EXPECT_NE(bare.err.find("usage: physcheck"), std::string::npos);
}
