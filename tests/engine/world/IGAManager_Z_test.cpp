/*
 * Checks how named textures are bound to numbered cells and how much of the screen each cell's
 * surface covers. A cell is bound by console command or AddCell, CreateCells then makes an entry
 * and a bitmap for each bound number, and MeasureCell finds the entry through the current
 * material's texture and stores coverage, angle and frame in it. That order matters: before
 * CreateCells there is nothing to measure into. The polygon clipping and area code is also tested
 * by itself.
 */
#include "engine/world/IGAManager_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/CellCoverage.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/IGACommands.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class IGAManagerTest : public ::testing::Test {
protected:
    IGAManagerTest()
    {
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        // Lets the manager mark its cell bitmaps during a handle check; without the marks the
        // check would delete them.
        IGAManager_Z::JoinHandleCheck(*classes);
        RegisterIGACommands(*console);
    }
    void TearDown() override
    {
        // The renderer lets go of the material and the cell bitmap before the check deletes them.
        // This runs ahead of the member destructors, so all members are still alive.
        renderer.SetMaterial(nullptr);
        renderer.SetTexture(nullptr, 1);
        gData.igaManager = nullptr;     // the cells no longer keep their bitmaps
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    /// A material whose layer 0 is a bitmap of that name, current in the renderer.
    Bitmap_Z& UseTexture(const char* name)
    {
        auto* bitmap = classes.Get<Bitmap_Z>(classes->NewNamedObject(NameKeyOf("Bitmap_Z"), NameKeyOf(name)));
        auto* material = classes.Get<Material_Z>(classes->NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf("M")));
        // Cells are looked up by the name of this layer 0 bitmap; the material's own name plays no
        // part.
        material->layers[0] = bitmap->GetHandle();
        renderer.SetMaterial(material);
        return *bitmap;
    }

    /// A view 10 units in front of the camera, with a projection whose x and y scale is f.
    static IGAManager_Z::MeshView ViewAt(float f)
    {
        IGAManager_Z::MeshView view;
        view.worldView = Mat4x4::Identity();
        view.worldView.SetTranslation({0.0f, 0.0f, 10.0f});
        view.projection.m[0][0] = f;
        view.projection.m[1][1] = f;
        // Makes the clip-space w equal to the view depth. With f = 5 at depth 10, a corner at x =
        // 1 lands at 5 / 10 = 0.5, halfway from the centre to the edge.
        view.projection.m[2][3] = 1.0f;
        view.viewport[0] = 0.0f;
        view.viewport[1] = 0.0f;
        view.viewport[2] = 640.0f;
        view.viewport[3] = 480.0f;
        return view;
    }

    static constexpr Vec3f kQuad[4] = {{-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};

    TestConsole console;
    TestClassManager classes;
    IGAManager_Z manager;
    ScopedSlot<IGAManager_Z> slot{gData.igaManager, &manager};
    Renderer_Z renderer;
};

} // namespace

