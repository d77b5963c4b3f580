/*
 * Checks when MirrorFile copies a data file into the output folder, when it reuses the copy and
 * when it declines. The fixture sets the paths and one source file with time 100. The mirror's
 * name is the full source path flattened into a single file name, with '#' in place of the
 * separators.
 */
#include "engine/io/MirrorFile.h"

#include "engine/io/DataPathCommands.h"
#include "engine/kernel/DbPath.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MirrorTest : public ::testing::Test {
protected:
    FakeFileSystem fs;
    ScopedPaths paths;
    TestConsole console;
    const std::string mirror = "/out/#DATA#WORLD#X.DPC";

    void SetUp() override
    {
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        ScopedPaths::Set(kPathMirror, ".\\");
        ScopedPaths::Set(kPathOutput, "/out");
        fs.AddTextFile("/data/world/x.dpc", "source bytes", 100);
        RegisterDataPathCommands(*console);
    }
};

} // namespace

TEST_F(MirrorTest, CopiesAStaleMirrorAndReusesAFreshOne)
{
    // Time 50 is older than the source's 100, so the copy is made anew. It takes over the time
    // 100, by which the second call knows it as fresh.
    fs.AddTextFile(mirror, "old", 50);
    std::string path;
    ASSERT_TRUE(MirrorFile("DB:\\WORLD>X.DPC", path, fs));
    EXPECT_EQ(path, mirror);
    ASSERT_NE(fs.Find(mirror), nullptr);
    EXPECT_EQ(std::string(fs.Find(mirror)->bytes.begin(), fs.Find(mirror)->bytes.end()), "source bytes");
    EXPECT_EQ(fs.Find(mirror)->time, 100u);
    EXPECT_EQ(fs.Find(mirror + ".tmp"), nullptr);

    // Unchanged counts show that the second call neither opened nor wrote a file.
    const int opens = fs.Opens();
    const int writes = fs.Writes();
    std::string again;
    ASSERT_TRUE(MirrorFile("DB:\\WORLD>X.DPC", again, fs));
    EXPECT_EQ(again, mirror);
    EXPECT_EQ(fs.Opens(), opens);
    EXPECT_EQ(fs.Writes(), writes);
    EXPECT_EQ(fs.OpenHandles(), 0);
}

TEST_F(MirrorTest, SwitchesTurnItOff)
{
    std::string path;
    EXPECT_TRUE(console.Run("DisableFileMirroring"));
    EXPECT_FALSE(MirrorFile("DB:\\WORLD>X.DPC", path, fs));
    // A refusal still fills in the path, here with that of the source itself.
    EXPECT_EQ(path, "/DATA\\WORLD\\X.DPC");
    EXPECT_EQ(fs.Find(mirror), nullptr);

    // The command is a toggle: this second run turns mirroring on again, so the next refusal comes
    // from the popup mask alone.
    EXPECT_TRUE(console.Run("DisableFileMirroring"));
    gData.popupMasks[0] |= kPopupMaskNoMirroring;
    EXPECT_FALSE(MirrorFile("DB:\\WORLD>X.DPC", path, fs));
    gData.popupMasks[0] &= ~kPopupMaskNoMirroring;
    EXPECT_TRUE(MirrorFile("DB:\\WORLD>X.DPC", path, fs));
}

TEST_F(MirrorTest, RefusesWhatItCannotMirror)
{
    std::string path;
    EXPECT_FALSE(MirrorFile("DB:\\WORLD>MISSING.DPC", path, fs));
    EXPECT_FALSE(MirrorFile(".\\WORLD\\X.DPC", path, fs));
    // The source and its DB: path are good from here on, so it is the mirror path that causes the
    // refusal.
    ScopedPaths::Set(kPathMirror, "..\\ELSEWHERE");
    EXPECT_FALSE(MirrorFile("DB:\\WORLD>X.DPC", path, fs));
    ScopedPaths::Set(kPathMirror, "");
    EXPECT_FALSE(MirrorFile("DB:\\WORLD>X.DPC", path, fs));
    EXPECT_EQ(fs.OpenHandles(), 0);
}
