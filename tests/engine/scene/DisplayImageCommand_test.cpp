/*
 * Runs the DisplayImage command against a null renderer and reads the outcome from its
 * clear-colour flag. The command fails and leaves the flag set while no bitmap of that name is
 * loaded; with one loaded, it succeeds and clears the flag.
 */
#include "engine/scene/DisplayImageCommand.h"

#include "engine/kernel/Globals.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

namespace {

class DisplayImageTest : public ::testing::Test {
protected:
    DisplayImageTest()
    {
        // The base class is registered first and without a factory, as it serves here only as the
        // parent of Bitmap_Z.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        RegisterDisplayImageCommand(*gData.console);
    }
    void TearDown() override
    {
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    TestConsole console;
    TestClassManager classes;
    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> slot{gData.renderer, &renderer};
};

} // namespace

TEST_F(DisplayImageTest, ShowsOnlyALoadedBitmap)
{
    EXPECT_FALSE(console.Run("DisplayImage"));
    EXPECT_FALSE(console.Run("DisplayImage SPLASH"));
    EXPECT_NE(renderer.GetFlags() & Renderer_Z::kFlagClearColour, 0u);

    const Handle_Z bitmap = classes->NewNamedObject(NameKeyOf("Bitmap_Z"), NameKeyOf("DB:>MENU>SPLASH.TGA"));
    ASSERT_NE(classes.Get<Bitmap_Z>(bitmap), nullptr);
    // The short name is turned into the full resource name: the backslash becomes ">", and the
    // "DB:>" prefix and the ".TGA" extension are added.
    EXPECT_TRUE(console.Run("DisplayImage MENU\\SPLASH"));
    EXPECT_EQ(renderer.GetFlags() & Renderer_Z::kFlagClearColour, 0u);
    classes->Delete(bitmap, false);
}
