/*
 * Checks the translation of file names between data names starting with "DB:", full names and
 * paths on the host. Names with "DB:" get the data root in its place, and the result can then be
 * looked up in a file system whatever its case; another function goes back from a full path to a
 * data name. Names for written files are confined to an output folder. Most tests run a table of
 * cases, and those expecting a message read it from a test console's history.
 */
#include "engine/kernel/DbPath.h"

#include "tests/support/FakeFileSystem.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>

TEST(DbPath, ResolvesDataNames)
{
    struct Case {
        const char* name;
        const char* dbPath;
        const char* expected;
    };
    // '>' separates folders like a backslash, and separators after the prefix are dropped, so an
    // empty root gives a relative name. The prefix counts in capitals only: "db:" passes through.
    // The root is joined with a backslash even when it uses slashes itself.
    const Case cases[] = {
        {"DB:\\WORLD>X.DPC", "C:\\DATA", "C:\\DATA\\WORLD\\X.DPC"},
        {"DB:\\WORLD>X.DPC", "", "WORLD\\X.DPC"},
        {"DB:>X.DPC", "C:\\DATA", "C:\\DATA\\X.DPC"},
        {"DB:WORLD\\X.DPC", "C:\\DATA", "C:\\DATA\\WORLD\\X.DPC"},
        {"DB:\\\\X", "", "X"},
        {"TEXT>A.TSC", "C:\\DATA", "TEXT\\A.TSC"},
        {"db:\\X", "C:\\DATA", "db:\\X"},
        {"DB:\\X", "/GAME/DATA", "/GAME/DATA\\X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DbPath::ResolveDBPath(c.name, c.dbPath), c.expected);
    }
}

TEST(DbPath, WarnsOfUnportableNamesButResolvesThem)
{
    TestConsole console;
    // The name holds a byte outside ASCII and a '^', and both come back unchanged.
    EXPECT_EQ(DbPath::ResolveDBPath("DB:\\CAF\xE9^.TSC", "C:\\D"), "C:\\D\\CAF\xE9^.TSC");
    // Searches up to "CAF" alone, so the check does not depend on how the byte after it is logged.
    EXPECT_NE(std::string(console->History()).find("Macintosh non supported file name : DB:\\CAF"), std::string::npos);
}

TEST(DbPath, BuildsTheFullNameOfAStreamedFile)
{
    struct Case {
        const char* name;
        const char* dbPath;
        const char* expected;
    };
    // A drive or a leading slash makes a name full already, and a name that starts with the data
    // root is kept, in any case. Other names go below the program folder. The root has to match a
    // whole folder: "DATA2" does not lie in "DATA".
    const Case cases[] = {
        {"DB:\\X.DPC", "C:\\DATA", "C:\\DATA\\X.DPC"},
        {"D:\\X.DPC", "C:\\DATA", "D:\\X.DPC"},
        {"X.DPC", "C:\\DATA", "C:\\GAME\\BIN\\X.DPC"},
        {"DATA\\X.DPC", "DATA", "DATA\\X.DPC"},
        {"data\\X.DPC", "DATA", "data\\X.DPC"},
        {"DATA2\\X.DPC", "DATA", "C:\\GAME\\BIN\\DATA2\\X.DPC"},
        {"/opt/data/X.DPC", "", "/opt/data/X.DPC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DbPath::MakeFullName(c.name, c.dbPath, "C:\\GAME\\BIN\\"), c.expected);
    }
}

TEST(DbPath, MakesPathsRelativeToTheDataRoot)
{
    struct Case {
        const char* path;
        bool useGreaterThan;
        const char* dbPath;
        bool ok;
        const char* expected;
    };
    // The root is matched in any case, and the rest keeps its spelling. With the flag set, each
    // separator becomes '>'. "C:\\DATA2" shares the root's letters but is another folder, so it is
    // refused.
    const Case cases[] = {
        {"C:\\DATA\\WORLD\\X.DPC", false, "C:\\DATA", true, "DB:\\WORLD\\X.DPC"},
        {"c:\\data\\WORLD\\X.DPC", true, "C:\\DATA", true, "DB:>WORLD>X.DPC"},
        {"/GAME/DATA/WORLD/X.DPC", false, "/GAME/DATA", true, "DB:\\WORLD\\X.DPC"},
        {"WORLD\\X.DPC", false, "", true, "DB:\\WORLD\\X.DPC"},
        {"WORLD\\X.DPC", true, "", true, "DB:>WORLD>X.DPC"},
        {"C:\\OTHER\\X.DPC", false, "C:\\DATA", false, "C:\\OTHER\\X.DPC"},
        {"C:\\DATA2\\X.DPC", false, "C:\\DATA", false, "C:\\DATA2\\X.DPC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TestConsole console;
        // A start value that no case expects, which shows that a refused path is copied out as
        // well.
        std::string out = "unchanged";
        EXPECT_EQ(DbPath::MakeDBRelative(c.path, c.useGreaterThan, c.dbPath, out), c.ok);
        EXPECT_EQ(out, c.expected);
        const std::string message = std::string(">? File Access Outside DB Path ") + c.path;
        // The message must appear exactly when the call fails.
        EXPECT_EQ(std::string(console->History()).find(message) != std::string::npos, !c.ok);
    }
}

TEST(DbPath, ResolvesArgumentsAgainstTheProgramFolder)
{
    struct Case {
        const char* argument;
        const char* programFolder;
        const char* expected;
    };
    // Each ".." takes one folder off, and those past the drive are ignored: four of them from two
    // folders deep end at "C:\\". A lone ".", a server path and an argument with a semicolon are
    // returned as they are.
    const Case cases[] = {
        {"..\\DATA", "C:\\GAME\\BIN\\", "C:\\GAME\\DATA"},
        {"..\\..\\..\\..\\DATA", "C:\\GAME\\BIN\\", "C:\\DATA"},
        {".\\DATA", "C:\\GAME\\BIN\\", "C:\\GAME\\BIN\\DATA"},
        {"DATA", "C:\\GAME\\BIN\\", "C:\\GAME\\BIN\\DATA"},
        {"D:\\DATA", "C:\\GAME\\BIN\\", "D:\\DATA"},
        {".", "C:\\GAME\\BIN\\", "."},
        {"\\\\SERVER\\DATA", "C:\\GAME\\BIN\\", "\\\\SERVER\\DATA"},
        {"A;B", "C:\\GAME\\BIN\\", "A;B"},
        {"../data", "/opt/game/bin/", "/opt/game/data"},
        {"/srv/data", "/opt/game/bin/", "/srv/data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(DbPath::ResolveAgainstProgramFolder(c.argument, c.programFolder), c.expected);
    }
}

TEST(DbPath, SplitsPaths)
{
    struct Case {
        const char* path;
        PathParts parts;
    };
    // The folder keeps both its separators. The extension starts at the last dot of the file name,
    // dot included, so a dot in a folder such as "A.B" does not count.
    const Case cases[] = {
        {"C:\\DATA\\WORLD\\X.DPC", {"C:", "\\DATA\\WORLD\\", "X", ".DPC"}},
        {"NAME", {"", "", "NAME", ""}},
        {"A.B\\C", {"", "A.B\\", "C", ""}},
        {"/d/x.tar.gz", {"", "/d/", "x.tar", ".gz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PathParts parts = DbPath::SplitPath(c.path);
        EXPECT_EQ(parts.drive, c.parts.drive);
        EXPECT_EQ(parts.folder, c.parts.folder);
        EXPECT_EQ(parts.name, c.parts.name);
        EXPECT_EQ(parts.extension, c.parts.extension);
    }
}

TEST(DbPath, FindsHostFilesWhateverTheirCase)
{
    // The same request must find each spelling and give back the one on disk.
    for (const char* onDisk : {"/data/world/x.dpc", "/DATA/WORLD/X.DPC", "/Data/World/X.Dpc"}) {
        SCOPED_TRACE(onDisk);
        FakeFileSystem fs;
        fs.AddTextFile(onDisk, "x");
        std::string host;
        EXPECT_TRUE(DbPath::FindHostPath(fs, DbPath::ResolveDBPath("DB:\\WORLD>X.DPC", "/DATA"), host));
        EXPECT_EQ(host, onDisk);
        // The drive is dropped, and ".", ".." and a doubled separator are worked out before the
        // search.
        EXPECT_TRUE(DbPath::FindHostPath(fs, "C:\\DATA\\.\\WORLD\\..\\WORLD\\\\X.DPC", host));
        EXPECT_EQ(host, onDisk);
    }
}

TEST(DbPath, PrefersTheExactNameAndKeepsMissingComponents)
{
    FakeFileSystem fs;
    fs.AddTextFile("/d/a", "lower");
    fs.AddTextFile("/d/A", "upper");
    fs.AddTextFile("/d/B", "b");
    std::string host;
    // Both "a" and "A" match when case is ignored, so the exact spelling has to win.
    EXPECT_TRUE(DbPath::FindHostPath(fs, "\\D\\A", host));
    EXPECT_EQ(host, "/d/A");
    EXPECT_TRUE(DbPath::FindHostPath(fs, "/D/b", host));
    EXPECT_EQ(host, "/d/B");
    // The part that exists takes its spelling from the disk, "/d", and the missing part stays as
    // written, so the path can still name a new file.
    EXPECT_FALSE(DbPath::FindHostPath(fs, "/D/NEW/File.txt", host));
    EXPECT_EQ(host, "/d/NEW/File.txt");
    EXPECT_FALSE(DbPath::FindHostPath(fs, "", host));
}

TEST(DbPath, KeepsWrittenFilesInsideTheOutputFolder)
{
    struct Case {
        const char* name;
        const char* outputFolder;
        bool ok;
        const char* expected;
    };
    // '>' and doubled separators become single slashes. Refused are names that climb out, such as
    // "a\\..\\..\\x", which goes up two from a depth of one, names with a root or drive, names
    // that leave no file, and an empty output folder.
    const Case cases[] = {
        {"shot.tga", "/out", true, "/out/shot.tga"},
        {".\\MIRROR\\\\#A#B.DPC", "/out/", true, "/out/MIRROR/#A#B.DPC"},
        {"CAPTURE>C_00001.TGA", "/out", true, "/out/CAPTURE/C_00001.TGA"},
        {"..\\x", "/out", false, ""},
        {"a\\..\\..\\x", "/out", false, ""},
        {"/etc/passwd", "/out", false, ""},
        {"\\x", "/out", false, ""},
        {"C:\\TEMP\\X", "/out", false, ""},
        {"", "/out", false, ""},
        {".", "/out", false, ""},
        {"x", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestConsole console;
        std::string host;
        EXPECT_EQ(DbPath::MakeOutputPath(c.name, c.outputFolder, host), c.ok);
        EXPECT_EQ(host, c.expected);
    }
}
