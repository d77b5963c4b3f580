/*
 * Sends rays and spheres at collision shapes fixed to one bone and checks hits, contacts and
 * bounds. The queries take two 64-bit masks: the high word of the include mask picks the shape
 * lists, while the low words are matched against each shape's own mask. SetUp loads and links one
 * skeleton, and the tests then query it with a default frame, so the expected distances follow
 * from the bone's position plus the shape's local offset.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "engine/collision/ContactList.h"

#include <memory>

namespace {

// The low word 0xFF covers both masks used here, 0x1 of the sphere and 0x2 of the box.
constexpr uint64_t kAllLists = (uint64_t{BoneShapeKinds::kBoxes | BoneShapeKinds::kSpheresA | BoneShapeKinds::kSpheresB} << 32) | 0xFFu;

/// One bone at (0, 0, 10) under the root, holding a box whose near face is 3 along +z from the
/// origin and a sphere (list A) whose near point is 2 along +z.
class BoneShapesTest : public AnimTest {
protected:
    Skel_Z skel;
    SkelNodeFrame frame;

    // Loading sits in SetUp because a fatal failure here keeps the test body from running.
    void SetUp() override
    {
        SkelPayload payload = MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}});
        payload.bones[1].localPosition = {0.0f, 0.0f, 10.0f};
        // Centre at 10 - 7 = 3 on z; with radius 1 the near point is at 2.
        payload.spheresA.push_back({{0.0f, 0.0f, -7.0f}, 1.0f, 0x1u, 0u, NameKeyOf("TETE")});
        SkelPayload::Box box;
        box.box.rows[0].axis = {1.0f, 0.0f, 0.0f};
        box.box.rows[1].axis = {0.0f, 1.0f, 0.0f};
        box.box.rows[2].axis = {0.0f, 0.0f, 1.0f};
        // Centre at 10 - 6 = 4 on z; with a half extent of 1 the near face is at 3.
        box.box.SetCentre({0.0f, 0.0f, -6.0f});
        box.box.halfExtents = {1.0f, 1.0f, 1.0f};
        // Slightly more than the half diagonal, the square root of 3 or about 1.732, so a sphere
        // of this radius encloses the box.
        box.box.radius = 1.8f;
        box.mask = 0x2u;
        box.boneKey = NameKeyOf("TETE");
        payload.boxes.push_back(box);
        ASSERT_TRUE(LoadSkel(skel, payload));
        skel.LinkHandles();
    }

    static Segment RayAlongZ()
    {
        Segment ray;
        Segment_Init(ray, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 20.0f});
        return ray;
    }
};

TEST_F(BoneShapesTest, RayReportsTheNearestShapeWithItsListsKind)
{
    BoneShapeHit hit;
    // The ray crosses both shapes, and the sphere at 2 must win over the box at 3 whatever the
    // order in which the lists are walked.
    ASSERT_TRUE(skel.RayCastBoneShapes(frame, RayAlongZ(), hit, kAllLists, 0));
    EXPECT_NEAR(hit.contact.distance, 2.0f, 1e-4f);
    EXPECT_EQ(hit.surfaceFlagsHigh, BoneShapeKinds::kSpheresA);
    EXPECT_EQ(hit.surfaceFlagsLow, 0x1u);
    EXPECT_EQ(hit.bone->nameKey, NameKeyOf("TETE"));
    EXPECT_NEAR(hit.contact.normal.z, -1.0f, 1e-4f);

    BoneShapeHit boxOnly;
    ASSERT_TRUE(skel.RayCastBoneShapes(frame, RayAlongZ(), boxOnly, (uint64_t{BoneShapeKinds::kBoxes} << 32) | 0xFF, 0));
    EXPECT_NEAR(boxOnly.contact.distance, 3.0f, 1e-4f);
    EXPECT_EQ(boxOnly.surfaceFlagsHigh, BoneShapeKinds::kBoxes);
}

TEST_F(BoneShapesTest, NearerStoredHitIsKept)
{
    BoneShapeHit hit;
    // The hit is input as well as output: a valid one at distance 1 beats the sphere at 2, so the
    // call returns false and leaves it alone. Index 77 matches no shape of this skeleton and so
    // reveals any write.
    hit.valid = true;
    hit.contact.distance = 1.0f;
    hit.shapeIndex = 77;
    EXPECT_FALSE(skel.RayCastBoneShapes(frame, RayAlongZ(), hit, kAllLists, 0));
    EXPECT_EQ(hit.shapeIndex, 77u);
    EXPECT_FLOAT_EQ(hit.contact.distance, 1.0f);
}

TEST_F(BoneShapesTest, MasksAndHiddenBonesLeaveShapesOut)
{
    struct Case {
        const char* what;
        uint64_t include;
        uint64_t exclude;
        uint32_t boneFlags;
    };
    const Case cases[] = {
        {"include high word 0", 0xFFu, 0, 0},
        {"excluded by the low word", kAllLists, 0x3u, 0},
        {"include low word misses", (kAllLists & ~uint64_t{0xFF}) | 0x100u, 0, 0},
        {"bone flag 0x80", kAllLists, 0, BoneNode_Z::kFlagNoShapes},
    };
    BoneNode_Z* bone = skel.GetBoneBySlot(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bone is shared by all cases, so the flag left by the previous one is removed before
        // the new one is applied.
        bone->flags = (bone->flags & ~BoneNode_Z::kFlagNoShapes) | c.boneFlags;
        BoneShapeHit hit;
        EXPECT_FALSE(skel.RayCastBoneShapes(frame, RayAlongZ(), hit, c.include, c.exclude));
        auto contacts = std::make_unique<ContactList>();
        // This sphere spans 1.5 to 4.5 on z and would touch both shapes, so an empty list can come
        // only from the masks or the flag.
        EXPECT_FALSE(skel.CollideBoneShapes(frame, Sphere{{0.0f, 0.0f, 3.0f}, 1.5f}, *contacts, c.include, c.exclude));
        EXPECT_EQ(contacts->count, 0);
    }
}

TEST_F(BoneShapesTest, SphereQueryOnASphereCentreFacesUp)
{
    auto contacts = std::make_unique<ContactList>();
    const uint64_t spheresOnly = (uint64_t{BoneShapeKinds::kSpheresA} << 32) | 0xFF;
    // With both centres at z = 3 there is no direction between them, and the normal falls back to
    // +z. Depth is the distance from the query centre to the surface, negative inside: 0 - 1 = -1.
    // The contact lies on the stored sphere at 3 + 1 = 4.
    ASSERT_TRUE(skel.CollideBoneShapes(frame, Sphere{{0.0f, 0.0f, 3.0f}, 0.5f}, *contacts, spheresOnly, 0));
    ASSERT_EQ(contacts->count, 1);
    const Contact& contact = contacts->contacts[0];
    EXPECT_NEAR(contact.normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(contact.normal.y, 0.0f, 1e-6f);
    EXPECT_NEAR(contact.normal.z, 1.0f, 1e-6f);
    EXPECT_NEAR(contact.depth, -1.0f, 1e-5f);
    EXPECT_NEAR(contact.position.z, 4.0f, 1e-5f);
    // The ray test reports kSpheresA for this same sphere, so the two queries label it
    // differently.
    EXPECT_EQ(contact.material[2], BoneShapeKinds::kSpheresB) << "contacts of either sphere list carry 0x2000";
}

TEST_F(BoneShapesTest, BoxQueryFindsTheTouchedBoxInWorldSpace)
{
    auto contacts = std::make_unique<ContactList>();
    const uint64_t boxesOnly = (uint64_t{BoneShapeKinds::kBoxes} << 32) | 0xFF;
    ASSERT_TRUE(skel.CollideBoneShapes(frame, Sphere{{0.0f, 0.0f, 2.5f}, 1.0f}, *contacts, boxesOnly, 0));
    EXPECT_NEAR(contacts->contacts[0].normal.z, -1.0f, 1e-5f);
    // Measured from the query centre to the near face, 3 - 2.5 = 0.5; the query radius is not part
    // of it.
    EXPECT_NEAR(contacts->contacts[0].depth, 0.5f, 1e-5f);
    std::vector<BoneBoxRecord> touched;
    EXPECT_EQ(skel.CollectBoneBoxes(frame, Sphere{{0.0f, 0.0f, 2.5f}, 1.0f}, touched, 0xFF, 0), 1);
    // This sphere reaches 1 + 1 = 2, short of the face at 3. The result counts what this call
    // found, and the record of the earlier call stays in the vector.
    EXPECT_EQ(skel.CollectBoneBoxes(frame, Sphere{{0.0f, 0.0f, 1.0f}, 1.0f}, touched, 0xFF, 0), 0);
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_NEAR(touched[0].frame.centre.z, 4.0f, 1e-5f);
}

TEST_F(BoneShapesTest, MarkersDoNotGrowTheBounds)
{
    // Removes the sphere on TETE, which leaves the two added below as the only spheres.
    skel.spheresA.Clear();
    skel.spheresB.Add({{0.0f, 0.0f, 0.0f}, 1.0f, 0u, 0u, skel.GetBoneBySlot(25)});
    skel.spheresB.Add({{0.0f, 0.0f, 50.0f}, 1.0f, 0u, NameKeyOf("SHADOW"), skel.GetBoneBySlot(25)});
    skel.AddFlags(Skel_Z::kFlagBoundsUnset);
    EXPECT_TRUE(skel.ComputeBounds());
    // Exactly the unit sphere at the root: neither the keyed entry 50 units away nor the box from
    // SetUp counts.
    EXPECT_FLOAT_EQ(skel.bounds.radius, 1.0f);
    int32_t running = 0;
    EXPECT_EQ(skel.FindPointByKey(running, NameKeyOf("SHADOW")), &skel.spheresB[1]);
    EXPECT_EQ(running, 2) << "the running index is left after the match";
    // Resuming at index 2 finds nothing more, so a caller can loop until null to visit all points
    // of one key.
    EXPECT_EQ(skel.FindPointByKey(running, NameKeyOf("SHADOW")), nullptr);
    std::vector<BonePointRecord> points;
    EXPECT_EQ(skel.CollectBonePoints(frame, Sphere{{0.0f, 0.0f, 49.5f}, 1.0f}, points, 0xFF, 0), 0)
        << "mask 0 is never included";
}

} // namespace
