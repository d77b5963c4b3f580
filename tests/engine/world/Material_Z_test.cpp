/*
 * Checks what a material derives from its own values and how it is stored, cloned and kept alive.
 * UpdateFlags derives the transparency class, the layer mask and the user object, and
 * UpdateTransform derives the texture matrix; after a direct change to a field the tests call one
 * of them before looking at the result. Loading leaves name keys in the layers until LinkHandles
 * replaces them with bitmap handles. The class manager and the material manager come from the
 * fixture.
 */
#include "engine/scene/Material_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/WaterHeightMap_Z.h"
#include "tests/engine/world/MaterialFixture.h"
#include "tools/payloads/MaterialPayload.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Mapped {
    float u;
    float v;
};

// Applies the texture matrix with (u, v) as a row vector: the first index of uvM is the input
// component, the second the output, and the offsets are added last.
Mapped Map(const Material_Z& m, float u, float v)
{
    return {u * m.uvM00 + v * m.uvM10 + m.uvOffsetU, u * m.uvM01 + v * m.uvM11 + m.uvOffsetV};
}

} // namespace

TEST_F(MaterialTest, TransparencyClassFollowsOpacityThenTheFirstBitmap)
{
    struct Case {
        const char* what;
        float opacity;
        uint32_t flags;
        uint8_t bitmapKind;     // 0: no layer-0 bitmap
        uint32_t expected;
    };
    const Case cases[] = {
        {"opacity below 1 beats a kind-1 bitmap", 0.99f, 0, Bitmap_Z::kTransparencyCutOut, 0x20},
        {"kind-1 bitmap", 1.0f, 0, Bitmap_Z::kTransparencyCutOut, 0x40},
        {"kind-2 bitmap", 1.0f, 0, Bitmap_Z::kTransparencyBlended, 0x20},
        {"unset kind", 1.0f, 0, Bitmap_Z::kTransparencyUnset, 0},
        {"additive flag", 1.0f, 0x2000, 0, 0x20},
        {"cut-out flag beats a kind-2 bitmap", 1.0f, 0x100000, Bitmap_Z::kTransparencyBlended, 0x40},
        {"stale classes are cleared", 1.0f, 0x60, 0, 0},
    };
    // Raised before each object is made, so materials and bitmaps across the cases have different
    // names.
    NameKey_Z key = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Material_Z& m = MakeMaterial(++key);
        m.opacity = c.opacity;
        m.flags = c.flags;
        if (c.bitmapKind != 0)
            m.layers[0] = MakeBitmap(++key, c.bitmapKind).GetHandle();
        m.UpdateFlags();
        // 0x60 covers the two class bits: 0x20 for blended and 0x40 for cut-out. Comparing both at
        // once also shows that they are not set together.
        EXPECT_EQ(m.flags & 0x60, c.expected);
        EXPECT_EQ(m.layerMask & 1, c.bitmapKind != 0 ? 1 : 0);
    }
}

TEST_F(MaterialTest, LayerEightCountsWhenTheExtraFactorsDoNotCancel)
{
    Material_Z& m = MakeMaterial(1);
    // The bits above layer 8 are set beforehand to show that an update leaves them alone.
    m.layerMask = 0xFE00;
    m.extra1 = 0.5f;
    // The factors add up to 0, so bit 8 stays clear. With 0.5 + 0 below it is set, and 0xFE00
    // becomes 0xFF00.
    m.extra2 = -0.5f;
    m.UpdateFlags();
    EXPECT_EQ(m.layerMask, 0xFE00);
    m.extra2 = 0.0f;
    m.UpdateFlags();
    EXPECT_EQ(m.layerMask, 0xFF00);
}

TEST_F(MaterialTest, TheTextureTransformTurnsAboutTheCentre)
{
    Material_Z& m = MakeMaterial(1);
    m.scaleU = 1.0f;
    m.scaleV = 1.0f;
    m.UpdateTransform();
    EXPECT_FLOAT_EQ(m.uvM00, 1.0f);
    EXPECT_FLOAT_EQ(m.uvM11, 1.0f);
    EXPECT_FLOAT_EQ(m.uvM01, 0.0f);
    EXPECT_FLOAT_EQ(m.uvOffsetU, 0.0f);
    EXPECT_FLOAT_EQ(m.uvOffsetV, 0.0f);

    m.rotation = 1.5707964f;
    m.UpdateTransform();
    // The offsets make up for the turn, so the centre of the texture stays where it is.
    const Mapped centre = Map(m, 0.5f, 0.5f);
    EXPECT_NEAR(centre.u, 0.5f, 1e-6f);
    EXPECT_NEAR(centre.v, 0.5f, 1e-6f);
    // Half a unit to the right of the centre becomes half a unit towards smaller v: (1, 0.5) goes
    // to (0.5, 0).
    const Mapped corner = Map(m, 1.0f, 0.5f);
    EXPECT_NEAR(corner.u, 0.5f, 1e-6f);
    EXPECT_NEAR(corner.v, 0.0f, 1e-6f);

    m.scrollU = 0.25f;
    m.UpdateTransform();
    const Mapped moved = Map(m, 0.5f, 0.5f);
    // Scrolling is added after the turn and is not rotated with it: 0.5 + 0.25 = 0.75.
    EXPECT_NEAR(moved.u, 0.75f, 1e-6f);
}

