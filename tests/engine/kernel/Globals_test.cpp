/*
 * Checks the start values of the global state and how it splits a command line into eight fixed
 * word slots. ParseCommandLine fills the slots and sets the two flags, and FindArgument then
 * searches the slots in order.
 */
#include "engine/kernel/Globals.h"

#include <gtest/gtest.h>

#include <string>

TEST(Globals, StartsWithItsDefaultValues)
{
    const Globals g;
    EXPECT_EQ(g.console, nullptr);
    EXPECT_EQ(g.globalVarMgr, nullptr);
    EXPECT_FLOAT_EQ(g.gameValue1, -1.0f);
    EXPECT_FLOAT_EQ(g.gameValue2, -1.0f);
    EXPECT_FLOAT_EQ(g.timeFactor, 1.0f);
    EXPECT_FLOAT_EQ(g.frameTime, 0.02f);
    EXPECT_EQ(g.clockPaused, 1);
    EXPECT_EQ(g.debugFlags[0], 0x45000u);
    EXPECT_EQ(g.debugFlags[1], 0u);
    EXPECT_EQ(g.popupMasks[0], 0x1FFu);
    EXPECT_STREQ(g.paths[0], "");
    EXPECT_STREQ(g.paths[5], ".\\");
    EXPECT_STRNE(g.paths[8], "");
    EXPECT_STREQ(g.arguments[0], "");
    const int16_t options[6] = {-1, 0, 1, 60, 480, 8};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(g.gameOptions[i], options[i]);
}

TEST(Globals, DateTimeIsZeroWithoutAPlatform)
{
    Globals g;
    Globals::DateTime t;
    // Non-zero values first, so that the zeros afterwards must come from GetDateTime; the unused
    // field has to keep its 7.
    t.hour = t.minute = t.second = t.day = t.month = 9;
    t.unused = 7;
    t.year = 2000;
    g.GetDateTime(t);
    EXPECT_EQ(t.hour + t.minute + t.second + t.day + t.month + t.year, 0);
    EXPECT_EQ(t.unused, 7);
}

TEST(GlobalsCommandLine, SplitsWordsAndFindsFlags)
{
    struct Case { const char* line; const char* words[8]; bool argI; bool argE; };
    // Flags are matched with their case, so "-i" sets nothing. Only eight words are kept, which
    // drops the "-I" in ninth place. A quote starts a new word even inside one, and an unclosed
    // quote runs to the end, so the "-I" in it is no flag.
    const Case cases[] = {
        {"-I -E", {"-I", "-E"}, true, true},
        {"-i", {"-i"}, false, false},
        {"  a\tb  \"c d\" e", {"a", "b", "c d", "e"}, false, false},
        {"1 2 3 4 5 6 7 8 -I 10", {"1", "2", "3", "4", "5", "6", "7", "8"}, false, false},
        {"x\"y z\"", {"x", "y z"}, false, false},
        {"a \"unclosed -I", {"a", "unclosed -I"}, false, false},
        {"", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Globals g;
        g.ParseCommandLine(c.line);
        for (int i = 0; i < 8; ++i)
            EXPECT_STREQ(g.arguments[i], c.words[i] ? c.words[i] : "") << i;
        EXPECT_EQ(g.hasArgI != 0, c.argI);
        EXPECT_EQ(g.hasArgE != 0, c.argE);
    }
}

TEST(GlobalsCommandLine, LongWordsNeverOverrunTheirSlot)
{
    const std::string longQuoted(300, 'q');
    const std::string longPlain(400, 'p');
    Globals g;
    // A quoted word that is too long is dropped and its slot goes to "next", while a plain one is
    // cut to 255 characters.
    g.ParseCommandLine(("\"" + longQuoted + "\" next " + longPlain + " -E").c_str());
    EXPECT_STREQ(g.arguments[0], "next");
    EXPECT_EQ(std::string(g.arguments[1]), longPlain.substr(0, 255));
    EXPECT_STREQ(g.arguments[2], "-E");
    EXPECT_EQ(g.hasArgE, 1);

    Globals h;
    // The limit for quoted words is 254 characters; one of 255 is already dropped, though a plain
    // word may keep that many.
    h.ParseCommandLine(("\"" + std::string(254, 'k') + "\" \"" + std::string(255, 'k') + "\"").c_str());
    EXPECT_EQ(std::string(h.arguments[0]).size(), 254u);
    EXPECT_STREQ(h.arguments[1], "");
}

TEST(GlobalsCommandLine, FindArgumentIsExactAndStopsAtTheFirstEmptySlot)
{
    Globals g;
    // The empty quoted word leaves an empty slot before "-X", and the search ends there.
    g.ParseCommandLine("a \"\" -X");
    EXPECT_TRUE(g.FindArgument("a"));
    EXPECT_FALSE(g.FindArgument("A"));
    EXPECT_FALSE(g.FindArgument("-X"));
    // A null line clears the words of the earlier call.
    g.ParseCommandLine(nullptr);
    EXPECT_FALSE(g.FindArgument("a"));
}
