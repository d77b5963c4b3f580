#pragma once

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/StreamManager_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

/// The parts of the frame that a big-file load needs, the stream manager's reports, then the
/// manipulator groups (the console's interpreter in group 2, the stream files in group 3), over
/// files of the sample data root in a simulated file system under /DATA. Fixtures built on it
/// declare their own managers after these members, so that those go first at teardown.
class SampleDataTest : public ::testing::Test {
protected:
    TestConsole console;
    ScopedPaths paths;
    FakeFileSystem fs;
    ScopedPlatformFile platformFile{fs};
    StreamManager_Z streams{fs, [] { return 0.0; }};
    ScopedSlot<StreamManager_Z> streamSlot{gData.streamManager, &streams};
    ManipulatorManager_Z manipulators;
    ScopedSlot<ManipulatorManager_Z> manipulatorSlot{gData.manipulatorManager, &manipulators};

    /// Puts the data root at /DATA and copies the named files of the repository's data/ there.
    void AddSampleFiles(std::initializer_list<const char*> names)
    {
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        for (const char* name : names) {
            std::ifstream in(TestDataDir() + "/../../data/" + name, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            ASSERT_FALSE(bytes.empty()) << "data/" << name << " is built with the project";
            fs.AddFile(std::string("/data/") + name, bytes);
        }
    }

    /// "SouRCe file": runs a script through the console's interpreter.
    static bool CmdSource() { return GetConsoleInterp().Source(); }
};
