/*
 * Checks which lights a grid gathers around a query sphere. Nodes carrying objects are linked into
 * the grid by their circles, then a gather fills a light set with those whose type, object flag,
 * node flags and sphere all pass. Gathering marks nodes on the way, and the tests check that no
 * mark remains afterwards.
 */
#include "engine/render/LightSet.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "tests/engine/scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kOmniLightFlag = 0x400000u;
constexpr uint32_t kGatherMark = 2u;

/// A 10 x 10 grid of cells of 100 units and nodes carrying objects, linked by their circles.
class GridLightTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(grid.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f)); }

    Node_Z& Place(float x, float z, float radius, ObjectType type, uint32_t objectFlags)
    {
        Object_Z& object = objects.emplace_back();
        object.type = static_cast<uint16_t>(type);
        object.flags = objectFlags;
        object.bounds[3] = radius;
        Node_Z& node = nodes.emplace_back();
        node.bounds = Sphere{{x, 0.0f, z}, radius};
        node.object = &object;
        if (node.worldMatrix != nullptr)
            node.worldMatrix->SetTranslation(node.bounds.centre);
        int32_t& head = heads.emplace_back(-1);
        grid.LinkNode(head, node, rects.emplace_back());
        return node;
    }

    Node_Z& PlaceOmni(float x, float z, float radius) { return Place(x, z, radius, ObjectType::Omni, kOmniLightFlag); }

    ScenePools pools;
    SeadHandle_Z grid;
    // A deque keeps its elements in place when it grows at the end, so pointers and references to
    // earlier objects, nodes and list heads stay valid after later placements.
    std::deque<Object_Z> objects;
    std::deque<Node_Z> nodes;
    std::deque<int32_t> heads;
    std::deque<SeadRect> rects;
    std::unique_ptr<LightSet> lights = std::make_unique<LightSet>();
};

} // namespace

TEST_F(GridLightTest, KeepsTheOmniLightsWhoseSphereOverlapsTheQuery)
{
    // Its circle runs from 480 to 520, across the cell edge at 500, yet the light must be counted
    // once.
    PlaceOmni(500.0f, 500.0f, 20.0f);                            // overlapping
    PlaceOmni(540.0f, 500.0f, 20.0f);                            // exactly touching: 30 = 20 + 10
    PlaceOmni(700.0f, 700.0f, 20.0f);                            // far away
    Place(505.0f, 500.0f, 20.0f, ObjectType::Omni, 0);           // an omni without the light flag
    // Distance 15 is less than 20 + 10, so this one is turned down for its type alone.
    Place(495.0f, 500.0f, 20.0f, ObjectType::Mesh, kOmniLightFlag);
    EXPECT_EQ(grid.GatherLights({{510.0f, 0.0f, 500.0f}, 10.0f}, *lights, 0, 0), 1);
    ASSERT_EQ(lights->LightCount(), 1);
    EXPECT_FLOAT_EQ(lights->Light(0).sphere.centre.x, 500.0f);
    EXPECT_FLOAT_EQ(lights->Light(0).rangeSq, 400.0f);
    EXPECT_EQ(lights->Light(0).context, nullptr);
    for (const Node_Z& node : nodes)
        EXPECT_EQ(node.flags & kGatherMark, 0u) << "a gathered node kept its mark";
    EXPECT_EQ(SeadHandle_Z::QueryDepth(), 0);
}

TEST_F(GridLightTest, KeepsAtMost64LightsAndHonoursTheFlagMasks)
{
    // The centres run from 500 to 506.9, all within 20 + 5 of the query, so 70 lights qualify and
    // the limit cuts them to 64.
    for (int i = 0; i < 70; ++i)
        PlaceOmni(500.0f + 0.1f * static_cast<float>(i), 500.0f, 20.0f);
    EXPECT_EQ(grid.GatherLights({{500.0f, 0.0f, 500.0f}, 5.0f}, *lights, 0, 0), 64);

    nodes[3].flags |= 0x40000u;
    // The last mask excludes: node 3 drops out, but 69 lights remain, still above the limit.
    EXPECT_EQ(grid.GatherLights({{500.0f, 0.0f, 500.0f}, 5.0f}, *lights, 0, 0x40000u), 64);
    nodes[3].flags |= Node_Z::kTracked;
    // The third argument requires its flag, which leaves node 3 alone; its 0x40000 no longer
    // matters, as the excluding mask is 0.
    EXPECT_EQ(grid.GatherLights({{500.0f, 0.0f, 500.0f}, 5.0f}, *lights, Node_Z::kTracked, 0), 1);
    for (const Node_Z& node : nodes)
        EXPECT_EQ(node.flags & kGatherMark, 0u);
}

TEST_F(GridLightTest, AGridThatIsNotSetUpGathersNothing)
{
    SeadHandle_Z empty;
    // Seeds the set, so a count of 0 shows that old contents are cleared even when nothing is
    // gathered.
    lights->AppendLight(LightRecord{});
    EXPECT_EQ(empty.GatherLights({{0.0f, 0.0f, 0.0f}, 10.0f}, *lights, 0, 0), 0);
    EXPECT_EQ(lights->LightCount(), 0);
}
