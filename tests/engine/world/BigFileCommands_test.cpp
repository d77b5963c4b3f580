#include "engine/scene/BigFileCommands.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/io/DataPathCommands.h"
#include "engine/kernel/DbPath.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/StreamFile_Z.h"
#include "tests/engine/world/SampleDataFixture.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

namespace {

// The frame's parts that a big-file load needs: the stream manager's reports, then the
// manipulator groups (the console's interpreter in group 2, the stream files in group 3), over
// the sample data root's files in a simulated file system under /DATA.
class BigFileCommandsTest : public SampleDataTest {
protected:
    TestClassManager classes;

    void SetUp() override
    {
        AddSampleFiles({"BigFiles.tsc", "SampleObjects.DPC"});
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        classes->RegisterClass("Manipulator_Z", "StreamFile_Z", &Construct<StreamFile_Z>);
        classes->RegisterClass("Manipulator_Z", "ConsoleInterp_Z", &Construct<ConsoleInterp_Z>);
        console->RegisterCommand("SouRCe", &*console, &CmdSource);
        RegisterDataPathCommands(*console);
        RegisterBigFileCommands(*console);
    }

    void TearDown() override
    {
        ReleaseConsoleInterp();
        CloseBF(*classes, *console);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            streams.ThreadPass();
            streams.Update();
            manipulators.Update(1.0f / 60.0f);
        }
    }

    Object_Z* Find(const char* name) { return classes.Get<Object_Z>(classes->FindNamedObject(NameKeyOf(name))); }
};

} // namespace

TEST_F(BigFileCommandsTest, AScriptOfTheSampleDataRootLoadsItsBigFile)
{
    ASSERT_TRUE(console.Run("SouRCe DB:\\BigFiles.tsc"));
    Frames(40);

    for (const char* name : {"SAMPLE_ROCK", "SAMPLE_CRATE", "SAMPLE_SIGN"})
        ASSERT_NE(Find(name), nullptr) << name;
    EXPECT_EQ(Find("SAMPLE_CRATE")->datas, Find("SAMPLE_ROCK")->GetHandle()) << "linked after the load";
    EXPECT_FLOAT_EQ(Find("SAMPLE_CRATE")->fadeDistance, 150.0f);
    // "CloseBF" ran only once the load was over: nothing was added to the list after it.
    EXPECT_EQ(classes->LoadedObjects().GetCount(), 0u);
    EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);

    // The scratch stream file last read the script's second big file, the sample cut-scene's.
    StreamFile_Z* streamFile = StreamFile_Z::TakeScratch(*classes);
    ASSERT_NE(streamFile, nullptr);
    EXPECT_EQ(streamFile->GetNameKey(), NameKeyOf("SampleRtc"));
    EXPECT_EQ(streamFile->GetGroup(), kGroupStreamFiles);
    EXPECT_FALSE(streamFile->IsActive());
    EXPECT_STREQ(streamFile->GetLoader().GetName(), "DB:\\SampleRtc.DPC");
}

TEST_F(BigFileCommandsTest, OpenBFHoldsTheScriptsUntilTheLoadIsOverAndCloseBFEmptiesTheList)
{
    ASSERT_TRUE(console.Run("SetBFPath . DB:\\"));
    ASSERT_TRUE(console.Run("OpenBF SampleObjects"));
    EXPECT_NE(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    Frames(40);
    EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    EXPECT_EQ(classes->LoadedObjects().GetCount(), 3u);

    // A second reading of the same file makes nothing new: the first object of a name wins.
    const uint32_t live = classes.LiveCount();
    ASSERT_TRUE(console.Run("ForceBF Sample"));
    Frames(40);
    EXPECT_EQ(classes.LiveCount(), live);

    console->SetFlags(Console_Z::kFlagEngineHold);
    EXPECT_TRUE(console.Run("CloseBF anything"));
    EXPECT_EQ(classes->LoadedObjects().GetCount(), 0u);
    EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    EXPECT_NE(Find("SAMPLE_SIGN"), nullptr) << "the objects stay";
    EXPECT_FALSE(console.Run("OpenBF"));
}

TEST_F(BigFileCommandsTest, OpenBFWithoutAStreamFileClassReleasesTheHold)
{
    TestClassManager bare;
    EXPECT_FALSE(console.Run("OpenBF SampleObjects"));
    EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);
}
