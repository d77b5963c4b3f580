#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <cstdint>

/// A class manager, initialised and installed in gData.classManager for one test; the previous
/// slot comes back afterwards. Fixtures that create objects check LiveCount() at teardown.
class TestClassManager {
public:
    TestClassManager() { classes.Init(); }
    TestClassManager(const TestClassManager&) = delete;
    TestClassManager& operator=(const TestClassManager&) = delete;

    ClassManager_Z& operator*() { return classes; }
    ClassManager_Z* operator->() { return &classes; }
    /// Entries that still hold an object (live or being deleted).
    uint32_t LiveCount() const { return classes.GetUsedCount(); }
    /// Deletes at once every object still in the table, so that a test can end with none left.
    void DeleteAll()
    {
        for (uint32_t index = 0; index < classes.GetEntryCount(); ++index) {
            const HandleManager_Z::Entry& entry = classes.GetEntry(index);
            if (entry.object && entry.generation != 0)
                classes.Delete(Handle_Z::Make(index, entry.generation), false);
        }
    }
    /// The object of a handle as its class, or null.
    template <class T>
    T* Get(Handle_Z handle) const
    {
        return dynamic_cast<T*>(classes.Resolve(handle));
    }
    /// A new object of the class under the name, as T; the test fails when none is made.
    template <class T>
    T& Make(const char* className, const char* name)
    {
        T* object = Get<T>(classes.NewNamedObject(NameKeyOf(className), NameKeyOf(name)));
        EXPECT_NE(object, nullptr);
        return *object;
    }

private:
    ClassManager_Z classes;
    ScopedSlot<ClassManager_Z> slot{gData.classManager, &classes};
};

