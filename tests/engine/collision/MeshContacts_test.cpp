/*
 * Checks the functions that add a contact between a sphere and another sphere, a box, a triangle
 * or a cylinder, and the sweep of a sphere over a grid of points. Each adder returns whether it
 * touched and, if so, writes one record with the surface point, the normal towards the sphere and
 * the kind words. The depth field holds the signed distance from the sphere's centre to the
 * surface, so it is below the radius on contact and negative once the centre is inside.
 */
#include "engine/collision/MeshContacts.h"

#include "engine/collision/ContactList.h"

#include <gtest/gtest.h>

namespace {

// The two words should come back in material[1] and material[2] of the record.
constexpr ContactKind kKind{0x42, 0x80};

void ExpectVec(const Vec3f& got, const Vec3f& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

OrientedBox UnitBox()
{
    OrientedBox box;
    MakeOrientedBox(box, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 2, 3});
    return box;
}

} // namespace

TEST(MeshContacts, SphereContactsPointFromTheStoredSphereAndCoincidentCentresFaceUpZ)
{
    ContactList list;
    // The centre is 3 away and the stored sphere's surface 3 - 2 = 1 away, under the query radius
    // of 1.5. With a radius of 1, as in the last call, the two are equal and there is no contact.
    ASSERT_TRUE(AddSphereSphereContact(list, Sphere{{3, 0, 0}, 1.5f}, Sphere{{0, 0, 0}, 2}, kKind));
    const Contact& c = list.contacts[0];
    ExpectVec(c.position, {2, 0, 0}, "on the stored sphere");
    ExpectVec(c.normal, {1, 0, 0}, "towards the query centre");
    EXPECT_FLOAT_EQ(c.depth, 1.0f);
    EXPECT_EQ(c.material[1], 0x42u);
    EXPECT_EQ(c.material[2], 0x80u);

    // Equal centres give no direction, so the normal falls back to +z; the distance is 0 - 2.
    ASSERT_TRUE(AddSphereSphereContact(list, Sphere{{0, 0, 0}, 1}, Sphere{{0, 0, 0}, 2}, kKind));
    ExpectVec(list.contacts[1].normal, {0, 0, 1}, "coincident centres");
    EXPECT_FLOAT_EQ(list.contacts[1].depth, -2.0f);
    EXPECT_FALSE(AddSphereSphereContact(list, Sphere{{3, 0, 0}, 1}, Sphere{{0, 0, 0}, 2}, kKind)) << "just touching";
    EXPECT_EQ(list.count, 2);
}

TEST(MeshContacts, BoxContactsPushOutOfTheNearestPointOrThroughTheNearestFace)
{
    const OrientedBox box = UnitBox();
    ContactList list;
    ASSERT_TRUE(AddBoxSphereContact(list, Sphere{{1.5f, 0, 0}, 1}, box, kKind));
    ExpectVec(list.contacts[0].position, {1, 0, 0}, "outside: the nearest point");
    ExpectVec(list.contacts[0].normal, {1, 0, 0}, "outside");
    EXPECT_NEAR(list.contacts[0].depth, 0.5f, 1e-5f);

    // The centre is inside, with faces 1, 0.5 and 3 away along x, y and z, so y wins. The point is
    // not on the face: with e = 0.5 and r = 1 it lies at 1.5 - (0.5 + 1) / 2 = 0.75.
    ASSERT_TRUE(AddBoxSphereContact(list, Sphere{{0, 1.5f, 0}, 1}, box, kKind));
    ExpectVec(list.contacts[1].normal, {0, 1, 0}, "inside: through the nearest face (y, 0.5 away)");
    EXPECT_NEAR(list.contacts[1].depth, -0.5f, 1e-5f);
    ExpectVec(list.contacts[1].position, {0, 0.75f, 0}, "C - n (e + r) / 2");

    // The x face is nearest at 1, but a centre coordinate of 0 has no sign. The contact is still
    // added and returns true, so a reader of the list has to cope with a zero normal.
    ASSERT_TRUE(AddBoxSphereContact(list, Sphere{{0, 0, 0}, 1}, box, kKind));
    ExpectVec(list.contacts[2].normal, {0, 0, 0}, "the exact centre gives a zero sign on the chosen axis");
    EXPECT_NEAR(list.contacts[2].depth, -1.0f, 1e-5f);

    EXPECT_FALSE(AddBoxSphereContact(list, Sphere{{2.5f, 0, 0}, 1}, box, kKind));
    EXPECT_EQ(list.count, 3);
}

