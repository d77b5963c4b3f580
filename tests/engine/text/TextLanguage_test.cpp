/*
 * Checks how texts enter the bank, how a language is chosen, and how a language switch posts
 * console lines that load a script. One fixture works on a table of its own with a language
 * already loaded, the other on the global table and language object, which it resets before and
 * after each test. Posted lines do nothing until the interpreter is ticked, so the switch tests
 * call RunPosted before they look at the result.
 */
#include "engine/text/TextLanguage.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/text/TextTable.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Shared at file level because a console command is a plain function without an object to write
// to; the LanguageSwitch fixture clears it before each test.
std::vector<std::string> gRan;

// Records every line it runs, words joined by one space.
bool CmdRecord()
{
    gRan.push_back(TestConsole::CurrentLine());
    return true;
}

// Hands the script to the interpreter for real, where CmdRecord just notes the line. The batch
// flag is set before Source is called.
bool CmdBSource()
{
    gData.console->SetFlags(Console_Z::kFlagBatch);
    return GetConsoleInterp().Source();
}

// Scripts of the repository's sample data root; data paths use "\".
bool ReadSampleScript(const char* name, std::string& text)
{
    std::string path = TestDataDir() + "/../../data/" + name;
    // Turns a data path such as TRTEXT\TT05.PC into one with forward slashes. If the file cannot
    // be opened, the function returns false and leaves text as it was.
    for (char& c : path)
        c = c == '\\' ? '/' : c;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// Both calls go into one list, so a test can check that the folder is set before the list is
// reloaded.
class RecordingSound : public SoundManager_Z {
public:
    void SetDialogPath(const char* folder) override { calls.push_back(std::string("path ") + folder); }
    void ReloadDialogList() override { calls.push_back("reload"); }
    std::vector<std::string> calls;
};

// A bank with a language loaded, as the language switch leaves it.
class LoadedTable : public ::testing::Test {
protected:
    TestConsole console;
    TestClassManager classes;
    // Declared before language, which is constructed with a reference to it.
    TextTable texts;
    TextLanguage language{texts};

    void SetUp() override
    {
        classes->RegisterClass("Manipulator_Z", "ConsoleInterp_Z", &Construct<ConsoleInterp_Z>);
        // This marks a language as loaded, without which texts are not stored. The lines it posts
        // are not run, because this fixture does not tick the interpreter.
        language.SwitchTextLanguage(1, 0, -1, GetConsoleInterp(), nullptr);
    }
    void TearDown() override
    {
        // The interpreter is an object of the class manager, so it has to go before the live count
        // is checked.
        ReleaseConsoleInterp();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }
};

// The interpreter and the console with the commands that the language switch posts.
class LanguageSwitch : public ::testing::Test {
protected:
    TestConsole console;
    TestClassManager classes;
    RecordingSound sound;
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sound};

    void SetUp() override
    {
        gRan.clear();
        classes->RegisterClass("Manipulator_Z", "ConsoleInterp_Z", &Construct<ConsoleInterp_Z>);
        // The switch posts this command as BSource, so finding it must not depend on upper and
        // lower case.
        console->RegisterCommand("BSouRCe", &*console, &CmdBSource);
        RegisterTextLanguageCommands(*console);
        ConsoleInterp_Z::SetScriptReader(&ReadSampleScript);
        GetTextLanguage().Reset();
    }
    void TearDown() override
    {
        GetTextLanguage().Reset();
        // The reader is set on the class, not on an object, and would otherwise stay in place for
        // later tests.
        ConsoleInterp_Z::SetScriptReader(nullptr);
        ReleaseConsoleInterp();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    // Ticks in steps of a sixtieth of a second until the interpreter is idle. The limit of 100
    // ticks keeps a script that does not end from hanging the test.
    void RunPosted()
    {
        ConsoleInterp_Z& interp = GetConsoleInterp();
        for (int i = 0; i < 100 && (interp.IsInterpBusy() || interp.GetInterpState() > 0); ++i)
            interp.Tick(1.0f / 60.0f);
    }
};

} // namespace

