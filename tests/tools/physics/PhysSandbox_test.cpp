#include "tools/physics/PhysSandbox.h"

#include "tests/support/TempFolder.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/bigfile/BigFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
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
                                    "floor -1 600\n"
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
    // Gravity less the prop's light damping, 0.005 × its speed and more.
    EXPECT_NEAR(std::stod(last[11]), -9.69, 0.05);
    EXPECT_EQ(last[16], "0");
    const auto resting = SandboxCells(lines.back());
    EXPECT_EQ(resting[2], "crate");
    EXPECT_EQ(resting[16], "1") << "a body placed at rest sleeps at its first solve";
    EXPECT_NEAR(std::stod(resting[4]), 0.0, 1e-3) << "settling leaves a body standing on the floor where it stands";
}

/// The row of the body after the frame.
std::vector<std::string> SandboxRow(const std::vector<std::string>& lines, int frame, const std::string& body)
{
    for (const std::string& line : lines) {
        const auto cells = SandboxCells(line);
        if (cells.size() == 18u && cells[0] == std::to_string(frame) && cells[2] == body)
            return cells;
    }
    return {};
}

std::vector<std::string> RunSandboxText(const char* text)
{
    SandboxScene scene;
    std::string error;
    EXPECT_TRUE(SandboxScene::Parse(text, scene, error)) << error;
    return SandboxLines(RunSandbox(scene));
}

TEST(PhysSandbox, ABoxDroppedOnTheTriangleFloorComesToRestAndSleepsAfterTwoQuietSeconds)
{
    const auto lines = RunSandboxText("frame 0.02 300\nfloor 0 20\nbody crate box 1 1 1 mass 50 position 0 2 0 awake\n");
    const auto landed = SandboxRow(lines, 75, "crate");
    ASSERT_FALSE(landed.empty());
    EXPECT_NEAR(std::stod(landed[4]), 0.5, 0.01);
    EXPECT_EQ(landed[16], "0");
    const auto last = SandboxRow(lines, 300, "crate");
    EXPECT_NEAR(std::stod(last[4]), 0.5, 0.01);
    EXPECT_EQ(last[16], "1");
}

TEST(PhysSandbox, APropDroppedOnAWideStaticSlabComesToRestOnItsTopFaceAndSleeps)
{
    // The sample ground's collision slab: 400 wide, its top face at 0; a light unit prop woken half
    // a unit above it.
    const auto lines = RunSandboxText("frame 0.02 300\nblock 400 1 400 position 0 -0.5 0\n"
                                      "body prop box 1 1 1 density 600 position -4 1 -10 awake\n");
    const auto last = SandboxRow(lines, 300, "prop");
    ASSERT_FALSE(last.empty());
    EXPECT_NEAR(std::stod(last[4]), 0.5, 0.01);
    EXPECT_EQ(last[16], "1");
}

TEST(PhysSandbox, ABodyHeldInTheAirFallsWithoutBeingWokenAsTheGamesPropDoes)
{
    // Settling finds nothing under the prop, so it falls though not woken; the game's sample
    // prop held 2 units above its ground follows these heights frame by frame (whole-program test).
    constexpr double kHeights[] = {0.933284, 0.874406, 0.771963, 0.625958, 0.436406,
                                   0.203321, -0.073282, -0.393388, -0.756984, -1.117726};
    const auto lines = RunSandboxText("frame 0.0666667 10\nfloor -1.5 20\nbody prop box 1 1 1 density 600 position 0 1 0\n");
    for (int frame = 1; frame <= 10; ++frame) {
        const auto row = SandboxRow(lines, frame, "prop");
        ASSERT_FALSE(row.empty()) << frame;
        EXPECT_NEAR(std::stod(row[4]), kHeights[frame - 1], 1e-4) << "frame " << frame;
        EXPECT_EQ(row[16], "0");
    }
}

TEST(PhysSandbox, StackedBoxesFormOneGroupThatABodyDroppedOnThemJoinsAndWakes)
{
    const auto lines = RunSandboxText("frame 0.02 200\nfloor 0 20\n"
                                      "body a box 1 1 1 mass 50 position 0 0.5 0\n"
                                      "body b box 1 1 1 mass 50 position 0 1.5 0\n"
                                      "body c sphere 0.5 mass 20 position 0.2 4 0 awake\n");
    const auto a1 = SandboxRow(lines, 1, "a");
    const auto b1 = SandboxRow(lines, 1, "b");
    EXPECT_EQ(a1[17], b1[17]);
    const auto a = SandboxRow(lines, 100, "a");
    const auto b = SandboxRow(lines, 100, "b");
    const auto c = SandboxRow(lines, 100, "c");
    EXPECT_EQ(a[17], b[17]);
    EXPECT_EQ(b[17], c[17]);
    EXPECT_NEAR(std::stod(c[4]), 2.5, 0.02) << "the ball rests on the stack";
    EXPECT_NEAR(std::stod(b[4]), 1.5, 0.02);
}

