#include "tools/player/CameraRun.h"
#include "tools/player/CameraScene.h"
#include "tools/player/PlayerTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

/// The numbers of one CSV row of the camera trace.
std::vector<float> Row(const std::string& csv, int frame)
{
    size_t at = 0;
    for (int line = 0; line < frame && at != std::string::npos; ++line)
        at = csv.find('\n', at) + 1;
    std::vector<float> values;
    for (size_t next = at; at < csv.size() && csv[at] != '\n'; at = next + 1) {
        next = csv.find_first_of(",\n", at);
        values.push_back(std::strtof(csv.substr(at, next - at).c_str(), nullptr));
        if (csv[next] == '\n')
            break;
    }
    return values;
}

TEST(CameraSceneText, RefusesUnknownWordsFociNamingNoObjectAndBadTraces)
{
    struct Case {
        const char* text;
        const char* word;
    };
    const Case cases[] = {
        {"object A 0 0 0 0 0 0\nat 1 command 1 focusA B\n", "focusA"},
        {"object A 0 0 0 0 0 0\nat 1 command 100\n", "at"},
        {"object A 0 0 0 0 0 0\nat 1 command 1 size 0.5\n", "size"},
        {"object A 0 0 0 0 0 0\nobject A 1 1 1 0 0 0\n", "object"},
        {"box 0 0 0 1 0 1\n", "box"},
        {"fly 1\n", "fly"},
    };
    for (const Case& c : cases) {
        CameraScene scene;
        scene.frameCount = 3;
        std::string error;
        EXPECT_FALSE(CameraScene::Parse(c.text, scene, error)) << c.text;
        EXPECT_NE(error.find(c.word), std::string::npos) << error;
        EXPECT_EQ(scene.frameCount, 3) << "left as it was";
    }
    CameraScene scene;
    std::string error;
    EXPECT_FALSE(CameraScene::ParseTrace("frame,time,x\n", scene, error));
    EXPECT_FALSE(CameraScene::ParseTrace("frame,time,vehicle,px,py,pz\n1,0.1,0,a,0,0\n", scene, error));
    EXPECT_NE(error.find("row 2"), std::string::npos) << error;
    ASSERT_TRUE(CameraScene::ParseTrace("frame,time,vehicle,px,py,pz,q\n1,0.1,0,1,2,3,0\n1,0.1,1,9,9,9,0\n", scene, error));
    ASSERT_EQ(scene.trace.size(), 1u) << "the first vehicle's rows only";
    EXPECT_FLOAT_EQ(scene.trace[0].position.z, 3.0f);
}

TEST(CameraSceneRun, AStaticShotLooksAroundABoxAndAFixedShotFollowsTheVehicleTrace)
{
    CameraScene scene;
    std::string error;
    // A box 3 away along +x from A blocks the directions around +x: the longest free run is
    // centred on -x all the same, and a wall over the -x half moves the eye to +z's side.
    ASSERT_TRUE(CameraScene::Parse("frame 0.05 8\n"
                                   "box -3 1 0 1 4 12\n"
                                   "object A 0 1 0 0 0 0\n"
                                   "vehicle CAR trace.csv\n"
                                   "at 0 command 5\n"
                                   "at 0 command 1 focusA A size 1\n"
                                   "at 0.2 command 4 focusA CAR point 3 2 1 angle 0.8\n"
                                   "at 0.2 command 6 eye 0 target 0\n",
                                   scene, error))
        << error;
    ASSERT_TRUE(CameraScene::ParseTrace("frame,time,vehicle,px,py,pz\n1,0,0,0,0,5\n2,0.25,0,0,0,7\n", scene, error));
    const std::string csv = RunCameraScene(scene);
    ASSERT_EQ(csv.rfind("frame,time,mode,", 0), 0u) << csv;
    const std::vector<float> first = Row(csv, 1);
    ASSERT_EQ(first.size(), 22u) << csv;
    EXPECT_EQ(first[0], 1.0f);
    EXPECT_EQ(first[2], 1.0f);
    // Eye 4 from A in a free direction, away from the wall at x = -2.5.
    EXPECT_GT(first[3], -2.5f) << csv;
    EXPECT_NEAR(std::hypot(first[3], first[5]), 4.0f, 1e-3f) << csv;
    EXPECT_NEAR(first[16], 0.06f, 1e-6f) << "the near plane of 0.05 is written as 0.06";
    const std::vector<float> last = Row(csv, 8);
    ASSERT_EQ(last.size(), 22u) << csv;
    EXPECT_EQ(last[2], 4.0f);
    EXPECT_NEAR(last[6], 3.0f, 1e-4f);
    EXPECT_NEAR(last[14], 7.0f, 1e-4f) << "looking at the vehicle where the trace has it";
    EXPECT_NEAR(last[15], 0.8f, 1e-6f);
}

