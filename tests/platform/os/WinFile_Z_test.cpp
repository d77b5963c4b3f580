/*
 * Checks file access against real files in a temporary folder: retries, short reads, creation
 * flags, seeks, folders, file times and names in the wrong case. The fixture gives WinFile_Z a
 * wait function that records the milliseconds instead of sleeping, so retries can be counted
 * without delay. Open fills a PlatformFileRecord that the later calls work on, and its errorFlag
 * shows when one of them failed.
 */
#include "platform/os/WinFile_Z.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/File_Z.h"
#include "tests/support/ScopedPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp overwrites the X characters in place, so it needs a writable string. On failure
        // the path stays empty, which stops the tests in SetUp and keeps the destructor from
        // removing anything.
        std::string pattern = (fs::temp_directory_path() / "ridgeXXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder()
    {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    std::string File(const std::string& name, const std::string& bytes) const
    {
        const std::string full = path + "/" + name;
        fs::create_directories(fs::path(full).parent_path());
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before its path is returned.
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    std::string path;
};

class WinFileTest : public ::testing::Test {
protected:
    ScratchFolder temp;
    // Declared before files, so it is destroyed after the object whose callback writes to it.
    std::vector<int> sleeps;
    WinFile_Z files{[this](int ms) { sleeps.push_back(ms); }};
    void SetUp() override { ASSERT_FALSE(temp.path.empty()); }
};

} // namespace

TEST_F(WinFileTest, AMissingFileTakesThreeAttempts)
{
    PlatformFileRecord file;
    EXPECT_FALSE(files.Open(file, (temp.path + "/missing.bin").c_str(), kFileRead));
    // Three attempts need two waits of 2 ms between them; there is none after the last.
    EXPECT_EQ(sleeps, (std::vector<int>{2, 2}));
    EXPECT_EQ(file.handle, -1);
    EXPECT_EQ(file.errorFlag, 1u);
    EXPECT_TRUE(file.missing);
    EXPECT_EQ(files.GetRetryCount(), 2u);
}

TEST_F(WinFileTest, AShortUnbufferedReadDeliversWhatIsThereAndFails)
{
    const std::string path = temp.File("short.bin", std::string(1000, 'x'));
    PlatformFileRecord file;
    ASSERT_TRUE(files.Open(file, path.c_str(), kFileRead | kFileUnbuffered));
    EXPECT_NE(file.lastWriteTime, kUnknownFileTime);
    std::vector<char> out(2048 + 16, '#');
    // Asking for 2048 bytes of a 1000-byte file returns 1000 and sets errorFlag. The filler still
    // at index 1000 shows that nothing was written behind the data.
    EXPECT_EQ(files.Read(file, out.data(), 2048), 1000u);
    EXPECT_EQ(file.errorFlag, 1u);
    EXPECT_EQ(out[1000], '#');
    EXPECT_FALSE(files.GetErrorText(file).empty());
    EXPECT_TRUE(files.Close(file));
    // Closing a record that is already closed succeeds too.
    EXPECT_TRUE(files.Close(file));
}

TEST_F(WinFileTest, CreationModesFollowTheFlags)
{
    struct Case {
        uint32_t flags;
        bool exists;
        bool opens;
        uintmax_t sizeAfter;
    };
    // Writing alone does not create a file, creating keeps the 5 bytes of an existing one, and
    // truncating empties it. Truncating with read access only fails and must leave the 5 bytes
    // alone.
    const Case cases[] = {
        {kFileWrite, false, false, 0},
        {kFileWrite | kFileCreate, false, true, 0},
        {kFileWrite | kFileCreate, true, true, 5},
        {kFileWrite | kFileTruncate, true, true, 0},
        {kFileWrite | kFileCreate | kFileTruncate, true, true, 0},
        {kFileRead | kFileTruncate, true, false, 5},
        {kFileReadWrite, true, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const std::string path = temp.path + "/mode.bin";
        fs::remove(path);
        if (c.exists)
            temp.File("mode.bin", "12345");
        PlatformFileRecord file;
        EXPECT_EQ(files.Open(file, path.c_str(), c.flags), c.opens);
        files.Close(file);
        // When the open failed and there was no file before, there is nothing to measure, and
        // file_size would throw.
        if (c.opens || c.exists) {
            EXPECT_EQ(fs::file_size(path), c.sizeAfter);
        }
    }
}

TEST_F(WinFileTest, SeeksWritesAndRefusesFolders)
{
    const std::string path = temp.path + "/data.bin";
    PlatformFileRecord file;
    ASSERT_TRUE(files.Open(file, path.c_str(), kFileReadWrite | kFileCreate));
    EXPECT_EQ(files.Write(file, "abcdef", 6), 6u);
    EXPECT_EQ(files.GetSize(file), 6u);
    // From the end, 6 - 2 gives 4; one step back gives 3, where "abcdef" holds 'd'.
    EXPECT_EQ(files.Seek(file, kSeekFromEnd, -2), 4);
    EXPECT_EQ(files.Seek(file, kSeekFromCurrent, -1), 3);
    char c = 0;
    EXPECT_EQ(files.Read(file, &c, 1), 1u);
    EXPECT_EQ(c, 'd');
    // 7 is not a seek origin, so the call returns -1 and sets errorFlag.
    EXPECT_EQ(files.Seek(file, 7, 0), -1);
    EXPECT_EQ(file.errorFlag, 1u);
    files.Close(file);

    PlatformFileRecord folder;
    EXPECT_FALSE(files.Open(folder, temp.path.c_str(), kFileRead));
    // A folder fails to open but is not reported as missing, since something does exist at that
    // path.
    EXPECT_FALSE(folder.missing);
    EXPECT_FALSE(files.Exists(temp.path.c_str()));
    EXPECT_TRUE(files.Exists(path.c_str()));
}

TEST_F(WinFileTest, MakesNestedFoldersAndListsThem)
{
    const std::string deep = temp.path + "/a/b/c";
    EXPECT_TRUE(files.MakeDirectory(deep.c_str()));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(files.MakeDirectory((deep + "/").c_str()));
    temp.File("a/file.txt", "x");
    std::vector<std::string> names;
    ASSERT_TRUE(files.ListFolder((temp.path + "/a").c_str(), names));
    // The order of a listing is not fixed, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "file.txt"}));
    EXPECT_FALSE(files.ListFolder((temp.path + "/none").c_str(), names));
}

TEST_F(WinFileTest, ReadsAndSetsFileTimes)
{
    const std::string path = temp.File("t.bin", "x");
    const uint64_t stamp = 1234567890123456789ull;
    EXPECT_TRUE(files.SetFileTime(path.c_str(), stamp));
    EXPECT_EQ(files.GetFileTime(path.c_str()), stamp);
    // kUnknownFileTime is what GetFileTime returns on failure, so it is refused as a time to set.
    EXPECT_FALSE(files.SetFileTime(path.c_str(), kUnknownFileTime));
    EXPECT_EQ(files.GetFileTime((temp.path + "/none").c_str()), kUnknownFileTime);
    EXPECT_FALSE(files.SetFileTime((temp.path + "/none").c_str(), stamp));
    EXPECT_TRUE(files.Rename(path.c_str(), (temp.path + "/u.bin").c_str()));
    EXPECT_EQ(files.GetFileTime((temp.path + "/u.bin").c_str()), stamp);
}

TEST_F(WinFileTest, DataNamesFindFilesOnDiskWhateverTheirCase)
{
    ScopedPaths paths;
    temp.File("Data/World/x.Dpc", "level");
    std::string root = temp.path + "/DATA";
    // Upper-cases the whole root, the temporary folder's part included, so the lookup has to match
    // every level of the path without regard to case.
    for (char& c : root)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    ScopedPaths::Set(kPathDbRoot, root.c_str());
    File_Z file(files);
    ASSERT_TRUE(file.Open(0, kFileRead, "DB:\\WORLD>X.DPC"));
    EXPECT_EQ(file.GetSize(), 5u);
}
