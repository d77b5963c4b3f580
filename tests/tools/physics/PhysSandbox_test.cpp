#include "tools/physics/PhysSandbox.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SandboxCells(const std::string& line)
{
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    return cells;
}

std::vector<std::string> SandboxLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(PhysSandbox, AFreeFallFollowsGravityAndTheRestingBodySleeps)
{
    SandboxScene scene;
    std::string error;
    ASSERT_TRUE(SandboxScene::Parse("// one falls, one rests far away\n"
                                    "frame 0.01 100\n"
                                    "body ball sphere 0.5 density 1000 position 0 100 0 awake\n"
                                    "body crate box 1 2 1 mass 50 position 500 0 500\n",
                                    scene, error))
        << error;
    const std::vector<std::string> lines = SandboxLines(RunSandbox(scene));
    ASSERT_EQ(lines.size(), 1u + 2u + 1u + 200u);
    const auto ball = SandboxCells(lines[1]);
    ASSERT_EQ(ball.size(), 8u);
    EXPECT_EQ(ball[1], "ball");
    EXPECT_NEAR(std::stod(ball[3]), 0.0001 + 4.1762004 * 0.125, 1e-5);
    EXPECT_NEAR(std::stod(ball[2]), std::stod(ball[3]) * 1000.0, 1e-2);
    EXPECT_NEAR(std::stod(ball[7]), 0.5, 1e-6);
    const auto crate = SandboxCells(lines[2]);
    EXPECT_NEAR(std::stod(crate[2]), 50.0, 1e-4);
    EXPECT_NEAR(std::stod(crate[4]), 50.0 * (4.0 + 1.0) / 12.0, 1e-3);

    const auto last = SandboxCells(lines[lines.size() - 2]);
    ASSERT_EQ(last.size(), 18u);
    EXPECT_EQ(last[0], "100");
    EXPECT_NEAR(std::stod(last[1]), 1.0, 1e-4);
    EXPECT_NEAR(std::stod(last[4]), 100.0 - 0.5 * 9.81, 0.1) << "fell for one second";
    EXPECT_NEAR(std::stod(last[11]), -9.81, 0.1);
    EXPECT_EQ(last[16], "0");
    const auto resting = SandboxCells(lines.back());
    EXPECT_EQ(resting[2], "crate");
    EXPECT_EQ(resting[16], "1") << "a body placed at rest sleeps at its first solve";
    EXPECT_NEAR(std::stod(resting[4]), 0.0, 1e-6);
}

TEST(PhysSandbox, BadLinesAreRefusedWithTheirNumber)
{
    const char* bad[] = {"body b sphere 0",          "body b cone 1",        "body b sphere 1 mode 8",
                         "body b sphere 1 mode 3e13", "body b sphere 1 mode nan",
                         "body b sphere 1 drag maybe", "body b sphere 1 mass", "frame 0 10",
                         "gravity 0 -1 0",            "body b box 1 1"};
    for (const char* line : bad) {
        SandboxScene scene;
        scene.frameCount = 99;
        std::string error;
        EXPECT_FALSE(SandboxScene::Parse(std::string("frame 0.01 10\n\n") + line + "\n", scene, error)) << line;
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_EQ(scene.frameCount, 99) << "left as it was";
    }
    SandboxScene scene;
    std::string error;
    EXPECT_FALSE(SandboxScene::Parse("body b sphere 1\n", scene, error));
    EXPECT_EQ(error, "no frame line");
}

} // namespace
