/*
 * Covers the settings text format and the store that holds it: keys in brackets, then quoted value
 * names with a dword or string. Parse fills the store, Set calls change it and mark it modified,
 * Format writes it out as text, and Save, Flush and Load connect it to a file. Two rules run
 * through the tests: a failed call leaves the earlier content as it was, and whatever the store
 * accepts must read back unchanged.
 */
#include "platform/os/SettingsStore.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Mixes what a hand-edited file may contain: CRLF and LF endings, both comment signs, leading
// spaces, escapes, and one key spelled in two cases. Dword digits are hexadecimal, and \x takes
// exactly two digits, so \x09b is a tab followed by the letter b.
const char* const kSample =
    "; written by hand\r\n"
    "\r\n"
    "[Software\\ridgerun]\r\n"
    "  \"VideoResolution\"=dword:03000400\r\n"
    "\"UserLanguageID\"=\"2057\"\n"
    "# another comment\n"
    "\"Quote\\\"Back\\\\\"=\"a\\x09b \\\"c\\\"\"\n"
    "[Software\\ridgerun\\Controls00]\n"
    "\"NbContext\"=dword:2\n"
    "[SOFTWARE\\RIDGERUN]\n"
    "\"videoresolution\"=dword:0258031F\n";

} // namespace

TEST(SettingsStore, ReadsKeysAndTypedValuesWithoutCase)
{
    TestConsole console;
    SettingsStore store;
    ASSERT_TRUE(store.Parse(kSample, "sample"));
    // Three sections give two keys, because the last one differs from the first in case alone.
    ASSERT_EQ(store.Keys().size(), 2u);
    EXPECT_TRUE(store.HasKey("software\\RIDGERUN\\controls00"));
    // A key does not bring its parent into being: "Software" was never named as a section.
    EXPECT_FALSE(store.HasKey("Software"));

    // The second section names the first key again, and its value replaces the earlier one.
    const SettingsStore::Value* resolution = store.Find("Software\\ridgerun", "VIDEORESOLUTION");
    ASSERT_NE(resolution, nullptr);
    EXPECT_EQ(resolution->type, SettingsStore::ValueType::Dword);
    EXPECT_EQ(resolution->dword, 0x0258031Fu);

    const SettingsStore::Value* language = store.Find("Software\\ridgerun", "UserLanguageID");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->type, SettingsStore::ValueType::String);
    EXPECT_EQ(language->text, "2057");

    const SettingsStore::Value* escaped = store.Find("Software\\ridgerun", "Quote\"Back\\");
    ASSERT_NE(escaped, nullptr);
    EXPECT_EQ(escaped->text, "a\tb \"c\"");
    EXPECT_EQ(store.Find("Software\\ridgerun\\Controls00", "NbContext")->dword, 2u);
    EXPECT_EQ(store.Find("Software\\ridgerun", "Missing"), nullptr);
    // Parsing counts as the starting state, not as a change to be saved.
    EXPECT_FALSE(store.IsModified());
}

TEST(SettingsStore, RefusesABadLineAndKeepsWhatItHad)
{
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"\"Orphan\"=dword:1\n", 1},
        {"[Key\n", 1},
        {"[]\n", 1},
        {"[Key]\n\"A\"=dword:\n", 2},
        {"[Key]\n\"A\"=dword:123456789\n", 2},
        {"[Key]\n\"A\"=dword:12G4\n", 2},
        {"[Key]\n\"A\"=\"open\n", 2},
        {"[Key]\n\"A\" = dword:1\n", 2},
        {"[Key]\n\"A\"=\"x\" trailing\n", 2},
        {"[Key]\n\"A\"=\"bad \\q escape\"\n", 2},
        {"[Key]\n\"A\"=\"zero \\x00\"\n", 2},
        {"[Key]\n\"A\"=\"tab\tinside\"\n", 2},
        {"[Key]\n\n\nName=dword:1\n", 4},
        {"[Key]\n\"A\"=qword:1\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new console for each case keeps the message of an earlier one from satisfying the
        // search.
        TestConsole console;
        SettingsStore store;
        ASSERT_TRUE(store.Parse("[Kept]\n\"Value\"=dword:7\n", "first"));
        EXPECT_FALSE(store.Parse(c.text, "bad.txt"));
        const std::string expected = ">? Settings file bad.txt line " + std::to_string(c.line) + ":";
        EXPECT_NE(std::string(console->History()).find(expected), std::string::npos) << console->History();
        // The bad texts that open a valid [Key] section before failing show that lines already
        // read are dropped as well.
        ASSERT_NE(store.Find("Kept", "Value"), nullptr);
        EXPECT_EQ(store.Find("Kept", "Value")->dword, 7u);
    }
}

