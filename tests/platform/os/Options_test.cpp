/*
 * Checks how Options picks between a binary option file, a text settings store and built-in
 * defaults. The fixture writes either file, both or neither into a temporary folder, runs Read,
 * then compares lookups, state flags and console lines. LookupOption answers from the binary file
 * and the ReadRegistry calls from the store, so a test expects one side to fail while the other is
 * active. The language mapping and the byte parser are also called directly, without files.
 */
#include "platform/os/Options.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

/// config.opt as the configuration program writes it: each value little-endian, in file order.
std::string OptionsFileBytes(const uint32_t (&values)[Options::kSettingCount], size_t size = Options::kFileBytes)
{
    std::string bytes;
    for (uint32_t value : values) {
        // Lowest byte first: 0x03000400 is written as 00 04 00 03.
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFFu);
    }
    // Cuts as well as pads: the 14 values make 56 bytes, so a size of 55 drops the last byte and
    // 64 appends eight filler bytes.
    bytes.resize(size, '\x5A');
    return bytes;
}

// Order matters, since entry i is compared with the setting named kSettingNames[i]. The last
// entry, 1036, is the language code behind the expected language index 2.
constexpr uint32_t kFixture[Options::kSettingCount] = {
    3, 1, 0x03000400u, 1, 4, 8, 1, 2, 3, 1, 50, 60, 2, 1036,
};

// The first two values are dwords with hexadecimal digits; the language is quoted text, which a
// dword read must refuse.
const char* const kStore =
    "[Software\\ridgerun]\n"
    "\"VideoResolution\"=dword:02580320\n"
    "\"VideoShadowMap\"=dword:0\n"
    "\"UserLanguageID\"=\"2057\"\n";

class OptionsTest : public ::testing::Test {
protected:
    bool Logged(const char* text) { return std::string(console->History()).find(text) != std::string::npos; }
    void Read() { options.Read(folder / "config.opt", folder / "settings.txt", "ridgerun"); }

    // Members are destroyed in reverse order, so the console and the folder outlive options.
    TestConsole console;
    TempFolder folder;
    Options options;
};

} // namespace

TEST_F(OptionsTest, ReadsTheFourteenValuesOfTheOptionsFile)
{
    // Bytes after the 56th are not read.
    folder.Write("config.opt", OptionsFileBytes(kFixture, 64));
    folder.Write("settings.txt", kStore);
    Read();
    ASSERT_TRUE(options.IsReadFromFile());
    EXPECT_FALSE(options.IsRegistryOpen());
    for (int i = 0; i < Options::kSettingCount; ++i) {
        SCOPED_TRACE(Options::kSettingNames[i]);
        uint32_t value = 0;
        ASSERT_TRUE(options.LookupOption(Options::kSettingNames[i], value));
        EXPECT_EQ(value, kFixture[i]);
    }
    EXPECT_STREQ(Options::kSettingNames[13], "UserLanguageID");
    EXPECT_EQ(options.GetUserLanguage(), 2);

    // Names match exactly, and the store is not consulted while the file was read.
    uint32_t value = 0;
    EXPECT_FALSE(options.LookupOption("videomode", value));
    EXPECT_FALSE(options.LookupOption("VideoShadowMap", value));
    EXPECT_FALSE(options.ReadRegistryDword("VideoShadowMap", value));
}

TEST_F(OptionsTest, AShortFileFallsBackToTheSettingsStore)
{
    // One byte short is enough to reject the whole file, even though 13 values are complete.
    folder.Write("config.opt", OptionsFileBytes(kFixture, 55));
    folder.Write("settings.txt", kStore);
    Read();
    EXPECT_TRUE(Logged(">? Options file "));
    EXPECT_TRUE(Logged("config.opt: 55 bytes, 56 expected"));
    EXPECT_FALSE(options.IsReadFromFile());
    ASSERT_TRUE(options.IsRegistryOpen());
    uint32_t value = 0;
    // A lookup in the option file does not fall through to the store; callers have to ask the
    // store themselves.
    EXPECT_FALSE(options.LookupOption("VideoResolution", value));
    ASSERT_TRUE(options.ReadRegistryDword("VideoResolution", value));
    EXPECT_EQ(value, 0x02580320u);
    // Store names match whatever their case, unlike the exact names of LookupOption.
    ASSERT_TRUE(options.ReadRegistryDword("videoshadowmap", value));
    // The variable still held 0x02580320, so the zero shows that the read stored a value.
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(options.ReadRegistryDword("UserLanguageID", value));
    // The store's text "2057" gives index 10; the rejected file's 1036 would have given 2.
    EXPECT_EQ(options.GetUserLanguage(), 10);
}

