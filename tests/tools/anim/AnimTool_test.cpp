/*
 * Runs the animation tool in-process through RunAnimTool, on small texts written to a temporary
 * folder, and checks its exit code, its output and its error text. Two tests call SkelText::Parse
 * directly, for bone links, world matrices and refused lines. In the runs here, 0 is success, 1 an
 * input that could not be read or parsed, and 2 a wrong command or argument. Several tests run the
 * tool more than once with the same strings and clear the output in between, so that text from an
 * earlier run cannot satisfy a later search.
 */
#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/ByteWriter.h"
#include "tools/anim/AnimTool.h"
#include "tools/payloads/RtcText.h"
#include "tools/payloads/SkelText.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Shared by the build, play and palette tests, whose expected numbers come from it: HIPS rests at
// height 1, and TETE sits 0.5 above it with its x axis scaled by 2.
constexpr const char* kTwoBoneText = "skeleton RIDER\n"
                                     "bone HIPS - 0 1 0\n"
                                     "bone TETE HIPS 0 0.5 0 scale 2 1 1   // the head\n"
                                     "part HIDE TETE\n"
                                     "sphereA TETE 0 0 0 0.2 0x1\n"
                                     "box HIPS 0 0 0 0.3 0.2 0.1 0x2\n";

TEST(SkelText, ComposesWorldMatricesAndLinksChildrenInLineOrder)
{
    SkelText parsed;
    std::string error;
    ASSERT_TRUE(SkelText::Parse("skeleton S\nbone R - 0 1 0\nbone A R 1 0 0\nbone B R 0 0 1\n", parsed, error)) << error;
    const auto& bones = parsed.payload.bones;
    ASSERT_EQ(bones.size(), 3u);
    // Links are bone indices in line order: R is 0, A is 1 and B is 2. R points to its first child
    // A, and A and B point to each other as siblings.
    EXPECT_EQ(bones[0].firstChild, 1);
    EXPECT_EQ(bones[1].nextSibling, 2);
    EXPECT_EQ(bones[2].prevSibling, 1);
    // The translation is in row 3 of a world matrix. B's own offset (0, 0, 1) is added to R's (0,
    // 1, 0), which gives (0, 1, 1).
    EXPECT_FLOAT_EQ(bones[2].world.m[3][1], 1.0f);
    EXPECT_FLOAT_EQ(bones[2].world.m[3][2], 1.0f);
}

TEST(SkelText, RefusesBrokenLinesWithTheirNumber)
{
    // In order: an unknown parent, a second root, a word in place of a number, a sphere without
    // its last values, a bone with no skeleton line, an unknown keyword, a rig line for an unknown
    // bone, a rig line with no content, and a skeleton line that comes after its bones.
    const char* texts[] = {
        "skeleton S\nbone A NOBODY 0 0 0\n",
        "skeleton S\nbone R - 0 0 0\nbone R2 - 0 0 0\n",
        "skeleton S\nbone R - 0 0 x\n",
        "skeleton S\nbone R - 0 0 0\nsphereA R 0 0 0\n",
        "bone R - 0 0 0\n",
        "skeleton S\nwobble\n",
        "skeleton S\nbone R - 0 0 0\nrig NOBODY V:WHEEL W\n",
        "skeleton S\nbone R - 0 0 0\nrig R\n",
        "bone R - 0 0 0\nrig R V:WHEEL W\nskeleton S\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        SkelText parsed;
        std::string error;
        EXPECT_FALSE(SkelText::Parse(text, parsed, error));
        EXPECT_EQ(error.rfind(">?", 0), 0u);
    }
}