TEST_F(IGAManagerTest, AddIGACellNeedsANameAndANumber)
{
    // In turn: no number, not a number, below the range, above it, one argument too many, and none
    // at all. None may leave a trace in the manager.
    for (const char* refused : {"AddIGACell X", "AddIGACell X Y", "AddIGACell X 0", "AddIGACell X 1025",
                                "AddIGACell X 3 4", "AddIGACell"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(console.Run(refused));
        EXPECT_EQ(manager.GetUsedCellCount(), 0);
        EXPECT_EQ(manager.FindCellIndex(NameKeyOf("X")), -1);
    }
    // The fraction is dropped, so this binds number 3, which is index 2.
    EXPECT_TRUE(console.Run("AddIGACell X 3.7"));
    // Counts up to the highest bound number, including the unbound cells 1 and 2 below it.
    EXPECT_EQ(manager.GetUsedCellCount(), 3);
    // The lower-case name finds the cell too: name keys ignore case.
    EXPECT_EQ(manager.FindCellIndex(NameKeyOf("x")), 2);
    EXPECT_TRUE(manager.IsCellUsed(2));
    EXPECT_FALSE(manager.IsCellUsed(0));
}

TEST_F(IGAManagerTest, CreateCellsMakesOneBitmapPerBoundCell)
{
    manager.CreateCells();
    EXPECT_EQ(manager.GetCells().GetCount(), 0u);
    EXPECT_TRUE(console.Run("AddIGACell AD_ONE 1"));
    EXPECT_TRUE(console.Run("AddIGACell AD_THREE 3"));
    manager.CreateCells();
    const auto& cells = manager.GetCells();
    // Only bound numbers get an entry. The gap at 2 is skipped, so an entry's index here is not
    // its number minus 1.
    ASSERT_EQ(cells.GetCount(), 2u);
    EXPECT_EQ(cells[0].number, 1);
    EXPECT_EQ(cells[1].number, 3);
    // -1 stands for a cell not measured yet.
    EXPECT_EQ(cells[1].frame, -1);
    const auto* bitmap = classes.Get<Bitmap_Z>(cells[1].bitmap);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetNameKey(), NameKeyOf("Cell"));
    // The manager's marks keep the cell bitmaps through a handle check.
    classes->CheckHandles();
    EXPECT_NE(classes.Get<Bitmap_Z>(cells[0].bitmap), nullptr);
    EXPECT_NE(classes.Get<Bitmap_Z>(cells[1].bitmap), nullptr);
}

TEST_F(IGAManagerTest, MeasureUsesTheProjectedArea)
{
    // The counter is global, so it is put back at the end for the tests that follow.
    const uint32_t savedFrame = gData.frameCounter;
    gData.frameCounter = 77;
    UseTexture("AD_BOARD");
    manager.AddCell(NameKeyOf("AD_BOARD"), 2);
    manager.CreateCells();
    const Vec3f facing{0.0f, 0.0f, -1.0f};
    // x and y scale 5 at a depth of 10: the 2 x 2 quad spans half of the viewport each way.
    manager.MeasureCell(renderer, ViewAt(5.0f), kQuad, facing);
    // A reference, so the checks after the second measurement see the new values, which replace
    // the first ones.
    const IGAManager_Z::Cell& cell = manager.GetCells()[0];
    // Coverage is a percentage of the viewport: half the width times half the height is 25.
    EXPECT_NEAR(cell.coverage, 25.0f, 1e-3f);
    EXPECT_NEAR(cell.angle, 0.0f, 1e-3f);
    EXPECT_EQ(cell.frame, 77);

    // Turned by 60 degrees about y, the surface is seen at 60 degrees and shows half its width.
    IGAManager_Z::MeshView turned = ViewAt(5.0f);
    const float c = 0.5f;
    const float s = std::sqrt(3.0f) * 0.5f;
    // Cosine and sine of 60 degrees. The turned normal has a depth part of -0.5, which gives the
    // 60 degree angle.
    turned.worldView.m[0][0] = c;
    turned.worldView.m[0][2] = -s;
    turned.worldView.m[2][0] = s;
    turned.worldView.m[2][2] = c;
    manager.MeasureCell(renderer, turned, kQuad, facing);
    EXPECT_NEAR(cell.angle, 60.0f, 1e-3f);
    // Half of 25 would be 12.5, but one side of the turned quad is nearer than the other and
    // perspective shifts the result slightly, so a range is tested.
    EXPECT_GT(cell.coverage, 10.0f);
    EXPECT_LT(cell.coverage, 15.0f);
    gData.frameCounter = savedFrame;
}

