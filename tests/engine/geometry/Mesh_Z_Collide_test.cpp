#include "engine/geometry/Lod_Z.h"
#include "engine/geometry/Mesh_Z.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/physics/MoverQueries.h"
#include "tests/support/MoverScene.h"

#include <gtest/gtest.h>

namespace {

/// A mesh around (300, 0, 300): a box whose top is at y = 1, a sphere of radius 1 at
/// (5, 3, 0) and a triangle at y = 4 over x in [-6, -2], all in the mesh's space.
void FillMesh(Mesh_Z& mesh)
{
    CollisionBox box{};
    box.frame = Mat4x4::Identity();
    box.frame.SetRow(0, Vec3f(3.0f, 0.0f, 0.0f));
    box.frame.SetRow(1, Vec3f(0.0f, 1.0f, 0.0f));
    box.frame.SetRow(2, Vec3f(0.0f, 0.0f, 3.0f));
    box.frame.SetTranslation(Vec3f(0.0f, 0.0f, 0.0f));
    mesh.boxes.Add(box);
    mesh.spheres.Add(CollisionSphere{Sphere{Vec3f(5.0f, 3.0f, 0.0f), 1.0f}, 1, 0});
    for (const Vec3f& p : {Vec3f(-6.0f, 4.0f, -2.0f), Vec3f(-2.0f, 4.0f, -2.0f), Vec3f(-4.0f, 4.0f, 2.0f)})
        mesh.packedPoints.Add(QuantizedPoint{static_cast<int16_t>(p.x * 1024.0f), static_cast<int16_t>(p.y * 1024.0f),
                                             static_cast<int16_t>(p.z * 1024.0f)});
    mesh.triangles.Add(CollisionTriangle{{0, 2, 1}, 0});   // wound to face up
    mesh.bounds[3] = 10.0f;
    mesh.flags = 0;
}

} // namespace

class MeshCollideTest : public MoverSceneTest {
protected:
    MeshCollideTest()
    {
        FillMesh(mesh);
        meshNode = &MakeNode("MESH");
        Node_Z::AttachTo(meshNode->GetHandle(), root, false);
        meshNode->SetPosition(Vec3f(300.0f, 0.0f, 300.0f));
        meshNode->SetObject(&mesh);
        meshNode->Update();
        meshNode->SetWorld(0);
    }
    ~MeshCollideTest() override
    {
        meshNode->SetObject(nullptr);
        EXPECT_EQ(meshNode->flags & kSeadQueryMarkBit, 0u);
    }

    float GroundUnder(float x, float z)
    {
        MoveHit hit;
        const uint32_t values[4] = {2, 0x1c0, 0x208, 0};
        if (!CastMoverRay(world0, Vec3f(x, 20.0f, z), Vec3f(x, -20.0f, z), hit, values))
            return -100.0f;
        EXPECT_EQ(hit.node, meshNode);
        EXPECT_EQ(hit.object, &mesh);
        return hit.ray.point.y;
    }

    Mesh_Z mesh;
    Node_Z* meshNode = nullptr;
};

