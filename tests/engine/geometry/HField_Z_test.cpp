/*
 * Builds small height fields in memory and checks ray casts, sphere contacts, triangle gathering
 * and cell ranges against values worked out by hand. The fixture hangs one field on a node at the
 * identity and puts its own matrix buffers and triangle cache into the global slots for the length
 * of a test. AddPatch fills the samples, Args packs node and shape into a query, and answers land
 * in the hit and the contact list that the report points at. Both outlive a query: CastDown clears
 * the hit before each cast, while the contacts carry over from one call to the next.
 */
#include "engine/geometry/HField_Z.h"

#include "engine/collision/ContactList.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/physics/HeightFieldCache_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/MoveHit.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A height field of one patch (cells of 2 units, subdivision 3) on its own node at the identity,
/// with the shared patch-geometry cache and a triangle cache of the test's own.
class HFieldFixture : public testing::Test {
protected:
    // Both factories are registered before Make asks for their classes by name. The report keeps
    // the addresses of hit and contacts, so queries write straight into the fixture's members.
    HFieldFixture()
    {
        classes->RegisterClass(nullptr, "HField_Z", []() -> BaseObject_Z* { return new HField_Z(); });
        classes->RegisterClass(nullptr, "Node_Z", []() -> BaseObject_Z* { return new Node_Z(); });
        field = &classes.Make<HField_Z>("HField_Z", "FIELD");
        placed = &classes.Make<Node_Z>("Node_Z", "FIELD_NODE");
        placed->SetWorldMatrix(Mat4x4::Identity());
        placed->object = field;
        report.nearest = &hit;
        report.contacts = &contacts;
        hit.Reset();
        triangles.Reset();
    }
    // The node lets go of the field before DeleteAll destroys it. The height-field cache has no
    // scoped slot here, so it is deleted and nulled by hand; otherwise the next test would start
    // with slots filled for patches that no longer exist. Members are destroyed after this body,
    // so the matrix buffers are still in place while the objects go.
    ~HFieldFixture() override
    {
        placed->object = nullptr;
        classes.DeleteAll();
        delete gData.heightFieldCache;
        gData.heightFieldCache = nullptr;
    }
    /// A patch of x by z cells, every cell's samples given by height(i, j) within the cell.
    template <class Height>
    void AddPatch(int32_t x, int32_t z, Height&& height)
    {
        // The reference holds only until the next emplace_back on the field's patches, so it must
        // not outlive this call.
        HFieldPatch& patch = field->patches.emplace_back();
        patch.cellSize = 2.0f;
        patch.exponent = 3;
        patch.Resize(x, z);
        for (int32_t cz = 0; cz < z; ++cz)
            for (int32_t cx = 0; cx < x; ++cx) {
                std::vector<float> samples;
                // Subdivision 3 cuts a cell side into 8 steps and so needs 9 samples, 81 for the
                // cell. They are stored row by row with i running fastest, which puts sample (i,
                // j) at 9 j + i.
                for (int j = 0; j < 9; ++j)
                    for (int i = 0; i < 9; ++i)
                        samples.push_back(height(cx, cz, i, j));
                patch.SetCellHeights(cx, cz, std::move(samples));
            }
    }
    // The shape travels as an untyped pointer, so the compiler can't catch a mismatch: Collide is
    // given a Segment and CollideBox a Sphere. The shape must stay alive until the query returns.
    ObjectTestArgs Args(const void* shape) { return ObjectTestArgs{placed, nullptr, shape, &report, {0, 0, 0, 0}}; }
    // The ray runs from y = 10 down to y = -10, so a surface at height h is met at distance 10 -
    // h, and heights outside that span would be missed.
    bool CastDown(float x, float z)
    {
        Segment down;
        down.origin = Vec3f(x, 10.0f, z);
        down.direction = Vec3f(0.0f, -1.0f, 0.0f);
        down.length = 20.0f;
        hit.Reset();
        return field->Collide(Args(&down));
    }

    TestClassManager classes;
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    // Each slot is declared after the buffer it points at. Destruction runs in reverse, so the
    // slot is gone before its buffer.
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    ColTriangleCache_Z triangles;
    ScopedSlot<ColTriangleCache_Z> triangleSlot{gData.colTriangleCache, &triangles};
    HField_Z* field = nullptr;
    Node_Z* placed = nullptr;
    MoveHit hit;
    ContactList contacts;
    SeadHitReport report;
};