TEST(SettingsStore, TextFormReadsBackToTheSameContent)
{
    SettingsStore store;
    ASSERT_TRUE(store.SetDword("Software\\ridgerun", "VideoAdapter", 0xFFFFFFFFu));
    ASSERT_TRUE(store.SetString("Software\\ridgerun", "Odd \"name\"\\", "line\nbreak, tab\t, quote \" and \xC3\xA9"));
    // An empty value name and an empty text are both legal, and the key must survive the round
    // trip with nothing else in it.
    ASSERT_TRUE(store.SetString("Software\\ridgerun\\Controls01", "", ""));
    // The other spelling addresses the same value, so 3 replaces 0xFFFFFFFF instead of adding a
    // second entry.
    ASSERT_TRUE(store.SetDword("Software\\ridgerun", "videoadapter", 3));
    EXPECT_TRUE(store.IsModified());

    SettingsStore copy;
    ASSERT_TRUE(copy.Parse(store.Format(), "formatted"));
    EXPECT_EQ(copy.Format(), store.Format());
    EXPECT_EQ(copy.Find("Software\\ridgerun", "VideoAdapter")->dword, 3u);
    EXPECT_EQ(copy.Find("Software\\ridgerun", "Odd \"name\"\\")->text, "line\nbreak, tab\t, quote \" and \xC3\xA9");
    EXPECT_TRUE(copy.HasKey("Software\\ridgerun\\Controls01"));
}

TEST(SettingsStore, RefusesNamesTheFileCannotHold)
{
    SettingsStore store;
    EXPECT_FALSE(store.SetDword("", "A", 1));
    EXPECT_FALSE(store.SetDword("Key]", "A", 1));
    EXPECT_FALSE(store.SetDword("Key\n", "A", 1));
    EXPECT_FALSE(store.SetDword(" Key", "A", 1));
    EXPECT_FALSE(store.SetDword("Key", std::string(256, 'n'), 1));
    // The explicit length of 3 is needed; built from the plain literal, the string would end at
    // the zero and be accepted.
    EXPECT_FALSE(store.SetString("Key", "A", std::string("a\0b", 3)));
    // The name is checked before the key is created: the refused 256-character name must not leave
    // an empty "Key" behind.
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.IsModified());
}

TEST(SettingsStore, SavesThroughATemporaryFileAndLoadsBack)
{
    TempFolder folder;
    const std::string path = folder / "settings.txt";
    SettingsStore store;
    ASSERT_TRUE(store.SetDword("Software\\ridgerun", "NbPlayer", 2));
    ASSERT_TRUE(store.Save(path));
    EXPECT_FALSE(store.IsModified());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    ASSERT_TRUE(store.SetDword("Software\\ridgerun", "NbPlayer", 4));
    // Flush has to write here because the value changed after the save; the loaded 4 proves that
    // the older 2 was replaced.
    ASSERT_TRUE(store.Flush(path));
    SettingsStore loaded;
    ASSERT_EQ(loaded.Load(path), SettingsStore::LoadResult::Loaded);
    EXPECT_EQ(loaded.Find("Software\\ridgerun", "NbPlayer")->dword, 4u);
}

TEST(SettingsStore, AFailedSaveLeavesTheOldFile)
{
    TestConsole console;
    TempFolder folder;
    const std::string path = folder / "settings.txt";
    SettingsStore old;
    ASSERT_TRUE(old.SetDword("Key", "A", 1));
    ASSERT_TRUE(old.Save(path));
    const std::string before = TempFolder::Read(path);

    // A folder in the temporary file's place makes the write fail before the rename.
    std::filesystem::create_directory(path + ".tmp");
    SettingsStore store;
    ASSERT_TRUE(store.SetDword("Key", "A", 2));
    EXPECT_FALSE(store.Save(path));
    // The store stays modified after a failure, so the unsaved change is still known and a later
    // save can be tried.
    EXPECT_TRUE(store.IsModified());
    EXPECT_EQ(TempFolder::Read(path), before);
    EXPECT_NE(std::string(console->History()).find(">? Cannot write settings file"), std::string::npos);

    // Saving does not create a missing parent folder.
    EXPECT_FALSE(store.Save(folder / "missing/settings.txt"));
}

TEST(SettingsStore, LoadTellsMissingFromBadFiles)
{
    TestConsole console;
    TempFolder folder;
    SettingsStore store;
    ASSERT_TRUE(store.SetDword("Kept", "A", 1));
    EXPECT_EQ(store.Load(folder / "none.txt"), SettingsStore::LoadResult::Missing);
    // One byte over the limit. The text is all semicolons, which would parse as a comment, so the
    // size alone makes it bad.
    EXPECT_EQ(store.Load(folder.Write("big.txt", std::string(SettingsStore::kMaxFileBytes + 1, ';'))),
              SettingsStore::LoadResult::Bad);
    EXPECT_EQ(store.Load(folder.Path()), SettingsStore::LoadResult::Bad);
    EXPECT_EQ(store.Load(folder.Write("bad.txt", "nonsense\n")), SettingsStore::LoadResult::Bad);
    // None of the four failed loads may clear what the store held before.
    EXPECT_TRUE(store.HasKey("Kept"));
}
