/*
 * Draws short texts through DrawString, closes the immediate rings and checks the vertices left in
 * the records, so positions, colours and texture coordinates are compared as numbers, not as
 * pixels. Draw gives a test the strip's vertices, and Corner and Rectangles find the glyphs in it.
 * The last tests turn to the font's material and bitmap: what they hold, that a second device gets
 * the same ones, and how long they live under the handle check.
 */
#include "platform/device/ScreenFontGlyphs.h"
#include "tests/platform/device/ImmediateDrawingTest.h"

namespace {

const Float4 kTextColour{1.0f, 0.5f, 0.5f, 1.0f};

class ScreenText : public ImmediateDrawingTest {
protected:
    /// The vertices of the text's one strip.
    std::vector<ScreenVertex> Draw(const char* text, float x = 100.0f, float y = 40.0f)
    {
        renderer->DrawString({x, y}, text, kTextColour, 0.1f, 1.0f, 1);
        renderer->CloseImmediateRings();
        // A text that leaves no record gives an empty vector, which Rectangles counts as 0.
        if (Records().Count() == 0)
            return {};
        EXPECT_EQ(Records().Count(), 1);
        return ScreenVertices(*Records()[0].primitive);
    }

    /// The top-left corner of rectangle n of a strip of joined rectangles.
    static Vec2f Corner(const std::vector<ScreenVertex>& v, size_t n)
    {
        // A rectangle has four corners and is joined to the next by two more vertices, hence the
        // stride of 6.
        return {v[6 * n].x, v[6 * n].y};
    }
    // The last rectangle has no joining vertices, so n of them make 6n - 2: four give 22, and (22
    // + 2) / 6 = 4.
    static size_t Rectangles(const std::vector<ScreenVertex>& v) { return (v.size() + 2) / 6; }
};

} // namespace

TEST_F(ScreenText, ALineFeedStartsTheNextLineElevenPixelsLower)
{
    // Both '\n' and '~' break the line: the pen goes from 40 to 51 to 62 and returns to x = 100.
    const std::vector<ScreenVertex> v = Draw("AB\nC~D", 100.7f, 40.2f);
    ASSERT_EQ(Rectangles(v), 4u);
    EXPECT_FLOAT_EQ(Corner(v, 0).x, 100.0f);
    EXPECT_FLOAT_EQ(Corner(v, 0).y, 40.0f);
    EXPECT_FLOAT_EQ(Corner(v, 1).x, 108.0f);
    EXPECT_FLOAT_EQ(Corner(v, 2).x, 100.0f);
    EXPECT_FLOAT_EQ(Corner(v, 2).y, 51.0f);
    EXPECT_FLOAT_EQ(Corner(v, 3).y, 62.0f);
    EXPECT_FLOAT_EQ(v[3].x, 108.0f);
    EXPECT_FLOAT_EQ(v[3].y, 48.0f);
    // The glyph's cell: 'A' is glyph 33, in column 1 and row 2 of the font bitmap.
    EXPECT_FLOAT_EQ(v[0].u, 8.25f / 128.0f);
    // The bitmap has 128 / 8 = 16 columns and 33 = 2 x 16 + 1, so the cell starts at texel (8,
    // 16). Both edges are shifted by a quarter texel, which keeps the span at 8.
    EXPECT_FLOAT_EQ(v[0].v, 16.25f / 128.0f);
    EXPECT_FLOAT_EQ(v[3].u, 16.25f / 128.0f);
    EXPECT_EQ(Records()[0].material, renderer->GetFontMaterial().Get());
}

TEST_F(ScreenText, APenPositionIsRoundedDown)
{
    const std::vector<ScreenVertex> v = Draw("A", -0.5f, 3.99f);
    // Truncation towards zero would give 0 here; -1 shows a true floor.
    EXPECT_FLOAT_EQ(Corner(v, 0).x, -1.0f);
    EXPECT_FLOAT_EQ(Corner(v, 0).y, 3.0f);
}

TEST_F(ScreenText, AColourCodeScalesTheGivenColour)
{
    // The three digits are tenths of red, green and blue, and the code itself takes no width. It
    // holds until the text ends, so 'C' (v[15], in the third rectangle) is red too.
    const std::vector<ScreenVertex> v = Draw("A^900BC");
    ASSERT_EQ(Rectangles(v), 3u);
    EXPECT_EQ(v[0].colour, 0xFFFF7F7Fu);
    // 0.9 x 1.0 x 255 = 229.5, truncated.
    EXPECT_EQ(v[6].colour, 0xFFE50000u);
    EXPECT_EQ(v[15].colour, 0xFFE50000u);
    EXPECT_FLOAT_EQ(Corner(v, 1).x, 108.0f);
}

TEST_F(ScreenText, AColourCodeCutByTheEndOfTheTextStopsIt)
{
    for (const char* text : {"AB^", "AB^9", "AB^90"}) {
        SCOPED_TRACE(text);
        // Draw expects a single record, so each text gets a frame of its own.
        renderer->BeginRender();
        renderer->SetCurrentViewport(0);
        const std::vector<ScreenVertex> v = Draw(text);
        EXPECT_EQ(Rectangles(v), 2u);
    }
}