TEST(AnimTool, BuildsAndDumpsASkeletonBigFile)
{
    TempFolder folder;
    {
        std::ofstream text(folder / "rider.txt");
        text << kTwoBoneText;
    }
    std::string out;
    std::string error;
    ASSERT_EQ(RunAnimTool({"build", folder / "rider.txt", folder / "RIDER.DPC"}, out, error), 0) << error;
    out.clear();
    ASSERT_EQ(RunAnimTool({"dump", folder / "RIDER.DPC"}, out, error), 0) << error;
    EXPECT_NE(out.find("2 bones, 50 slots"), std::string::npos) << out;
    EXPECT_NE(out.find("bone slot 0 "), std::string::npos) << out;
    EXPECT_NE(out.find("bone slot 25 "), std::string::npos) << out;
    // TETE's line ends in "scale 2 1 1", so the 2 lands in the first row of its matrix.
    EXPECT_NE(out.find("    2.0000    0.0000    0.0000    0.0000"), std::string::npos) << "the scaled head's first row\n" << out;
    EXPECT_NE(out.find("sphereA"), std::string::npos);
    EXPECT_NE(out.find("box bone"), std::string::npos);
}

TEST(AnimTool, ReportsUnreadableInputAndUsage)
{
    TempFolder folder;
    {
        // The inner block closes the stream, which flushes the text to disk before the tool opens
        // the file.
        std::ofstream junk(folder / "JUNK.DPC", std::ios::binary);
        junk << "not a big file";
    }
    std::string out;
    std::string error;
    EXPECT_EQ(RunAnimTool({"dump", folder / "JUNK.DPC"}, out, error), 1);
    EXPECT_NE(error.find(">?"), std::string::npos);
    // A file that does not exist gives the same exit code as one with unreadable content; an
    // unknown command, below, gives 2.
    EXPECT_EQ(RunAnimTool({"dump", folder / "missing.DPC"}, out, error), 1);
    EXPECT_EQ(RunAnimTool({"frobnicate"}, out, error), 2);
    // Cleared so that the usage text has to come from --help and not from the wrong command before
    // it.
    out.clear();
    EXPECT_EQ(RunAnimTool({"--help"}, out, error), 0);
    EXPECT_NE(out.find("animtool dump"), std::string::npos);
}

} // namespace

