/*
 * Checks which classes RegisterPcClasses adds to a ClassManager_Z, in what order, with which
 * parents, flags and factories. Each test builds its own manager, so the registrations of one
 * don't reach the next. Records are read back either by index, which exposes the order, or by the
 * key of their name.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/geometry/MeshPcData_Z.h"
#include "engine/play/InGameObjectsPc_Z.h"
#include "platform/modules/PcClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(PcClasses, TheResourceClassesAreRegisteredInTheirFixedOrderWithTheirParents)
{
    ClassManager_Z classes;
    const int32_t first = classes.GetClassCount();
    // Bitmap_Z is registered by hand and takes index `first`. RegisterPcClasses then starts at
    // `first + 1`, which is where the 1 in the count and index sums below comes from.
    classes.RegisterClass("ResourceObject_Z", "Bitmap_Z", nullptr);
    RegisterPcClasses(classes);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Material_Z", "BaseObject_Z"},  {"Skin_Z", "Points_Z"},           {"Skel_Z", "ObjectData_Z"},
        {"Mesh_Z", "Points_Z"},           {"MeshData_Z", "PointsData_Z"},
        {"Lod_Z", "Object_Z"},           {"LodData_Z", "ObjectData_Z"},   {"RotShape_Z", "Points_Z"},      {"RotShapeData_Z", "ObjectData_Z"},
        {"Sound_Z", "ResourceObject_Z"}, {"Surface_Z", "Points_Z"},       {"SurfaceDatas_Z", "PointsData_Z"}, {"Particles_Z", "Object_Z"},
        {"ParticlesData_Z", "ObjectData_Z"}, {"Warp_Z", "Object_Z"},       {"HField_Z", "Object_Z"},
        {"Flare_Z", "Object_Z"},
        {"FlareData_Z", "ObjectData_Z"},   {"InGameObjects_Z", "Manipulator_Z"},
        {"MovieManipulator_Z", "ManipulatorDraw_Z"},
    };
    // Asserted rather than expected, because the loop dereferences the record at each index up to
    // this count.
    ASSERT_EQ(classes.GetClassCount(), first + 1 + static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const ClassManager_Z::ClassRecord* record = classes.GetClass(first + 1 + static_cast<int32_t>(i));
        EXPECT_EQ(record->name, expected[i].first);
        EXPECT_EQ(record->parentKey, NameKeyOf(expected[i].second.c_str())) << expected[i].first;
        EXPECT_NE(record->factory, nullptr) << expected[i].first;
    }
}

TEST(PcClasses, MeshesBitmapsAndSoundsAreMarkedStreamable)
{
    ClassManager_Z classes;
    classes.RegisterClass("ResourceObject_Z", "Bitmap_Z", nullptr);
    RegisterPcClasses(classes);
    // Bitmap_Z had no flag when it was registered above, so its mark shows that RegisterPcClasses
    // also flags a class that was already there.
    for (const char* name : {"Mesh_Z", "Bitmap_Z", "Sound_Z"}) {
        const auto* record = classes.GetClass(classes.FindClassIndex(NameKeyOf(name)));
        EXPECT_NE(record->flags & ClassManager_Z::kClassStreamable, 0) << name;
    }
    const auto* surface = classes.GetClass(classes.FindClassIndex(NameKeyOf("Surface_Z")));
    EXPECT_EQ(surface->flags & ClassManager_Z::kClassStreamable, 0);
}

TEST(PcClasses, MeshDataAndPreviewsAreMadeInTheirPcForms)
{
    ClassManager_Z classes;
    RegisterPcClasses(classes);
    for (const char* name : {"MeshData_Z", "InGameObjects_Z"}) {
        const auto* record = classes.GetClass(classes.FindClassIndex(NameKeyOf(name)));
        ASSERT_NE(record->factory, nullptr) << name;
        // The factory hands back a raw object, and the unique_ptr deletes it at the end of each
        // pass.
        std::unique_ptr<BaseObject_Z> made(record->factory());
        // The registered name is the engine's, so only the dynamic type of the made object tells
        // whether the PC form was built.
        const bool pc = std::string(name) == "MeshData_Z" ? dynamic_cast<MeshPcData_Z*>(made.get()) != nullptr
                                                          : dynamic_cast<InGameObjectsPc_Z*>(made.get()) != nullptr;
        EXPECT_TRUE(pc) << name;
    }
}