TEST(CameraSceneRun, TheGameCameraFollowsTheDrivenVehicleFromBehindInBothModes)
{
    // The vehicle drives along +z at 10 m/s; its camera rows put the chase eye 4.17 behind (times
    // 1.5, a player's scale, in mode 12).
    std::string trace = "frame,time,vehicle,px,py,pz,qx,qy,qz,qw\n";
    for (int row = 0; row <= 60; ++row) {
        char line[96];
        std::snprintf(line, sizeof line, "%d,%.3f,0,0,0,%.3f,0,0,0,1\n", row, row / 30.0, row / 3.0);
        trace += line;
    }
    const char* const modes[] = {"at 0 command 12\n", "at 0 command 11 focusA CAR\n"};
    for (const char* mode : modes) {
        CameraScene scene;
        std::string error;
        ASSERT_TRUE(CameraScene::Parse(std::string("frame 0.0333333 60\nvehicle CAR trace.csv\n"
                                                   "param 538 4\nparam 539 0.5\nparam 541 0.5\nparam 544 70\n"
                                                   "param 545 80\nparam 547 0.5\n") + mode,
                                       scene, error))
            << error;
        ASSERT_TRUE(CameraScene::ParseTrace(trace, scene, error)) << error;
        const std::string csv = RunCameraScene(scene);
        const std::vector<float> last = Row(csv, 60);
        ASSERT_EQ(last.size(), 22u) << csv;
        EXPECT_EQ(last[19], 5.0f) << mode << "the chase view";
        // Columns 6 to 8 the eye, 12 to 14 the target.
        const float behind = last[14] - last[8];
        EXPECT_NEAR(last[6], 0.0f, 1e-3f) << mode;
        EXPECT_GT(behind, 4.0f) << mode << csv.substr(csv.size() - 400);
        EXPECT_LT(behind, 8.0f) << mode;
        EXPECT_GT(last[7], last[13]) << mode << "the eye looks down at the vehicle";
    }
}

TEST(PlayerToolCommand, ControlsPrintTheCameraStickOfTheActionValues)
{
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    const Case cases[] = {
        {{"controls", "0", "0.7", "0.7", "0", "0", "1"}, "moved 1 x 0.2000 y 0.2000\n"},
        {{"controls", "0", "0.7", "0.7", "0", "1", "0"}, "moved 1 x -0.2000 y -0.2000\n"},
        {{"controls", "0.4", "0", "0.4", "0", "0", "0"}, "moved 0 x 0.0000 y 0.0000\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        std::string err;
        EXPECT_EQ(RunPlayerTool(c.args, out, err), 0) << err;
        EXPECT_EQ(out, c.out);
    }
    std::string out;
    std::string err;
    EXPECT_EQ(RunPlayerTool({"controls", "0", "1"}, out, err), 2);
    EXPECT_NE(err.find(">? playertool controls"), std::string::npos);
    EXPECT_EQ(RunPlayerTool({"camera", "/nonexistent/scene.txt"}, out, err), 1);
    EXPECT_NE(err.find("cannot read"), std::string::npos);
}

} // namespace
