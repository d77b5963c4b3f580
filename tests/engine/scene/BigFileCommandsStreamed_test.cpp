/*
 * Runs the sample data's console script from end to end: the commands open a streamed big file,
 * and the frame loop then loads its packs until their objects exist. The stream manager, console
 * and class manager have to be set up and the commands registered before the first script line
 * runs. Time is supplied by fixed clocks, so the result does not depend on the speed of the
 * machine.
 */
#include "engine/io/DataPathCommands.h"
#include "engine/kernel/DbPath.h"
#include "engine/io/MetaStreamFile_Z.h"
#include "engine/io/StreamBigFileLoader_Z.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/scene/BigFileCommands.h"
#include "engine/scene/Object_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The sample data root's script, line by line, over the sample streamed big file that the build
// wrote (served from memory).
TEST(OpenBFS, SampleScriptOpensTheSampleStreamedBigFile)
{
    ScopedPaths paths;
    ScopedPaths::Set(kPathDbRoot, "/DATA");
    const std::string dataRoot = TestDataDir() + "/../../data";
    std::ifstream built(dataRoot + "/Stream.DPC", std::ios::binary);
    ASSERT_TRUE(built.good()) << "the build writes data/Stream.DPC";
    FakeFileSystem fs;
    fs.AddFile("/data/stream.dpc", std::vector<uint8_t>(std::istreambuf_iterator<char>(built), {}));
    StreamManager_Z manager{fs, [] { return 0.0; }};
    // The manager is reached through gData, so it must be in place before the script opens the
    // file.
    ScopedSlot<StreamManager_Z> managerSlot{gData.streamManager, &manager};
    TestConsole console;
    TestClassManager classes;
    // The class must be known before loading, since the objects in the packs are created through
    // the class manager.
    classes->RegisterClass(nullptr, "Object_Z", &Construct<Object_Z>);
    RegisterDataPathCommands(*console);
    RegisterBigFileCommands(*console);
    MetaStreamFile_Z& stream = MetaStreamFile_Z::Of(*classes);
    stream.SetClock([] { return 0.0; });

    std::ifstream script(dataRoot + "/StreamBigFiles.tsc");
    ASSERT_TRUE(script.good());
    std::string line;
    while (std::getline(script, line)) {
        // Blank lines and comment lines are not commands and are skipped.
        if (!line.empty() && !line.starts_with("//")) {
            EXPECT_TRUE(console.Run(line.c_str())) << line;
        }
        if (line.starts_with("OpenBFS")) {
            ASSERT_EQ(stream.GetLoaderCount(), 1u);
            // The loader exists only once OpenBFS has run, so its clock cannot be fixed any
            // earlier.
            stream.GetLoader(0).SetClock([] { return 0.0; });
            EXPECT_NE(console->Flags() & Console_Z::kFlagEngineHold, 0u);
            // Each turn plays one frame: the reading pass, the manager's update, then the class
            // update that advances the loading. The limit of 40 frames makes a load that never
            // finishes fail instead of hanging. The engine hold set by the command must be gone
            // afterwards.
            for (int frame = 0; frame < 40 && !stream.HasPacks(); ++frame) {
                manager.ThreadPass();
                manager.Update();
                classes->Update(1.0f / 30.0f);
            }
        }
    }
    EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    ASSERT_TRUE(stream.HasPacks()) << console->History();
    EXPECT_EQ(stream.GetTable().GetPackCount(), 2u);
    EXPECT_NE(classes->FindNamedObject(NameKeyOf("STREAM_PINE")).Value(), 0u);
    // The packs are open by now, and a bare OpenBFS must report failure.
    EXPECT_FALSE(console.Run("OpenBFS"));

    // Once these two objects are deleted the live count must be zero, which shows that loading
    // left no others alive.
    for (const char* name : {"STREAM_BOULDER", "STREAM_PINE"})
        classes->Delete(classes->FindNamedObject(NameKeyOf(name)), false);
    EXPECT_EQ(classes.LiveCount(), 0u);
}

} // namespace
