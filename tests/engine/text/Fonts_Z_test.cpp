/*
 * Loads a font from a payload built in memory and checks what the null renderer records when texts
 * are measured and drawn. The fixture makes a bitmap and a material for the page, then loads the
 * font and links its page key to that material. The drawing helpers open a new frame, so a test
 * sees the shapes of one call in drawing order. The style is shared by the calls of a test, and
 * the pen and size factor that a call writes stay in it. The last test loads a font from the
 * sample manifest instead.
 */
#include "engine/text/Fonts_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/SceneObjects.h"
#include "engine/text/TextUtilities.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestData.h"
#include "tools/bigfile/BigFileManifest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

/// The null device, which logs the 2D quads, with what it does not log: the 3D strips of texts
/// placed in a scene.
class StripRecorder : public NullRenderer_Z {
public:
    // count is the number of triangles, and a strip of n triangles has n + 2 vertices: a quad
    // comes with count 2 and is stored as 4 vertices. They are copied so that tests can read them
    // after the call.
    void DrawTriangleStrip(const ImmediateVertex* vertices, int32_t count) override
    {
        strips.push_back(std::vector<ImmediateVertex>(vertices, vertices + count + 2));
    }

    std::vector<std::vector<ImmediateVertex>> strips;
};

using Shapes = std::vector<RenderLogShape2D>;
using Lines = std::vector<std::string>;

std::string KeyText(uint32_t key)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", key);
    return text;
}

// One glyph record, in the order FontPayload writes it. left to bottom is a texel rectangle on the
// page, and its width is also the advance: 'B' from 40 to 52 moves the pen by 12.
struct GlyphSpec {
    uint32_t code;
    int32_t page;
    float yOffset, left, top, right, bottom;
};

// Glyphs of the test font: widths a 6, b 8, A 10, B 12, space 4; the icon (code 1) 16 by 16.
const GlyphSpec kGlyphs[] = {
    {'a', 0, 4.0f, 0.0f, 0.0f, 6.0f, 10.0f},     {'b', 0, 2.0f, 10.0f, 0.0f, 18.0f, 12.0f},
    {'A', 0, 1.0f, 20.0f, 0.0f, 30.0f, 14.0f},   {'B', 0, 1.0f, 40.0f, 20.0f, 52.0f, 34.0f},
    {' ', 0, 0.0f, 60.0f, 0.0f, 64.0f, 16.0f},   {1, 0, 0.0f, 64.0f, 0.0f, 80.0f, 16.0f},
    {'A', 0, 9.0f, 0.0f, 0.0f, 1.0f, 1.0f},      // a second record for 'A' is ignored
};

// Writes the glyph count, seven four-byte fields per glyph, the page count and one four-byte key
// per page. With one page that is 4 + 7 × 28 + 4 + 4 = 208 bytes. BadPayloadLeavesTheFontAsItWas
// patches these bytes by position, so a change of layout must be carried over there.
std::vector<uint8_t> FontPayload(std::initializer_list<NameKey_Z> pages)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU32(static_cast<uint32_t>(std::size(kGlyphs)));
    for (const GlyphSpec& g : kGlyphs) {
        out.WriteU32(g.code);
        out.WriteI32(g.page);
        for (float value : {g.yOffset, g.left, g.top, g.right, g.bottom})
            out.WriteF32(value);
    }
    out.WriteU32(static_cast<uint32_t>(pages.size()));
    for (NameKey_Z key : pages)
        out.WriteU32(key);
    return bytes;
}

class FontTest : public ::testing::Test {
protected:
    // The page material has to exist before LinkHandles runs: a key that names no object links to
    // the null handle, and the font would then draw nothing.
    void SetUp() override
    {
        renderer.SetSceneObjectLink(&sceneObjects);
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Fonts_Z", &Construct<Fonts_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        const Handle_Z bitmap = classes->NewNamedObject(NameKeyOf("Bitmap_Z"), NameKeyOf("FontPage.TGA"));
        // The page size turns texels into texture coordinates. Both sides are powers of two, so
        // the expected fractions are exact in floating point.
        classes.Get<Bitmap_Z>(bitmap)->width = 256;
        classes.Get<Bitmap_Z>(bitmap)->height = 128;
        const Handle_Z material = classes->NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf("FontPage"));
        page = classes.Get<Material_Z>(material);
        page->layers[0] = bitmap;