TEST(PhysSandbox, ANewBodyRestingThreeHundredthsDeepIsLiftedOutBySettling)
{
    const auto lines = RunSandboxText("frame 0.02 2\nfloor 0 20\nbody crate box 1 1 1 mass 50 position 0 0.47 0\n");
    const auto first = SandboxRow(lines, 1, "crate");
    EXPECT_NEAR(std::stod(first[4]), 0.5, 1e-4);
    EXPECT_EQ(first[16], "1");
}

TEST(PhysSandbox, BadLinesAreRefusedWithTheirNumber)
{
    const char* bad[] = {"body b sphere 0",          "body b cone 1",        "body b sphere 1 mode 8",
                         "body b sphere 1 mode 3e13", "body b sphere 1 mode nan",
                         "body b sphere 1 drag maybe", "body b sphere 1 mass", "frame 0 10",
                         "gravity 0 -1 0",            "body b box 1 1",
                         "floor 0 0",                 "block 1 1 1 at 0 0 0",  "block 1 0 1 position 0 0 0",
                         "vortex 0 0 0 0 30000",      "water -6000",
                         "mesh / GROUND"}; // a folder is no big file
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

TEST(PhysSandbox, AVortexPlacedEveryFrameKeepsTheBodiesInReachAwakeAndMovesThem)
{
    const auto lines = RunSandboxText("frame 0.02 20\nfloor 0 100\nvortex 0 0 0 10 30000\n"
                                      "body near box 1 1 1 mass 50 position 4 0.5 0\n"
                                      "body far box 1 1 1 mass 50 position 40 0.5 0\n");
    const auto near = SandboxRow(lines, 20, "near");
    const auto far = SandboxRow(lines, 20, "far");
    EXPECT_EQ(near[16], "0");
    EXPECT_GT(std::stod(near[4]), 1.0) << "the field's lift beats gravity for a light body";
    EXPECT_EQ(far[16], "1");
    EXPECT_NEAR(std::stod(far[4]), 0.5, 0.01);
}

TEST(PhysSandbox, ABoxOfHalfTheWatersDensityFloatsHalfUnder)
{
    const auto lines = RunSandboxText("frame 0.02 300\nwater 0\nbody raft box 1 1 1 density 500 position 0 1 0 awake\n");
    const auto last = SandboxRow(lines, 300, "raft");
    ASSERT_FALSE(last.empty());
    EXPECT_NEAR(std::stod(last[4]), 0.0, 0.03);
}

TEST(PhysSandbox, TenSingleBodiesInMutualContactEndInOneGroup)
{
    // Neighbours overlap by 0.01: enough to touch, while the separation their overlaps ask for
    // (10 × depth between each pair) leaves the row still touching after a second.
    std::string text = "frame 0.02 50\nfloor 0 50\n";
    for (int i = 0; i < 10; ++i)
        text += "body s" + std::to_string(i) + " sphere 0.5 position " + std::to_string(i * 0.99) + " 0.5 0 awake\n";
    const auto lines = RunSandboxText(text.c_str());
    const std::string group = SandboxRow(lines, 50, "s0")[17];
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(SandboxRow(lines, 50, "s" + std::to_string(i))[17], group) << i;
}

TEST(PhysSandbox, ACompoundCarSettlesOnItsFourWheelSpheres)
{
    SandboxScene scene;
    std::string error;
    ASSERT_TRUE(SandboxScene::Parse("frame 0.02 250\n"
                                    "floor 0 50\n"
                                    "body car compound box 2 0.5 4 at 0 0 0  sphere 0.4 at 0.9 -0.4 1.5"
                                    "  sphere 0.4 at -0.9 -0.4 1.5  sphere 0.4 at 0.9 -0.4 -1.5"
                                    "  sphere 0.4 at -0.9 -0.4 -1.5 position 0 1.5 0 awake\n",
                                    scene, error))
        << error;
    ASSERT_EQ(scene.bodies.size(), 1u);
    ASSERT_EQ(scene.bodies[0].parts.size(), 5u);
    EXPECT_TRUE(scene.bodies[0].parts[0].isBox);
    EXPECT_FLOAT_EQ(scene.bodies[0].parts[4].offset.z, -1.5f);
    const std::vector<std::string> lines = SandboxLines(RunSandbox(scene));
    const auto last = SandboxCells(lines.back());
    EXPECT_NEAR(std::stod(last[4]), 0.8, 0.03) << "the wheels' centres 0.4 above the floor";
    EXPECT_NEAR(std::stod(last[6]), 0.0, 1e-3) << "level across";
    EXPECT_NEAR(std::stod(last[8]), 0.0, 1e-3) << "level along";
}

TEST(PhysSandbox, ACompoundWithoutPartsOrOffsetsIsRefused)
{
    SandboxScene scene;
    std::string error;
    EXPECT_FALSE(SandboxScene::Parse("frame 0.02 1\nbody car compound mass 3\n", scene, error));
    EXPECT_EQ(error.rfind("line 2: a compound needs parts", 0), 0u) << error;
    EXPECT_FALSE(SandboxScene::Parse("frame 0.02 1\nbody car compound box 1 1 1 position 0 0 0\n", scene, error));
}

TEST(PhysSandbox, BodiesDroppedFlatOnTheFloorSleepWhereTheyFellSoonAfterTheLandingHasDiedDown)
{
    // Each body falls 1.5 onto the floor, level, from a standstill. The world's sleep rule asks for
    // two quiet seconds once the smoothed activity is down to 0.4; the activity, smoothed at rate
    // 1.1, enters the landing at about 2.8 and needs some 0.7 s to fall to 0.4 even for a body
    // stopped dead, so the earliest sleep comes about 2.7 s after the first touch.
    const std::string car = "compound box 2 0.5 4 at 0 0 0  sphere 0.4 at 0.9 -0.4 1.5  sphere 0.4 at -0.9 -0.4 1.5  "
                            "sphere 0.4 at 0.9 -0.4 -1.5  sphere 0.4 at -0.9 -0.4 -1.5 mass 1200";
    struct Body {
        const char* name;
        std::string shape;
        float height;
    };
    const Body bodies[] = {{"crate", "box 1 1 1 mass 50", 2.0f},
                           {"prop", "box 1 1 1 density 600", 2.0f},
                           {"car", car, 2.3f}};
    const float places[][2] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {-3.3f, 1.7f}, {7.1f, 4.2f}};
    for (const Body& body : bodies) {
        for (const auto& place : places) {
            const std::string where = std::string(body.name) + " at " + std::to_string(place[0]) + ", " +
                                      std::to_string(place[1]);
            SCOPED_TRACE(where);
            const std::string text = "frame 0.02 200\nfloor 0 20\nbody b " + body.shape + " position " +
                                     std::to_string(place[0]) + " " + std::to_string(body.height) + " " +
                                     std::to_string(place[1]) + " awake\n";
            // The body's rows, frame 1 first.
            std::vector<std::vector<std::string>> rows;
            for (const std::string& line : RunSandboxText(text.c_str())) {
                auto cells = SandboxCells(line);
                if (cells.size() == 18u && cells[0] != "frame")
                    rows.push_back(std::move(cells));
            }
            ASSERT_EQ(rows.size(), 200u);
            int touched = 0;
            int asleep = 0;
            for (size_t i = 1; i < rows.size() && asleep == 0; ++i) {
                if (touched == 0 && std::stod(rows[i][11]) > std::stod(rows[i - 1][11]))
                    touched = static_cast<int>(i) + 1;
                if (rows[i][16] == "1")
                    asleep = static_cast<int>(i) + 1;
            }
            ASSERT_GT(touched, 0);
            ASSERT_GT(asleep, 0) << "never slept";
            EXPECT_GE(asleep - touched, 100) << "two quiet seconds, counted from a landing that stirs it";
            EXPECT_LE(asleep - touched, 140) << "frames from the first touch to sleep";
            const auto& last = rows.back();
            EXPECT_LT(std::hypot(std::stod(last[3]) - place[0], std::stod(last[5]) - place[1]), 0.001);
            const double turn = 2.0 * std::acos(std::fmin(std::fabs(std::stod(last[9])), 1.0)) * 57.29578;
            EXPECT_LT(turn, 0.1) << "degrees";
        }
    }
}

