#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "game/gui/Graphics2D_G.h"
#include "tests/game/gui/Gui2DFixture.h"
#include "tests/support/TestClassManager.h"

namespace {

const Float4 kCorners[4] = {kGuiWhite, kGuiWhite, kGuiWhite, kGuiWhite};

/// A bitmap that is never resident.
class UnreadyBitmap : public Bitmap_Z {
public:
    BaseObject_Z* RequestStream(float) override { return nullptr; }
};

class Sprite2DTest : public Gui2DTest {
protected:
    TestClassManager classes;
    Handle_Z material;
    Handle_Z unready;

    void SetUp() override
    {
        Gui2DTest::SetUp();
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("Bitmap_Z", "UnreadyBitmap", &Construct<UnreadyBitmap>);
        material = MakeMaterial("Bitmap_Z", "Sheet");
        unready = MakeMaterial("UnreadyBitmap", "Streaming");
    }
    void TearDown() override
    {
        classes.DeleteAll();
        classes->CheckHandles();
    }

    // A material whose first layer is a 64 by 32 bitmap of the class.
    Handle_Z MakeMaterial(const char* bitmapClass, const char* name)
    {
        Bitmap_Z& bitmap = classes.Make<Bitmap_Z>(bitmapClass, (std::string(name) + ".TGA").c_str());
        bitmap.width = 64;
        bitmap.height = 32;
        Material_Z& made = classes.Make<Material_Z>("Material_Z", name);
        made.layers[0] = bitmap.GetHandle();
        made.layerMask = 1;
        return made.GetHandle();
    }

    const std::vector<Vertex2D>& Sprite(const SpritePlace2D& place, const float (&source)[4] = kWholeSource)
    {
        DrawSprite2D(context, material, source, place, 0.0f, kCorners);
        EXPECT_FALSE(renderer.primitives.empty());
        return renderer.primitives.back();
    }

    static constexpr float kWholeSource[4] = {0.0f, 0.0f, 64.0f, 32.0f};
};

} // namespace

TEST_F(Sprite2DTest, TheSourceIsInsetByAQuarterTexelAndMirrorsSwapItsEdges)
{
    const float source[4] = {16.0f, 8.0f, 32.0f, 16.0f};
    struct Case {
        int32_t mirror;
        float leftU, topV;
    };
    const float left = 16.25f / 64.0f;
    const float right = (16.25f + 31.5f) / 64.0f;
    const float top = 8.25f / 32.0f;
    const float bottom = (8.25f + 15.5f) / 32.0f;
    const Case cases[] = {{0, left, top}, {1, right, top}, {2, left, bottom}, {3, left, top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mirror);
        const std::vector<Vertex2D>& quad = Sprite(SpritePlace2D{10, 20, 100, 50, 0.0f, {0.5f, 0.5f}, c.mirror}, source);
        ASSERT_EQ(quad.size(), 4u);
        EXPECT_FLOAT_EQ(quad[0].u, c.leftU);           // the top-left corner
        EXPECT_FLOAT_EQ(quad[0].v, c.topV);
        EXPECT_FLOAT_EQ(quad[3].x, 110.0f);
        EXPECT_FLOAT_EQ(quad[3].y, 70.0f);
    }
}

TEST_F(Sprite2DTest, AQuarterTurnAboutTheTopLeftKeepsThatCornerAndRunsDown)
{
    const std::vector<Vertex2D>& quad = Sprite(SpritePlace2D{10, 20, 100, 50, 90.0f, {0.0f, 0.0f}, 0});
    EXPECT_NEAR(quad[0].x, 10.0f, 1e-4f);
    EXPECT_NEAR(quad[0].y, 20.0f, 1e-4f);
    EXPECT_NEAR(quad[1].x, 10.0f, 1e-3f);              // top-right: the width along +y
    EXPECT_NEAR(quad[1].y, 120.0f, 1e-3f);
    EXPECT_NEAR(quad[2].x, -40.0f, 1e-3f);             // bottom-left: the height along -x
}

TEST_F(Sprite2DTest, AnUnreadyOrMissingBitmapDrawsNothing)
{
    DrawSprite2D(context, unready, kWholeSource, SpritePlace2D{0, 0, 10, 10}, 0.0f, kCorners);
    DrawBitmap2D(context, Handle_Z(), SpritePlace2D{0, 0, 10, 10}, 0.0f, kCorners);
    EXPECT_TRUE(renderer.primitives.empty());
}

TEST_F(Sprite2DTest, AClippedMaterialQuadTakesTheWholeBitmapInRingOrder)
{
    const ClipRect2D screen{0, 0, 1280, 720};
    DrawMaterial2D(context, material, SpritePlace2D{0, 0, 64, 32, 0.0f, {0.5f, 0.5f}, 0}, 0.0f, screen, kCorners,
                   Vec2f(0.0f, 1.0f));
    ASSERT_EQ(renderer.primitives.size(), 1u);
    const std::vector<Vertex2D>& strip = renderer.primitives[0];
    // Ring top-left, top-right, bottom-right, bottom-left sent as 0, 1, 3, 2.
    EXPECT_FLOAT_EQ(strip[2].x, 0.0f);
    EXPECT_FLOAT_EQ(strip[2].y, 32.0f);
    EXPECT_FLOAT_EQ(strip[3].u, 63.75f / 64.0f);
    EXPECT_FLOAT_EQ(strip[3].v, 31.75f / 32.0f);
}
