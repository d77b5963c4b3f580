/*
 * Drives the ring of top cells and the tree below it through DecorWorld passes, and checks which
 * cells exist, which are generated and which draw commands come out. Several tests start with a
 * pass of budget 0, which builds and splits cells but generates nothing; two of them then set
 * flags or primitive ids by hand to bring about the state they need. Pass drains the queue after
 * counting, so a later pass counts no command of an earlier one. The last test works on bare
 * objects without a world.
 */
#include "tests/worldgen/decor/DecorFixture.h"

#include "worldgen/decor/DecorKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kTop = cA_ContainerDecorStructure::kTopSize;

// The letters follow the order of the kind slots, so a comparison checks the order of the kinds as
// well as their presence. A kind that is none of the three named types comes out as M.
std::string KindsOf(const cA_BaseDecorObject& cell)
{
    std::string kinds;
    for (uint32_t i = 0; i < cell.KindCount(); ++i) {
        const cA_BaseDecorObject* k = cell.Kind(i);
        kinds += dynamic_cast<const cA_PaysageObject*>(k)  ? "L"
                 : dynamic_cast<const cA_TreesObject*>(k)  ? "T"
                 : dynamic_cast<const cA_BushesObject*>(k) ? "B"
                                                           : "M";
    }
    return kinds;
}

} // namespace

TEST(DecorRing, KeepsFortyNineTopCellsAtRestAndRenewsTheTrailingEdgeWhenTheCameraMoves)
{
    DecorWorld w;
    w.Pass(10.0f, 10.0f, 0);
    EXPECT_EQ(w.Tree().EntryCount(), 49);
    EXPECT_EQ(w.Tree().CreatedLastUpdate(), 49u);
    w.Pass(10.0f, 10.0f, 0);
    EXPECT_EQ(w.Tree().FreedLastUpdate(), 0u);
    EXPECT_EQ(w.Tree().CreatedLastUpdate(), 0u);

    struct Case { float x, z; uint32_t renewed; };
    // Each move starts where the last one ended, so the second is a step along z only. The counts
    // fit a disc of radius 4, which has 49 offsets with dx * dx + dz * dz <= 16: a straight step
    // drops one cell in each of its 9 rows, the diagonal third step 11. A 7 by 7 square would drop
    // 7 and 13.
    const Case moves[] = {{kTop + 10.0f, 10.0f, 9}, {kTop + 10.0f, kTop + 10.0f, 9}, {2 * kTop + 10.0f, 2 * kTop + 10.0f, 11}};
    for (const Case& c : moves) {
        SCOPED_TRACE(c.x);
        w.Pass(c.x, c.z, 0);
        EXPECT_EQ(w.Tree().FreedLastUpdate(), c.renewed);
        EXPECT_EQ(w.Tree().CreatedLastUpdate(), c.renewed);
        EXPECT_EQ(w.Tree().EntryCount(), 49);
    }
    // A camera on a boundary belongs to the cell of floor(v / 12288 + 0.5).
    w.Pass(kTop * 0.5f, -kTop * 0.5f, 0);
    // x = 6144 gives floor(1.0) = 1 and z = -6144 gives floor(0.0) = 0, so a boundary goes to the
    // cell on its upper side.
    EXPECT_EQ(w.Tree().CameraCell()[0], 1);
    EXPECT_EQ(w.Tree().CameraCell()[2], 0);
}

TEST(DecorRing, CellsTakeTheKindsOfTheirSizeAndTheDetailPresetWidensTreesAndBushes)
{
    struct Case { float size; const char* kinds; const char* detailKinds; };
    // The preset shows at two of these sizes: trees start at 768 instead of 384, and bushes at 192
    // instead of 96.
    const Case cases[] = {{12288, "L", "L"}, {768, "L", "LT"},   {384, "LTM", "LTM"},
                          {192, "LTM", "LTBM"}, {96, "LTBM", "LTBM"}, {24, "LTBM", "LTBM"}};
    for (bool detail : {false, true}) {
        DecorWorld w(detail);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.size);
            const uint16_t index = w.Tree().AllocObject();
            auto& cell = static_cast<cA_ContainerObject&>(*w.Tree().GetObject(index));
            cell.SetContext(*w.context);
            cell.CreateKinds(c.size);
            EXPECT_EQ(KindsOf(cell), detail ? c.detailKinds : c.kinds);
            w.Tree().FreeObject(index);
        }
    }
}

TEST(DecorTraversal, WithoutBudgetTheTreeSplitsDownToTwentyFourUnitsButNoCellGainsContent)
{
    DecorWorld w;
    w.Pass(10.0f, 10.0f, 0);
    int generated = 0;
    int smallest = 0;
    w.EachCell([&](cA_ContainerObject& cell) {
        generated += cell.generated;
        if (cell.size < 25.0f) {
            ++smallest;
            // No squared distance is below -1, however near the camera comes.
            EXPECT_EQ(cell.splitDistanceSq, -1.0f);
            EXPECT_FALSE(cell.subdivided) << "a 24-unit cell never splits";
        }
    });
    EXPECT_EQ(generated, 0);
    EXPECT_GT(smallest, 0);
    EXPECT_GT(w.Tree().CellCount(), 49);
    EXPECT_GT(w.context->decorPass.candidates, 0u);
    EXPECT_EQ(w.context->decorPass.passGenerated, 0u);
}

