/*
 * Checks that a world's road network handle resolves to the address of that network's own park
 * store, and to null when the handle is unset, names an object of another class or outlives its
 * object. The fixture registers the road network class so that the tests can make one by name.
 */
#include "worldgen/terrain/GetWorldAtvParks.h"

#include "tests/worldgen/terrain/GenWorldFixture.h"
#include "worldgen/roads/GwRoad_Z.h"

#include <gtest/gtest.h>

namespace {

class WorldAtvParks : public GenWorldTest {
protected:
    WorldAtvParks() { classes->RegisterClass("ResourceObject_Z", "GwRoad_Z", &ConstructForTest<GwRoad_Z>); }
};

} // namespace

TEST_F(WorldAtvParks, TheRoadNetworkHandleLeadsToItsParkStore)
{
    GenWorldTerrain_Z& world = MakeWorld();
    EXPECT_EQ(GetWorldAtvParks(world), nullptr);
    GwRoad_Z& network = classes.Make<GwRoad_Z>("GwRoad_Z", "ROADS");
    world.roadNetwork = network.GetHandle();
    EXPECT_EQ(GetWorldAtvParks(world), &network.vavParks);
    // A handle to something other than a road network gives none.
    world.roadNetwork = world.GetHandle();
    EXPECT_EQ(GetWorldAtvParks(world), nullptr);
}

TEST_F(WorldAtvParks, AStaleHandleGivesNone)
{
    GenWorldTerrain_Z& world = MakeWorld();
    GwRoad_Z& network = classes.Make<GwRoad_Z>("GwRoad_Z", "ROADS");
    world.roadNetwork = network.GetHandle();
    // The world keeps its copy of the handle after the delete, so the lookup has to notice that
    // the object is gone.
    ASSERT_TRUE(classes->Delete(network.GetHandle(), false));
    EXPECT_EQ(GetWorldAtvParks(world), nullptr);
}