namespace {

TEST(AnimToolRig, ListsTheRigOfASkeletonAndItsDefines)
{
    TempFolder folder;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the tool runs. The other one-statement writes in this test rely on the same thing.
    std::ofstream(folder / "car.txt") << "skeleton CAR\n"
                                         "bone ROOT - 0 0 0 define ROOTLINES\n"
                                         "bone LEFTHAND ROOT 1 0 0 define HANDLINES\n"
                                         "bone RIGHTHAND ROOT -1 0 0\n";
    std::ofstream(folder / "rig.txt") << "meshes ARM WHEEL\n"
                                         "define ROOTLINES\n"
                                         "V:DYN:HOOD HOOD RPM=2;1;0;0\n"
                                         "end\n"
                                         "define HANDLINES\n"
                                         "V:LINK RIGHTHAND ARM DYN:HOOD LOD12\n"
                                         "V:WHEEL WHEEL\n"
                                         "end\n";
    std::string out;
    std::string error;
    ASSERT_EQ(RunAnimTool({"rig", folder / "car.txt", folder / "rig.txt"}, out, error), 0) << error;
    // The rig text has a single V:LINK line, the one ending in LOD12, and it is listed under both
    // row 0 and row 1.
    EXPECT_NE(out.find("row 0: 1 links\n  link 0 mesh ARM"), std::string::npos) << out;
    EXPECT_NE(out.find("row 1: 1 links"), std::string::npos) << out;
    EXPECT_NE(out.find("dyn 0"), std::string::npos) << out;
    EXPECT_NE(out.find("wheel 0 mesh WHEEL"), std::string::npos) << out;
    // Comes from RPM=2;1;0;0 on the HOOD line: 2 degrees are 0.034906585 radians, and 1;0;0 is the
    // axis.
    EXPECT_NE(out.find("swing 0.034906585 axis 1 0 0"), std::string::npos) << out;

    // LEFTHAND is 1 along x from a root at the origin, so both the linked mesh and the wheel are
    // expected at (1, 0, 0), and looking along 0 0 1 leaves the mesh unturned.
    std::ofstream(folder / "placed.txt") << "meshes ARM WHEEL\n"
                                            "point ARM LOCAL_LOOKAT 0 0 1\n"
                                            "define HANDLINES\n"
                                            "V:LINK LEFTHAND ARM\n"
                                            "V:LINKWHEEL\n"
                                            "V:WHEEL WHEEL\n"
                                            "end\n";
    out.clear();
    // car.txt still names ROOTLINES, which this rig text does not define, and the run succeeds all
    // the same.
    ASSERT_EQ(RunAnimTool({"rig", folder / "car.txt", folder / "placed.txt"}, out, error), 0) << error;
    EXPECT_NE(out.find("placed row 0 link 0 ARM at 1.0000 0.0000 0.0000 turn 0.0000 0.0000 0.0000 1.0000"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("placed row 0 wheel 0 at 1.0000 0.0000 0.0000"), std::string::npos) << out;
    std::ofstream(folder / "nopoint.txt") << "point ARM LOCAL_LOOKAT 0 zero 1\n";
    // "zero" stands where a number belongs. This is a fault in the file's content, so the exit
    // code is 1 and not 2.
    EXPECT_EQ(RunAnimTool({"rig", folder / "car.txt", folder / "nopoint.txt"}, out, error), 1);
    EXPECT_NE(error.find("takes numbers"), std::string::npos) << error;

    // Rig lines in the skeleton text itself: its bones' own defines, built beside the skeleton.
    std::ofstream(folder / "wheels.txt") << "skeleton CAR\n"
                                            "bone ROOT - 0 0 0\n"
                                            "bone LEFTHAND ROOT 1 0 0 define HANDLINES\n"
                                            "rig LEFTHAND V:WHEEL WHEEL\n"
                                            "rig LEFTHAND V:LINKWHEEL\n"
                                            "bone RIGHTHAND ROOT -1 0 0\n"
                                            "rig RIGHTHAND V:WHEEL \"WIDE WHEEL\"\n";
    // Lists WHEEL but not "WIDE WHEEL", which RIGHTHAND asks for; the command still returns 0.
    std::ofstream(folder / "meshes.txt") << "meshes WHEEL\n";
    out.clear();
    ASSERT_EQ(RunAnimTool({"rig", folder / "wheels.txt", folder / "meshes.txt"}, out, error), 0) << error;
    EXPECT_NE(out.find("wheel 0 mesh WHEEL"), std::string::npos) << out;
    // V:LINKWHEEL comes after V:WHEEL here and before it in placed.txt; the wheel is placed at the
    // hand either way.
    EXPECT_NE(out.find("placed row 0 wheel 0 at 1.0000 0.0000 0.0000"), std::string::npos) << out;
    out.clear();
    ASSERT_EQ(RunAnimTool({"build", folder / "wheels.txt", folder / "CAR.DPC"}, out, error), 0) << error;
    // Rig lines are gathered by bone: LEFTHAND's two lines make one define and RIGHTHAND's line
    // the other, hence 2 defines from 3 lines.
    EXPECT_NE(out.find("skeleton CAR, 3 bones, 2 rig defines"), std::string::npos) << out;
    // The built file is searched as raw bytes, to show that the rig lines are stored as text,
    // joined by newlines.
    std::ifstream built(folder / "CAR.DPC", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(built)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("V:WHEEL WHEEL\nV:LINKWHEEL\n"), std::string::npos) << "the bone's define, named by it";
    EXPECT_NE(bytes.find("V:WHEEL \"WIDE WHEEL\"\n"), std::string::npos) << "CAR_RIGHTHAND, quotes kept";

    std::ofstream(folder / "bad.txt") << "define OPEN\nV:WHEEL WHEEL\n";
    EXPECT_EQ(RunAnimTool({"rig", folder / "car.txt", folder / "bad.txt"}, out, error), 1);
    EXPECT_NE(error.find(">? rig text: define OPEN has no end line"), std::string::npos) << error;
}

TEST(AnimTool, PlaysASkeletalAnimationThroughEitherPlayer)
{
    TempFolder folder;
    {
        std::ofstream skeleton(folder / "rider.txt");
        skeleton << kTwoBoneText;
        std::ofstream animation(folder / "lift.txt");
        animation << "animation LIFT\nduration 2\nbone HIPS\nposition 0 0 1 0\nposition 2 0 3 0\n";
    }
    // Both players have to give the same values for the same animation, so they share one set of
    // expectations.
    for (const char* player : {"play", "blend"}) {
        std::string out;
        std::string error;
        // The last two arguments are a start time and a step: the output has t 1.0000 and then t
        // 1.5000. HIPS rises from 1 to 3 in 2 seconds, so at time 1 it is at 2.
        ASSERT_EQ(RunAnimTool({"play", folder / "rider.txt", folder / "lift.txt", player, "1", "0.5"}, out, error), 0)
            << error;
        EXPECT_NE(out.find("t 1.0000\n  HIPS       position 0.0000 2.0000 0.0000"), std::string::npos) << player << out;
        EXPECT_NE(out.find("t 1.5000\n"), std::string::npos) << out;
        // TETE has no track in the animation and keeps its rest offset. The position is relative
        // to its parent; in world space it would include the height of HIPS.
        EXPECT_NE(out.find("  TETE       position 0.0000 0.5000 0.0000"), std::string::npos) << out;
    }
    std::string out;
    std::string error;
    // An unknown player name is wrong usage, 2; an animation file that cannot be opened is a
    // failed input, 1.
    EXPECT_EQ(RunAnimTool({"play", folder / "rider.txt", folder / "lift.txt", "fast", "1"}, out, error), 2);
    EXPECT_EQ(RunAnimTool({"play", folder / "rider.txt", folder / "none.txt", "play", "1"}, out, error), 1);
}

} // namespace

namespace {

TEST(AnimTool, PrintsBothHalvesOfThePaletteAtRestAndPosedByAnAnimation)
{
    TempFolder folder;
    {
        std::ofstream skeleton(folder / "rider.txt");
        skeleton << kTwoBoneText;
        std::ofstream animation(folder / "lift.txt");
        animation << "animation LIFT\nduration 2\nbone HIPS\nposition 0 0 1 0\nposition 2 0 3 0\n";
    }
    std::string out;
    std::string error;
    ASSERT_EQ(RunAnimTool({"palette", folder / "rider.txt"}, out, error), 0) << error;
    // A skinning matrix carries a vertex from the rest pose to the current pose, so at rest it
    // moves nothing. The fourth number of a printed row is the translation, and a 1 in row 1 would
    // mean a shift upwards.
    EXPECT_EQ(out.find("row 1 0.0000 1.0000 0.0000 1.0000"), std::string::npos) << "at rest no bone moves\n" << out;
    EXPECT_NE(out.find("slot 1 bone"), std::string::npos) << out;
    out.clear();
    // Samples the animation at time 1, halfway through the climb from 1 to 3.
    ASSERT_EQ(RunAnimTool({"palette", folder / "rider.txt", folder / "lift.txt", "1"}, out, error), 0) << error;
    // HIPS lifted from 1 to 2: its skinning matrix moves vertices 1 up in both halves.
    const size_t first = out.find("  half 0\n    row 0 1.0000 0.0000 0.0000 0.0000\n    row 1 0.0000 1.0000 0.0000 1.0000");
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("  half 1\n    row 0 1.0000 0.0000 0.0000 0.0000\n    row 1 0.0000 1.0000 0.0000 1.0000"),
              std::string::npos)
        << out;
    EXPECT_EQ(RunAnimTool({"palette", folder / "rider.txt", folder / "lift.txt", "soon"}, out, error), 2);
    EXPECT_EQ(RunAnimTool({"palette", folder / "none.txt"}, out, error), 1);
}

TEST(AnimTool, WritesTheBarePayloadOfACutSceneTextForAManifest)
{
    TempFolder folder;
    // Kept in a variable because it is used twice: written to a file for the tool, and parsed
    // directly to build the bytes to compare with.
    const char* text = "rtc DB:>SHOW_RTC.TRTC\nduration 2\nentry CAM 1\ncamera 0 5\nfov 0 0.8\nglobal 1 44 CARD\n";
    {
        std::ofstream file(folder / "show.txt");
        file << text;
    }
    std::string out;
    std::string error;
    ASSERT_EQ(RunAnimTool({"payload", folder / "show.txt", folder / "show.rtc"}, out, error), 0) << error;
    EXPECT_NE(out.find("payload of cut-scene DB:>SHOW_RTC.TRTC, 1 entries"), std::string::npos) << out;
    RtcText parsed;
    ASSERT_TRUE(RtcText::Parse(text, parsed, error)) << error;
    std::vector<uint8_t> expected;
    ByteWriter writer(expected);
    Rtc_Z::WritePayload(writer, parsed.payload);
    const std::string written = TempFolder::Read(folder / "show.rtc");
    // Compares the whole file, so a header, a trailer or padding around the payload would fail the
    // test.
    EXPECT_EQ(written, std::string(expected.begin(), expected.end())) << "no big-file framing around it";

    {
        std::ofstream file(folder / "bad.txt");
        file << "rtc BAD\nduration x\n";
    }
    EXPECT_EQ(RunAnimTool({"payload", folder / "bad.txt", folder / "bad.rtc"}, out, error), 1);
    // The refused text must not leave an output file behind, which a later step could take for a
    // finished payload.
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.rtc"));
}

} // namespace

