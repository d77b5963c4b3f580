/*
 * Checks the ground probe against real scene geometry: FillSlab builds a collision box, the test
 * hangs it into the scene through a node, and a mover asks for the ground at a point on the slab
 * and at one beside it.
 */
#include "engine/geometry/Mesh_Z.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "tests/support/MoverScene.h"

#include <gtest/gtest.h>

namespace {

/// A level's ground slab: a mesh box 40 wide whose top is at y = 2 around (300, 0, 300), its
/// collision mask 2 (a world object's).
void FillSlab(Mesh_Z& mesh)
{
    CollisionBox box{};
    // The rows are half extents, 20 x 1 x 20, and the centre is at y = 1, which puts the top at 2.
    box.frame = Mat4x4::Identity();
    box.frame.SetRow(0, Vec3f(20.0f, 0.0f, 0.0f));
    box.frame.SetRow(1, Vec3f(0.0f, 1.0f, 0.0f));
    box.frame.SetRow(2, Vec3f(0.0f, 0.0f, 20.0f));
    box.frame.SetTranslation(Vec3f(0.0f, 1.0f, 0.0f));
    box.mask = 2;
    mesh.boxes.Add(box);
    // The farthest corner, (20, 2, 20), is about 28.4 from the mesh's origin, so 30 encloses the
    // box.
    mesh.bounds[3] = 30.0f;
    mesh.flags = 0;
}

class VehicleGroundProbeTest : public MoverSceneTest {};

} // namespace

TEST_F(VehicleGroundProbeTest, TheGroundProbeFindsALevelsMeshUnderTheVehicle)
{
    Mesh_Z slab;
    FillSlab(slab);
    Node_Z& slabNode = MakeNode("SLAB");
    Node_Z::AttachTo(slabNode.GetHandle(), root, false);
    slabNode.SetPosition(Vec3f(300.0f, 0.0f, 300.0f));
    slabNode.SetObject(&slab);
    slabNode.Update();
    slabNode.SetWorld(0);

    IT_Dyn_VehicleMove_G mover;
    PutMover(mover, Vec3f(0.0f, 50.0f, 0.0f), 1.0f, Handle_Z());
    float height = 0.0f;
    Vec3f normal;
    mover.ProbeVehicleGround(Vec3f(305.0f, 3.0f, 298.0f), height, normal);
    EXPECT_NEAR(height, 2.0f, 1e-4f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
    // The slab ends at x = 320. The height still holds 2 from the first call, so the probe itself
    // has to write kNoGround.
    mover.ProbeVehicleGround(Vec3f(350.0f, 3.0f, 298.0f), height, normal);
    EXPECT_EQ(height, IT_Dyn_VehicleMove_G::kNoGround) << "off the slab";
    // The mesh is local to this test, so the node lets go of it before it is destroyed.
    slabNode.SetObject(nullptr);
}
