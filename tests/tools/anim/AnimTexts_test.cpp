/*
 * Checks the text forms of node, skeletal and material animations: a text is parsed into a
 * payload, its fields are compared, and the payload is written to bytes and read back. Broken
 * texts go through all three parsers, and none may accept them. The last test runs the same door
 * text through RunAnimTool from a file, to see the values it samples between and after the keys.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tools/anim/AnimTool.h"
#include "tools/payloads/MaterialAnimText.h"
#include "tools/payloads/NodeAnimText.h"
#include "tools/payloads/SkelAnimText.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Shared by the parsing test and the sampling test, so a change here shifts the numbers in both.
// The first number of a key line is its time: the door slides from x 0 to x 4 in 2 seconds and
// turns from no rotation to a quarter turn about y in the first second.
constexpr const char* kDoorText = "nodeanim DOOR_ANIM\n"
                                  "target DOOR\n"
                                  "duration 2\n"
                                  "flags 0x47          // plays and loops from the start\n"
                                  "position 0 0 0 0\n"
                                  "position 2 4 0 0\n"
                                  "rotation 0 0 0 0 1\n"
                                  "rotation 1 0 0.70710678 0 0.70710678\n"
                                  "colour 0 1 0.5 0\n"
                                  "event 1 21\n"
                                  "event 1 38 LAMP\n"
                                  "link 1.5 OTHER_ANIM start\n";

TEST(AnimTexts, ANodeAnimationTextPacksItsRotationsAndReadsBack)
{
    NodeAnimText parsed;
    std::string error;
    ASSERT_TRUE(NodeAnimText::Parse(kDoorText, parsed, error)) << error;
    const AnimFrame_Z::Payload& p = parsed.payload;
    EXPECT_EQ(parsed.name, "DOOR_ANIM");
    EXPECT_EQ(p.targetKey, NameKeyOf("DOOR"));
    EXPECT_EQ(p.flags, 0x47);
    ASSERT_EQ(p.rotation.GetCount(), 2u);
    EXPECT_EQ(p.rotation[1].q[1], 1414) << "0.70710678 × 2000 + 0.5, rounded down";
    EXPECT_EQ(p.rotation[1].q[3], 1414);
    EXPECT_EQ(p.rotation[0].q[3], 2000);
    // The text has two event lines at time 1, so there is one key with two events in line order;
    // LAMP belongs to the second.
    ASSERT_EQ(p.events.size(), 1u) << "events of one time share a key";
    EXPECT_EQ(p.events[0].events.size(), 2u);
    EXPECT_EQ(p.events[0].events[1].a, NameKeyOf("LAMP"));
    ASSERT_EQ(p.links.size(), 1u);
    EXPECT_EQ(p.links[0].targets[0].action, 1u);

    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    AnimFrame_Z::WritePayload(writer, p);
    AnimFrame_Z::Payload read;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(AnimFrame_Z::ReadPayload(cursor, read));
    // Nothing may be left over: a field that is written but not read back would leave bytes here
    // even though ReadPayload succeeds.
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_EQ(read.position.keys.GetCount(), 2u);
    EXPECT_FLOAT_EQ(read.links[0].time, 1.5f);
}

TEST(AnimTexts, BrokenTextsAreRefusedWithTheirLine)
{
    // Among the faults: a rotation one number short, an unknown link action, a body line before
    // its header, a position before any bone, event times that run backwards within a bone, and a
    // key before any part or morph.
    const char* texts[] = {
        "nodeanim A\nrotation 0 0 0 1\n",
        "nodeanim A\nlink 1 B jump\n",
        "nodeanim A\nhold rotation\n",
        "target DOOR\n",
        "animation W\nposition 0 1 2 3\n",
        "animation W\nbone HIPS\nevent 1 5\nevent 0 5\n",
        "animation W\nkey 0 1\n",
        "materialanim M\ncolour 0 1 1\n",
        "materialanim M\nflags 300\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string error;
        NodeAnimText node;
        SkelAnimText skeletal;
        MaterialAnimText material;
        // A text is given to the parsers of the other kinds too, and they must refuse it as well.
        // The chain stops at the first parser that accepts; when all refuse, error holds what the
        // last one to write it left.
        const bool parsed = NodeAnimText::Parse(text, node, error) || SkelAnimText::Parse(text, skeletal, error) ||
                            MaterialAnimText::Parse(text, material, error);
        EXPECT_FALSE(parsed);
        EXPECT_EQ(error.rfind(">?", 0), 0u);
    }
}

TEST(AnimTexts, ASkeletalTextFillsThePoolsTrackByTrack)
{
    SkelAnimText parsed;
    std::string error;
    ASSERT_TRUE(SkelAnimText::Parse("animation WALK\nduration 1\nflags 1\n"
                                    "bone HIPS keep 2\nposition 0 0 1 0\nposition 1 0 1.2 0\nevent 0.5 11\n"
                                    "bone TETE\nrotation 0 0 0 0 1\nscale 0 1 1 1\nposition 0 0 0.5 0\nevent 0 5\n"
                                    "part HIDE\nkey 0 1\nmorph SMILE\nkey 0 0.5\nkey 1 0\n",
                                    parsed, error))
        << error;
    const Animation_Z::Payload& p = parsed.payload;
    ASSERT_EQ(p.boneTracks.size(), 2u);
    EXPECT_EQ(p.boneTracks[0].flags, 2);
    EXPECT_EQ(p.boneTracks[0].position.count, 2);
    // Keys of one kind from all bones share a pool, and a track is a range in it. HIPS puts two
    // positions at 0 and 1, so TETE's begins at 2; the rotation and scale before it in the text do
    // not count.
    EXPECT_EQ(p.boneTracks[1].position.first, 2);
    // HIPS has one event, so TETE's starts at 1. The pool goes by track and not by time: TETE's
    // event at 0 follows HIPS's at 0.5.
    EXPECT_EQ(p.boneTracks[1].events.first, 1);
    EXPECT_EQ(p.pools.events.size(), 2u);
    EXPECT_EQ(p.morphTracks[0].range.count, 2);

    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    Animation_Z::WritePayload(writer, p);
    Animation_Z::Payload read;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(Animation_Z::ReadPayload(cursor, read));
    EXPECT_EQ(read.boneTracks[1].scale.count, 1);
}

TEST(AnimTexts, AMaterialTextReadsBack)
{
    MaterialAnimText parsed;
    std::string error;
    ASSERT_TRUE(MaterialAnimText::Parse("materialanim GLOW\nmaterial GLASS\nlength 2\nflags 0x8\n"
                                        "offset 0 0 0\noffset 2 1 0\nhold offset\nopacity 0 0.5\n"
                                        "params2 0 1 2 3 4\nmode 0 7\nrender 1 0x10\nbitmap 0.5 TEX\n",
                                        parsed, error))
        << error;
    const MaterialAnim_Z::Payload& p = parsed.payload;
    EXPECT_EQ(p.materialKey, NameKeyOf("GLASS"));
    // "hold offset" puts no key into the track; it sets the step flag on it.
    EXPECT_EQ(p.tracks.offset.flags, kKeyTrackStep);
    EXPECT_EQ(p.tracks.renderFlags[0].value, 0x10u);
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    MaterialAnim_Z::WritePayload(writer, p);
    MaterialAnim_Z::Payload read;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(MaterialAnim_Z::ReadPayload(cursor, read));
    EXPECT_EQ(read.tracks.bitmaps[0].bitmap.Value(), NameKeyOf("TEX"));
    EXPECT_EQ(read.flags, 0x8);
}

TEST(AnimTool, SamplesANodeAnimationsTargetState)
{
    TempFolder folder;
    {
        std::ofstream text(folder / "door.txt");
        text << kDoorText;
    }
    std::string out;
    std::string error;
    // Time 1 lies halfway between the position keys 0 and 4, which gives 2. The rotation prints
    // 0.7070 and not 0.7071 because it was packed: 1414 / 2000 = 0.707.
    ASSERT_EQ(RunAnimTool({"sample", (folder / "door.txt"), "0", "1", "5"}, out, error), 0) << error;
    EXPECT_NE(out.find("t 1.0000\n  position  2.0000 0.0000 0.0000\n  rotation  0.0000 0.7070 0.0000 0.7070\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("colour    1.0000 0.5000 0.0000"), std::string::npos) << out;
    EXPECT_NE(out.find("t 5.0000\n  position  4.0000"), std::string::npos) << "after the last key: the last key";
    // A time that is not a number counts as wrong usage, exit code 2, and not as a bad input file.
    EXPECT_EQ(RunAnimTool({"sample", (folder / "door.txt"), "soon"}, out, error), 2);
    EXPECT_EQ(RunAnimTool({"build", (folder / "door.txt"), (folder / "door.DPC")}, out, error), 0)
        << error;
    EXPECT_NE(out.find("node animation DOOR_ANIM"), std::string::npos);
}

} // namespace