TEST_F(MaterialTest, TheUserObjectFollowsTheMaterialType)
{
    Material_Z& m = MakeMaterial(1);
    m.flags = 6;
    m.UpdateFlags();
    EXPECT_NE(dynamic_cast<WaterHeightMap_Z*>(m.GetUser()), nullptr);
    EXPECT_EQ(m.userType, 6);
    // Type 3 has no user object, so the one made for type 6 is dropped, while the new type is
    // still recorded.
    m.flags = 3;
    m.UpdateFlags();
    EXPECT_EQ(m.GetUser(), nullptr);
    EXPECT_EQ(m.userType, 3);
    m.flags = 5;
    m.UpdateFlags();
    m.Minimize();
    // Minimize releases the user object and also resets the recorded type to 0.
    EXPECT_EQ(m.GetUser(), nullptr);
    EXPECT_EQ(m.userType, 0);
}

TEST_F(MaterialTest, LoadsItsPayloadAndLinksItsLayers)
{
    const Bitmap_Z& bitmap = MakeBitmap(NameKeyOf("rock.tga"), Bitmap_Z::kTransparencyUnset);
    std::vector<uint8_t> bytes;
    {
        Material_Z values;
        values.colour[1] = 0.25f;
        values.opacity = 0.75f;
        values.param52 = 9;
        values.rotation = 0.5f;
        values.extra2 = 2.0f;
        // The layers are stored as name keys. The second one names a bitmap that does not exist,
        // to show what linking does with it.
        values.layers[0] = Handle_Z(NameKeyOf("rock.tga"));
        values.layers[4] = Handle_Z(NameKeyOf("missing.tga"));
        ByteWriter w(bytes);
        WriteMaterialPayload(w, values);
    }
    ASSERT_EQ(bytes.size(), Material_Z::kStoredBytes);

    Material_Z& m = MakeMaterial(1);
    // Steps of 7 bytes make the cuts fall inside values as well as between them. Opacity must keep
    // its default of 1 throughout.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        ByteReader shortReader(bytes.data(), cut);
        ASSERT_FALSE(m.Load(shortReader));
    }
    EXPECT_FLOAT_EQ(m.opacity, 1.0f);

    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(m.Load(reader));
    m.LinkHandles();
    EXPECT_FLOAT_EQ(m.colour[1], 0.25f);
    EXPECT_EQ(m.param52, 9);
    EXPECT_FLOAT_EQ(m.rotation, 0.5f);
    EXPECT_EQ(m.layers[0], bitmap.GetHandle());
    // A key that finds no bitmap becomes a null handle, and its layer stays out of the mask.
    EXPECT_TRUE(m.layers[4].IsNull());
    // Bit 0 comes from the linked bitmap in layer 0, bit 8 from the extra factor of 2, not from a
    // bitmap.
    EXPECT_EQ(m.layerMask, 0x101);
    // The stored opacity of 0.75 is below 1, which puts the material in the blended class.
    EXPECT_EQ(m.flags & 0x20, 0x20u);
}

TEST_F(MaterialTest, ClonesCarryTheSourceNameKeyAndValues)
{
    Material_Z& source = MakeMaterial(NameKeyOf("METAL"));
    source.layers[2] = MakeBitmap(7, Bitmap_Z::kTransparencyUnset).GetHandle();
    source.opacity = 0.5f;
    source.scaleU = 2.0f;
    Handle_Z first;
    Handle_Z second;
    source.Clone(first);
    source.Clone(second);
    ASSERT_FALSE(first.IsNull());
    ASSERT_FALSE(second.IsNull());
    // Both clones have the source's name key, so they can be told apart only by handle.
    EXPECT_NE(first, second);
    const auto* a = classes.Get<Material_Z>(first);
    const auto* b = classes.Get<Material_Z>(second);
    EXPECT_EQ(a->GetNameKey(), source.GetNameKey());
    EXPECT_EQ(b->GetNameKey(), source.GetNameKey());
    EXPECT_FLOAT_EQ(a->opacity, 0.5f);
    // The clone shares the bitmap instead of copying it.
    EXPECT_EQ(a->layers[2], source.layers[2]);
    // The source was never updated after its fields were set, so the mask bit for layer 2 and the
    // matrix scale of 2 were worked out for the clone.
    EXPECT_EQ(a->layerMask, 0x4);
    EXPECT_FLOAT_EQ(a->uvM00, 2.0f);
}

TEST_F(MaterialTest, MarkKeepsTheLayerBitmapsAlive)
{
    Material_Z& m = MakeMaterial(1);
    const Handle_Z bitmap = MakeBitmap(2, Bitmap_Z::kTransparencyUnset).GetHandle();
    const Handle_Z orphan = MakeBitmap(3, Bitmap_Z::kTransparencyUnset).GetHandle();
    m.layers[8] = bitmap;
    const Handle_Z material = m.GetHandle();
    classes->SetMarker(HandleCheckStage::Material, [material](HandleManager_Z& h) { h.MarkObjectOfHandle(material); });
    classes->CheckHandles();
    EXPECT_NE(classes->Resolve(bitmap), nullptr);
    EXPECT_EQ(classes->Resolve(orphan), nullptr);
    // Without this, teardown's handle check would mark the material again and the live count would
    // not reach 0.
    classes->SetMarker(HandleCheckStage::Material, {});
}

TEST(ColourNearlyEqual, ComparesEveryComponentWithinTheBound)
{
    const float a[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    // The tolerance lies between the two samples: a difference of 5e-7 passes, one of about 1e-5
    // does not. That one is in the fourth component, so alpha is compared too.
    const float near[4] = {0.1f, 0.2f, 0.3f + 5e-7f, 1.0f};
    const float far[4] = {0.1f, 0.2f, 0.3f, 1.00001f};
    EXPECT_TRUE(ColourNearlyEqual(a, near));
    EXPECT_FALSE(ColourNearlyEqual(a, far));
}