TEST_F(ScreenText, ARightAlignedTextEndsAtThePosition)
{
    // The literal is split because "\xA3AB" would be read as one long hex escape. Two glyphs are
    // 16 wide, so the text starts at 100 - 16 = 84.
    const std::vector<ScreenVertex> v = Draw("\xA3" "AB");
    ASSERT_EQ(Rectangles(v), 2u);
    EXPECT_FLOAT_EQ(Corner(v, 0).x, 84.0f);
    EXPECT_FLOAT_EQ(v[9].x, 100.0f);
}

TEST_F(ScreenText, ControlCodesAndCode255DrawNothingAndTheSpaceAdvancesEight)
{
    const std::vector<ScreenVertex> v = Draw("\x01\x1F\xFF" "A A");
    ASSERT_EQ(Rectangles(v), 2u);
    EXPECT_FLOAT_EQ(Corner(v, 0).x, 100.0f);
    EXPECT_FLOAT_EQ(Corner(v, 1).x, 116.0f);
    for (int code = 1; code < 32; ++code)
        EXPECT_EQ(renderer->GetGlyph(static_cast<uint8_t>(code)).valid, 0) << code;
    EXPECT_EQ(renderer->GetGlyph(255).valid, 0);
    // 254 is the last code with a glyph, right below the excluded 255.
    EXPECT_EQ(renderer->GetGlyph(254).valid, 1);
}

TEST_F(ScreenText, OutlineModeDrawsFourShiftedCopiesFirst)
{
    const Float4 saved = D3D_Renderer_Z::outlineColour;
    D3D_Renderer_Z::outlineColour = Float4{0.0f, 0.0f, 1.0f, 1.0f};
    const std::vector<ScreenVertex> v = Draw("\xB5" "A\xB5" "B");
    // Put back before the first assertion, since a failing ASSERT leaves the test and the static
    // colour would stay changed for later ones.
    D3D_Renderer_Z::outlineColour = saved;
    // The second \xB5 ends the mode: 'A' takes four copies and itself, 'B' one rectangle.
    ASSERT_EQ(Rectangles(v), 6u);
    const float shifts[4][2] = {{0.0f, -1.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
    for (size_t n = 0; n < 4; ++n) {
        EXPECT_FLOAT_EQ(Corner(v, n).x, 100.0f + shifts[n][0]) << n;
        EXPECT_FLOAT_EQ(Corner(v, n).y, 40.0f + shifts[n][1]) << n;
        EXPECT_EQ(v[6 * n].colour, 0xFF0000FFu);
    }
    EXPECT_EQ(v[24].colour, 0xFFFF7F7Fu);
    EXPECT_FLOAT_EQ(Corner(v, 5).x, 108.0f);
}

TEST_F(ScreenText, TheTemplateMaterialComesBack)
{
    Material_Z& own = MakeMaterial("Own", 0);
    renderer->SetMaterial(&own);
    renderer->DrawString({0.0f, 0.0f}, "x", kTextColour, 0.1f, 1.0f, 0);
    EXPECT_EQ(renderer->GetDrawState().material, &own);
}

TEST_F(ScreenText, TheFontIsMadeOnceWithItsBitmapAndClampedMaterial)
{
    auto* material = classes.Get<Material_Z>(renderer->GetFontMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetNameKey(), NameKeyOf("FontString_ZMaterial"));
    EXPECT_EQ(material->flags & 0x300u, 0x300u);
    Bitmap_Z* bitmap = material->GetLayerBitmap(0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetNameKey(), NameKeyOf("FontString_ZBitmap"));
    EXPECT_EQ(bitmap->width, 128);
    EXPECT_EQ(bitmap->height, 128);
    EXPECT_EQ(bitmap->format, BitmapFormat::BM_4444);
    // 'A' (glyph 33) sits in the cell at (8, 16); its pixels are white and opaque or empty.
    const auto* pixels = reinterpret_cast<const uint16_t*>(bitmap->GetData());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[(16 + y) * 128 + 8 + x], ScreenFontPixel(33, x, y) ? 0xFFFF : 0) << x << "," << y;
    // One set and one empty pixel, so the comparison above cannot pass on a blank glyph.
    EXPECT_TRUE(ScreenFontPixel(33, 2, 0));
    EXPECT_FALSE(ScreenFontPixel(33, 0, 0));

    const Handle_Z first = renderer->GetFontMaterial();
    renderer->Close();
    ASSERT_TRUE(Create(640, 480));
    EXPECT_EQ(renderer->GetFontMaterial(), first);
}

TEST_F(ScreenText, TheHandleCheckKeepsTheFontWhileTheRendererMarksIt)
{
    const Handle_Z font = renderer->GetFontMaterial();
    ASSERT_NE(font.Get(), nullptr);
    const Handle_Z bitmap = classes.Get<Material_Z>(font)->layers[0];
    // The same two passes clear both the renderer's font handle and its use below, so surviving
    // them here depends on the renderer being open.
    classes->CheckHandles();
    classes->CheckHandles();
    EXPECT_NE(font.Get(), nullptr);
    EXPECT_NE(bitmap.Get(), nullptr);
    // A closed renderer marks nothing.
    renderer->Close();
    classes->CheckHandles();
    classes->CheckHandles();
    EXPECT_EQ(font.Get(), nullptr);
}