namespace {

/// A ramp of two collision triangles rising 0.2 a unit along x over [-8, 8]², in a big file of
/// the folder built with our tree; its path.
std::string WriteRampFile(TempFolder& folder)
{
    folder.Write("ramp.mesh.txt", "packed -8 -1.6 -8\npacked -8 -1.6 8\npacked 8 1.6 8\npacked 8 1.6 -8\n"
                                  "ctri 0 1 2 0\nctri 0 2 3 0\n");
    BigFileManifest manifest;
    manifest.fileFolder = folder.Path();
    std::string error;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(manifest.Parse("block\nobject Mesh_Z RAMP\n    mesh file ramp.mesh.txt\n", error) &&
                BigFileWriter::Write(manifest, bytes, error))
        << error;
    return folder.Write("ramp.DPC", std::string(bytes.begin(), bytes.end()));
}

} // namespace

TEST(PhysSandbox, ABoxDroppedOnARampOfMeshTrianglesRestsOnItsSlope)
{
    TempFolder folder;
    const std::string ramp = WriteRampFile(folder);
    SandboxScene scene;
    std::string error;
    ASSERT_TRUE(SandboxScene::Parse("frame 0.02 300\nmesh " + ramp + " RAMP position 0 1 0\n"
                                    "body crate box 1 1 1 mass 50 position 0 2.5 0 awake\n",
                                    scene, error))
        << error;
    EXPECT_EQ(scene.meshTriangles.size(), 2u);
    const auto lines = SandboxLines(RunSandbox(scene));
    const auto last = SandboxRow(lines, 300, "crate");
    ASSERT_FALSE(last.empty());
    const double x = std::stod(last[3]);
    const double rampHeight = 1.0 + 0.2 * x;
    // Resting tilted on the slope, its centre stands half its width (times the slope's cosine)
    // above the ramp.
    EXPECT_NEAR(std::stod(last[4]) - rampHeight, 0.5 / std::cos(std::atan(0.2)), 0.03) << last[4];
    EXPECT_GT(std::fabs(std::stod(last[8])), 0.05) << "turned to lie on the slope";
    EXPECT_NEAR(std::stod(last[10]), 0.0, 0.01) << "at rest";

    EXPECT_FALSE(SandboxScene::Parse("frame 0.02 1\nmesh " + ramp + " NONE\n", scene, error));
    EXPECT_NE(error.find("line 2: >? NONE is neither a node nor an object"), std::string::npos) << error;
    EXPECT_FALSE(SandboxScene::Parse("frame 0.02 1\nmesh " + ramp + " RAMP at 0 0 0\n", scene, error));
}

