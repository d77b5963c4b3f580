// Runs "worldtool ray", "worldtool sphere" and "worldtool heightmap" on the sample generated
// world: the live world's terrain tests and the flats its forms build, and the bumps inside its kind-3 flat.
#include "tests/support/TestData.h"
#include "tests/tools/worldtool/WorldToolProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WorldToolContacts : public WorldToolProgram {
protected:
    void SetUp() override
    {
        WriteSampleGenWorld();
    }
};

} // namespace

TEST_F(WorldToolContacts, ARayDownHitsTheGroundAtItsHeight)
{
    const ChildProcess query = Run({"world", "query", "world.txt", "10", "10"});
    const std::string height = query.out.substr(7, query.out.find(" normal") - 7);
    const ChildProcess ray = Run({"ray", "world.txt", "10", "100", "10", "0", "-1", "0", "200"});
    ASSERT_EQ(ray.exitCode, 0) << ray.err;
    EXPECT_EQ(ray.out.rfind("ray: hit 10 ", 0), 0u) << ray.out;
    EXPECT_NE(ray.out.find("kind 0x80000"), std::string::npos) << ray.out;
    const float hitY = std::stof(ray.out.substr(12));
    EXPECT_NEAR(hitY, std::stof(height), 0.05f) << ray.out << query.out;
    EXPECT_EQ(Run({"ray", "world.txt", "10", "100", "10", "0", "1", "0", "200"}).out, "ray: no hit\n");
    EXPECT_EQ(Run({"ray", "world.txt", "10", "100", "10", "0", "0", "0", "200"}).exitCode, 1);
    EXPECT_EQ(Run({"ray", "world.txt", "10"}).exitCode, 2);
}

TEST_F(WorldToolContacts, ASphereOnTheGroundTouchesTrianglesAndIsPushed)
{
    const ChildProcess sphere = Run({"sphere", "world.txt", "10", "0", "10", "3"});
    ASSERT_EQ(sphere.exitCode, 0) << sphere.err;
    EXPECT_EQ(sphere.out.rfind("sphere: ", 0), 0u);
    EXPECT_EQ(sphere.out.find("sphere: 0 contacts"), std::string::npos) << sphere.out;
    EXPECT_NE(sphere.out.find("ground push "), std::string::npos) << sphere.out;
    const ChildProcess high = Run({"sphere", "world.txt", "10", "50", "10", "3"});
    // The sample world holds no river or lake: the point query finds no water under the sphere.
    EXPECT_EQ(high.out, "sphere: 0 contacts\nground push: none\nwater depth 0\nwater push: none\n");
    EXPECT_EQ(Run({"sphere", "world.txt", "10", "0", "10", "0"}).exitCode, 1);
    EXPECT_EQ(Run({"sphere", "world.txt", "1e30", "0", "10", "1"}).exitCode, 1);
    EXPECT_EQ(Run({"ray", "world.txt", "10", "100", "10", "0", "-1", "0", "5000"}).exitCode, 1);
}

TEST_F(WorldToolContacts, TheWorldsHeightmapHasItsPlacedFlatsAndBumpsInsideItsKindThreeFlat)
{
    const ChildProcess map = Run({"heightmap", "world.txt", "-200", "-100", "200", "100", "4", "map.pgm"});
    ASSERT_EQ(map.exitCode, 0) << map.err;
    const size_t forms = map.out.find("forms: 5 flats, ");
    ASSERT_NE(forms, std::string::npos) << map.out;
    EXPECT_GT(std::stoi(map.out.substr(forms + 16)), 0) << map.out;
    // Without its kind-3 flat the world grows no bumps: kinds 1 and 2 never do.
    std::string plain = TempFolder::Read(folder.Path() + "world.txt");
    plain.replace(plain.find("-60 50 45 3"), 11, "-60 50 45 1");
    folder.Write("plain.txt", plain);
    const ChildProcess flat = Run({"heightmap", "plain.txt", "-200", "-100", "200", "100", "4", "plain.pgm"});
    EXPECT_NE(flat.out.find("forms: 5 flats, 0 bumps"), std::string::npos) << flat.out;
    // Beside the sample road network's level roads the flat form places flats of its own.
    folder.Write("roads.txt", "road 11\n0 0  50 0  100 0\nroad 11\n100 0  150 20  200 0\nroad 6\n100 0  100 60  100 120\n"
                              "road 5\n300 0  400 0\nroad 5\n400 0  400 100\nroad 5\n400 100  300 100\n");
    const ChildProcess roads = Run({"heightmap", "world.txt", "--roads=roads.txt", "-100", "-150", "500", "250", "8", "roads.pgm"});
    ASSERT_EQ(roads.exitCode, 0) << roads.err;
    EXPECT_EQ(roads.out.find("forms: 2 flats"), std::string::npos) << roads.out;
    EXPECT_NE(roads.out.find("forms: "), std::string::npos) << roads.out;
}
