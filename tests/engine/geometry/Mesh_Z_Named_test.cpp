/*
 * Checks the queries a mesh answers from a name key, and its measure of how far a sphere reaches
 * into its bounds. Each test fills a Mesh_Z by hand, with no loading step, so the lists hold just
 * what the test added. Spheres and boxes come back through an out parameter with a bool for a hit,
 * while materials are looked up by their object's name. Binding a material writes to a separate
 * MeshData_Z at the index found in the mesh's list.
 */
#include "engine/geometry/MeshData_Z.h"
#include "engine/geometry/Mesh_Z.h"
#include "engine/collision/OrientedBox.h"
#include "engine/scene/Material_Z.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

namespace {

BaseObject_Z* ConstructNamedMeshMaterial()
{
    return new Material_Z();
}

TEST(MeshNamedQueries, PointsAndBoxesAreFoundByName)
{
    Mesh_Z mesh;
    mesh.spheres.Add(CollisionSphere{Sphere{Vec3f(1.0f, 2.0f, 3.0f), 0.5f}, 1, NameKeyOf("LOCAL_LOOKAT")});
    CollisionBox box{};
    box.frame = Mat4x4::Identity();
    // The rows carry both direction and size, so the query has to split them: (0, 2, 0) becomes
    // axis (0, 1, 0) with half extent 2, and (-3, 0, 0) becomes axis (-1, 0, 0) with half extent
    // 3.
    box.frame.SetRow(0, Vec3f(0.0f, 2.0f, 0.0f));
    box.frame.SetRow(1, Vec3f(-3.0f, 0.0f, 0.0f));
    box.frame.SetTranslation(Vec3f(4.0f, 5.0f, 6.0f));
    box.id = NameKeyOf("DYN_DAMAGE");
    mesh.boxes.Add(box);

    Sphere point;
    ASSERT_TRUE(mesh.FindNamedSphere(NameKeyOf("LOCAL_LOOKAT"), point));
    EXPECT_EQ(point.centre.z, 3.0f);
    EXPECT_EQ(point.radius, 0.5f);
    EXPECT_FALSE(mesh.FindNamedSphere(NameKeyOf("LOCAL_LIMIT"), point));

    OrientedBox named;
    ASSERT_TRUE(mesh.FindNamedBox(NameKeyOf("DYN_DAMAGE"), named));
    EXPECT_EQ(named.Axis(0).y, 1.0f);
    EXPECT_EQ(named.Axis(1).x, -1.0f);
    EXPECT_EQ(named.halfExtents.x, 2.0f);
    EXPECT_EQ(named.halfExtents.y, 3.0f);
    EXPECT_EQ(named.Centre().z, 6.0f);
    EXPECT_FALSE(mesh.FindNamedBox(NameKeyOf("NONE"), named));
}

TEST(MeshNamedQueries, SphereReachIsNegativeUntilItTouchesTheBounds)
{
    Mesh_Z mesh;
    // With a bounding radius of 2 about the origin, reach is both radii less the distance: 2 + 1 -
    // 5 = -2 for the far sphere, 2 + 1 - 2.5 = 0.5 for the near one.
    mesh.bounds[3] = 2.0f;
    EXPECT_LT(mesh.MeasureSphereReach(Sphere{Vec3f(5.0f, 0.0f, 0.0f), 1.0f}), 0.0f);
    EXPECT_FLOAT_EQ(mesh.MeasureSphereReach(Sphere{Vec3f(2.5f, 0.0f, 0.0f), 1.0f}), 0.5f);
}

TEST(MeshNamedQueries, BoundMaterialGoesToTheInstanceDataAtTheMaterialsIndex)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "Material_Z", &ConstructNamedMeshMaterial);
    Mesh_Z mesh;
    const Handle_Z paint = classes.Make<Material_Z>("Material_Z", "PAINT").GetHandle();
    const Handle_Z glass = classes.Make<Material_Z>("Material_Z", "GLASS").GetHandle();
    const Handle_Z livery = classes.Make<Material_Z>("Material_Z", "LIVERY").GetHandle();
    mesh.materials.Add(paint);
    mesh.materials.Add(glass);
    MeshData_Z data;
    EXPECT_EQ(mesh.FindMaterial(NameKeyOf("GLASS")), glass);
    EXPECT_FALSE(mesh.FindMaterial(NameKeyOf("CHROME")));
    // GLASS sits at index 1, so the empty table grows to two entries and entry 0 stays a null
    // handle.
    ASSERT_TRUE(mesh.BindMaterial(&data, NameKeyOf("GLASS"), livery));
    ASSERT_EQ(data.boundMaterials.GetCount(), 2u);
    EXPECT_FALSE(data.boundMaterials[0]);
    EXPECT_EQ(data.boundMaterials[1], livery);
    EXPECT_FALSE(mesh.BindMaterial(&data, NameKeyOf("CHROME"), livery));
    EXPECT_FALSE(mesh.BindMaterial(nullptr, NameKeyOf("GLASS"), livery));
    // Both lists drop their handles first, so neither the mesh nor the data still refers to a
    // deleted material when it is destroyed at the end of the scope.
    mesh.materials.Clear();
    data.boundMaterials.Clear();
    classes.DeleteAll();
}

} // namespace