TEST_F(HFieldFixture, AFieldWithoutPatchesAnswersNoHitAndNoContact)
{
    EXPECT_FALSE(CastDown(0.0f, 0.0f));
    EXPECT_EQ(hit.valid, 0);
    const Sphere sphere{Vec3f(), 5.0f};
    EXPECT_FALSE(field->CollideBox(Args(&sphere)));
    EXPECT_EQ(contacts.count, 0);
    std::vector<EnvironmentTriangle> out;
    EXPECT_EQ(field->CollectTriangles(Mat4x4::Identity(), sphere, ~0ull, 0, 0, 100, out), 0);
}

TEST_F(HFieldFixture, ACastDownHitsAtTheSampledHeightWithTheFieldsKind)
{
    // A slope rising along x within each cell: sample i of a row stands at 0.25 i.
    AddPatch(2, 2, [](int32_t, int32_t, int i, int) { return 0.25f * static_cast<float>(i); });
    ASSERT_TRUE(CastDown(0.0f, 0.0f));
    EXPECT_EQ(hit.surfaceHigh, HField_Z::kHitKind);
    EXPECT_EQ(hit.object, field);
    // Cell (0, 0) runs from -1 to 1 in x: x = 0 is halfway, sample 4, height 1.
    EXPECT_NEAR(hit.ray.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.ray.distance, 9.0f, 1e-4f);
    // Samples are 2 / 8 = 0.25 apart. From the cell's edge at -1, x = -0.75 is one step in: sample
    // 1, height 0.25. The slope ignores z, so 0.3 has no effect.
    ASSERT_TRUE(CastDown(-0.75f, 0.3f));
    EXPECT_NEAR(hit.ray.point.y, 0.25f, 1e-4f);
    EXPECT_FALSE(CastDown(10.0f, 10.0f)) << "a cast beside the patch reads no cell";
    EXPECT_FALSE(CastDown(-30.0f, 0.0f));
}

TEST_F(HFieldFixture, The101stCellBuiltEvictsTheLeastRecentlyUsedWhichIsBuiltAgainWhenQueried)
{
    // Each cell is flat at its index modulo 3, so neighbours differ and heights taken from the
    // wrong cell would show.
    AddPatch(101, 1, [](int32_t x, int32_t, int, int) { return static_cast<float>(x % 3); });
    const HFieldPatch& patch = field->patches[0];
    // Cell centres lie 2 units apart, so the cast at 2x goes through the middle of cell x and uses
    // that cell alone. The loop fills 100 slots in order and leaves cell 0 the least recently
    // used.
    for (int32_t x = 0; x < 100; ++x)
        ASSERT_TRUE(CastDown(2.0f * static_cast<float>(x), 0.0f)) << x;
    EXPECT_NE(patch.cells[0].cacheSlot, HeightFieldCache_Z::kNone);
    ASSERT_TRUE(CastDown(200.0f, 0.0f));
    EXPECT_EQ(patch.cells[0].cacheSlot, HeightFieldCache_Z::kNone) << "the first cell built gave way";
    EXPECT_NE(patch.cells[1].cacheSlot, HeightFieldCache_Z::kNone);
    EXPECT_NE(patch.cells[100].cacheSlot, HeightFieldCache_Z::kNone);
    ASSERT_TRUE(CastDown(0.0f, 0.0f));
    // Cell 1, which gives way here, stood at height 1, so leftovers from it would read 1 instead
    // of cell 0's height 0.
    EXPECT_NEAR(hit.ray.point.y, 0.0f, 1e-4f);
    EXPECT_NE(patch.cells[0].cacheSlot, HeightFieldCache_Z::kNone) << "built again";
    EXPECT_EQ(patch.cells[1].cacheSlot, HeightFieldCache_Z::kNone) << "the next least recently used gave way";
}