TEST_F(OptionsTest, WithoutFileAndStoreEveryLookupFails)
{
    Read();
    EXPECT_TRUE(Logged(">! No options file "));
    EXPECT_TRUE(Logged(">! No settings file "));
    EXPECT_TRUE(Logged("settings.txt: default settings"));
    EXPECT_FALSE(options.IsReadFromFile());
    EXPECT_FALSE(options.IsRegistryOpen());
    uint32_t value = 0;
    char text[Options::kStringBytes];
    EXPECT_FALSE(options.LookupOption("VideoResolution", value));
    EXPECT_FALSE(options.ReadRegistryDword("VideoResolution", value));
    EXPECT_FALSE(options.ReadRegistryString("UserLanguageID", text));
    EXPECT_EQ(options.GetUserLanguage(), Options::kDefaultLanguage);
}

TEST_F(OptionsTest, AStoreWithoutTheGameKeyStaysClosed)
{
    folder.Write("settings.txt", "[Software\\othergame]\n\"NbPlayer\"=dword:2\n");
    Read();
    EXPECT_TRUE(Logged(">! No key Software\\ridgerun in "));
    EXPECT_FALSE(options.IsRegistryOpen());
    // The key path is set even when the key was not found.
    EXPECT_EQ(options.KeyPath(), "Software\\ridgerun");
}

TEST_F(OptionsTest, ABadStoreGivesDefaults)
{
    // "zz" is not a hexadecimal number, and this one bad value keeps the entire store closed.
    folder.Write("settings.txt", "[Software\\ridgerun]\n\"NbPlayer\"=dword:zz\n");
    Read();
    EXPECT_TRUE(Logged(">? Settings file "));
    EXPECT_TRUE(Logged(">! Default settings"));
    EXPECT_FALSE(options.IsRegistryOpen());
}

TEST_F(OptionsTest, RegistryTextsFollowTheLanguageAndSizeRules)
{
    struct Case {
        const char* language;
        int32_t index;
    };
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // "1036x" counts as 1036. Text without a leading number, or with a negative one, gives index
    // 1.
    const Case cases[] = {{"2057", 10}, {"abc", 1}, {"1036x", 2}, {"  3084", 19}, {"", 1}, {"-1036", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A new object and folder for each case keep an earlier language from carrying over; no
        // option file is written, so the store decides.
        Options fresh;
        TempFolder files;
        files.Write("settings.txt", std::string("[Software\\ridgerun]\n\"UserLanguageID\"=\"") + c.language + "\"\n");
        fresh.Read(files / "config.opt", files / "settings.txt", "ridgerun");
        EXPECT_EQ(fresh.GetUserLanguage(), c.index);
    }

    // 127 UTF-16 units fit the 256-byte buffer; a character past U+FFFF counts two.
    folder.Write("settings.txt", "[Software\\ridgerun]\n\"Fits\"=\"" + std::string(127, 'a') + "\"\n\"Long\"=\"" +
                                     std::string(128, 'a') + "\"\n\"Wide\"=\"" + std::string(126, 'a') +
                                     "\xF0\x9F\x98\x80\"\n\"Word\"=dword:5\n");
    Read();
    char text[Options::kStringBytes];
    // 127 units take 254 bytes, which leaves two for the terminator; 128 units would fill all 256.
    ASSERT_TRUE(options.ReadRegistryString("Fits", text));
    EXPECT_EQ(std::string(text), std::string(127, 'a'));
    EXPECT_FALSE(options.ReadRegistryString("Long", text));
    // 126 letters and a two-unit character make 128 units, one too many.
    EXPECT_FALSE(options.ReadRegistryString("Wide", text));
    // Types are not converted in either direction: a dword is not read as text, nor text as a
    // dword.
    EXPECT_FALSE(options.ReadRegistryString("Word", text));
    uint32_t value = 0;
    EXPECT_FALSE(options.ReadRegistryDword("Fits", value));
}

TEST(OptionsLanguage, MapsWindowsLanguageCodes)
{
    // The last two codes are in no language's entry and fall back to index 1, which 1033 also has.
    const std::pair<uint32_t, int32_t> cases[] = {
        {1041, 0}, {1033, 1}, {1036, 2}, {1034, 3}, {1031, 4},  {1040, 5},  {1043, 6},  {1044, 7},
        {1045, 8}, {1042, 9}, {2057, 10}, {1029, 11}, {1030, 12}, {1053, 13}, {1046, 14}, {1032, 15},
        {1037, 16}, {1049, 17}, {2070, 18}, {3084, 19}, {0, 1},  {0xFFFFFFFFu, 1},
    };
    for (const auto& [code, index] : cases)
        EXPECT_EQ(Options::LanguageIndexOfCode(code), index) << code;
}

TEST(OptionsFileBytes, FewerThanFiftySixBytesChangeNothing)
{
    Options options;
    const std::string bytes = OptionsFileBytes(kFixture);
    // 52 bytes hold 13 whole values, yet none is stored: setting 0 stays 0 instead of becoming 3.
    EXPECT_FALSE(options.ReadFileBytes(reinterpret_cast<const uint8_t*>(bytes.data()), 52));
    EXPECT_FALSE(options.IsReadFromFile());
    EXPECT_EQ(options.Setting(0), 0u);
    ASSERT_TRUE(options.ReadFileBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(options.Setting(2), 0x03000400u);
}
