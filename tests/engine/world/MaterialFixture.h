/*
 * Gives the material tests a fresh class manager and material manager, plus helpers that create
 * named objects and return references to them. The constructor registers the classes before a test
 * makes an object, and teardown runs the handle check and expects an empty manager. A test that
 * installs a marker must remove it before it ends, or the marked objects would survive that check.
 */
#pragma once

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

/// A class manager with the material classes and a material manager, both in their gData slots.
/// Every object made is deleted by the handle check at teardown, and none may be left.
class MaterialTest : public ::testing::Test {
protected:
    MaterialTest()
    {
        // The base class comes first, since the others name it as their parent; it has no
        // constructor function and is not created by itself.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "MaterialAnim_Z", &Construct<MaterialAnim_Z>);
        classes->RegisterClass("ResourceObject_Z", "MaterialObj_Z", &Construct<MaterialObj_Z>);
    }
    void TearDown() override
    {
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    template <class T>
    T& Make(const char* className, NameKey_Z key)
    {
        T* object = classes.Get<T>(classes->NewNamedObject(NameKeyOf(className), key));
        EXPECT_NE(object, nullptr);
        return *object;
    }
    Material_Z& MakeMaterial(NameKey_Z key) { return Make<Material_Z>("Material_Z", key); }
    Bitmap_Z& MakeBitmap(NameKey_Z key, uint8_t transparency)
    {
        Bitmap_Z& bitmap = Make<Bitmap_Z>("Bitmap_Z", key);
        bitmap.transparencyKind = transparency;
        return bitmap;
    }
    // Target and flags are set directly after creation. The animation is not handed to the
    // material manager here; tests that need that call AddAnimation.
    MaterialAnim_Z& MakeAnimation(NameKey_Z key, Handle_Z target, uint8_t flags)
    {
        MaterialAnim_Z& anim = Make<MaterialAnim_Z>("MaterialAnim_Z", key);
        anim.target = target;
        anim.flags = flags;
        return anim;
    }

    TestClassManager classes;
    MaterialManager_Z materials;
    // Declared last, so it is destroyed first and the slot is released while the manager it points
    // to still exists.
    ScopedSlot<MaterialManager_Z> materialSlot{gData.materialManager, &materials};
};