TEST_F(LoadedTable, SecondTextOfAnIdReplacesTheFirst)
{
    ASSERT_EQ(language.AddText("first text", 5), TextLanguage::AddResult::Stored);
    ASSERT_EQ(language.AddText("other", 6), TextLanguage::AddResult::Stored);
    ASSERT_EQ(language.AddText("second", 5), TextLanguage::AddResult::Stored);
    EXPECT_EQ(texts.GetEntryCount(), 2u);
    EXPECT_EQ(texts.GetText(5), std::string("second"));
    EXPECT_EQ(texts.GetText(6), std::string("other"));
    // The pool keeps the first text until it is needed.
    EXPECT_EQ(texts.GetUsedBytes(), sizeof("first text") + sizeof("other") + sizeof("second"));
}

// Valid ids run from 0 to 0x3FFF, and both ends of that range are tried from outside.
TEST_F(LoadedTable, IgnoresEmptyNullAndOutOfRangeTexts)
{
    EXPECT_EQ(language.AddText("", 1), TextLanguage::AddResult::Ignored);
    EXPECT_EQ(language.AddText(nullptr, 1), TextLanguage::AddResult::Ignored);
    EXPECT_EQ(language.AddText("x", 0x4000), TextLanguage::AddResult::Ignored);
    EXPECT_EQ(language.AddText("x", -1), TextLanguage::AddResult::Ignored);
    EXPECT_EQ(language.AddText("x", 0x3FFF), TextLanguage::AddResult::Stored);
    EXPECT_EQ(texts.GetEntryCount(), 1u);
}

TEST_F(LoadedTable, PoolLimitIsExactAndOverwritesDoNotGrowThePool)
{
    // 127 texts of 2,048 bytes leave 2,047 bytes of the 262,143.
    const std::string longest(TextLanguage::kTextBytes - 1, 'a');
    for (int32_t id = 0; id < 127; ++id)
        ASSERT_EQ(language.AddText(longest.c_str(), id), TextLanguage::AddResult::Stored);
    // This text needs 2,048 bytes with its terminator, one more than is left. The next one, a
    // character shorter, fills the pool exactly.
    EXPECT_EQ(language.AddText(longest.c_str(), 500), TextLanguage::AddResult::PoolFull);
    EXPECT_NE(std::string(console->History()).find(">? TransText 500"), std::string::npos);
    EXPECT_EQ(texts.GetText(500), std::string());

    const std::string last(TextLanguage::kTextBytes - 2, 'b');
    ASSERT_EQ(language.AddText(last.c_str(), 500), TextLanguage::AddResult::Stored);
    EXPECT_EQ(texts.GetUsedBytes(), TextTable::kPoolLimit);
    EXPECT_EQ(language.AddText("c", 501), TextLanguage::AddResult::PoolFull);

    // Rewriting a full bank over and over fits, and a shorter text makes room for a new one.
    for (int round = 0; round < 3; ++round)
        ASSERT_EQ(language.AddText(longest.c_str(), 3), TextLanguage::AddResult::Stored);
    EXPECT_EQ(texts.GetUsedBytes(), TextTable::kPoolLimit);
    ASSERT_EQ(language.AddText("short", 3), TextLanguage::AddResult::Stored);
    ASSERT_EQ(language.AddText("c", 501), TextLanguage::AddResult::Stored);
    EXPECT_EQ(texts.GetText(3), std::string("short"));
    // Ids 126 and 500 were stored after id 3 and must come through the making of room unchanged.
    EXPECT_EQ(texts.GetText(126), longest);
    EXPECT_EQ(texts.GetText(500), last);
    EXPECT_EQ(texts.GetText(501), std::string("c"));
}

