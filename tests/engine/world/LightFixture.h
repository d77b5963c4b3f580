#pragma once

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/Light_Z.h"
#include "engine/world/Omni_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <memory>

/// Matrix pools, a class manager with the light, node and material classes, a material manager
/// and the system data (whose default material animation the lights fall back on). The system
/// data goes first at teardown, so that the handle check then deletes every object.
class LightTest : public ::testing::Test {
protected:
    LightTest()
    {
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "MaterialAnim_Z", &Construct<MaterialAnim_Z>);
        classes->RegisterClass("ResourceObject_Z", "LightData_Z", &Construct<LightData_Z>);
        classes->RegisterClass("ResourceObject_Z", "Omni_Z", &Construct<Omni_Z>);
        classes->RegisterClass("ResourceObject_Z", "Light_Z", &Construct<Light_Z>);
        systemDatas = std::make_unique<SystemDatas_Z>();
        gData.systemDatas = systemDatas.get();
    }
    void TearDown() override
    {
        gData.systemDatas = previousSystemDatas;
        systemDatas.reset();
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    template <class T>
    T& Make(const char* className, const char* name)
    {
        return classes.Make<T>(className, name);
    }

    ScenePools pools;
    TestClassManager classes;
    MaterialManager_Z materials;
    ScopedSlot<MaterialManager_Z> materialSlot{gData.materialManager, &materials};
    SystemDatas_Z* previousSystemDatas = gData.systemDatas;
    std::unique_ptr<SystemDatas_Z> systemDatas;
};
