/*
 * Checks the GpsRoute console line and the planner behind it on a small road network placed in a
 * started game's terrain. The command fetches the planner's graph from the terrain's current
 * network, so swapping or clearing that handle changes what the next request sees. The planner
 * also holds a terrain context for heights, which has to disappear together with the generated
 * world.
 */
#include "game/commands/GpsCommands.h"

#include "game/gps/GPSMgr_G.h"
#include "game/gps/GPSRouteCost.h"
#include "tests/support/LevelAgentFixture.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <vector>

namespace {

/// A started game whose generated world names a road network of two roads meeting at (100, 0).
class GpsCommandTest : public LevelAgentFixture {
protected:
    GpsCommandTest()
    {
        Game_Z& game = MakeGame("TRACK");
        module->StartWorld(game.GetHandle());
        gps = Get<GPSMgr_G>(module->GetWorldManager(WorldManagerSlot::GPS));
        world = Get<World_Z>(game.GetWorld());
        terrain = Get<GenWorldTerrain_Z>(world->resources.generatedWorld);
        terrain->roadNetwork = MakeNetwork();
    }
    ~GpsCommandTest() override
    {
        // The pointer is null once a test has deleted the generated world; otherwise the handle to
        // the test's network is cleared.
        if (terrain != nullptr)
            terrain->roadNetwork = Handle_Z();
    }

    Handle_Z MakeNetwork()
    {
        auto* network = Get<GwRoad_Z>(classes->NewObjectAutoName("GwRoad_Z"));
        // The roads share the end point (100, 0), so a route from x 20 to x 175 has to pass from
        // the first road to the second.
        for (const std::vector<Vec2f>& road : {std::vector<Vec2f>{{0.0f, 0.0f}, {100.0f, 0.0f}},
                                               std::vector<Vec2f>{{100.0f, 0.0f}, {200.0f, 0.0f}}}) {
            int32_t count = static_cast<int32_t>(road.size());
            network->roads.AddRoad(road.data(), count, 11);
        }
        // The graph is built from the roads, so this comes after the last AddRoad.
        EXPECT_TRUE(network->RebuildRoadNetwork());
        return network->GetHandle();
    }
    RoadGraph& GraphOf(Handle_Z network) { return Get<GwRoad_Z>(network)->graph; }

    GPSMgr_G* gps = nullptr;
    World_Z* world = nullptr;
    GenWorldTerrain_Z* terrain = nullptr;
};

} // namespace

TEST_F(GpsCommandTest, GpsRouteAsksTheGamesPlannerWithProfileSixVariantOneUnlessGiven)
{
    ASSERT_NE(gps, nullptr);
    ASSERT_TRUE(console.Run("GpsRoute 20 0 175 0"));
    const int32_t request = gps->consoleRequest;
    EXPECT_TRUE(gps->HasRoute(request));
    EXPECT_EQ(gps->Request(request).profile, 6);
    EXPECT_EQ(gps->Request(request).variant, 1);
    // The two extra numbers are the profile and the variant, in that order.
    ASSERT_TRUE(console.Run("GpsRoute 20 0 175 0 4 0"));
    EXPECT_EQ(gps->consoleRequest, request) << "the command keeps its one request";
    EXPECT_EQ(gps->Request(request).profile, 4);
    // Both accepted lines ran a search, though they share one request.
    EXPECT_EQ(gps->SearchCount(), 2);
    // Profile 7 is refused, as is a line whose coordinates are not numbers.
    EXPECT_FALSE(console.Run("GpsRoute 20 0 175 0 7"));
    EXPECT_FALSE(console.Run("GpsRoute 20 x"));
    terrain->roadNetwork = Handle_Z();
    EXPECT_FALSE(console.Run("GpsRoute 20 0 175 0")) << "no road graph";
}

TEST_F(GpsCommandTest, TheCostsAreRegisteredAgainOnANewGraphAndTheHeightsGoWithTheWorld)
{
    ASSERT_NE(gps, nullptr);
    const Handle_Z first = terrain->roadNetwork;
    // The graph handed out is the terrain's own, not a copy, so the pointers can be compared.
    ASSERT_EQ(gps->PrepareGraph(), &GraphOf(first));
    EXPECT_NE(GetGpsTerrainContext(), nullptr);
    // A new network's graph also holds its default cost at index 0: the planner registers there
    // too, and its profiles reach the GPS costs.
    terrain->roadNetwork = MakeNetwork();
    RoadGraph& second = GraphOf(terrain->roadNetwork);
    ASSERT_EQ(gps->PrepareGraph(), &second);
    EXPECT_EQ(second.CostFunctionSlot(gps->CostFunction(6, 1)).callback, &GPSRouteCost);
    EXPECT_EQ(second.CostFunctionSlot(gps->CostFunction(0, 0)).references, 3);
    ASSERT_TRUE(console.Run("GpsRoute 20 0 175 0"));
    EXPECT_TRUE(gps->HasRoute(gps->consoleRequest));
    // Once the generated world is gone, nothing reads its heights.
    classes->Delete(world->resources.generatedWorld, false);
    // The terrain was deleted with the generated world, so the fixture's destructor must find null
    // here and not write to it.
    terrain = nullptr;
    EXPECT_EQ(gps->PrepareGraph(), nullptr);
    EXPECT_EQ(GetGpsTerrainContext(), nullptr);
}
