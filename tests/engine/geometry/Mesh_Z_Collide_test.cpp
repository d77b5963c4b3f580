/*
 * Places one small collision mesh in a scene and checks the answers it gives to rays, swept
 * spheres, resting spheres, movers, volume collectors and curve searches. The early tests go
 * through the world's mover queries, while the later ones call the mesh directly with a
 * DirectQuery that holds the hit record and contact list to be filled. Shapes are defined in mesh
 * space and results come back in world space, so expected values are the local numbers shifted by
 * the node's position. Include and exclude masks decide which shapes take part.
 */
#include "engine/geometry/Lod_Z.h"
#include "engine/geometry/Mesh_Z.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/physics/MoverQueries.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "tests/support/MoverScene.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

namespace {

/// A mesh around (300, 0, 300): a box whose top is at y = 1, a sphere of radius 1 at
/// (5, 3, 0) and a triangle at y = 4 over x in [-6, -2] under its collision tree, all in the
/// mesh's space; box and sphere masks 2 (the box again with mask 8), the triangle's material a
/// new one's (7).
void FillMesh(Mesh_Z& mesh)
{
    // The frame's rows are the box axes scaled by its half extents, so this box spans 3 units
    // either way in x and z and 1 in y.
    CollisionBox box{};
    box.frame = Mat4x4::Identity();
    box.frame.SetRow(0, Vec3f(3.0f, 0.0f, 0.0f));
    box.frame.SetRow(1, Vec3f(0.0f, 1.0f, 0.0f));
    box.frame.SetRow(2, Vec3f(0.0f, 0.0f, 3.0f));
    box.frame.SetTranslation(Vec3f(0.0f, 0.0f, 0.0f));
    box.mask = 2;
    mesh.boxes.Add(box);
    box.mask = 8;   // the same box for the movers' ground probe, which asks for mask 8 alone
    mesh.boxes.Add(box);
    mesh.spheres.Add(CollisionSphere{Sphere{Vec3f(5.0f, 3.0f, 0.0f), 1.0f}, 2, 0});
    // Points are stored as 16-bit integers at 1024 steps per unit, which limits coordinates to
    // just under 32 units from the origin. For example, -6 becomes -6144.
    for (const Vec3f& p : {Vec3f(-6.0f, 4.0f, -2.0f), Vec3f(-2.0f, 4.0f, -2.0f), Vec3f(-4.0f, 4.0f, 2.0f)})
        mesh.packedPoints.Add(QuantizedPoint{static_cast<int16_t>(p.x * 1024.0f), static_cast<int16_t>(p.y * 1024.0f),
                                             static_cast<int16_t>(p.z * 1024.0f)});
    mesh.triangles.Add(CollisionTriangle{{0, 2, 1}, 0});   // wound to face up
    // The build needs the points and triangles already in place. The fatal assertion is allowed
    // because this is a void function, but it leaves only FillMesh, so the fixture's constructor
    // would carry on.
    ASSERT_TRUE(CollisionTree_Build(mesh.packedPoints, mesh.triangles, mesh.treeNodes));
    // The value exceeds the distance to the farthest shape point, the triangle corner (-6, 4, -2),
    // which is about 7.5 from the origin.
    mesh.bounds[3] = 10.0f;
    mesh.flags = 0;
}

} // namespace

// GoogleTest builds a new fixture for each test, so tests may change the mesh's masks, flags and
// edges without affecting one another.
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
        // The mesh is a member of this class and is destroyed before the base fixture, so the node
        // must let go of it first.
        meshNode->SetObject(nullptr);
        // Holds for every test here: a finished query must not leave its mark on the node.
        EXPECT_EQ(meshNode->flags & kSeadQueryMarkBit, 0u);
    }

    // Casts straight down through the mesh from y = 20 to y = -20. A miss returns -100, which no
    // hit on that ray can produce.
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
    // The four columns meet the box top at 1, the sphere's top at 3 + 1 = 4, the triangle at local
    // x = -4, and nothing. The triangle's looser tolerance is about two quantization steps of
    // 1/1024.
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
    // The box's near face is at 300 - 3 = 297, and the centre stops one radius of 0.5 before it.
    EXPECT_NEAR(hit.ray.point.x, 296.5f, 1e-3f) << "the sphere's centre at contact";
    EXPECT_NEAR(hit.ray.normal.x, -1.0f, 1e-4f);
}

