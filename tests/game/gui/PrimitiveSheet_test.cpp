#include "game/gui/PrimitiveSheet.h"
#include "tests/game/gui/Gui2DFixture.h"

using PrimitiveSheetTest = Gui2DTest;

TEST_F(PrimitiveSheetTest, TheSheetFillsTheScreensSixteenByNineBand)
{
    const SheetPlace wide = SheetPlaceOnScreen(1280.0f, 720.0f);
    EXPECT_FLOAT_EQ(wide.scale, 1.0f);
    EXPECT_FLOAT_EQ(wide.origin.y, 0.0f);
    const SheetPlace square = SheetPlaceOnScreen(800.0f, 600.0f);
    EXPECT_FLOAT_EQ(square.scale, 0.625f);
    EXPECT_FLOAT_EQ(square.origin.x, 0.0f);
    EXPECT_FLOAT_EQ(square.origin.y, 75.0f);
}

TEST_F(PrimitiveSheetTest, WithoutFontsTheSheetDrawsItsShapesOnePrimitiveEachAndOnePerEar)
{
    DrawPrimitiveSheet(context, SheetPlaceOnScreen(800.0f, 600.0f));
    // Panel, five fills, ring, segments, twelve dots, two clipped rings (the third lies outside its
    // frame), four ears of the L, the textured line, the thick polyline and the debug square.
    EXPECT_EQ(renderer.primitives.size(), 1u + 5u + 1u + 1u + 12u + 2u + 4u + 1u + 1u + 1u);
    // Nine spokes, four lines and the clip frame's four sides.
    EXPECT_EQ(renderer.strips.size(), 9u + 4u + 4u);
    for (const std::vector<Vertex2D>& primitive : renderer.primitives)
        for (const Vertex2D& v : primitive) {
            EXPECT_GE(v.x, -10.0f);
            EXPECT_LE(v.x, 810.0f);
        }
}
