#include "engine/geometry/Lod_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A stored level-of-detail chunk: one "DURL" sphere, one box, two levels.
struct LodChunk {
    uint32_t sphereId = NameKeyOf("DURL");
    uint32_t animationTable = 0;
    uint32_t soundTable = 0;

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        w.WriteU32(1);
        for (float value : {0.0f, 0.75f, 0.0f, 0.5f})
            w.WriteF32(value);
        w.WriteU32(0x10);
        w.WriteU32(sphereId);
        w.WriteU32(1);
        for (int i = 0; i < 16; ++i)
            w.WriteF32(i % 5 == 0 ? 1.0f : 0.0f);
        w.WriteU32(0x20);
        w.WriteU32(7);
        for (float value : {0.25f, 0.5f, 2.0f})
            w.WriteF32(value);
        w.WriteU32(2);
        w.WriteU32(NameKeyOf("LEVEL0"));
        w.WriteU32(NameKeyOf("LEVEL1"));
        w.WriteU32(NameKeyOf("EXTRA"));
        w.WriteU32(animationTable);
        w.WriteU32(soundTable);
        w.WriteU32(NameKeyOf("ATTACHED"));
        return bytes;
    }
};

TEST(LodObject, LoadsItsVolumesFactorsAndLevelKeys)
{
    const std::vector<uint8_t> bytes = LodChunk{}.Bytes();
    ByteReader reader(bytes.data(), bytes.size());
    Lod_Z lod;
    ASSERT_TRUE(lod.Load(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(lod.type, static_cast<uint16_t>(ObjectType::Lod));
    ASSERT_EQ(lod.spheres.GetCount(), 1u);
    ASSERT_EQ(lod.boxes.GetCount(), 1u);
    EXPECT_EQ(lod.boxes[0].id, 7u);
    EXPECT_FLOAT_EQ(lod.levelDistance, 2.0f);
    ASSERT_EQ(lod.levels.GetCount(), 2u);
    EXPECT_EQ(lod.levels[1].Value(), NameKeyOf("LEVEL1"));
    EXPECT_EQ(lod.attached.Value(), NameKeyOf("ATTACHED"));

    Sphere body;
    ASSERT_TRUE(lod.FindNamedSphere(NameKeyOf("DURL"), body)) << "a sphere's id is the key of its name";
    EXPECT_FLOAT_EQ(body.centre.y, 0.75f);
    EXPECT_FLOAT_EQ(body.radius, 0.5f);
    EXPECT_FALSE(lod.FindNamedSphere(NameKeyOf("COLLECT"), body));
}

TEST(LodObject, RefusesShortOrUnreadableChunksAndKeepsWhatItHad)
{
    Lod_Z lod;
    const std::vector<uint8_t> good = LodChunk{}.Bytes();
    ByteReader first(good.data(), good.size());
    ASSERT_TRUE(lod.Load(first));

    LodChunk withAnimation;
    withAnimation.animationTable = 1;
    LodChunk withSound;
    withSound.soundTable = 1;
    std::vector<uint8_t> shortChunk = LodChunk{}.Bytes();
    shortChunk.pop_back();
    std::vector<uint8_t> hugeCount = LodChunk{}.Bytes();
    hugeCount[3] = 0x7f;
    for (const std::vector<uint8_t>& bad : {withAnimation.Bytes(), withSound.Bytes(), shortChunk, hugeCount}) {
        ByteReader reader(bad.data(), bad.size());
        EXPECT_FALSE(lod.Load(reader));
        EXPECT_EQ(lod.spheres.GetCount(), 1u);
        EXPECT_EQ(lod.levels.GetCount(), 2u);
        EXPECT_FLOAT_EQ(lod.levelDistance, 2.0f);
    }
}

TEST(LodObject, MinimizeForgetsVolumesLevelsAndFactors)
{
    const std::vector<uint8_t> bytes = LodChunk{}.Bytes();
    ByteReader reader(bytes.data(), bytes.size());
    Lod_Z lod;
    ASSERT_TRUE(lod.Load(reader));
    lod.Minimize();
    EXPECT_EQ(lod.spheres.GetCount(), 0u);
    EXPECT_EQ(lod.boxes.GetCount(), 0u);
    EXPECT_EQ(lod.levels.GetCount(), 0u);
    EXPECT_FLOAT_EQ(lod.nearFade, 0.0f);
    EXPECT_FLOAT_EQ(lod.levelDistance, 1.0f);
    EXPECT_TRUE(lod.attached.IsNull());
}

} // namespace