TEST(MeshContacts, TriangleContactsTakeTheFaceOrTheNearestEdgeFromTheFrontOnly)
{
    const Vec3f a{0, 0, 0}, b{0, 0, 4}, c{4, 0, 0};   // faces +y
    ContactList list;
    ASSERT_TRUE(AddSphereTriangleContact(list, Sphere{{1, 0.5f, 1}, 1}, a, b, c, kKind));
    ExpectVec(list.contacts[0].position, {1, 0, 1}, "the projection inside");
    ExpectVec(list.contacts[0].normal, {0, 1, 0}, "the face");
    EXPECT_NEAR(list.contacts[0].depth, 0.5f, 1e-5f);

    // The projection falls outside the edge from a to b. The nearest edge point is 0.3 across and
    // 0.4 down, so 0.5 away.
    ASSERT_TRUE(AddSphereTriangleContact(list, Sphere{{-0.3f, 0.4f, 1}, 1}, a, b, c, kKind));
    ExpectVec(list.contacts[1].position, {0, 0, 1}, "the nearest edge point");
    EXPECT_NEAR(list.contacts[1].depth, 0.5f, 1e-5f);

    EXPECT_FALSE(AddSphereTriangleContact(list, Sphere{{1, -0.5f, 1}, 1}, a, b, c, kKind)) << "behind";
    EXPECT_FALSE(AddSphereTriangleContact(list, Sphere{{1, 1.5f, 1}, 1}, a, b, c, kKind)) << "too far";
    // The plane is just 0.5 away, but the nearest edge point is sqrt(1.5² + 0.5²) = 1.58 away,
    // beyond the radius.
    EXPECT_FALSE(AddSphereTriangleContact(list, Sphere{{-1.5f, 0.5f, 1}, 1}, a, b, c, kKind)) << "beside";
    // Two equal vertices leave no face normal, so there is no contact although the centre lies on
    // a vertex.
    EXPECT_FALSE(AddSphereTriangleContact(list, Sphere{{0, 0, 0}, 1}, a, a, c, kKind)) << "degenerate";
}

TEST(MeshContacts, CylinderContactsCoverBothCapsAndTheSide)
{
    // Axis from the origin along +y for 4, radius 1.
    const struct {
        const char* what;
        Vec3f centre;
        bool hit;
        Vec3f point;
        Vec3f normal;
        float value;
    } cases[] = {
        {"below the start cap, inside the disc", {0.5f, -0.5f, 0}, true, {0.5f, 0, 0}, {0, -1, 0}, 0.5f},
        {"below the start cap, beyond the rim", {2, -0.3f, 0}, false, {}, {}, 0},
        {"above the end cap", {0, 4.25f, 0.5f}, true, {0, 4, 0.5f}, {0, 1, 0}, 0.25f},
        {"beside the side", {1.5f, 2, 0}, true, {1, 2, 0}, {1, 0, 0}, 0.5f},
        {"too far from the side", {2.5f, 2, 0}, false, {}, {}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A new list for each case, so that a contact is record 0.
        ContactList list;
        ASSERT_EQ(AddCylinderSphereContact(list, Sphere{k.centre, 1}, {0, 0, 0}, {0, 1, 0}, 4, 1, kKind), k.hit);
        if (!k.hit)
            continue;
        ExpectVec(list.contacts[0].position, k.point, "point");
        ExpectVec(list.contacts[0].normal, k.normal, "normal");
        EXPECT_NEAR(list.contacts[0].depth, k.value, 1e-5f);
    }
}

TEST(MeshContacts, AFullListRewritesItsLastRecord)
{
    ContactList list;
    // Setting the count alone is enough to make the list full, as the adder goes by it. The
    // contact is still reported, at the cost of the record that was last.
    list.count = ContactList::kCapacity;
    ASSERT_TRUE(AddSphereSphereContact(list, Sphere{{3, 0, 0}, 1.5f}, Sphere{{0, 0, 0}, 2}, kKind));
    EXPECT_EQ(list.count, ContactList::kCapacity);
    ExpectVec(list.contacts[ContactList::kCapacity - 1].position, {2, 0, 0}, "record 255");
}

TEST(MeshContacts, AGridSweepStopsOnTheFacingTriangleOrAMarkedPoint)
{
    // A flat 2 × 2 patch at y = 0 over [0, 2]², wound so that its triangles face +y.
    Vec4f grid[9];
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x)
            grid[z * 3 + x] = Vec4f(static_cast<float>(x), 0, static_cast<float>(z), 0);
    // p00 p10 p11 faces -y with these axes: flip the rows so the patch faces up.
    Vec4f up[9];
    // Reversing the rows turns the winding: up[0] is (0, 0, 2), and (1, 0, 0) × (1, 0, -1) from it
    // points along +y. Unflipped, the sweep would come from behind.
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x)
            up[z * 3 + x] = grid[(2 - z) * 3 + x];
    Segment down;
    Segment_Init(down, {0.5f, 3, 0.5f}, {0.5f, -3, 0.5f});
    down.radius = 0.5f;
    GridSweepTouch touch;
    ASSERT_TRUE(SweepSphereGrid(down, up, 2, touch));
    // The parameter is a length, not a fraction of the sweep: the centre goes from y = 3 to y =
    // 0.5, one radius above the patch.
    EXPECT_NEAR(touch.parameter, 2.5f, 1e-4f) << "the sphere rests on the face";
    ExpectVec(touch.normal, {0, 1, 0}, "the plane");
    EXPECT_EQ(up[0].w, 0.0f) << "the far corner is out of reach";

    Segment past;
    // Starts beyond the patch corner (2, 0, 2) by 3 in x and in z, far more than the radius.
    Segment_Init(past, {5, 3, 5}, {5, -3, 5});
    past.radius = 0.5f;
    GridSweepTouch none;
    EXPECT_FALSE(SweepSphereGrid(past, up, 2, none));
}