TEST_F(HFieldFixture, SphereContactsTakeTheNodeAndAFullListNamesItsOverflowOwnerOnce)
{
    AddPatch(1, 1, [](int32_t, int32_t, int, int) { return 0.0f; });
    // The sphere's lowest point is 0.2 - 0.3 = -0.1, so it dips 0.1 below the flat field and must
    // touch it.
    const Sphere sphere{Vec3f(0.0f, 0.2f, 0.0f), 0.3f};
    ASSERT_TRUE(field->CollideBox(Args(&sphere)));
    ASSERT_GT(contacts.count, 0);
    EXPECT_NEAR(contacts.contacts[0].normal.y, 1.0f, 1e-5f);
    EXPECT_EQ(contacts.overflowOwner, 0u);

    // Setting the count alone makes the list look full. The sphere still touches the field, but
    // with no room for a contact the query answers false and records the node's handle as the
    // owner.
    contacts.count = ContactList::kCapacity;
    EXPECT_FALSE(field->CollideBox(Args(&sphere)));
    EXPECT_EQ(contacts.overflowOwner, placed->GetHandle().Value());
    EXPECT_NE(contacts.overflowOwner, 0u);
    contacts.overflowOwner = 99;
    field->CollideBox(Args(&sphere));
    EXPECT_EQ(contacts.overflowOwner, 99u) << "an owner already recorded stays";
}

TEST_F(HFieldFixture, GatheredTrianglesAreCachedPerCellAndCarryTheTag)
{
    AddPatch(2, 1, [](int32_t, int32_t, int, int) { return 0.0f; });
    std::vector<EnvironmentTriangle> out;
    // The sphere spans -0.1 to 0.3 in x, well inside cell 0, which runs from -1 to 1. Cell 1
    // begins at x = 1 and stays untouched.
    const Sphere small{Vec3f(0.1f, 0.05f, 0.1f), 0.2f};
    const int32_t first = field->CollectTriangles(Mat4x4::Identity(), small, ~0ull, 0, 77, 1000, out);
    EXPECT_GT(first, 0);
    // A full cell has 8 by 8 squares of two triangles, 128 in all; a count below that shows the
    // sphere filters them.
    EXPECT_LT(first, 128) << "only triangles that touch the sphere";
    EXPECT_EQ(out[0].ownerKey, 77u);
    EXPECT_NE(triangles.FindOwned(field, 0), nullptr) << "the cell's 128 triangles are kept";
    EXPECT_EQ(triangles.FindOwned(field, 1), nullptr) << "the cell the sphere does not reach is not built";
    out.clear();
    // Cell 0 is now in the cache, so the sphere filter has to work on kept triangles just as on
    // new ones to reach the same count.
    EXPECT_EQ(field->CollectTriangles(Mat4x4::Identity(), small, ~0ull, 0, 77, 1000, out), first);
}

TEST(HFieldCells, ARangeIsClampedToThePatchBeforeAnyCellIsRead)
{
    HFieldPatch patch;
    patch.cellSize = 2.0f;
    patch.originX = 1.0f;
    patch.Resize(4, 3);
    // The expected last index is one past the final cell: the range that covers the whole 4 by 3
    // patch ends at {4, 3}, and the single value z = 0 gives 0 to 1, one row.
    struct Case {
        float x0, x1, z0, z1;
        bool any;
        int32_t first[2];
        int32_t last[2];
    };
    const Case cases[] = {
        {-1.0f, 0.5f, 0.0f, 0.0f, true, {0, 0}, {2, 1}},
        {-100.0f, 100.0f, -100.0f, 100.0f, true, {0, 0}, {4, 3}},
        {50.0f, 60.0f, 0.0f, 0.0f, false, {}, {}},
        {-60.0f, -50.0f, 0.0f, 0.0f, false, {}, {}},
    };
    for (const Case& c : cases) {
        // Starting at -1, which no expected range contains, makes an output that was never written
        // fail the checks.
        int32_t first[2] = {-1, -1};
        int32_t last[2] = {-1, -1};
        ASSERT_EQ(HField_Z::CellRange(patch, c.x0, c.x1, c.z0, c.z1, first, last), c.any) << c.x0;
        // When the range misses the patch only the false answer counts; the indices are not
        // compared.
        if (!c.any)
            continue;
        EXPECT_EQ(first[0], c.first[0]) << c.x0;
        EXPECT_EQ(first[1], c.first[1]) << c.x0;
        EXPECT_EQ(last[0], c.last[0]) << c.x0;
        EXPECT_EQ(last[1], c.last[1]) << c.x0;
    }
}

} // namespace
