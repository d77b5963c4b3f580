#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/SceneObjects.h"
#include "engine/text/Fonts_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/gui/Graphics2D_G.h"
#include "tests/game/gui/Gui2DFixture.h"
#include "tests/support/TestClassManager.h"

#include <cmath>
#include <vector>

namespace {

// Glyphs A (10 wide, 12 high), B and the capital É (10 wide, 16 high, its accent 4 above A's top).
std::vector<uint8_t> FontPayload(NameKey_Z page)
{
    struct Glyph {
        uint32_t code;
        float yOffset, left, top, right, bottom;
    };
    const Glyph glyphs[] = {{'A', 4, 0, 0, 10, 12}, {'B', 4, 16, 0, 26, 12}, {0xC389, 0, 32, 0, 42, 16}};
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU32(3);
    for (const Glyph& g : glyphs) {
        out.WriteU32(g.code);
        out.WriteI32(0);
        for (float value : {g.yOffset, g.left, g.top, g.right, g.bottom})
            out.WriteF32(value);
    }
    out.WriteU32(1);
    out.WriteU32(page);
    return bytes;
}

class Text2DTest : public Gui2DTest {
protected:
    TestClassManager classes;
    SceneObjects sceneObjects;
    SystemDatas_Z* systemDatas = nullptr;
    ScopedSlot<SystemDatas_Z> systemDatasSlot{gData.systemDatas, nullptr};

    void SetUp() override
    {
        Gui2DTest::SetUp();
        renderer.SetSceneObjectLink(&sceneObjects);
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Fonts_Z", &Construct<Fonts_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        systemDatas = new SystemDatas_Z();
        gData.systemDatas = systemDatas;
        Bitmap_Z& bitmap = classes.Make<Bitmap_Z>("Bitmap_Z", "Page.TGA");
        bitmap.width = 64;
        bitmap.height = 16;
        Material_Z& page = classes.Make<Material_Z>("Material_Z", "Page");
        page.layers[0] = bitmap.GetHandle();
        Fonts_Z& font = classes.Make<Fonts_Z>("Fonts_Z", "DB:>BIG_FONT.TFONT");
        const std::vector<uint8_t> bytes = FontPayload(NameKeyOf("Page"));
        ByteReader reader(bytes.data(), bytes.size());
        ASSERT_TRUE(font.Load(reader));
        font.LinkHandles();
        systemDatas->fonts.Add(font.GetHandle());
        SelectFont2D(context, true);
    }
    void TearDown() override
    {
        delete systemDatas;
        classes.DeleteAll();
    }

    std::vector<RenderLogShape2D> Drawn(RenderEvent event) const
    {
        std::vector<RenderLogShape2D> found;
        for (const RenderLogShape2D& shape : renderer.GetLog().LastFrame()->shapes)
            if (shape.event == event)
                found.push_back(shape);
        return found;
    }
};

} // namespace

TEST_F(Text2DTest, OnlyTheTwoInterfaceFontsAreFoundAndAMissingOneMeasuresNothing)
{
    EXPECT_EQ(GetFont2D(2), nullptr);
    EXPECT_EQ(GetFont2D(-1), nullptr);
    EXPECT_NE(GetFont2D(1), nullptr);
    EXPECT_EQ(GetFont2D(0), nullptr);                   // no "SMALL_FONT" here
    SelectFont2D(context, false);
    EXPECT_EQ(context.font, nullptr);
    EXPECT_EQ(context.bigFont, 0);
    EXPECT_EQ(MeasureTextWidthFont2D(0, "AB", 2.0f, 0.0f), 0.0f);
    EXPECT_EQ(ScaleForCapHeight2D(0, 20.0f), 0.0f);
    DrawText2D(context, "AB", 10.0f, 10.0f, 1.0f, kGuiWhite, TextDraw2D{});
    EXPECT_TRUE(Drawn(RenderEvent::Rect2D).empty());
}

TEST_F(Text2DTest, TheCapHeightIsTheReferenceCapitalsBox)
{
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t raw = 0;
    GetFont2D(1)->GetTextBox("\xC3\x89", top, bottom, raw);
    ASSERT_GT(bottom - top, 0);
    EXPECT_FLOAT_EQ(ScaleForCapHeight2D(1, 20.0f), 20.0f / static_cast<float>(bottom - top));
    EXPECT_FLOAT_EQ(MeasureTextWidthFont2D(1, "AB", 2.0f, 1.0f), 2.0f * 21.0f);
}

TEST_F(Text2DTest, AZeroHorizontalScaleDrawsAsTheScale)
{
    TextDraw2D draw;
    draw.horizontalScale = 0.0f;
    DrawText2D(context, "AB", 10.0f, 40.0f, 2.0f, kGuiWhite, draw);
    const std::vector<RenderLogShape2D> zero = Drawn(RenderEvent::Rect2D);
    renderer.BeginRender();
    draw.horizontalScale = 2.0f;
    DrawText2D(context, "AB", 10.0f, 40.0f, 2.0f, kGuiWhite, draw);
    const std::vector<RenderLogShape2D> two = Drawn(RenderEvent::Rect2D);
    ASSERT_EQ(zero.size(), 2u);
    ASSERT_EQ(two.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(zero[i].points[1].x, two[i].points[1].x);
        EXPECT_FLOAT_EQ(zero[i].points[1].y, two[i].points[1].y);
    }
    EXPECT_FLOAT_EQ(two[1].points[1].x - two[0].points[0].x, 2.0f * 20.0f);
}

TEST_F(Text2DTest, ADropShadowFollowsTheRotationsDiagonal)
{
    struct Case {
        float angle;
        float offset;
    };
    for (const Case& c : {Case{0.0f, 2.0f}, Case{60.0f, 1.0f}}) {
        SCOPED_TRACE(c.angle);
        renderer.BeginRender();
        TextDraw2D draw;
        draw.effectMode = TextEffect2D::kShadow;
        draw.effectSize = 2.0f;
        draw.angle = c.angle;
        DrawText2D(context, "A", 100.0f, 100.0f, 1.0f, kGuiWhite, draw);
        const RenderEvent event = c.angle == 0.0f ? RenderEvent::Rect2D : RenderEvent::Quad2D;
        const std::vector<RenderLogShape2D> copies = Drawn(event);
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_NEAR(std::fabs(copies[0].points[0].x - copies[1].points[0].x), c.offset, 1e-3f);
        EXPECT_NEAR(std::fabs(copies[0].points[0].y - copies[1].points[0].y), c.offset, 1e-3f);
    }
}

TEST_F(Text2DTest, ATurnAboutTheTopLeftKeepsThePen)
{
    TextDraw2D draw;
    draw.angle = 90.0f;
    draw.pivot = Vec2f(0.0f, 0.0f);
    DrawText2D(context, "A", 100.0f, 100.0f, 1.0f, kGuiWhite, draw);
    const std::vector<RenderLogShape2D> turned = Drawn(RenderEvent::Quad2D);
    renderer.BeginRender();
    draw.angle = 0.0f;
    DrawText2D(context, "A", 100.0f, 100.0f, 1.0f, kGuiWhite, draw);
    const std::vector<RenderLogShape2D> straight = Drawn(RenderEvent::Rect2D);
    ASSERT_EQ(turned.size(), 1u);
    ASSERT_EQ(straight.size(), 1u);
    // The pen stays where the plain text's pen is; the glyph's offset below it turns to the left of it.
    EXPECT_FLOAT_EQ(straight[0].points[0].x, 100.0f);
    EXPECT_NEAR(turned[0].points[0].x - 100.0f, turned[0].points[0].y - straight[0].points[0].y, 1e-3f);
}
