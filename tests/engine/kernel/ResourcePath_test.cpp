/*
 * Checks how a file path becomes a resource name and a name key, and that the key finds the live
 * object created under that name. The lookup works because a path under the root is named relative
 * to it.
 */
#include "engine/kernel/ResourcePath.h"

#include "engine/kernel/ClassManager_Z.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

TEST(ResourcePath, NamesAFileUnderTheRootFromTheRoot)
{
    struct Case {
        const char* path;
        const char* root;
        const char* name;
    };
    // The root becomes DB: and each backslash becomes >. The root is matched with case, so c:\data
    // is not C:\DATA and keeps its drive.
    const Case cases[] = {
        {"C:\\DATA\\MAPS\\A.TGA", "C:\\DATA", "DB:>MAPS>A.TGA"},
        {"D:\\OTHER\\A.TGA", "C:\\DATA", "D:>OTHER>A.TGA"},
        {"c:\\data\\MAPS\\A.TGA", "C:\\DATA", "c:>data>MAPS>A.TGA"},
        {"C:\\DATA\\A.TGA", "", "C:>DATA>A.TGA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ResourcePath::NameOf(c.path, c.root), c.name);
        EXPECT_EQ(ResourcePath::KeyOf(c.path, c.root), NameKeyOf(c.name));
    }
    // A long name is cut to kMaxChars, not refused.
    EXPECT_EQ(ResourcePath::NameOf(std::string(300, 'x'), "").size(), ResourcePath::kMaxChars);
}

TEST(ResourcePath, FindsTheLiveObjectNamedByAPath)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "BaseObject_Z", &Construct<BaseObject_Z>);
    const Handle_Z texture = classes->NewNamedObject(NameKeyOf("BaseObject_Z"), NameKeyOf("DB:>MAPS>A.TGA"));
    EXPECT_EQ(ResourcePath::HandleOfPath(*classes, "C:\\DATA\\MAPS\\A.TGA", "C:\\DATA"), texture);
    EXPECT_EQ(ResourcePath::HandleOfFolderAndName(*classes, "C:\\DATA\\MAPS\\", "A.TGA", "C:\\DATA"), texture);
    EXPECT_FALSE(ResourcePath::HandleOfPath(*classes, "C:\\DATA\\MAPS\\B.TGA", "C:\\DATA"));
    // Once the object is deleted, the same path finds nothing.
    classes->Delete(texture, false);
    EXPECT_FALSE(ResourcePath::HandleOfPath(*classes, "C:\\DATA\\MAPS\\A.TGA", "C:\\DATA"));
}
