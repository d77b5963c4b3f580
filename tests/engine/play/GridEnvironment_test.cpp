/*
 * Checks which collision boxes are gathered around a point. The fixture puts two nodes with one
 * shared mesh into world 0, and the test queries once close to them, with one node owned by a
 * passed body, and once far away.
 */
#include "engine/play/GridEnvironment.h"

#include "engine/geometry/Mesh_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "tests/support/MoverScene.h"

#include <gtest/gtest.h>

namespace {

/// A mesh with one collision box (2 × 2 × 2, mask 0x80) at its origin.
void FillGatherMesh(Mesh_Z& mesh)
{
    CollisionBox box{};
    box.frame = Mat4x4::Identity();
    box.mask = 0x80;
    mesh.boxes.Add(box);
    mesh.bounds[3] = 2.0f;
    mesh.flags = 0;
}

class GridEnvironmentTest : public MoverSceneTest {
protected:
    GridEnvironmentTest()
    {
        FillGatherMesh(mesh);
        for (int i = 0; i < 2; ++i) {
            Node_Z& node = MakeNode(i == 0 ? "CRATE" : "MOVED");
            Node_Z::AttachTo(node.GetHandle(), root, false);
            // The nodes stand at x = 60 and x = 64, so a query at x = 62 is equally far from both
            // and only ownership tells them apart.
            node.SetPosition(Vec3f(60.0f + 4.0f * static_cast<float>(i), 1.0f, 60.0f));
            node.SetObject(&mesh);
            node.Update();
            node.SetWorld(0);
            nodes[i] = &node;
        }
    }
    ~GridEnvironmentTest() override
    {
        // The mesh goes before the base fixture does, so the nodes let go of it first.
        for (Node_Z* node : nodes)
            node->SetObject(nullptr);
    }

    Mesh_Z mesh;
    Node_Z* nodes[2] = {};
    std::vector<SeadResult> results;
    GroupEnvironment environment;
};

} // namespace

TEST_F(GridEnvironmentTest, TheGridsMeshesHandTheirBoxesButABodysOwnNodeIsLeftOut)
{
    PhysicObj_Z body;
    Handle_Z moved = nodes[1]->GetHandle();
    body.SetOwner(&moved);
    std::vector<PhysicObj_Z*> bodies{&body};
    ASSERT_TRUE(GatherGridEnvironment(world0, Vec3f(62.0f, 1.0f, 60.0f), 5.0f, bodies, results, environment));
    ASSERT_EQ(environment.boxes.size(), 1u);
    EXPECT_NEAR(environment.boxes[0].frame.centre.x, 60.0f, 1e-4f);
    EXPECT_EQ(environment.boxes[0].ownerKey, nodes[0]->GetHandle().Value());

    // Finding nothing also empties the list left by the earlier query.
    EXPECT_FALSE(GatherGridEnvironment(world0, Vec3f(20.0f, 1.0f, 20.0f), 5.0f, bodies, results, environment));
    EXPECT_TRUE(environment.boxes.empty());
}