        font = classes.Get<Fonts_Z>(classes->NewNamedObject(NameKeyOf("Fonts_Z"), NameKeyOf("Test.TFONT")));
        const std::vector<uint8_t> bytes = FontPayload({NameKeyOf("FontPage")});
        ByteReader reader(bytes.data(), bytes.size());
        ASSERT_TRUE(font->Load(reader));
        font->LinkHandles();

        // Tests set the fields they are about and count on the defaults for the rest; with them
        // 'A' covers x 100 to 110 and y 51 to 65.
        TextStyle_Init(style);
        style.colour1 = Float4{1.0f, 0.0f, 0.0f, 1.0f};
        style.colour2 = Float4{0.0f, 0.0f, 1.0f, 0.5f};
        style.x = 100.0f;
        style.y = 50.0f;
        renderer.Init(640, 480);
    }
    void TearDown() override
    {
        // No test deletes the font, the material or the bitmap itself, so the count is read after
        // CheckHandles and must be zero by then.
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    // Moves the current viewport. Drawn 2D positions shift by this origin, while style.x, style.y
    // and the pen stay relative to it.
    void SetOrigin(int32_t x, int32_t y)
    {
        Viewport_Z& viewport = renderer.GetViewport(renderer.GetCurrentViewportIndex());
        viewport.x = x;
        viewport.y = y;
    }
    /// The shapes of one kind that the null device logged in the current frame.
    Shapes Logged(RenderEvent event) const
    {
        // Keeps the drawing order, which the outline tests rely on: copies first, the glyph last.
        // BeginRender must have opened a frame before.
        Shapes found;
        for (const RenderLogShape2D& shape : renderer.GetLog().LastFrame()->shapes)
            if (shape.event == event)
                found.push_back(shape);
        return found;
    }
    /// The lines of the current frame that start with prefix.
    Lines LinesStarting(const std::string& prefix) const
    {
        Lines found;
        for (const std::string& line : renderer.GetLog().LastFrameLines())
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }
    /// The rectangles drawn for one text, in a frame of its own.
    Shapes Draw(const char* text)
    {
        // The new frame hides earlier shapes from Logged. The style is not reset, so penX and
        // sizeFactor can be read afterwards, and a size code carries over to the next Draw.
        renderer.BeginRender();
        style.text = text;
        font->DrawStyledText(style);
        return Logged(RenderEvent::Rect2D);
    }
    /// The quads drawn for one rotated text, in a frame of its own.
    Shapes DrawRotated(const char* text)
    {
        renderer.BeginRender();
        style.text = text;
        font->DrawRotatedText(style);
        return Logged(RenderEvent::Quad2D);
    }

    TestConsole console;
    TestClassManager classes;
    SceneObjects sceneObjects;
    StripRecorder renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    Material_Z* page = nullptr;
    Fonts_Z* font = nullptr;
    TextStyle style;
};

} // namespace

// Seven records go in and six glyphs come out: 'A' keeps the offset 1 of its first record, not the
// 9 of the second.
TEST_F(FontTest, LoadKeepsTheFirstRecordOfACodeAndLinksPages)
{
    EXPECT_EQ(font->GetGlyphCount(), 6u);
    EXPECT_FLOAT_EQ(font->FindGlyph('A')->yOffset, 1.0f);
    ASSERT_EQ(font->GetPageCount(), 1u);
    EXPECT_EQ(Handle_Z(font->GetPageEntry(0)), page->GetHandle());
    EXPECT_EQ(font->FindGlyph('z'), nullptr);

    // A page key that names no object links to the null handle.
    Fonts_Z& other = *classes.Get<Fonts_Z>(classes->NewNamedObject(NameKeyOf("Fonts_Z"), NameKeyOf("Other")));
    const std::vector<uint8_t> bytes = FontPayload({NameKeyOf("Missing")});
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(other.Load(reader));
    other.LinkHandles();
    EXPECT_EQ(other.GetPageEntry(0), 0u);
    renderer.BeginRender();
    style.text = "AB";
    other.DrawStyledText(style);
    EXPECT_TRUE(renderer.GetLog().LastFrame()->shapes.empty());
}