TEST_F(MeshCollideTest, AMoverWithNamedSpheresIsPlacedOnTheMeshAndProbesIt)
{
    Lod_Z lod;
    // The sphere's lowest point is the node's origin, so a node standing on the box top has y = 1
    // and its body sphere's centre is at 1.5.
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
    // The mover is taken out of collision for the move and put back by RestoreCollision. The two
    // calls belong together, and the kQueryable check below confirms that the node can be queried
    // again.
    mover.ExcludeFromCollision(0.02f);
    mover.MoveWithCollision(query, Vec3f(301.0f, 1.0f, 301.0f), target, delta, next, 0.02f);
    mover.RestoreCollision(query);
    EXPECT_NEAR(target.y, 1.0f, 1e-4f) << "the target snaps to the mesh below it";
    EXPECT_NE(mover.moveFlagsHigh & ObjectMove_Z::kHighGroundFound, 0u);
    EXPECT_NE(node.flags & Node_Z::kQueryable, 0u);
    // The Lod_Z is local to this test, so the node must drop its pointer before the object goes
    // out of scope.
    node.SetObject(nullptr);
}

TEST_F(MeshCollideTest, TheCollectorsHandOverTheVolumesReachingTheSphereInWorldSpace)
{
    // The new masks share a bit with the include values used below: 0x80 is in 0x3480 and 0x100 is
    // in 0x3900. The second box keeps mask 8, which is not in 0x3480, so only one box is
    // collected.
    mesh.boxes[0].mask = 0x80;
    mesh.spheres[0].mask = 0x100;
    const Mat4x4& world = meshNode->GetWorldMatrix();
    std::vector<EnvironmentBox> boxes;
    std::vector<EnvironmentSphere> spheres;
    std::vector<EnvironmentTriangle> triangles;
    const Sphere near{Vec3f(300.0f, 2.0f, 300.0f), 6.0f};
    EXPECT_EQ(mesh.CollectBoxes(world, near, 0x3480, 8, 42, boxes), 1);
    EXPECT_EQ(mesh.CollectSpheres(world, near, 0x3900, 8, 42, spheres), 1);
    EXPECT_EQ(mesh.CollectTriangles(world, near, 0x3487, 8, 42, INT32_MAX, triangles), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].frame.centre.x, 300.0f, 1e-4f);
    EXPECT_NEAR(boxes[0].frame.halfExtents.x, 3.0f, 1e-4f);
    EXPECT_EQ(boxes[0].ownerKey, 42u);
    EXPECT_NEAR(spheres[0].sphere.centre.x, 305.0f, 1e-4f);
    EXPECT_NEAR(triangles[0].triangle.planeNormal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(triangles[0].triangle.planeOffset, 4.0f, 2e-3f);

    // A box outside the include mask, a far sphere: nothing more.
    mesh.boxes[0].mask = 0x8;
    // The return value counts what this call added, not the size of the list: boxes still holds
    // the entry from the earlier call.
    EXPECT_EQ(mesh.CollectBoxes(world, near, 0x3480, 8, 42, boxes), 0);
    EXPECT_EQ(mesh.CollectSpheres(world, Sphere{Vec3f(0.0f, 0.0f, 0.0f), 1.0f}, 0x3900, 8, 42, spheres), 0);
    EXPECT_EQ(mesh.CollectTriangles(world, Sphere{Vec3f(0.0f, 0.0f, 0.0f), 1.0f}, 0x3487, 8, 42, INT32_MAX, triangles), 0);
}

namespace {

/// One direct query on the fixture's node with the caller values {include low, include high,
/// exclude low, exclude high}.
struct DirectQuery {
    MoveHit hit;
    ContactList contacts;
    SeadHitReport report;

    // The report points at this object's own hit and contacts, so a copied DirectQuery would still
    // write into the original. The starting distance of 100 is longer than the 40-unit rays, so a
    // first hit always counts as nearer.
    DirectQuery()
    {
        hit.Reset(100.0f);
        report.nearest = &hit;
        report.contacts = &contacts;
    }
    // The result keeps raw pointers to the report and the shape, so both must stay alive until the
    // query returns.
    ObjectTestArgs Args(Node_Z* node, const void* shape, const std::array<uint32_t, 4>& values, ObjectDatas_Z* datas = nullptr)
    {
        return ObjectTestArgs{node, datas, shape, &report, {values[0], values[1], values[2], values[3]}};
    }
};

Segment Down(float x, float z)
{
    Segment s;
    Segment_Init(s, Vec3f(x, 20.0f, z), Vec3f(x, -20.0f, z));
    return s;
}

} // namespace

