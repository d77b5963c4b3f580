#pragma once

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/scene/Binary_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/StreamFile_Z.h"
#include "engine/text/Txt_Z.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/GameObj_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/WorldRef_Z.h"
#include "engine/world/World_Z.h"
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

    /// Registers the classes that the sample world's big file holds, with their parents.
    static void RegisterSampleWorldClasses(ClassManager_Z& classes)
    {
        classes.RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes.RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes.RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes.RegisterClass("ResourceObject_Z", "World_Z", &Construct<World_Z>);
        classes.RegisterClass("Object_Z", "CameraZone_Z", &Construct<CameraZone_Z>);
        classes.RegisterClass("Object_Z", "GameObj_Z", &Construct<GameObj_Z>);
        classes.RegisterClass("Object_Z", "WorldRef_Z", &Construct<WorldRef_Z>);
        classes.RegisterClass("Object_Z", "CollisionVol_Z", &Construct<CollisionVol_Z>);
        classes.RegisterClass("ResourceObject_Z", "Txt_Z", &Construct<Txt_Z>);
        classes.RegisterClass("ResourceObject_Z", "Binary_Z", &Construct<Binary_Z>);
        classes.RegisterClass("ResourceObject_Z", "MaterialObj_Z", &Construct<MaterialObj_Z>);
        classes.RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes.RegisterClass("ResourceObject_Z", "MaterialAnim_Z", &Construct<MaterialAnim_Z>);
        classes.RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes.RegisterClass("ResourceObject_Z", "LightData_Z", &Construct<LightData_Z>);
        classes.RegisterClass("ResourceObject_Z", "AnimFrame_Z", &Construct<AnimFrame_Z>);
        classes.RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        classes.RegisterClass("Manipulator_Z", "StreamFile_Z", &Construct<StreamFile_Z>);
        classes.RegisterClass("Manipulator_Z", "ConsoleInterp_Z", &Construct<ConsoleInterp_Z>);
    }

    /// "SouRCe file": runs a script through the console's interpreter.
    static bool CmdSource() { return GetConsoleInterp().Source(); }
};