// After each refused payload the font must still hold its six glyphs and its linked page handle. A
// Load that filled the font while still reading would fail here.
TEST_F(FontTest, BadPayloadLeavesTheFontAsItWas)
{
    const std::vector<uint8_t> good = FontPayload({NameKeyOf("FontPage")});
    std::vector<uint8_t> shortened(good.begin(), good.end() - 1);
    std::vector<uint8_t> hugeGlyphs = good;
    // Raises the glyph count above the seven records that follow.
    hugeGlyphs[3] = 0x10;
    std::vector<uint8_t> hugePages(good.begin(), good.end() - 4);
    // With the page key cut off, the last four bytes are the page count, which now promises pages
    // although no key is left.
    hugePages[hugePages.size() - 4] = 9;
    for (const std::vector<uint8_t>* bytes : {&shortened, &hugeGlyphs, &hugePages}) {
        ByteReader reader(bytes->data(), bytes->size());
        EXPECT_FALSE(font->Load(reader));
        EXPECT_EQ(font->GetGlyphCount(), 6u);
        EXPECT_EQ(Handle_Z(font->GetPageEntry(0)), page->GetHandle());
    }
    EXPECT_NE(std::string(console->History()).find(">? Fonts_Z"), std::string::npos);
}

// With a fixed advance the width is the byte count times that advance, inline codes included.
// Without one the glyph widths are added, and codes and characters without a glyph add nothing.
TEST_F(FontTest, MeasuresTextsWithInlineCodes)
{
    struct Case {
        const char* text;
        // The row with 1.5 shows truncation after every glyph: 6 + 1.5 gives 7, 7 + 8 + 1.5 gives
        // 16, and 16 − 1.5 gives 14. Truncating the sum 15.5 once would give 15.
        float spacing;
        float advance;
        int32_t width;
    };
    // Literals are split after the section sign because a hex escape takes in all hex digits that
    // follow, so the digits of the size code would become part of it.
    const Case cases[] = {
        {"", 0.0f, 10.0f, 0},
        {"ab\xC2\xA7" "050", 0.0f, 10.0f, 70},    // 7 bytes: the section sign takes two
        {"ab", 0.0f, 0.0f, 14},
        {"ab", 1.5f, 0.0f, 14},                    // 7, then 16 after truncation, minus the spacing
        {"^123AB", 0.0f, 0.0f, 22},                // the colour code is skipped
        {"A|B~", 0.0f, 0.0f, 22},
        {"a b", 0.0f, 0.0f, 18},                   // the space is measured like a glyph
        {"azb", 0.0f, 0.0f, 14},                   // no glyph for z
        {"A\xC2\xA7" "050B", 0.0f, 0.0f, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(font->GetTextWidth(c.text, c.spacing, c.advance), c.width);
    }
    EXPECT_FLOAT_EQ(font->GetGlyphWidth("Bx"), 12.0f);
    EXPECT_FLOAT_EQ(font->GetGlyphWidth("z"), -1.0f);
}

TEST_F(FontTest, TextBoxSpansTheGlyphsAndScalesWithTheScreen)
{
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t topTexels = 0;
    // An empty text leaves an inverted box, which a caller can tell by top being greater than
    // bottom.
    font->GetTextBox("", top, bottom, topTexels);
    EXPECT_EQ(top, 1024);
    EXPECT_EQ(bottom, -1);
    EXPECT_EQ(topTexels, 1024);

    // a: 4 to 14, b: 2 to 14; the space (0 to 16) is passed over.
    font->GetTextBox("a b", top, bottom, topTexels);
    EXPECT_EQ(topTexels, 2);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 14);
    // The vertical factor is the aspect relative to 4:3, here (16/9) / (4/3) = 4/3. The top, 2.67,
    // is truncated to 2 again, and topTexels stays unscaled.
    renderer.displayAspect = 16.0f / 9.0f;
    font->GetTextBox("a b", top, bottom, topTexels);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 18);   // 14 × 4/3 = 18.67, truncated
    EXPECT_EQ(topTexels, 2);
}

