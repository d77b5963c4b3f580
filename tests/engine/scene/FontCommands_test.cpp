/*
 * Tests the console commands that list and unlist fonts, and the item descriptions that refer to
 * those fonts. The commands change the font list of the system data, and LoadItems stores a font
 * as its index in that list. A font therefore has to be listed before a description that names it
 * is loaded.
 */
#include "engine/scene/FontCommands.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Fonts_Z.h"
#include "engine/scene/InGameDatas_Z.h"
#include "engine/scene/SystemDatas_Z.h"
#include "engine/scene/Txt_Z.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class FontListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Fonts_Z", &Construct<Fonts_Z>);
        classes->RegisterClass("ResourceObject_Z", "Txt_Z", &Construct<Txt_Z>);
        systemDatas = std::make_unique<SystemDatas_Z>();
        gData.systemDatas = systemDatas.get();
        RegisterFontCommands(*console);
        font = classes->NewNamedObject(NameKeyOf("Fonts_Z"), NameKeyOf("DB:>SAMPLE.TFONT"));
    }
    void TearDown() override
    {
        // The global pointer is cleared before its object is destroyed, so nothing can reach freed
        // system data through it.
        gData.systemDatas = nullptr;
        systemDatas.reset();
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    // A text resource named by path holding text, as a big file would load it.
    Handle_Z MakeText(const char* path, const std::string& text)
    {
        const Handle_Z handle = classes->NewNamedObject(NameKeyOf("Txt_Z"), NameKeyOf(path));
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        // Txt_Z loads a 32-bit length followed by that many bytes, so the size is written ahead of
        // the text.
        out.WriteU32(static_cast<uint32_t>(text.size()));
        out.WriteBytes(text.data(), text.size());
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(classes.Get<Txt_Z>(handle)->Load(reader));
        return handle;
    }

    TestConsole console;
    TestClassManager classes;
    std::unique_ptr<SystemDatas_Z> systemDatas;
    Handle_Z font;
};

} // namespace

TEST_F(FontListTest, LoadFontListsALoadedFontOnce)
{
    EXPECT_TRUE(console.Run("LoadFOnt SAMPLE"));
    // The short form of the command finds the font already listed: it succeeds without adding a
    // second entry.
    EXPECT_TRUE(console.Run("lfo SAMPLE"));
    ASSERT_EQ(systemDatas->fonts.GetCount(), 1u);
    EXPECT_EQ(systemDatas->fonts[0], font);
    EXPECT_EQ(systemDatas->FindFont(NameKeyOf("DB:>SAMPLE.TFONT")), 0);

    EXPECT_FALSE(console.Run("LoadFOnt MISSING"));
    // A missing name or a surplus word is no failure here, unlike an unknown font. None of the
    // three lines changes the list.
    EXPECT_TRUE(console.Run("LoadFOnt"));
    EXPECT_TRUE(console.Run("LoadFOnt SAMPLE extra"));
    EXPECT_EQ(systemDatas->fonts.GetCount(), 1u);

    EXPECT_TRUE(console.Run("RemoveFOnt SAMPLE"));
    EXPECT_EQ(systemDatas->fonts.GetCount(), 0u);
    // Removing takes the font off the list but does not delete the resource. Removing one that is
    // not listed still succeeds.
    EXPECT_NE(font.Get(), nullptr);
    EXPECT_TRUE(console.Run("RemoveFOnt SAMPLE"));
}

TEST_F(FontListTest, LoadItemsReadsTheNamedDescriptionWithTheSystemFonts)
{
    ASSERT_TRUE(console.Run("LoadFOnt SAMPLE"));
    // SAMPLE is the first listed font, so the first item gets index 0. OTHER is not listed and
    // gives kNoFont, and PAD has no loaded bitmap, so the icon stays null; neither stops the item
    // from being made.
    MakeText("DB:>HUD>RACE.TXT",
             "ITEM {\n\tKEYWORD { LAP }\n\tFONT { DB:>SAMPLE.TFONT }\n\tICON { PAD }\n}\n"
             "ITEM {\n\tFONT { DB:>OTHER.TFONT }\n}\n");
    InGameDatas_Z layer;
    layer.LoadItems("DB:>HUD>RACE.TXT");
    ASSERT_EQ(layer.GetItemCount(), 2u);
    EXPECT_EQ(layer.GetItem(0).key, NameKeyOf("LAP"));
    EXPECT_EQ(layer.GetItem(0).font, 0);
    EXPECT_TRUE(layer.GetItem(0).icon.IsNull());
    EXPECT_EQ(layer.GetItem(1).font, InGameItem::kNoFont);

    // A description that cannot be found leaves the two earlier items in place.
    layer.LoadItems("DB:>HUD>NONE.TXT");
    EXPECT_EQ(layer.GetItemCount(), 2u);
}
