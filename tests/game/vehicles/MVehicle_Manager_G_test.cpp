/*
 * Checks two rankings of a vehicle list, one by distance from a camera and one by distance from a
 * player, and the visibility mark that culling sets. The fixture owns the vehicles and passes raw
 * pointers in the order they were added, so an index into its vector is also the list position
 * that settles ties. Results are read back from the vehicles themselves, where the two rankings
 * use separate fields.
 */
#include "game/vehicles/MVehicle_Manager_G.h"

#include "game/vehicles/MVehicle_G.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// Vehicles on the z axis in front of (z > 0) or behind a camera at the origin that looks down +z.
class RankingTest : public ::testing::Test {
protected:
    MVehicle_G& Add(float z, bool player = false)
    {
        auto& v = *vehicles.emplace_back(std::make_unique<MVehicle_G>());
        v.position = Vec3f(0.0f, 0.0f, z);
        v.isPlayerVehicle = player ? 1 : 0;
        return v;
    }
    void Rank(uint32_t count)
    {
        // The fixture keeps ownership, so the pointers hold for both calls; count is not checked
        // against the list and must not exceed the number of vehicles added.
        std::vector<MVehicle_G*> list;
        for (auto& v : vehicles)
            list.push_back(v.get());
        const auto visible = [](const Vec3f& at) { return at.z > 0.0f; };
        RankVehicleList(list.data(), count, Vec3f(), visible);
        CullVehicleList(list.data(), count, visible);
    }
    std::vector<std::unique_ptr<MVehicle_G>> vehicles;
};

TEST_F(RankingTest, RanksByWeightedDistanceWithThePlayerLastAndTiesInListOrderAndCullsWhatIsOutOfView)
{
    struct Case {
        float z;
        bool player;
        float distance;
        int32_t rank;
    };
    // With plain distances the vehicle at -40 would take rank 2, ahead of the one at 150; five
    // times 40 is 200, which puts it behind at rank 3.
    const Case cases[] = {
        {10.0f, true, 1e18f, 4},   // the player's own vehicle, however near
        {-40.0f, false, 200.0f, 3}, // behind the camera: five times as far
        {150.0f, false, 150.0f, 2},
        {30.0f, false, 30.0f, 0},
        {30.0f, false, 30.0f, 1},  // the same distance keeps list order
    };
    for (const Case& c : cases)
        Add(c.z, c.player);
    Rank(static_cast<uint32_t>(vehicles.size()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(vehicles[i]->managerDistance, cases[i].distance);
        EXPECT_EQ(vehicles[i]->managerRank, cases[i].rank);
        EXPECT_EQ(vehicles[i]->visibleToCamera, cases[i].z > 0.0f ? 1 : 0) << "the culling's view";
    }
}

TEST_F(RankingTest, TheBodiesGoByTheDistanceFromThePlayerWhereverTheCameraLooks)
{
    struct Case {
        float z;
        bool player;
        float distance;
        int32_t rank;
    };
    // The player stands at z = 10; what is behind the camera counts no further for the bodies.
    const Case cases[] = {
        {10.0f, true, 1e18f, 3},
        {-40.0f, false, 50.0f, 1},
        {150.0f, false, 140.0f, 2},
        {30.0f, false, 20.0f, 0},
    };
    for (const Case& c : cases)
        Add(c.z, c.player);
    std::vector<MVehicle_G*> list;
    for (auto& v : vehicles)
        list.push_back(v.get());
    // Seen from z = 10 the distances are 50, 140 and 20, so the order is 30, -40, 150. The
    // player's own distance would be 0, yet it comes last.
    RankVehiclesForBodies(list.data(), static_cast<uint32_t>(list.size()), Vec3f(0.0f, 0.0f, 10.0f));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(vehicles[i]->presenceDistance, cases[i].distance);
        EXPECT_EQ(vehicles[i]->presenceRank, cases[i].rank);
        EXPECT_EQ(vehicles[i]->managerRank, 100) << "the camera's ranking is its own";
    }
}

TEST_F(RankingTest, VehiclesPastThe256thAreNotRanked)
{
    // Vehicle i stands at 300 - i, so list order is the reverse of distance order: index 255 at 45
    // gets rank 0 and index 0 at 300 gets rank 255. Index 256 at 44 is the nearest of all, so
    // sorting first and cutting to 256 afterwards would wrongly rank it.
    for (int i = 0; i < 257; ++i)
        Add(static_cast<float>(300 - i));
    Rank(257);
    EXPECT_EQ(vehicles[255]->managerRank, 0);
    EXPECT_EQ(vehicles[0]->managerRank, 255);
    EXPECT_EQ(vehicles[256]->managerRank, 100) << "left as constructed";
    EXPECT_FLOAT_EQ(vehicles[256]->managerDistance, 1000000.0f);
}

} // namespace