TEST(DecorTraversal, AfterARecentreOnlyVisibleTwentyFourUnitCellsAreGeneratedFirst)
{
    DecorWorld w;
    w.context->JumpTo({10.0f, 2.0f, 10.0f});
    for (int pass = 0; pass < 6; ++pass) {
        w.Pass(10.0f, 10.0f, 1);
        EXPECT_LE(w.context->decorPass.passGenerated, 1u);
    }
    int generated = 0;
    w.EachCell([&](cA_ContainerObject& cell) {
        if (!cell.generated)
            return;
        ++generated;
        EXPECT_EQ(cell.size, 24.0f);
        // The camera at z = 10 looks along +z, so a cell's centre may lie behind it by less than
        // the cell's bounding radius and still count as in view.
        EXPECT_GT(cell.position[2], 10.0f - cell.sphere[3]) << "in front of the camera";
    });
    EXPECT_GT(generated, 0);
    EXPECT_LT(w.context->PriorityThreshold(), 100.0f);
}

TEST(DecorTraversal, ANearCellHandsOverToItsSubCellsOnlyWhenAllAreGeneratedAndTakesBackWhenLeft)
{
    DecorWorld w;
    w.Pass(10.0f, 10.0f, 0);
    cA_ContainerObject* cell = w.CellAt(10.0f, 10.0f, 48.0f);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->size, 48.0f);
    cell->generated = 1;
    // One id gives the cell one primitive to hide and show, hence the counts of exactly 1 below.
    cell->Kind(0)->AddPrimitiveId(7);
    for (int q = 0; q < 3; ++q)
        cell->SubCell(q)->generated = 1;
    std::array<uint32_t, 10> posted = w.Pass(10.0f, 10.0f, 0);
    EXPECT_FALSE(cell->replaced) << "one sub-cell is still empty";
    EXPECT_EQ(posted[kHideCommand], 0u);
    cell->SubCell(3)->generated = 1;
    posted = w.Pass(10.0f, 10.0f, 0);
    EXPECT_TRUE(cell->replaced);
    EXPECT_EQ(posted[kHideCommand], 1u);

    // Beyond the 48-cell's split distance (99) but within its parent's: shown again, merged.
    const float awayX = cell->position[0] + 150.0f;
    posted = w.Pass(awayX, cell->position[2], 0);
    // The parent stays split at this distance, so the cell itself is kept and the pointer still
    // holds. Its sub-cells are let go by this pass, so a pointer to one of them must not be kept
    // across it.
    EXPECT_FALSE(cell->replaced);
    EXPECT_FALSE(cell->subdivided);
    EXPECT_EQ(cell->SubCell(0), nullptr);
    EXPECT_EQ(posted[kShowCommand], 1u);
}

TEST(DecorTraversal, BulkClearPostsNoDeleteAndAPlainClearDeletesEveryPrimitive)
{
    for (bool bulk : {true, false}) {
        DecorWorld w;
        w.Pass(10.0f, 10.0f, 0);
        w.context->DrawQueue().ConsumeDrawCommands();
        // One id sits in a top cell and the other nine levels down in a cell of 24, so a count of
        // 2 shows that the plain clear reaches both ends of the tree.
        w.Tree().RingCell(0, 0)->Kind(0)->AddPrimitiveId(3);
        w.CellAt(10.0f, 10.0f, 24.0f)->Kind(1)->AddPrimitiveId(4);
        w.context->bulkClear = bulk;
        w.Tree().Clear();
        w.context->bulkClear = false;
        EXPECT_EQ(w.context->DrawQueue().CountByKind()[kReleaseCommand], bulk ? 0u : 2u);
        EXPECT_EQ(w.Tree().CellCount(), 0);
    }
}

TEST(DecorObjects, TheNinthPrimitiveIdGoesToTheArrayAndAFullKindArrayReplacesItsLast)
{
    cA_TreesObject object;
    for (uint16_t id = 1; id <= 9; ++id)
        object.AddPrimitiveId(id);
    EXPECT_EQ(object.InPlaceIdCount(), 8u);
    EXPECT_EQ(object.ArrayIdCount(), 1u);
    // Indexes run on from the in-place ids into the array: 0 to 7 are in place and 8 is the first
    // of the array.
    EXPECT_EQ(object.PrimitiveId(8), 9);
    object.ForgetIds();
    EXPECT_EQ(object.PrimitiveIdCount(), 0u);

    cA_ContainerObject cell;
    for (int i = 0; i < 4; ++i)
        cell.AddKind(new cA_TreesObject());
    cell.AddKind(new cA_MeshObject());
    EXPECT_EQ(cell.KindCount(), 4u);
    EXPECT_EQ(KindsOf(cell), "TTTM");
}