TEST(PhysSandbox, ABoxDroppedOnACurvedSurfaceComesToRestOnItsPatch)
{
    // One flat patch 8 units a side at the file's origin, cut into 4 x 4 collision cells by its
    // flags; placed 1 up, it holds the crate dropped onto it.
    TempFolder folder;
    folder.Write("floor.surface.txt",
                 "point -4 0 -4\npoint 4 0 -4\npoint -1.3333 0 -4\npoint 1.3333 0 -4\n"
                 "point 4 0 4\npoint 4 0 -1.3333\npoint 4 0 1.3333\n"
                 "point -4 0 4\npoint 1.3333 0 4\npoint -1.3333 0 4\n"
                 "point -4 0 1.3333\npoint -4 0 -1.3333\n"
                 "edge 0 1 2 3\nedge 1 4 5 6\nedge 4 7 8 9\nedge 7 0 10 11\n"
                 "patch 0 1 2 3 material FLOOR_MAT flags=0x780\n");
    BigFileManifest manifest;
    manifest.fileFolder = folder.Path();
    std::string error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(manifest.Parse("block\nobject Surface_Z FLOOR\n    surface floor.surface.txt\n", error) &&
                BigFileWriter::Write(manifest, bytes, error))
        << error;
    const std::string file = folder.Write("floor.DPC", std::string(bytes.begin(), bytes.end()));
    SandboxScene scene;
    ASSERT_TRUE(SandboxScene::Parse("frame 0.02 200\nsurface " + file + " FLOOR position 0 1 0\n"
                                    "body crate box 1 1 1 mass 50 position 0.3 3 -0.2 awake\n",
                                    scene, error))
        << error;
    EXPECT_EQ(scene.meshTriangles.size(), 32u) << "two triangles a cell";
    const auto last = SandboxRow(SandboxLines(RunSandbox(scene)), 200, "crate");
    ASSERT_FALSE(last.empty());
    EXPECT_NEAR(std::stod(last[4]), 1.5, 0.02) << "resting half its height above the patch";
    EXPECT_NEAR(std::stod(last[10]), 0.0, 0.01) << "at rest";

    EXPECT_FALSE(SandboxScene::Parse("frame 0.02 1\nsurface " + file + " FLOOR at 0 0 0\n", scene, error));
    EXPECT_NE(error.find("surface needs a big file"), std::string::npos) << error;
}