TEST_F(MeshCollideTest, RaysMeetTheMeshBoxSphereAndTriangle)
{
    EXPECT_NEAR(GroundUnder(300.0f, 300.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(GroundUnder(305.0f, 300.0f), 4.0f, 1e-4f);
    EXPECT_NEAR(GroundUnder(296.0f, 300.0f), 4.0f, 2e-3f);
    EXPECT_FLOAT_EQ(GroundUnder(310.0f, 310.0f), -100.0f);
}

TEST_F(MeshCollideTest, ASweptSphereStopsAgainstTheMeshBox)
{
    MoveHit hit;
    const uint32_t values[4] = {2, 0x1c0, 8, 0xe00};
    ASSERT_TRUE(SweepMoverSphere(world0, Vec3f(290.0f, 0.5f, 300.0f), Vec3f(1.0f, 0.0f, 0.0f), 20.0f, 0.5f, hit, values));
    EXPECT_NEAR(hit.ray.point.x, 296.5f, 1e-3f) << "the sphere's centre at contact";
    EXPECT_NEAR(hit.ray.normal.x, -1.0f, 1e-4f);
}

TEST_F(MeshCollideTest, AMoverWithNamedSpheresIsPlacedOnTheMeshAndProbesIt)
{
    Lod_Z lod;
    lod.spheres.Add(CollisionSphere{Sphere{Vec3f(0.0f, 0.5f, 0.0f), 0.5f}, 0, NameKeyOf("DURL")});
    lod.bounds[3] = 1.0f;
    lod.flags = 0;
    ObjectMove_Z mover;
    Node_Z& node = PutMover(mover, Vec3f(0.0f, 0.0f, 0.0f), 0.5f, Handle_Z());
    node.SetObject(&lod);
    mover.moveFlags = 0;
    mover.PlaceOnGround(world0, Vec3f(301.0f, 3.0f, 301.0f), Quat());
    EXPECT_NEAR(node.GetWorldMatrix().Translation().y, 1.0f, 1e-4f);

    Sphere body;
    ASSERT_TRUE(mover.QueryContacts(body, ObjectMove_Z::kSphereBody, 0));
    EXPECT_NEAR(body.centre.y, 1.5f, 1e-4f);
    Sphere none;
    EXPECT_FALSE(mover.QueryContacts(none, ObjectMove_Z::kSphereCollect, 0)) << "no COLLECT sphere on this mesh";

    mover.moveFlags = ObjectMove_Z::kFlagProbeGround | ObjectMove_Z::kFlagSnapToGround;
    Vec3f target(302.0f, 1.5f, 301.0f);
    Vec3f delta;
    Vec3f next;
    SeadQuery query;
    mover.ExcludeFromCollision(0.02f);
    mover.MoveWithCollision(query, Vec3f(301.0f, 1.0f, 301.0f), target, delta, next, 0.02f);
    mover.RestoreCollision(query);
    EXPECT_NEAR(target.y, 1.0f, 1e-4f) << "the target snaps to the mesh below it";
    EXPECT_NE(mover.moveFlagsHigh & ObjectMove_Z::kHighGroundFound, 0u);
    EXPECT_NE(node.flags & Node_Z::kQueryable, 0u);
    node.SetObject(nullptr);
}

TEST_F(MeshCollideTest, TheCollectorsHandOverTheVolumesReachingTheSphereInWorldSpace)
{
    mesh.boxes[0].mask = 0x80;
    mesh.spheres[0].mask = 0x100;
    const Mat4x4& world = meshNode->GetWorldMatrix();
    std::vector<EnvironmentBox> boxes;
    std::vector<EnvironmentSphere> spheres;
    std::vector<EnvironmentTriangle> triangles;
    const Sphere near{Vec3f(300.0f, 2.0f, 300.0f), 6.0f};
    EXPECT_EQ(mesh.CollectBoxes(world, near, 0x3480, 8, 42, boxes), 1);
    EXPECT_EQ(mesh.CollectSpheres(world, near, 0x3900, 8, 42, spheres), 1);
    EXPECT_EQ(mesh.CollectTriangles(world, near, 42, triangles), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].frame.centre.x, 300.0f, 1e-4f);
    EXPECT_NEAR(boxes[0].frame.halfExtents.x, 3.0f, 1e-4f);
    EXPECT_EQ(boxes[0].ownerKey, 42u);
    EXPECT_NEAR(spheres[0].sphere.centre.x, 305.0f, 1e-4f);
    EXPECT_NEAR(triangles[0].triangle.planeNormal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(triangles[0].triangle.planeOffset, 4.0f, 2e-3f);

    // An excluded box, a far sphere: nothing more.
    mesh.boxes[0].mask = 0x88;
    EXPECT_EQ(mesh.CollectBoxes(world, near, 0x3480, 8, 42, boxes), 0);
    EXPECT_EQ(mesh.CollectSpheres(world, Sphere{Vec3f(0.0f, 0.0f, 0.0f), 1.0f}, 0x3900, 8, 42, spheres), 0);
    EXPECT_EQ(mesh.CollectTriangles(world, Sphere{Vec3f(0.0f, 0.0f, 0.0f), 1.0f}, 42, triangles), 0);
}
