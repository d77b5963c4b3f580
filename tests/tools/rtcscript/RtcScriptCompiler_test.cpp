/*
 * Checks how script lines become records, one line at a time and as whole texts. The fixture's
 * Line splits a line into words, compiles them with a compiler shared by the whole test and keeps
 * the result in `last`, so a DEFINE holds for later lines until ENDOFRTC. The last test uses
 * CompileText, which handles a text as a unit and reports the number of the line it refuses.
 */
#include "tools/rtcscript/RtcScriptCompiler.h"
#include "tools/rtcscript/RtcScriptLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Compiles lines in order with one compiler, as a script is.
class RtcScriptTest : public ::testing::Test {
protected:
    RtcScriptRecord Line(const std::string& line)
    {
        RtcScriptLine split;
        std::string what;
        EXPECT_TRUE(split.Split(line, what)) << what;
        RtcScriptRecord record;
        // A code that no command in these tests yields, so a test can tell a record left alone
        // from one that was filled in.
        record.code = -7;
        last = compiler.Compile(split.words, record);
        return record;
    }

    RtcScriptCompiler compiler;
    RtcScriptCompiler::Result last = RtcScriptCompiler::Result::Unknown;
};

TEST_F(RtcScriptTest, TheFirstScriptCompilesToItsCodesAndEndOfRtcForgetsTheDefines)
{
    const RtcScriptRecord define = Line("DEFINE~Hero~1");
    EXPECT_EQ(define.code, 130);
    EXPECT_EQ(define.a, 1u);
    EXPECT_EQ(define.d, NameKeyOf("Hero"));
    EXPECT_EQ(Line("FADE_B").a, 4u);
    EXPECT_EQ(Line("FADE_B").code, 152);
    const RtcScriptRecord wait = Line("WAIT_B~1.5");
    EXPECT_EQ(wait.code, 153);
    // Seconds become whole milliseconds: 1.5 gives 1500.
    EXPECT_EQ(wait.a, 1500u);
    const RtcScriptRecord walk = Line("GOTO~Hero~Mark");
    EXPECT_EQ(walk.code, 145);
    // GOTO packs two values into one word, speed in the high half and the target's slot in the low
    // half; an undefined target fills the low half with ones.
    EXPECT_EQ(walk.a >> 16, 50u) << "three words: speed 50";
    EXPECT_EQ(walk.a & 0xFFFFu, 0xFFFFu) << "Mark was never defined";
    EXPECT_EQ(walk.d, NameKeyOf("Hero"));
    EXPECT_EQ(compiler.Lookup("Hero"), 1u);
    EXPECT_EQ(Line("ENDOFRTC").code, 150);
    EXPECT_EQ(compiler.Lookup("Hero"), RtcScriptCompiler::kNoSlot);
    // Hero has been forgotten by now, but the line still compiles, and the key stored is that of
    // the last word rather than the character's.
    const RtcScriptRecord camera = Line("CAMERATYPE~GAME~Hero~PURSUIT");
    EXPECT_EQ(camera.code, 135);
    EXPECT_EQ(camera.d, NameKeyOf("PURSUIT"));
}