TEST_F(IGAManagerTest, MeasureClipsToTheViewportInClipModes)
{
    UseTexture("AD_BOARD");
    manager.AddCell(NameKeyOf("AD_BOARD"), 1);
    manager.CreateCells();
    IGAManager_Z::MeshView view = ViewAt(20.0f);     // the quad is twice the viewport each way
    manager.MeasureCell(renderer, view, kQuad, {0.0f, 0.0f, -1.0f});
    // Without clipping, the parts outside the viewport count as well: 2 * 2 = 4 viewports, 400
    // percent.
    EXPECT_NEAR(manager.GetCells()[0].coverage, 400.0f, 1e-2f);
    // This mode bit turns clipping on, which limits the result to the full viewport.
    view.modeBits = 0x2;
    manager.MeasureCell(renderer, view, kQuad, {0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(manager.GetCells()[0].coverage, 100.0f, 1e-2f);
}

TEST_F(IGAManagerTest, MeasureSkipsOtherPassesUnknownTexturesAndHiddenQuads)
{
    UseTexture("AD_BOARD");
    manager.AddCell(NameKeyOf("AD_BOARD"), 1);
    manager.MeasureCell(renderer, ViewAt(5.0f), kQuad, {0.0f, 0.0f, -1.0f});     // no cells yet
    manager.CreateCells();
    // The view is rebuilt before each case, so that only one reason to skip applies at a time.
    IGAManager_Z::MeshView view = ViewAt(5.0f);
    view.passWord = 1;
    manager.MeasureCell(renderer, view, kQuad, {0.0f, 0.0f, -1.0f});
    view = ViewAt(5.0f);
    view.flags = IGAManager_Z::kNoMeasureFlag;
    manager.MeasureCell(renderer, view, kQuad, {0.0f, 0.0f, -1.0f});
    view = ViewAt(5.0f);
    view.worldView.SetTranslation({0.0f, 0.0f, -10.0f});     // behind the eye
    manager.MeasureCell(renderer, view, kQuad, {0.0f, 0.0f, -1.0f});
    EXPECT_EQ(manager.GetCells()[0].frame, -1);
    EXPECT_EQ(renderer.GetDrawState().textures[1], nullptr);

    auto* cellBitmap = classes.Get<Bitmap_Z>(manager.GetCells()[0].bitmap);
    // Once its bitmap is ready, measuring a cell also puts that bitmap into texture slot 1.
    cellBitmap->ready = 1;
    manager.MeasureCell(renderer, ViewAt(5.0f), kQuad, {0.0f, 0.0f, -1.0f});
    EXPECT_EQ(renderer.GetDrawState().textures[1], cellBitmap);
}

TEST(CellCoverage, FanAreaOfClippedPolygons)
{
    CellCoverage::Polygon square;
    for (const Vec2f& p : {Vec2f{-10.0f, -10.0f}, Vec2f{30.0f, -10.0f}, Vec2f{30.0f, 30.0f}, Vec2f{-10.0f, 30.0f}})
        square.corners[square.count++] = p;
    // 40 by 40 units.
    EXPECT_NEAR(CellCoverage::FanArea(square), 1600.0f, 1e-2f);
    const float rect[4] = {0.0f, 0.0f, 20.0f, 20.0f};
    const CellCoverage::Polygon clipped = CellCoverage::ClipToRect(square, rect);
    EXPECT_NEAR(CellCoverage::FanArea(clipped), 400.0f, 1e-2f);

    CellCoverage::Polygon diamond;
    for (const Vec2f& p : {Vec2f{10.0f, -5.0f}, Vec2f{25.0f, 10.0f}, Vec2f{10.0f, 25.0f}, Vec2f{-5.0f, 10.0f}})
        diamond.corners[diamond.count++] = p;
    const CellCoverage::Polygon cut = CellCoverage::ClipToRect(diamond, rect);
    // The diamond reaches 15 from its centre (10, 10), so each tip sticks out by 5. Cutting a tip
    // replaces one corner with two, making 8.
    EXPECT_EQ(cut.count, 8);
    // The full diamond has 2 * 15 * 15 = 450; each cut tip is a triangle 10 wide and 5 high, and
    // 450 - 4 * 25 = 350.
    EXPECT_NEAR(CellCoverage::FanArea(cut), 350.0f, 1e-2f);

    const float away[4] = {100.0f, 100.0f, 10.0f, 10.0f};
    // With no overlap, clipping leaves a polygon without corners.
    EXPECT_EQ(CellCoverage::ClipToRect(square, away).count, 0);
}