TEST_F(FontTest, DrawsOneQuadPerGlyphAtItsPlace)
{
    SetOrigin(10, 20);
    style.height = 2.0f;
    style.width = 3.0f;
    const Shapes rects = Draw("AB");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(LinesStarting("packet Material").size(), 1u) << "one page, one material change";
    EXPECT_EQ(renderer.GetDrawState().material, page);

    // A: x0 = 100 + 10, y0 = 20 + 1 × 2 + 50; 10 texels wide × 3, 14 high × 2; texture coordinates
    // a quarter texel in, over the 256 × 128 page.
    const std::string material = " material=" + KeyText(page->GetNameKey());
    const Lines expected = {
        "rect2d v0 (110,72)-(140,100) uv=(0.0791016,0.00195312)-(0.118164,0.111328) top=(1,0,0,1) "
        "bottom=(0,0,1,0.5) depth=1 flag=1" + material,
        "rect2d v0 (140,72)-(176,100) uv=(0.157227,0.158203)-(0.204102,0.267578) top=(1,0,0,1) "
        "bottom=(0,0,1,0.5) depth=1 flag=1" + material,
    };
    EXPECT_EQ(LinesStarting("rect2d"), expected);
    const RenderLogShape2D& a = rects[0];
    EXPECT_FLOAT_EQ(a.points[0].x, 110.0f);
    EXPECT_FLOAT_EQ(a.points[0].y, 72.0f);
    EXPECT_FLOAT_EQ(a.points[1].x, 140.0f);
    EXPECT_FLOAT_EQ(a.points[1].y, 100.0f);
    EXPECT_FLOAT_EQ(a.uv[0].x, 20.25f / 256.0f);
    EXPECT_FLOAT_EQ(a.uv[0].y, 0.25f / 128.0f);
    EXPECT_FLOAT_EQ(a.uv[1].x, 30.25f / 256.0f);
    EXPECT_FLOAT_EQ(a.uv[1].y, 14.25f / 128.0f);
    EXPECT_EQ(a.colours[0], style.colour1);
    EXPECT_EQ(a.colours[1], style.colour2);
    // B starts where A's advance ends.
    EXPECT_FLOAT_EQ(rects[1].points[0].x, 140.0f);
    EXPECT_FLOAT_EQ(rects[1].uv[0].y, 20.25f / 128.0f);
    // The pen is left in the style's coordinates: 100 + 66 = 166, without the viewport's 10. The
    // next Draw starts from style.x again, not from this pen.
    EXPECT_FLOAT_EQ(style.penX, 100.0f + 22.0f * 3.0f);

    // With a fixed advance each glyph is centred in it.
    style.advance = 20.0f;
    // 'A' is 10 wide in an advance of 20, so 5 texels are free on each side; the width factor 3
    // makes that 15 pixels and scales the advance too.
    const Shapes centred = Draw("A");
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_FLOAT_EQ(centred[0].points[0].x, 110.0f + 5.0f * 3.0f);
    EXPECT_FLOAT_EQ(style.penX, 100.0f + 20.0f * 3.0f);
}

// The code 050 stores the factor 0.5 in the style but does not touch the running call: B is still
// 12 wide here and 6 wide in the next Draw.
TEST_F(FontTest, InlineCodesAreSkippedAndSizeCodesApplyToLaterCalls)
{
    EXPECT_EQ(Draw("^123AB").size(), 2u);

    const Shapes rects = Draw("A\xC2\xA7" "050B");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[1].points[1].x - rects[1].points[0].x, 12.0f);
    EXPECT_FLOAT_EQ(style.sizeFactor, 0.5f);
    const Shapes later = Draw("B");
    ASSERT_EQ(later.size(), 1u);
    EXPECT_FLOAT_EQ(later[0].points[1].x - later[0].points[0].x, 6.0f);

    // The superscript two is drawn with the space's glyph; a character without a glyph is passed over.
    style.sizeFactor = 1.0f;
    // u starts at texel 60, where the space lies, and x is still 100, so z did not move the pen.
    const Shapes squared = Draw("z\xC2\xB2");
    ASSERT_EQ(squared.size(), 1u);
    EXPECT_FLOAT_EQ(squared[0].uv[0].x, 60.25f / 256.0f);
    EXPECT_FLOAT_EQ(squared[0].points[0].x, 100.0f);
    EXPECT_TRUE(Draw("").empty());
}