TEST_F(RtcScriptTest, CommandsFillTheirHalvesAndFloats)
{
    Line("DEFINE~Bob~3");
    Line("DEFINE~Spot~4");
    // Bob is slot 3 and Spot slot 4. GOTO cuts its speed of 2.5 to 2. WAITANIM_B and PLAYSOUND
    // store one less than the number written, so 3 becomes 2. SETTEXT_B puts text 12 in the high
    // half and 2 seconds as 2000 in the low half. STARTCOUNTDOWN keeps only the low sixteen bits,
    // 70000 - 65536 = 4464. An effect without a duration gets -1.
    const struct {
        const char* line;
        int32_t code;
        uint32_t a;
        float c;
    } cases[] = {
        {"GOTO~Bob~Spot~2.5", 145, (2u << 16) | 4u, 0.0f},
        {"PLAYANIM~Bob~0", 144, 3u, 0.0f},
        {"WAITANIM_B~Bob~3", 157, (2u << 16) | 3u, 0.0f},
        {"ORIENTCHAR~Bob~Spot", 131, (4u << 16) | 3u, 0.0f},
        {"SETTEXT_B~TX12~2", 154, (12u << 16) | 2000u, 0.0f},
        {"CAMERAFORCETRAV~Bob~Spot~0.5", 139, (4u << 16) | 3u, 0.5f},
        {"STARTRTCFX~GLOW", 163, 3u, -1.0f},
        {"STARTRTCFX~SMOKE~2", 163, 0u, 2.0f},
        {"PLAYSOUND~3", 165, 0u, 2.0f},
        {"FADE_B~TOBLACKSTRIP", 152, 9u, 0.0f},
        {"STARTCOUNTDOWN~70000", 148, 70000u & 0xFFFFu, 0.0f},
        {"POSPERSO_B~Bob~Nowhere", 159, 0xFFFFFFFFu, 0.0f},
        {"CAMERATRANS~SMOOTH", 143, 0u, 0.0f},
    };
    for (const auto& c : cases) {
        const RtcScriptRecord record = Line(c.line);
        EXPECT_EQ(record.code, c.code) << c.line;
        EXPECT_EQ(record.a, c.a) << c.line;
        EXPECT_FLOAT_EQ(record.c, c.c) << c.line;
    }
    // "VOICE=" is dropped before the name is turned into a key, and the digits after DL become the
    // number.
    EXPECT_EQ(Line("PLAYDIALOG_B~VOICE=Bob~DL7").d, NameKeyOf("Bob"));
    EXPECT_EQ(Line("PLAYDIALOG_B~VOICE=Bob~DL7").a, 7u);
}

TEST_F(RtcScriptTest, LinesWithoutACodeLeaveItAsItWas)
{
    EXPECT_EQ(Line("POSVEHICULE_B").code, -7);
    // NoRecord means the command is known but yields nothing, whereas Unknown means the word
    // matched no command.
    EXPECT_EQ(last, RtcScriptCompiler::Result::NoRecord);
    EXPECT_EQ(Line("CAMERATYPE~SIDEWAYS~Bob").code, -7);
    EXPECT_EQ(last, RtcScriptCompiler::Result::NoRecord);
    const RtcScriptRecord unknown = Line("fade_b");
    EXPECT_EQ(unknown.code, -7) << "keywords are matched with their case";
    EXPECT_EQ(unknown.a, 0u);
    EXPECT_EQ(last, RtcScriptCompiler::Result::Unknown);
}

TEST(RtcScriptText, RefusesBadSlotsTooManyWordsAndLongWordsWithTheLineAndWritesNothing)
{
    const std::string longWord(256, 'x');
    // Sixteen separators make seventeen words, since the empty ones count; one more than is
    // allowed.
    const std::string many = "SKIP" + std::string(16, '~');
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"FADE_B\nDEFINE~Hero~32\n", ">? line 2: DEFINE slot outside 0 to 31"},
        {"DEFINE~Hero~-1\n", ">? line 1: DEFINE slot outside 0 to 31"},
        {"SKIP\n\n" + many + "\n", ">? line 3: more than 16 words"},
        {"HIDE~" + longWord + "\n", ">? line 1: a word longer than 255 characters"},
        {"SKIP\nWOBBLE\n", ">? line 2: unknown command WOBBLE"},
    };
    for (const auto& c : cases) {
        RtcScriptCompiler compiler;
        // Starts with one record so that "nothing written" can be told from "cleared". In the
        // first case the valid FADE_B ahead of the refused line must not be added either.
        std::vector<RtcScriptRecord> records(1);
        std::string error;
        EXPECT_FALSE(compiler.CompileText(c.text, records, error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(records.size(), 1u) << "nothing written";
        EXPECT_EQ(compiler.Lookup("Hero"), RtcScriptCompiler::kNoSlot);
    }
    RtcScriptCompiler compiler;
    std::vector<RtcScriptRecord> records;
    std::string error;
    // Covers a carriage return before the newline and a last line without one. Three lines give
    // two records, because POSVEHICULE_B yields none, so records[1] is SKIP.
    ASSERT_TRUE(compiler.CompileText("DEFINE~Hero~1\r\nPOSVEHICULE_B\nSKIP", records, error)) << error;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].code, 146);
    EXPECT_EQ(compiler.Lookup("Hero"), 1u) << "the table lives on with the compiler";
}

} // namespace
