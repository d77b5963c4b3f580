#include "tests/support/ChildProcess.h"
#include "tools/render/RenderCheck.h"

#include <gtest/gtest.h>

namespace {

std::string Field(const std::string& out, const std::string& name)
{
    const size_t at = out.find("\n" + name + " ");
    if (at == std::string::npos)
        return out.rfind(name + " ", 0) == 0 ? out.substr(name.size() + 1, out.find('\n') - name.size() - 1) : "";
    const size_t start = at + name.size() + 2;
    return out.substr(start, out.find('\n', start) - start);
}

} // namespace

TEST(RenderCheck, DaylightPrintsTheMorningHorizon)
{
    std::string out;
    std::string error;
    ASSERT_EQ(RunRenderCheck({"daylight", "21600", "0"}, out, error), kRenderCheckOk);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Field(out, "phase"), "0.25");
    EXPECT_EQ(Field(out, "sun vector"), "1.000000 0.000000 0.000000");
    EXPECT_EQ(Field(out, "day"), "0");
    EXPECT_EQ(Field(out, "elevation term"), "0.5");
    EXPECT_EQ(Field(out, "level"), "0.1");
    EXPECT_NE(out.find("\nsky 11 "), std::string::npos);
}

TEST(RenderCheck, DaylightTakesAnEyeForTheSkyConstants)
{
    std::string low;
    std::string high;
    std::string error;
    ASSERT_EQ(RunRenderCheck({"daylight", "0", "0", "0", "0", "0"}, low, error), kRenderCheckOk);
    ASSERT_EQ(RunRenderCheck({"daylight", "0", "0", "10000", "0", "0"}, high, error), kRenderCheckOk);
    EXPECT_EQ(Field(low, "sun intensity"), "0.5");
    EXPECT_EQ(Field(low, "sky 11"), "0 1 0 1");
    EXPECT_EQ(Field(high, "sky 11"), "-0.7071068 0.7071068 0 1");
}

TEST(RenderCheck, WrongLinesAnswerWithOneErrorLine)
{
    const std::vector<std::vector<std::string>> lines = {
        {}, {"sunset"}, {"daylight", "10"}, {"daylight", "10", "x"}, {"daylight", "1", "2", "3"}};
    for (const auto& words : lines) {
        std::string out;
        std::string error;
        EXPECT_EQ(RunRenderCheck(words, out, error), kRenderCheckBadLine);
        EXPECT_EQ(out, "");
        EXPECT_EQ(error.rfind(">? rendercheck: ", 0), 0u) << error;
    }
}

TEST(RenderCheckTool, RunsFromTheShell)
{
    ChildProcess tool;
    tool.program = RENDERCHECK_PROGRAM;
    tool.arguments = {"daylight", "86400", "0"};
    tool.input = ChildProcess::Input::Closed;
    ASSERT_TRUE(tool.Run());
    EXPECT_EQ(tool.exitCode, 0);
    EXPECT_EQ(tool.out.rfind("phase 0.875\n", 0), 0u) << tool.out;
    tool.arguments = {"nothing"};
    ASSERT_TRUE(tool.Run());
    EXPECT_EQ(tool.exitCode, 2);
}