// The search starts at the record of the system's language and goes forward. Each case gets a
// fresh table, so marks do not carry over.
TEST(TextLanguageChoice, SystemLanguageFallsForwardToAPreferredOneThenEnglish)
{
    struct Case {
        int32_t platformId;
        int32_t available;   // marked available, or -1
        int32_t preferred;   // marked preferred, or -1
        int32_t expected;
    };
    const Case cases[] = {
        {2, -1, 19, 19},  // French unavailable: the next preferred record
        {2, -1, -1, 1},   // nothing preferred after it: English
        {2, -1, 0, 1},    // a preferred record before it does not count
        {2, 2, 19, 2},    // French available
        {99, -1, 19, 1},  // an id outside the table starts at the end record
        {4, -1, 4, 4},    // preferred counts as available
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platformId);
        TextTable texts;
        TextLanguage table(texts);
        if (c.available >= 0)
            table.SetLanguageState(c.available, false);
        if (c.preferred >= 0)
            table.SetLanguageState(c.preferred, true);
        EXPECT_EQ(table.GetSystemLanguage(c.platformId), c.expected);
    }
    TextTable texts;
    TextLanguage table(texts);
    EXPECT_EQ(table.SetLanguageState(19, true), 19);
    EXPECT_EQ(table.GetLanguageRecord(19).state, TextLanguage::LanguageState::Preferred);
    // An id outside the table changes nothing to report on, so the record count comes back instead
    // of the id.
    EXPECT_EQ(table.SetLanguageState(40, true), TextLanguage::kLanguageCount);
    EXPECT_EQ(std::string(table.GetLanguageRecord(16).name), "PATCH_STR_LANG_FINLANDAIS_Z");
}

TEST_F(LanguageSwitch, PostsTheLanguageScriptBetweenSilencingLines)
{
    // Replaces the BSouRCe command from SetUp with the recorder, so the script line is noted but
    // the script does not run.
    for (const char* name : {"DisableConsole", "UpdateINPUTS", "BSouRCe"})
        console->RegisterCommand(name, &*console, &CmdRecord);
    TextLanguage& table = GetTextLanguage();
    // A dialogue language of 0 follows the text language, which is why 5 is expected below and the
    // folder ends in 05.
    table.SwitchTextLanguage(5, 0, 7, GetConsoleInterp(), &sound);
    EXPECT_EQ(table.GetLanguage(), 5);
    EXPECT_EQ(table.GetDialogueLanguage(), 5);
    EXPECT_EQ(table.GetSwitchArgument(), 7);
    EXPECT_TRUE(table.IsLanguageLoaded());
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"path \\MUSIC\\DIALOG\\05", "reload"}));
    RunPosted();
    EXPECT_EQ(gRan, (std::vector<std::string>{"DisableConsole ON", "BSource TRTEXT\\TT05.PC", "DisableConsole OFF",
                                              "UpdateINPUTS"}));

    // The loaded language again: only the dialogue language and the argument change.
    gRan.clear();
    sound.calls.clear();
    table.SwitchTextLanguage(5, 3, 8, GetConsoleInterp(), &sound);
    RunPosted();
    EXPECT_TRUE(gRan.empty());
    EXPECT_TRUE(sound.calls.empty());
    EXPECT_EQ(table.GetDialogueLanguage(), 3);
    EXPECT_EQ(table.GetSwitchArgument(), 8);
}

TEST_F(LanguageSwitch, SetLanguageRunsTheSampleLanguageScripts)
{
    TextLanguage& table = GetTextLanguage();
    // The command succeeds, but with no language loaded the text is dropped.
    EXPECT_TRUE(console.Run("TransText 3 \"too early\""));
    EXPECT_EQ(gTextTable.GetEntryCount(), 0u);

    ASSERT_TRUE(console.Run("SetLanguage 1"));
    RunPosted();
    EXPECT_EQ(gTextTable.GetText(3), std::string("Press START"));
    EXPECT_EQ(gTextTable.GetText(15005), std::string("Truck"));
    const uint32_t entries = gTextTable.GetEntryCount();
    EXPECT_GT(entries, 10u);

    // French replaces every English text.
    ASSERT_TRUE(console.Run("SetLanguage 2"));
    RunPosted();
    EXPECT_EQ(gTextTable.GetText(1), std::string("Oui"));
    EXPECT_EQ(gTextTable.GetText(15005), std::string("Camion"));
    // An equal count shows that both scripts fill the same number of ids, so no English text is
    // left beside the French ones.
    EXPECT_EQ(gTextTable.GetEntryCount(), entries);
    EXPECT_EQ(table.GetLanguage(), 2);

    EXPECT_TRUE(console.Run("FreeLanguage"));
    // Freeing empties the table but keeps the language number.
    EXPECT_EQ(gTextTable.GetEntryCount(), 0u);
    EXPECT_EQ(table.GetLanguage(), 2);
    // Both commands fail when an argument is missing.
    EXPECT_FALSE(console.Run("SetLanguage"));
    EXPECT_FALSE(console.Run("TransText 4"));
}