namespace {

TEST(AnimTool, CompilesAScriptAndPutsItsRecordsAtTimeZeroOfACutSceneText)
{
    TempFolder folder;
    {
        std::ofstream script(folder / "intro.txt");
        script << "FADE_B\nWAIT_B~1.5\nENDOFRTC\n";
        std::ofstream cutscene(folder / "intro.rtc.txt");
        cutscene << "rtc INTRO\nduration 3\nglobal 0 48 0 0 0 1\nglobal 2 49\n";
    }
    std::string out;
    std::string error;
    ASSERT_EQ(RunAnimTool({"script", folder / "intro.txt"}, out, error), 0) << error;
    // One record a line, a code and three values, in script order. The wait of 1.5 comes out as
    // 1500, so its value is in thousandths of a second.
    EXPECT_EQ(out, "152 4 0 0\n153 1500 0 0\n150 0 0 0\n");

    out.clear();
    // With a cut-scene text and an output path added, the records are merged into that text and
    // the result goes to the third file.
    ASSERT_EQ(RunAnimTool({"script", folder / "intro.txt", folder / "intro.rtc.txt", folder / "with.txt"}, out, error),
              0)
        << error;
    RtcText parsed;
    ASSERT_TRUE(RtcText::Parse(TempFolder::Read(folder / "with.txt"), parsed, error)) << error;
    // The cut-scene text has an event of its own at time 0. The three script records join it under
    // that key, so the first key holds 3 + 1 = 4 events and no second key appears at time 0.
    ASSERT_EQ(parsed.payload.globalEvents.size(), 2u) << "one key at time 0, then the one at 2 s";
    const std::vector<AnimEvent>& first = parsed.payload.globalEvents[0].events;
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].code, 152);
    EXPECT_EQ(first[1].code, 153);
    EXPECT_EQ(first[1].a, 1500u);
    EXPECT_EQ(first[2].code, 150);
    EXPECT_EQ(first[3].code, 48) << "the text's own events follow, in line order";

    {
        std::ofstream script(folder / "bad.txt");
        script << "SKIP\nDEFINE~Hero~40\n";
    }
    out.clear();
    EXPECT_EQ(RunAnimTool({"script", folder / "bad.txt", folder / "intro.rtc.txt", folder / "none.txt"}, out, error), 1);
    EXPECT_EQ(error.rfind(">? line 2: ", 0), 0u) << error;
    EXPECT_TRUE(out.empty());
    // A script with a refused line writes nothing, although its first line was good and the
    // cut-scene text is valid.
    EXPECT_FALSE(std::filesystem::exists(folder / "none.txt"));
}

} // namespace
