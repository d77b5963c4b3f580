#include "engine/world/GenWorldSurface_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> SurfacePayload(uint32_t objectKey, const FlatPlacement& fields)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(objectKey);
    fields.WriteFields(w);
    return bytes;
}

} // namespace

TEST(GenWorldSurface, StaysOutOfBothGridsWithItsDefaults)
{
    GenWorldSurface_Z surface;
    EXPECT_EQ(surface.type, 24);
    EXPECT_EQ(surface.flags & 0xCu, 0xCu);
    EXPECT_EQ(surface.placement.values[2], 1.0f);
    EXPECT_EQ(surface.placement.values[3], 0.0f);
    EXPECT_EQ(surface.placement.bytes[0], 128);
    EXPECT_EQ(surface.placement.bytes[4], 0);
}

TEST(GenWorldSurface, LoadConsumesExactly131BytesAndRefusesFewer)
{
    FlatPlacement fields;
    fields.transform.m[3][0] = 12.0f;
    fields.radius = 40.0f;
    fields.word = 0x1234;
    fields.shape = 9;
    fields.bytes[5] = 7;
    std::vector<uint8_t> bytes = SurfacePayload(0xABCD, fields);
    bytes.push_back(0xEE);
    ASSERT_EQ(bytes.size(), 132u);
    GenWorldSurface_Z surface;
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(surface.Load(reader));
    EXPECT_EQ(reader.Position(), 131u);
    EXPECT_EQ(surface.placement.object.Value(), 0xABCDu);
    EXPECT_EQ(surface.placement.transform.m[3][0], 12.0f);
    EXPECT_EQ(surface.placement.radius, 40.0f);
    EXPECT_EQ(surface.placement.word, 0x1234);
    EXPECT_EQ(surface.placement.EffectiveShape(), 6);
    EXPECT_EQ(surface.placement.bytes[5], 7);

    GenWorldSurface_Z shorter;
    ByteReader cut(bytes.data(), 130);
    EXPECT_FALSE(shorter.Load(cut));
    EXPECT_EQ(shorter.placement.radius, 0.0f);
    EXPECT_EQ(shorter.placement.bytes[0], 128);
}

TEST(GenWorldSurface, AnUnknownObjectKeyLeavesHandleZeroAndMarksOnlyTheSurface)
{
    ScenePools pools;
    TestClassManager classes;
    classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
    classes->RegisterClass("ResourceObject_Z", "Object_Z", &ConstructForTest<Object_Z>);
    classes->RegisterClass("Object_Z", "GenWorldSurface_Z", &ConstructForTest<GenWorldSurface_Z>);
    Object_Z& flat = classes.Make<Object_Z>("Object_Z", "FLAT_A");
    for (const char* key : {"NO_SUCH_FLAT", "FLAT_A"}) {
        SCOPED_TRACE(key);
        auto& surface = classes.Make<GenWorldSurface_Z>("GenWorldSurface_Z", key[0] == 'N' ? "SURF_1" : "SURF_2");
        const std::vector<uint8_t> bytes = SurfacePayload(NameKeyOf(key), FlatPlacement());
        ByteReader reader(bytes.data(), bytes.size());
        ASSERT_TRUE(surface.Load(reader));
        surface.LinkHandles();
        const bool known = key[0] == 'F';
        EXPECT_EQ(surface.placement.object, known ? flat.GetHandle() : Handle_Z());
        EXPECT_TRUE(surface.Mark());
        EXPECT_EQ(flat.Mark(), !known) << "the flat's object is marked with the surface";
    }
    classes.DeleteAll();
}