TEST_F(FontTest, WideScreenGlyphsAreTallerNotWider)
{
    // Copied by value, because the vector that Draw returns is gone at the end of the statement.
    // at(0) throws when nothing was drawn, which fails the test instead of reading past the end.
    const RenderLogShape2D narrow = Draw("A").at(0);
    renderer.displayAspect = 16.0f / 9.0f;
    const RenderLogShape2D wide = Draw("A").at(0);
    EXPECT_FLOAT_EQ(wide.points[1].y - wide.points[0].y, (narrow.points[1].y - narrow.points[0].y) * 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(wide.points[1].x - wide.points[0].x, narrow.points[1].x - narrow.points[0].x);
}

TEST_F(FontTest, ClippingCutsGlyphsAndMovesTheirTextureCoordinates)
{
    // A spans y 51 to 65 and x 100 to 110; v runs from 0.25 to 14.25 texels.
    style.clipTop = 58.0f;
    style.clipBottom = 500.0f;
    // The limit at 58 takes 7 of the 14 rows, so v starts 7 texels later and the bottom edge keeps
    // its coordinate. Without that shift the glyph would be squeezed rather than cut.
    const Shapes cut = Draw("A");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_FLOAT_EQ(cut[0].points[0].y, 58.0f);
    EXPECT_FLOAT_EQ(cut[0].points[1].y, 65.0f);
    EXPECT_FLOAT_EQ(cut[0].uv[0].y, 7.25f / 128.0f);
    EXPECT_FLOAT_EQ(cut[0].uv[1].y, 14.25f / 128.0f);

    style.clipTop = 70.0f;
    EXPECT_TRUE(Draw("A").empty());
    EXPECT_FLOAT_EQ(style.penX, 110.0f);    // a clipped glyph still moves the pen

    // Clipping needs both limits.
    style.clipTop = -1.0f;
    style.clipBottom = 60.0f;
    EXPECT_FLOAT_EQ(Draw("A").at(0).points[0].y, 51.0f);

    // Horizontal limits count from the viewport's left edge.
    SetOrigin(40, 0);
    style.clipBottom = -1.0f;
    style.clipLeft = 0.0f;
    // On screen the limits are 40 and 145. 'A' runs from 140 to 150 and loses its right half, so u
    // ends at 20.25 + 5 = 25.25.
    style.clipRight = 105.0f;
    const Shapes side = Draw("A");
    ASSERT_EQ(side.size(), 1u);
    EXPECT_FLOAT_EQ(side[0].points[0].x, 140.0f);
    EXPECT_FLOAT_EQ(side[0].points[1].x, 145.0f);
    EXPECT_FLOAT_EQ(side[0].uv[1].x, 25.25f / 256.0f);
}

// The outline takes precedence over the shadow: with both set, four copies and the glyph are
// drawn, five quads and not six.
TEST_F(FontTest, OutlineAndShadowCopiesGoBehindTheGlyph)
{
    style.outline = 1;
    style.outlineSize = 2.0f;
    style.outlineColour = Float4{0.0f, 1.0f, 0.0f, 0.5f};
    style.outlineDepth = 0.25f;
    style.shadow = 1;
    const Shapes outlined = Draw("A");
    ASSERT_EQ(outlined.size(), 5u);
    // The copies lie left, above, right and below, each moved by outlineSize along one axis.
    const float offsets[4][2] = {{-2.0f, 0.0f}, {0.0f, -2.0f}, {2.0f, 0.0f}, {0.0f, 2.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(outlined[i].points[0].x - outlined[4].points[0].x, offsets[i][0]);
        EXPECT_FLOAT_EQ(outlined[i].points[0].y - outlined[4].points[0].y, offsets[i][1]);
        EXPECT_FLOAT_EQ(outlined[i].colours[0].w, 0.25f);   // (1 × 0.5)²
        EXPECT_FLOAT_EQ(outlined[i].colours[0].y, 1.0f);
        EXPECT_FLOAT_EQ(outlined[i].depth, 1.25f);
    }
    EXPECT_EQ(outlined[4].colours[0], style.colour1);

    style.outline = 0;
    // The shadow is a single copy one pixel to the right, although outlineSize is still 2.
    const Shapes shadowed = Draw("A");
    ASSERT_EQ(shadowed.size(), 2u);
    EXPECT_FLOAT_EQ(shadowed[0].points[0].x - shadowed[1].points[0].x, 1.0f);
    EXPECT_FLOAT_EQ(shadowed[0].colours[0].w, 0.25f);
}

// 0x80 cannot start a UTF-8 character, so the decoder takes one byte and returns code 1, which is
// the icon's code in the test font.
TEST_F(FontTest, StrayContinuationByteDrawsTheIconGlyph)
{
    int32_t length = 0;
    EXPECT_EQ(Utf8_Decode("\x80z", length), 1u);
    EXPECT_EQ(length, 1);

    // Under a bottom colour that is not black an icon is drawn grey with the style's alphas.
    const Shapes grey = Draw("\x80");
    ASSERT_EQ(grey.size(), 1u);
    EXPECT_FLOAT_EQ(grey[0].uv[0].x, 64.25f / 256.0f);
    EXPECT_EQ(grey[0].colours[0], (Float4{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(grey[0].colours[1], (Float4{0.5f, 0.5f, 0.5f, 0.5f}));

    style.colour2 = Float4{0.0f, 0.0f, 0.0f, 0.0f};
    const Shapes own = Draw("\x01");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].colours[0], style.colour1);
    EXPECT_EQ(own[0].colours[1], style.colour2);
}

TEST_F(FontTest, RotatedTextRunsAlongItsAxes)
{
    SetOrigin(10, 20);
    // A quarter turn: the text runs down the screen, and the glyph's own downward direction points
    // left.
    style.axisX = Vec2f(0.0f, 1.0f);
    style.axisY = Vec2f(-1.0f, 0.0f);
    style.spacing = 2.0f;
    const Shapes quads = DrawRotated("AB");
    ASSERT_EQ(quads.size(), 2u);
    // Pen (110, 70); the glyph's top lies 1 along axisY, its width 10 along axisX, height 14. The top
    // corners take colour1's RGB, the bottom ones colour2's; the alpha is colour1's.
    const Lines first = {
        "quad2d v0 (109,70) (109,80) (95,80) (95,70) uv=(0.0791016,0.00195312) (0.118164,0.00195312) "
        "(0.118164,0.111328) (0.0791016,0.111328) rgb=(1,0,0) (1,0,0) (0,0,1) (0,0,1) alpha=1 depth=1 flag=1 bitmap=" +
            KeyText(NameKeyOf("FontPage.TGA")) + " material=" + KeyText(page->GetNameKey()),
    };
    EXPECT_EQ(Lines{LinesStarting("quad2d").at(0)}, first);
    const RenderLogShape2D& a = quads[0];
    EXPECT_FLOAT_EQ(a.points[0].x, 109.0f);
    EXPECT_FLOAT_EQ(a.points[1].y, 80.0f);
    EXPECT_FLOAT_EQ(a.points[2].x, 95.0f);
    EXPECT_FLOAT_EQ(a.uv[2].x, 30.25f / 256.0f);
    EXPECT_EQ(a.colours[1], (Float4{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(a.colours[3], (Float4{0.0f, 0.0f, 1.0f, 1.0f}));
    // B follows after the advance and the spacing.
    EXPECT_FLOAT_EQ(quads[1].points[0].y, 82.0f);
    // The spacing is added after the last glyph too, 50 + 12 + 14 = 76, whereas GetTextWidth takes
    // the last one off again.
    EXPECT_FLOAT_EQ(style.penY, 50.0f + (10.0f + 2.0f) + (12.0f + 2.0f));
}

// Rotated copies sit on the diagonals, moved by outlineSize along both axes, where upright text
// moves each copy along one.
TEST_F(FontTest, RotatedCopiesTakeTheOutlineColour)
{
    style.outlineSize = 2.0f;
    style.outlineColour = Float4{0.0f, 1.0f, 0.0f, 0.5f};
    style.outlineDepth = 0.25f;
    style.outline = 1;
    const Shapes outlined = DrawRotated("A");
    ASSERT_EQ(outlined.size(), 5u);
    const float offsets[4][2] = {{-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(outlined[i].points[0].x - outlined[4].points[0].x, offsets[i][0]);
        EXPECT_FLOAT_EQ(outlined[i].points[0].y - outlined[4].points[0].y, offsets[i][1]);
        for (const Float4& colour : outlined[i].colours)
            EXPECT_EQ(colour, (Float4{0.0f, 1.0f, 0.0f, 0.25f}));   // the alpha (1 × 0.5)²
        EXPECT_FLOAT_EQ(outlined[i].depth, 1.25f);
    }
    EXPECT_EQ(outlined[4].colours[0], style.colour1);

    // The shadow copy keeps the outline colour's alpha.
    style.outline = 0;
    style.shadow = 1;
    const Shapes shadowed = DrawRotated("A");
    ASSERT_EQ(shadowed.size(), 2u);
    // The alpha stays 0.5 as given, whereas the shadow of upright text has the squared 0.25.
    EXPECT_EQ(shadowed[0].colours[3], style.outlineColour);
}

// The shift is the shear times the distance from the glyph's middle, 0.5 × 7 = 3.5. A shear along
// x leaves the heights alone.
TEST_F(FontTest, ShearLeansEachGlyphAboutItsCentre)
{
    style.shear = Vec2f(0.5f, 0.0f);
    const Shapes quads = DrawRotated("A");
    ASSERT_EQ(quads.size(), 1u);
    const RenderLogShape2D& a = quads[0];
    // 14 high: the top edge moves 3.5 left, the bottom edge 3.5 right.
    EXPECT_FLOAT_EQ(a.points[0].x, 100.0f - 3.5f);
    EXPECT_FLOAT_EQ(a.points[3].x, 100.0f + 3.5f);
    EXPECT_FLOAT_EQ(a.points[0].y, 51.0f);
}

// The fixture gives viewport 0 no camera, so neither a rectangle nor a strip may come out.
TEST_F(FontTest, ThreeDimensionalTextNeedsACamera)
{
    style.in3D = 1;
    style.viewport = 0;
    EXPECT_TRUE(Draw("AB").empty());
    EXPECT_TRUE(renderer.strips.empty());
}

TEST_F(FontTest, ThreeDimensionalTextIsPlacedThroughTheCamera)
{
    // Local to the test body, so the pools are gone before TearDown runs; the nodes are therefore
    // deleted by hand below.
    ScenePools pools;
    classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
    Node_Z& root = *classes.Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("root")));
    Node_Z& camera = *classes.Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("camera")));
    Node_Z::AttachTo(camera.GetHandle(), root, false);
    camera.SetPositionRotation(Vec3f(0.0f, 0.0f, 10.0f), Quat(), 1.0f);
    root.Update();
    renderer.GetViewport(2).camera = camera.GetHandle();

    style.in3D = 1;
    style.viewport = 2;
    style.x = 0.0f;
    style.y = 0.0f;
    // The anchor places the text relative to the camera, and the axes give the size of a texel
    // there: 10 texels × 0.01 = 0.1. axisY3 points down because text rows grow downwards.
    style.anchor = Vec3f(1.0f, 2.0f, 0.0f);
    style.axisX3 = Vec3f(0.01f, 0.0f, 0.0f);
    style.axisY3 = Vec3f(0.0f, -0.01f, 0.0f);
    EXPECT_TRUE(Draw("A").empty());
    ASSERT_EQ(renderer.strips.size(), 1u);
    const std::vector<ImmediateVertex>& strip = renderer.strips[0];
    // The order is top left, top right, bottom left, bottom right. y is 2 − 0.01 × 1 = 1.99 at the
    // top and 2 − 0.01 × 15 = 1.85 at the bottom.
    ASSERT_EQ(strip.size(), 4u);
    // A covers x 0 to 10 and y 1 to 15 on the text's plane, 10 units in front of the origin.
    const float expected[4][3] = {{1.0f, 1.99f, 10.0f}, {1.1f, 1.99f, 10.0f}, {1.0f, 1.85f, 10.0f}, {1.1f, 1.85f, 10.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(strip[i].values[0], expected[i][0], 1e-5f);
        EXPECT_NEAR(strip[i].values[1], expected[i][1], 1e-5f);
        EXPECT_NEAR(strip[i].values[2], expected[i][2], 1e-5f);
    }
    // Within a vertex, values 0 to 2 are the position, 4 and 6 the red and blue of the colour, and
    // 9 is v.
    EXPECT_FLOAT_EQ(strip[0].values[4], style.colour1.x);
    EXPECT_FLOAT_EQ(strip[3].values[6], style.colour2.z);
    EXPECT_FLOAT_EQ(strip[3].values[9], 14.25f / 128.0f);
    // The viewport lets go of the camera before the node is deleted, so it does not keep a handle
    // to a dead object.
    renderer.GetViewport(2).camera = Handle_Z();
    // The nodes go while their matrix pools are still there.
    classes->Delete(camera.GetHandle(), false);
    classes->Delete(root.GetHandle(), false);
}

// As with upright text the limit removes 7 rows, but here both top corners have to move to 58
// while the bottom pair stays at 65.
TEST_F(FontTest, RotatedTextClipsAlongItsSides)
{
    style.clipTop = 58.0f;
    style.clipBottom = 500.0f;
    const Shapes quads = DrawRotated("A");
    ASSERT_EQ(quads.size(), 1u);
    const RenderLogShape2D& a = quads[0];
    EXPECT_FLOAT_EQ(a.points[0].y, 58.0f);
    EXPECT_FLOAT_EQ(a.points[1].y, 58.0f);
    EXPECT_FLOAT_EQ(a.points[2].y, 65.0f);
    EXPECT_FLOAT_EQ(a.uv[0].y, 7.25f / 128.0f);
    EXPECT_FLOAT_EQ(a.uv[3].y, 14.25f / 128.0f);

    style.clipTop = 70.0f;
    EXPECT_TRUE(DrawRotated("A").empty());
}

TEST_F(FontTest, DrawTextAtFillsAFreshStyle)
{
    const Float4 top{1.0f, 1.0f, 1.0f, 1.0f};
    const Float4 bottom{0.5f, 0.5f, 0.5f, 1.0f};
    renderer.BeginRender();
    // The bottom colour is passed before the top one. At scale 2 the 6 wide 'a' ends at 30 + 12 =
    // 42, and its offset 4 puts the top at 40 + 8 = 48.
    font->DrawTextAt(bottom, top, "a", 30, 40, 2.0f, 0.5f, 0.0f);
    const Shapes rects = Logged(RenderEvent::Rect2D);
    ASSERT_EQ(rects.size(), 1u);
    const RenderLogShape2D& a = rects[0];
    EXPECT_FLOAT_EQ(a.points[0].x, 30.0f);
    EXPECT_FLOAT_EQ(a.points[1].x, 42.0f);
    EXPECT_FLOAT_EQ(a.points[0].y, 48.0f);
    EXPECT_EQ(a.colours[0], top);
    EXPECT_EQ(a.colours[1], bottom);
    EXPECT_FLOAT_EQ(a.depth, 0.5f);
}

TEST(SampleFontManifest, HoldsALoadableFont)
{
    TestConsole console;
    std::ifstream file(TestDataDir() + "/../../data/Fonts.DPC.txt", std::ios::binary);
    ASSERT_TRUE(file);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    BigFileManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse(text, error)) << error;
    ASSERT_EQ(manifest.blocks.size(), 1u);
    const BigFileManifest::Object& object = manifest.blocks[0].objects.at(0);
    EXPECT_EQ(object.className, "Fonts_Z");

    Fonts_Z font;
    ByteReader key(object.key.data(), object.key.size());
    ASSERT_TRUE(font.ReadKey(key));
    EXPECT_EQ(font.GetNameKey(), NameKeyOf("DB:>SAMPLE.TFONT"));
    ByteReader payload(object.payload.data(), object.payload.size());
    ASSERT_TRUE(font.Load(payload));
    // Load has to consume the payload to its last byte.
    EXPECT_EQ(payload.Remaining(), 0u);
    EXPECT_EQ(font.GetPageCount(), 1u);
    // Four letters of 12, then 6 and 10 for the space and the digit, 64 together.
    EXPECT_EQ(font.GetTextWidth("RACE 1", 0.0f, 0.0f), 4 * 12 + 6 + 10);
    EXPECT_NE(font.FindGlyph(1), nullptr);
}
