/*
 * Runs the node console commands against a small scene and searches the printed history for the
 * expected lines. The fixture registers the commands on its own console, and each test builds its
 * nodes first, since the reports describe the scene as it stands when the command runs. A failed
 * text search prints the whole history.
 */
#include "engine/scene/NodeCommands.h"

#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NodeCommandsTest : public SceneTest {
protected:
    NodeCommandsTest() { RegisterNodeCommands(*console); }
    std::string History() const { return const_cast<TestConsole&>(console)->History(); }

    TestConsole console;
};

} // namespace

TEST_F(NodeCommandsTest, PrintSeadsUsageReportsBothGridsOfTheFirstWorld)
{
    NodeObject_Z& object = MakeObject("crate", 60.0f);
    for (const char* name : {"crate 0", "crate 1", "crate 2"}) {
        Node_Z& node = MakeNode(name);
        // With radius 60 the crate spans 90 to 210 on both axes and crosses two cell borders on
        // each. That makes 9 entries per crate and 27 for the three.
        node.SetPosition(Vec3f(150.0f, 0.0f, 150.0f));
        node.SetObject(&object);
        // The world position is brought up to date before SetWorld links the node into the grids.
        node.Update();
        node.SetWorld(0);
    }
    EXPECT_TRUE(console.Run("PrintSeadsUsage"));
    const std::string history = History();
    // Each crate covers 3 × 3 cells.
    EXPECT_NE(history.find("Sead2D_Z display: 10 x 10 cells, 27 entries used"), std::string::npos) << history;
    EXPECT_NE(history.find("Sead2D_Z collision"), std::string::npos);
    // The report prints name keys as signed numbers, hence the cast.
    EXPECT_NE(history.find("node " + std::to_string(static_cast<int32_t>(NameKeyOf("crate 1"))) + ": 9 entries"),
              std::string::npos);
    EXPECT_NE(history.find("type 0: 27 entries"), std::string::npos);
    // The display grid is reported before the collision grid.
    EXPECT_LT(history.find("display"), history.find("collision"));
    EXPECT_TRUE(console.Run("PSU"));
}

TEST_F(NodeCommandsTest, PrintSeadsUsageWithoutAWorldFails)
{
    // With these two world slots emptied there is no grid to report, and the command returns
    // false.
    NodeWorld::Set(0, nullptr);
    NodeWorld::Set(3, nullptr);
    EXPECT_FALSE(console.Run("PrintSeadsUsage"));
}

TEST_F(NodeCommandsTest, GetMatrixUsageCountsObjectsSharedByClones)
{
    NodeObject_Z& object = MakeObject("tree", 1.0f);
    Node_Z& source = MakeNode("source");
    source.SetObject(&object);
    Handle_Z first;
    Handle_Z second;
    // Not deep copies: just the node is cloned, and the report groups nodes by the object they
    // carry.
    source.Clone(first, false, false);
    source.Clone(second, false, false);
    EXPECT_TRUE(console.Run("GetMatrixUsage"));
    const std::string history = History();
    EXPECT_NE(history.find("node matrices: 4 of 1024 matrices in use"), std::string::npos) << history;
    EXPECT_NE(history.find(std::to_string(static_cast<int32_t>(NameKeyOf("tree"))) + ": 2 nodes"), std::string::npos)
        << history;
}
