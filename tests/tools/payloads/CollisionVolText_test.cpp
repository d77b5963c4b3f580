/*
 * Takes collision volumes from their text form to payload bytes and back, and tests spheres
 * against their boxes. FromText parses, WriteCollisionVolPayload makes the bytes and Load reads
 * them again, so the tests can damage the bytes in between. A parse or a read that fails must
 * leave the volume it was given as it was.
 */
#include "tools/payloads/CollisionVolText.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/collision/CollisionVolData.h"

#include <gtest/gtest.h>

namespace {

// The outcome comes back through ok, so that a test can also expect a refusal; a read that
// succeeds must have used up the bytes.
CollisionVolData Load(const std::vector<uint8_t>& bytes, bool& ok)
{
    CollisionVolData data;
    ByteReader cursor(bytes.data(), bytes.size());
    ok = ReadCollisionVolPayload(cursor, data);
    EXPECT_TRUE(!ok || cursor.Remaining() == 0);
    return data;
}

CollisionVolData FromText(const char* text)
{
    CollisionVolText volume;
    std::string error;
    EXPECT_TRUE(CollisionVolText::Parse(text, volume, error)) << error;
    return volume.data;
}

} // namespace

TEST(CollisionVolPayload, AWrittenVolumeWithoutAnimationsIs124PlusBoxBytesAndReadsBack)
{
    for (const int boxes : {0, 1, 3}) {
        std::string text = "volume TRIGGER\nenter 0\nleave 61\nref 2 LAMP\nvalue 11 2.5\nid 7\ndelay 0.5\n";
        for (int i = 0; i < boxes; ++i)
            text += "box " + std::to_string(i * 3) + " 1 0 2 2 2\n";
        const CollisionVolData data = FromText(text.c_str());
        const std::vector<uint8_t> bytes = WriteCollisionVolPayload(data);
        EXPECT_EQ(bytes.size(), 124u + 128u * static_cast<size_t>(boxes));
        bool ok = false;
        const CollisionVolData read = Load(bytes, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(read.boxes.size(), static_cast<size_t>(boxes));
        EXPECT_EQ(read.leaveKey, 61u);
        EXPECT_EQ(read.referenceKeys[2], NameKeyOf("LAMP"));
        EXPECT_EQ(read.values[11], 2.5f);
        EXPECT_EQ(read.idWord, 7u);
        EXPECT_EQ(read.startDelay, 0.5f);
    }
}

TEST(CollisionVolPayload, TheAgentLineStoresTheClassNameKeyInTheIdWord)
{
    // The agent line and the id line fill the same word: one with a name key, the other with the
    // number itself.
    EXPECT_EQ(FromText("agent WakeUpDynVolAgent_G\n").idWord, NameKeyOf("WakeUpDynVolAgent_G"));
    CollisionVolText volume;
    std::string error;
    EXPECT_FALSE(CollisionVolText::Parse("agent\n", volume, error)) << "a class is needed";
    EXPECT_FALSE(CollisionVolText::Parse("agent A B\n", volume, error));
}

TEST(CollisionVolPayload, CountsThatRunPastTheBytesLeftAreRefusedAndLeaveTheVolumeAsItWas)
{
    const CollisionVolData data = FromText("box 0 0 0 1 1 1\nnodeanim OPEN\nmaterialanim GLOW\n");
    const std::vector<uint8_t> good = WriteCollisionVolPayload(data);
    struct Case {
        size_t offset;   ///< where a count is overwritten
        uint32_t value;
    };
    // The box count is at byte 0. One box puts the count of node animations at 108 + 128 = 236,
    // and that count and its one key, 4 bytes each, put the material count at 244.
    const size_t nodeCount = 108 + 128;
    const size_t materialCount = nodeCount + 4 + 4;
    // The small counts, 2 and 3, claim more than the one entry stored. The large ones test the
    // arithmetic: 0x40000000 * 4 wraps to 0 in 32 bits, so a size check must not multiply in that
    // width.
    for (const Case c : {Case{0, 0xffffffffu}, Case{0, 2}, Case{nodeCount, 0x7fffffff}, Case{nodeCount, 3},
                         Case{materialCount, 0x40000000}}) {
        std::vector<uint8_t> bad = good;
        for (int i = 0; i < 4; ++i)
            bad[c.offset + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));
        // Has no boxes, while the damaged bytes come from a volume with one, so a half-done read
        // would show.
        CollisionVolData kept = FromText("enter 5\n");
        ByteReader cursor(bad.data(), bad.size());
        EXPECT_FALSE(ReadCollisionVolPayload(cursor, kept)) << c.offset << " " << c.value;
        EXPECT_EQ(kept.enterKey, 5u);
        EXPECT_TRUE(kept.boxes.empty());
    }
    bool ok = false;
    Load(std::vector<uint8_t>(good.begin(), good.end() - 1), ok);
    EXPECT_FALSE(ok) << "a payload cut short";
}

TEST(CollisionVolPayload, ANegativeAnimationCountGivesAnEmptyList)
{
    // Without boxes the node animation count is at byte 108; four ff bytes make it -1, which reads
    // as no animations, unlike the too large counts above.
    std::vector<uint8_t> bytes = WriteCollisionVolPayload(FromText("enter 1\n"));
    for (int i = 0; i < 4; ++i)
        bytes[108 + static_cast<size_t>(i)] = 0xff;
    bool ok = false;
    const CollisionVolData read = Load(bytes, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(read.nodeAnimKeys.empty());
}

TEST(CollisionVolOverlap, TheFirstTouchedBoxInStoredOrderIsReportedAndNoBoxesNeverOverlap)
{
    const CollisionVolData two = FromText("box 0 0 0 2 2 2\nbox 1 0 0 2 2 2\n");
    Mat4x4 world = Mat4x4::Identity();
    world.m[3][0] = 10.0f;
    RayHit hit;
    // The boxes are given by centre and full size, and world moves them by 10 in x: they span 9 to
    // 11 and 10 to 12. The sphere at 11 touches both, so the first is reported; the one at 12.5
    // reaches down to 11.9 and touches just the second.
    EXPECT_EQ(FirstTouchedVolumeBox(two, world, Sphere{Vec3f(11.0f, 0.0f, 0.0f), 0.5f}, hit), 0);
    EXPECT_EQ(FirstTouchedVolumeBox(two, world, Sphere{Vec3f(12.5f, 0.0f, 0.0f), 0.6f}, hit), 1);
    EXPECT_EQ(FirstTouchedVolumeBox(two, world, Sphere{Vec3f(20.0f, 0.0f, 0.0f), 0.5f}, hit), -1);
    const CollisionVolData none = FromText("enter 3\n");
    EXPECT_EQ(FirstTouchedVolumeBox(none, world, Sphere{Vec3f(10.0f, 0.0f, 0.0f), 100.0f}, hit), -1);
    OrientedBox box;
    EXPECT_FLOAT_EQ(VolumeBoxWorld(two, 0, world, box), 1.0f);
}

TEST(CollisionVolText, UnknownLinesAndBadIndicesAreRefusedWithTheLine)
{
    for (const char* text : {"volume A\nbogus 1\n", "ref 12 LAMP\n", "box 1 2 3\n", "value -1 2\n"}) {
        CollisionVolText out;
        // Set beforehand to show that a failed parse does not write it, even after the good line
        // "volume A".
        out.name = "KEPT";
        std::string error;
        EXPECT_FALSE(CollisionVolText::Parse(text, out, error)) << text;
        EXPECT_EQ(out.name, "KEPT");
        EXPECT_NE(error.find("line"), std::string::npos);
    }
}
