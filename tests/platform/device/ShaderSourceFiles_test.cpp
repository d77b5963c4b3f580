/*
 * Holds the include scanner, the device's preprocessor and the dependency walk to one view of
 * which files a shader program is built from. The scanner tests feed it plain strings, while the
 * fixture tests write real files into a temporary folder and let the walk follow their includes.
 * Each collected dependency carries a name and a stamp made from the file's time, and checking a
 * list compares those stamps again. Stamps and include lists are cached, so a test that changes a
 * file on disk must switch the caches off before the change shows.
 */
#include "platform/device/ShaderIncludeScanner.h"
#include "platform/device/ShaderSourceFiles.h"
#include "platform/host/gfx/GfxShaderPreprocessor.h"
#include "platform/os/WinFile_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the scanner on a string alone, so the include cases need no file on disk.
std::vector<std::string> IncludesOf(const std::string& text)
{
    std::vector<std::string> names;
    ShaderIncludeScanner::ScanText(text, names);
    return names;
}

} // namespace

TEST(ShaderIncludeScanner, IncludeLinesAreReadTheWayTheCacheWalkReadsThem)
{
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // The scan is looser than a C preprocessor. Names are gathered from the whole rest of the
    // line, so the quoted name behind "//" counts too, and a missing closing quote ends the name
    // at the end of the text. A space after "#" stops the line from being an include, and empty
    // quotes or brackets give no name.
    const Case cases[] = {
        {"#include \"a.fxh\"\n", {"a.fxh"}},
        {"  #INCLUDE <b.fxh>\r\n", {"b.fxh"}},
        {"#include \"a.fxh\" // was \"old.fxh\"\n", {"a.fxh", "old.fxh"}},
        {"# include \"a.fxh\"\n", {}},
        {"// #define X #include \"c.fxh\"\n", {}},      // only the first "#" counts
        {"#includes \"d.fxh\"", {"d.fxh"}},
        {"#include \"open-ended", {"open-ended"}},
        {"#include \"\" <>", {}},
        {"#include", {}},
        {"x\n#include \"1\"\n\n#include <2>", {"1", "2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncludesOf(c.text), c.names) << c.text;
}

// The files a program is compiled from are the files its cache entry depends on: the device's
// preprocessor reads a directive line as an include exactly when the walk does, with the same names,
// and refuses the line the walk skips rather than read a file the walk misses.
TEST(ShaderIncludeScanner, ThePreprocessorReadsTheFilesTheWalkFinds)
{
    const char* const lines[] = {
        "#include \"a.fxh\"",
        "  #INCLUDE <b.fxh>\r",
        "#include \"a.fxh\" // was \"old.fxh\"",
        "#include \"a.fxh\" \"b.fxh\"",
        "# include \"a.fxh\"",
        "#\tinclude \"a.fxh\"",
        "#include \"open-ended",
        "#define X 1",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const std::vector<std::string> walked = IncludesOf(line);
        // Every file name loads successfully, and all but the main program are empty. An include
        // therefore shows up in the output's file list without adding further includes of its own.
        const auto loader = [line](const std::string& name, std::string& text) {
            text = name == "main.phl" ? line : "";
            return true;
        };
        host::GfxShaderPreprocessor::Output out;
        const host::GfxResult r = host::GfxShaderPreprocessor::Run("main.phl", {}, loader, out);
        // The first entry is the main program itself, which the walk's names do not contain. The
        // test for an empty list keeps the iterator from moving past the end when a run fails
        // before recording a file.
        const std::vector<std::string> read(out.files.begin() + (out.files.empty() ? 0 : 1), out.files.end());
        // A refused line is acceptable as long as the scanner found no names in it, as with "#
        // include". Had the scanner found one, the cache would depend on a file that the compile
        // did not read.
        if (r == host::GfxResult::Ok)
            EXPECT_EQ(read, walked);
        else
            EXPECT_TRUE(walked.empty()) << out.error;
    }
}

// Member order matters here: the platform must exist before it is installed and must still exist
// when the installation is undone, and members are destroyed in reverse order.
class ShaderSourceFilesTest : public ::testing::Test {
protected:
    TempFolder temp;
    WinFile_Z platform{[](int) {}};
    ScopedPlatformFile installed{platform};
    ShaderSourceFiles files;

    void SetUp() override { files.SetFolder(temp.Path()); }

    // Gives the file a fixed time in seconds, turned into nanoseconds for the platform call, so
    // stamps do not depend on when the test runs. Rewriting a file with the default time would
    // leave its stamp as it was; a test that needs a new stamp passes a later time.
    void Write(const std::string& name, const std::string& text, uint64_t seconds = 1700000000)
    {
        temp.Write(name, text);
        ASSERT_TRUE(platform.SetFileTime((temp / name).c_str(), seconds * 1000000000ull));
    }

    // Returns the names in the order the walk left them in. The result is checked with EXPECT
    // because the ASSERT macros return without a value and do not compile in a function that
    // returns one.
    std::vector<std::string> Collect(const char* source, bool expectOk = true)
    {
        DynArray_Z<ShaderDependency, 8> list;
        std::string error;
        EXPECT_EQ(files.CollectDependencies(source, list, error), expectOk) << error;
        std::vector<std::string> names;
        for (const ShaderDependency& d : list)
            names.push_back(d.name);
        return names;
    }
};

// a.fxh is reached directly and through B.fxh. In plain character order "B" (66) would sort before
// "a" (97), so the expected order also shows that case is ignored.
TEST_F(ShaderSourceFilesTest, AFileReachedTwiceIsListedOnceInCaseInsensitiveOrder)
{
    Write("src.vhl", "#include \"B.fxh\"\n#include \"a.fxh\"\n");
    Write("a.fxh", "float a;\n");
    Write("B.fxh", "#include \"a.fxh\"\n");
    EXPECT_EQ(Collect("src.vhl"), (std::vector<std::string>{"a.fxh", "B.fxh", "src.vhl"}));
}

TEST_F(ShaderSourceFilesTest, IncludeCyclesEnd)
{
    Write("one.fxh", "#include \"two.fxh\"\n");
    Write("two.fxh", "#include \"one.fxh\"\n");
    // Both spellings open the same file. The second one names SELF.fxh again, which is already in
    // the list by that exact spelling, so nothing new is left to visit.
    Write("self.fxh", "#include \"SELF.fxh\"\n");
    EXPECT_EQ(Collect("one.fxh"), (std::vector<std::string>{"one.fxh", "two.fxh"}));
    // A case variant is listed apart, and the walk still ends.
    EXPECT_EQ(Collect("self.fxh"), (std::vector<std::string>{"self.fxh", "SELF.fxh"}));
    // Without cached include lists the cycle must still end, so it is the list of names already
    // found that stops the walk, not the cache.
    files.SwitchCachesOff();
    EXPECT_EQ(Collect("one.fxh"), (std::vector<std::string>{"one.fxh", "two.fxh"}));
}

TEST_F(ShaderSourceFilesTest, MissingFilesHaveTheMissingStampAndNoIncludes)
{
    Write("src.vhl", "#include \"gone.fxh\"\n");
    DynArray_Z<ShaderDependency, 8> list;
    std::string error;
    ASSERT_TRUE(files.CollectDependencies("src.vhl", list, error));
    // A missing include does not fail the walk. It stays in the list with all bits of its stamp
    // set, so the file appearing later changes the stamp.
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_STREQ(list[0].name, "gone.fxh");
    EXPECT_EQ(list[0].stampLow, 0xFFFFFFFFu);
    EXPECT_EQ(list[0].stampHigh, 0xFFFFFFFFu);
    // File times count nanoseconds from 1970, while stamps count from 1601. For 1700000000 seconds
    // that is 17000000000000000 + 116444736000000000 = 133444736000000000, split into a low and a
    // high 32-bit word.
    const ShaderStamp stamp = ShaderStampOfFileTime(1700000000ull * 1000000000ull);
    EXPECT_EQ(list[1].stampLow, stamp.low);
    EXPECT_EQ(list[1].stampHigh, stamp.high);
    // 100 ns intervals since 1601.
    EXPECT_EQ(uint64_t{stamp.high} << 32 | stamp.low, 1700000000ull * 10000000ull + 116444736000000000ull);
}

TEST_F(ShaderSourceFilesTest, NamesAndListsThatWouldOverflowRefuseTheWalk)
{
    // The included name has 21 characters with its extension, and the walk is refused instead of
    // listing a shortened name.
    Write("long.vhl", "#include \"a_name_of_20_chars.fx\"\n");
    Collect("long.vhl", false);
    // A path that climbs above the shader folder fails the walk as well.
    Write("up.vhl", "#include \"../outside.fxh\"\n");
    Collect("up.vhl", false);
    std::string many;
    // None of these includes exist on disk, and missing files are allowed, so the length of the
    // joined names is what decides. 519 characters are refused, while the 51 names below, 51 * 9 +
    // 50 = 509, still fit.
    for (int i = 0; i < 52; ++i)
        many += "#include \"f" + std::to_string(1000 + i) + ".fxh\"\n";   // 52 names of 9 and 51 ";": 519
    Write("many.vhl", many);
    Collect("many.vhl", false);
    std::string fits;
    for (int i = 0; i < 51; ++i)
        fits += "#include \"f" + std::to_string(1000 + i) + ".fxh\"\n";   // 509
    Write("fits.vhl", fits);
    // The 51 includes and the source file itself.
    EXPECT_EQ(Collect("fits.vhl").size(), 52u);
}

TEST_F(ShaderSourceFilesTest, CachedStampsAndIncludeListsLastUntilTheCachesGoOff)
{
    Write("src.vhl", "#include \"a.fxh\"\n");
    Write("a.fxh", "");
    DynArray_Z<ShaderDependency, 8> list;
    std::string error;
    ASSERT_TRUE(files.CollectDependencies("src.vhl", list, error));
    EXPECT_TRUE(files.CheckDependencies(list));
    // The time moves on by 100 seconds, so both the stamp and the include list of a.fxh are now
    // out of date in the cache.
    Write("a.fxh", "#include \"b.fxh\"\n", 1700000100);
    // While the caches are on, neither the new stamp nor the new include is seen.
    EXPECT_TRUE(files.CheckDependencies(list));
    EXPECT_EQ(Collect("src.vhl"), (std::vector<std::string>{"a.fxh", "src.vhl"}));
    EXPECT_EQ(files.CachedStampCount(), 2u);
    // Switching off also drops what was cached. The next check reads the real time of a.fxh and
    // fails against the old list, and the next walk finds b.fxh, which is listed although it was
    // not written.
    files.SwitchCachesOff();
    EXPECT_EQ(files.CachedStampCount(), 0u);
    EXPECT_FALSE(files.CheckDependencies(list));
    EXPECT_EQ(Collect("src.vhl"), (std::vector<std::string>{"a.fxh", "b.fxh", "src.vhl"}));
    // An empty list counts as out of date, so an entry without recorded dependencies cannot pass
    // as current.
    EXPECT_FALSE(files.CheckDependencies(DynArray_Z<ShaderDependency, 8>{}));
}

TEST_F(ShaderSourceFilesTest, FilesAreFoundWhateverTheirCase)
{
    Write("Mesh.VHL", "void main() {}\n");
    std::string text;
    ASSERT_TRUE(files.ReadFile("mesh.vhl", text));
    EXPECT_EQ(text, "void main() {}\n");
    // Any value but the missing stamp's low word shows that the file was found under a third
    // spelling.
    EXPECT_NE(files.GetStamp("MESH.vhl").low, 0xFFFFFFFFu);
}