TEST_F(MeshCollideTest, TheIncludeHighWordPicksTheShapesAndTheirKinds)
{
    // Each row selects shape kinds through the include high word. At x = 305 with 0xC0, boxes and
    // triangles are both allowed, but the box ends at 303 and the triangle lies on the other side,
    // so the ray misses. A box or sphere hit reports its mask and kind bit, while a triangle hit
    // reports its material's 7.
    const struct {
        const char* what;
        float x;
        uint32_t includeHigh;
        bool hit;
        float y;
        uint32_t kindLow;
        uint32_t kindHigh;
        int32_t element;
    } cases[] = {
        {"boxes", 300, 0x80, true, 1, 2, 0x80, 0},
        {"triangles only: the box is not tested", 300, 0x40, false, 0, 0, 0, 0},
        {"spheres", 305, 0x100, true, 4, 2, 0x100, 0},
        {"no sphere without 0x100", 305, 0xC0, false, 0, 0, 0, 0},
        {"the triangle walked for any of 0x1C0", 296, 0x40, true, 4, 7, 0, 0},
        {"nothing without 0x1C0", 300, 0x20, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DirectQuery q;
        const Segment ray = Down(c.x, 300.0f);
        EXPECT_EQ(mesh.Collide(q.Args(meshNode, &ray, {2, c.includeHigh, 0, 0})), c.hit);
        ASSERT_EQ(q.hit.valid != 0, c.hit);
        // The remaining columns of a miss row are only fillers.
        if (!c.hit)
            continue;
        EXPECT_NEAR(q.hit.ray.point.y, c.y, 2e-3f);
        EXPECT_NEAR(q.hit.ray.distance, 20.0f - c.y, 2e-3f);
        EXPECT_EQ(q.hit.surfaceLow, c.kindLow);
        EXPECT_EQ(q.hit.surfaceHigh, c.kindHigh);
        EXPECT_EQ(q.hit.ray.primitiveIndex, c.element);
        EXPECT_EQ(q.hit.node, meshNode);
    }
}

TEST_F(MeshCollideTest, AnAnimatedMeshOrAHiddenDataObjectNeverAnswers)
{
    // The ray and the sphere would both meet the box under normal conditions, so a false answer
    // can come only from the hidden flag or the animated flag.
    const Segment ray = Down(300.0f, 300.0f);
    const Sphere sphere{Vec3f(300.0f, 1.5f, 300.0f), 1.0f};
    ObjectDatas_Z datas;
    datas.SetFlags(ObjectDatas_Z::kFlagHiddenEverywhere);
    DirectQuery q;
    EXPECT_FALSE(mesh.Collide(q.Args(meshNode, &ray, {2, 0x1C0, 0, 0}, &datas)));
    EXPECT_FALSE(mesh.CollideBox(q.Args(meshNode, &sphere, {2, 0x1C0, 0, 0}, &datas)));
    mesh.flags |= Mesh_Z::kFlagAnimatedGroups;
    EXPECT_FALSE(mesh.Collide(q.Args(meshNode, &ray, {2, 0x1C0, 0, 0})));
    EXPECT_FALSE(mesh.CollideQueryA(q.Args(meshNode, &ray, {2, 0x1C0, 0, 0})));
    EXPECT_FALSE(mesh.CollideBox(q.Args(meshNode, &sphere, {2, 0x1C0, 0, 0})));
    std::vector<EnvironmentBox> boxes;
    EXPECT_EQ(mesh.CollectBoxes(meshNode->GetWorldMatrix(), sphere, 0xFF, 0, 0, boxes), 0);
    // One query object served all the calls, so these checks show that none of them wrote a hit or
    // a contact.
    EXPECT_EQ(q.hit.valid, 0);
    EXPECT_EQ(q.contacts.count, 0);
}

TEST_F(MeshCollideTest, ARecordKeepsTheNearerHitAndASweepAnswersOnlyWhenItWrote)
{
    DirectQuery q;
    const Segment ray = Down(300.0f, 300.0f);
    ASSERT_TRUE(mesh.Collide(q.Args(meshNode, &ray, {2, 0x1C0, 0, 0})));
    q.hit.ray.distance = 5.0f;   // an earlier, nearer hit
    // The answer is true because the record is still marked valid from the first call, even though
    // nothing was written. A caller cannot take true from Collide as a sign of a new hit.
    EXPECT_TRUE(mesh.Collide(q.Args(meshNode, &ray, {2, 0x1C0, 0, 0}))) << "the record's hit byte";
    EXPECT_FLOAT_EQ(q.hit.ray.distance, 5.0f);

    Segment sweep = Down(300.0f, 300.0f);
    sweep.radius = 0.5f;
    DirectQuery s;
    ASSERT_TRUE(mesh.CollideQueryA(s.Args(meshNode, &sweep, {2, 0x1C0, 0, 0})));
    EXPECT_NEAR(s.hit.ray.point.y, 1.5f, 1e-3f) << "the sphere's centre resting on the box";
    EXPECT_EQ(s.hit.ray.primitiveIndex, -1) << "a sweep records no element";
    // A sweep must be strictly nearer than the record to write it, so repeating the same sweep
    // returns false.
    EXPECT_FALSE(mesh.CollideQueryA(s.Args(meshNode, &sweep, {2, 0x1C0, 0, 0}))) << "the same distance again";
}

TEST_F(MeshCollideTest, SphereContactsComeInWorldSpaceFromBoxesSpheresAndTrianglesOrEdges)
{
    // The sphere reaches down to y = 0.5, below the box top at 1. The contact is reported on the
    // box's surface, not at the sphere's centre.
    const Sphere onBox{Vec3f(300.0f, 1.5f, 300.0f), 1.0f};
    DirectQuery q;
    ASSERT_TRUE(mesh.CollideBox(q.Args(meshNode, &onBox, {2, 0x1C0, 0, 0})));
    ASSERT_EQ(q.contacts.count, 1);
    EXPECT_NEAR(q.contacts.contacts[0].position.x, 300.0f, 1e-4f);
    EXPECT_NEAR(q.contacts.contacts[0].position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(q.contacts.contacts[0].normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(q.contacts.contacts[0].material[2], 0x80u);
    EXPECT_EQ(q.contacts.contacts[0].extra[1], meshNode->GetHandle().Value());

    const Sphere onTriangle{Vec3f(296.0f, 4.5f, 300.0f), 1.0f};
    DirectQuery t;
    ASSERT_TRUE(mesh.CollideBox(t.Args(meshNode, &onTriangle, {2, 0x1C0, 0, 0})));
    ASSERT_EQ(t.contacts.count, 1);
    EXPECT_EQ(t.contacts.contacts[0].material[1], 7u);
    // The centre is 0.5 above the triangle and the radius is 1, leaving 0.5 of penetration.
    EXPECT_NEAR(t.contacts.contacts[0].depth, 0.5f, 2e-3f);

    // With 0x20 the edges answer instead of the triangles: one edge along the triangle's side.
    CollisionEdge edge{};
    // The bounding sphere is centred between points 0 and 1, which are 4 apart, so a radius of 2
    // just encloses the edge.
    edge.sphere = Sphere{Vec3f(-4.0f, 4.0f, -2.0f), 2.0f};
    edge.mask = 2;
    edge.pointA = 0;
    edge.pointB = 1;
    mesh.edges.Add(edge);
    // World z = 298 is local z = -2, directly above the edge, so the nearest point is straight
    // below the centre at y = 4.
    const Sphere onEdge{Vec3f(296.0f, 4.5f, 298.0f), 1.0f};
    DirectQuery e;
    ASSERT_TRUE(mesh.CollideBox(e.Args(meshNode, &onEdge, {2, 0x20, 0, 0})));
    ASSERT_EQ(e.contacts.count, 1);
    EXPECT_NEAR(e.contacts.contacts[0].position.y, 4.0f, 2e-3f);
    EXPECT_NEAR(e.contacts.contacts[0].position.z, 298.0f, 2e-3f);
    EXPECT_EQ(e.contacts.contacts[0].material[1], 2u);
    DirectQuery none;
    EXPECT_FALSE(mesh.CollideBox(none.Args(meshNode, &onTriangle, {2, 0x20, 0, 0}))) << "the triangle is not walked";
}

TEST_F(MeshCollideTest, AListFullBeforeTheQueryConvertsOnlyItsLastRecord)
{
    const Sphere onBox{Vec3f(300.0f, 1.5f, 300.0f), 1.0f};
    DirectQuery q;
    // With no free slot, the new contact goes into the last record and the count stays the same.
    // Only that record may be converted to world space, as the earlier ones already belong to
    // other queries.
    q.contacts.count = ContactList::kCapacity;
    q.contacts.contacts[0].position = Vec3f(1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(mesh.CollideBox(q.Args(meshNode, &onBox, {2, 0x80, 0, 0})));
    EXPECT_EQ(q.contacts.count, ContactList::kCapacity);
    EXPECT_NEAR(q.contacts.contacts[255].position.x, 300.0f, 1e-4f) << "record 255 in the world";
    EXPECT_FLOAT_EQ(q.contacts.contacts[0].position.x, 1.0f) << "the others untouched";

    // A full list the mesh does not touch keeps its last record as it was (not converted twice).
    const Sphere far{Vec3f(300.0f, 8.0f, 300.0f), 1.0f};
    const Vec3f before = q.contacts.contacts[255].position;
    // Raising the node by 5 makes a repeated conversion visible, since it would move the stored y
    // from 1 to 6. The box top is now at 6 and the sphere's lowest point is at 7, so they do not
    // touch.
    meshNode->SetPosition(Vec3f(300.0f, 5.0f, 300.0f));
    meshNode->Update();
    EXPECT_FALSE(mesh.CollideBox(q.Args(meshNode, &far, {2, 0x80, 0, 0})));
    EXPECT_FLOAT_EQ(q.contacts.contacts[255].position.y, before.y);
}

TEST_F(MeshCollideTest, TheNearestCurvePointFollowsTheMaskedEdgesOnly)
{
    // Packed points 0 and 1 run along x at y = 4, z = -2 (mesh space); a third edge is parallel.
    const auto addEdge = [&](uint16_t a, uint16_t b, uint32_t mask, uint8_t flags) {
        CollisionEdge e{};
        e.mask = mask;
        e.flags = flags;
        e.pointA = a;
        e.pointB = b;
        mesh.edges.Add(e);
    };
    addEdge(0, 1, 2, 0);   // mask without bit 0: never a candidate
    addEdge(0, 1, 1, 1);   // flipped side normal
    Segment across;
    // Crosses the edge at x = 295, just 0.1 above it. In world space the edge runs from x = 294 to
    // 298, so the crossing is 1 unit along its length of 4, giving 0.25.
    Segment_Init(across, Vec3f(295.0f, 4.1f, 297.0f), Vec3f(295.0f, 4.1f, 299.0f));
    CurvePointResult found;
    ASSERT_TRUE(mesh.FindNearestCurvePoint(*meshNode, nullptr, across, found));
    EXPECT_EQ(found.curve, 1);
    EXPECT_NEAR(found.point.x, 295.0f, 2e-3f);
    EXPECT_NEAR(found.point.z, 298.0f, 2e-3f);
    EXPECT_NEAR(found.parameter, 0.25f, 1e-3f) << "s / L: 1 of the edge's 4";
    EXPECT_NEAR(found.normal.z, -1.0f, 1e-4f) << "up x edge for flag bit 0";
    // Clearing the flag reverses the normal: the edge runs along +x, and x cross up is +z.
    mesh.edges[1].flags = 0;
    ASSERT_TRUE(mesh.FindNearestCurvePoint(*meshNode, nullptr, across, found));
    EXPECT_NEAR(found.normal.z, 1.0f, 1e-4f) << "edge x up";

    Segment along;
    // This segment lies exactly on the edge, yet it is refused because parallel lines have no
    // single nearest point.
    Segment_Init(along, Vec3f(295.0f, 4.0f, 298.0f), Vec3f(297.0f, 4.0f, 298.0f));
    EXPECT_FALSE(mesh.FindNearestCurvePoint(*meshNode, nullptr, along, found)) << "parallel";
    Segment far;
    // Takes the same path as the first segment but 2 units above the edge, so height alone rules
    // it out.
    Segment_Init(far, Vec3f(295.0f, 6.0f, 297.0f), Vec3f(295.0f, 6.0f, 299.0f));
    EXPECT_FALSE(mesh.FindNearestCurvePoint(*meshNode, nullptr, far, found)) << "too far above";
}
