/*
 * Drives the font console commands against real font, text and system-data objects. One fixture
 * names a font by hand and checks what loading and removing do to the system font list, then reads
 * item descriptions that look their fonts up in that list. The other runs the sample script from a
 * simulated file system and steps streams and manipulators until the font, its material and its
 * bitmap have arrived. Both point gData.systemDatas at an object they own, so it has to be set
 * before a command runs and cleared before that object is freed.
 */
#include "engine/world/FontCommands.h"

#include "engine/agents/InGameDatas_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/io/DataPathCommands.h"
#include "engine/kernel/DbPath.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/scene/BigFileCommands.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/StreamFile_Z.h"
#include "engine/text/Fonts_Z.h"
#include "engine/text/Txt_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "tests/engine/world/SampleDataFixture.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class FontListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The parent class is registered ahead of the two that name it, and without a construct
        // function because the test makes no bare ResourceObject_Z.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Fonts_Z", &Construct<Fonts_Z>);
        classes->RegisterClass("ResourceObject_Z", "Txt_Z", &Construct<Txt_Z>);
        systemDatas = std::make_unique<SystemDatas_Z>();
        gData.systemDatas = systemDatas.get();
        RegisterFontCommands(*console);
        // The font is a named object with no data loaded into it. Its name is the full path that
        // the bare word SAMPLE has to lead to: DB:> in front and .TFONT behind.
        font = classes->NewNamedObject(NameKeyOf("Fonts_Z"), NameKeyOf("DB:>SAMPLE.TFONT"));
    }
    void TearDown() override
    {
        // The global pointer is cleared before the object it points to is freed. With the font
        // list gone, CheckHandles is expected to leave no live object, even though the fixture
        // still holds the font's handle.
        gData.systemDatas = nullptr;
        systemDatas.reset();
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    // A text resource named by path holding text, as a big file would load it.
    Handle_Z MakeText(const char* path, const std::string& text)
    {
        // The loaded form is a 32-bit byte count followed by the characters, with no terminator:
        // "ITEM" would be written as 4 and then four bytes. The check on Load is an EXPECT because
        // an ASSERT cannot be used in a function that returns a value.
        const Handle_Z handle = classes->NewNamedObject(NameKeyOf("Txt_Z"), NameKeyOf(path));
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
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
    // The second line uses the short command name on a font that is already listed. It succeeds
    // too, but the count stays at 1 and the font keeps index 0.
    EXPECT_TRUE(console.Run("LoadFOnt SAMPLE"));
    EXPECT_TRUE(console.Run("lfo SAMPLE"));
    ASSERT_EQ(systemDatas->fonts.GetCount(), 1u);
    EXPECT_EQ(systemDatas->fonts[0], font);
    EXPECT_EQ(systemDatas->FindFont(NameKeyOf("DB:>SAMPLE.TFONT")), 0);

    // A name without an object makes the command fail, whereas a missing or surplus argument still
    // answers true. None of the three changes the list.
    EXPECT_FALSE(console.Run("LoadFOnt MISSING"));
    EXPECT_TRUE(console.Run("LoadFOnt"));
    EXPECT_TRUE(console.Run("LoadFOnt SAMPLE extra"));
    EXPECT_EQ(systemDatas->fonts.GetCount(), 1u);

    // Removal takes the entry out of the list and leaves the font object itself alive. Removing a
    // font that is no longer listed still counts as success.
    EXPECT_TRUE(console.Run("RemoveFOnt SAMPLE"));
    EXPECT_EQ(systemDatas->fonts.GetCount(), 0u);
    EXPECT_NE(font.Get(), nullptr);
    EXPECT_TRUE(console.Run("RemoveFOnt SAMPLE"));
}

TEST_F(FontListTest, LoadItemsReadsTheNamedDescriptionWithTheSystemFonts)
{
    ASSERT_TRUE(console.Run("LoadFOnt SAMPLE"));
    // The first item's font was listed by LoadFOnt, so it resolves to index 0, while OTHER.TFONT
    // was never listed and gives kNoFont. No material named PAD exists here, so the icon stays
    // null.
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

    // A path without a text resource adds nothing and keeps the two items already read.
    layer.LoadItems("DB:>HUD>NONE.TXT");
    EXPECT_EQ(layer.GetItemCount(), 2u);
}

namespace {

// The sample data root's font script and big file in a simulated file system under /DATA, with
// the parts of the frame that a big-file load needs.
class SampleFontTest : public SampleDataTest {
protected:
    TestClassManager classes;
    std::unique_ptr<SystemDatas_Z> systemDatas;

    void SetUp() override
    {
        AddSampleFiles({"Fonts.tsc", "Fonts.DPC"});
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Fonts_Z", &Construct<Fonts_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        classes->RegisterClass("Manipulator_Z", "StreamFile_Z", &Construct<StreamFile_Z>);
        classes->RegisterClass("Manipulator_Z", "ConsoleInterp_Z", &Construct<ConsoleInterp_Z>);
        systemDatas = std::make_unique<SystemDatas_Z>();
        gData.systemDatas = systemDatas.get();
        // The test starts the script through this command, so it is registered here, with the
        // console itself as the object handed to CmdSource.
        console->RegisterCommand("SouRCe", &*console, &CmdSource);
        RegisterDataPathCommands(*console);
        RegisterBigFileCommands(*console);
        RegisterFontCommands(*console);
    }

    void TearDown() override
    {
        // As in the other fixture, the global lets go before the object is freed. The console
        // interpreter is released next, and the big file is closed last.
        gData.systemDatas = nullptr;
        systemDatas.reset();
        ReleaseConsoleInterp();
        CloseBF(*classes, *console);
    }
};

} // namespace

TEST_F(SampleFontTest, FontScriptLoadsTheSampleFontAndListsIt)
{
    // Success here does not yet mean that the font is loaded. The loop gives the work up to forty
    // frames of 1/60 s, about 0.67 s: the streams move first, then the manipulators, among which
    // StreamFile_Z and ConsoleInterp_Z are registered.
    ASSERT_TRUE(console.Run("SouRCe DB:\\Fonts.tsc"));
    for (int frame = 0; frame < 40; ++frame) {
        streams.ThreadPass();
        streams.Update();
        manipulators.Update(1.0f / 60.0f);
    }
    ASSERT_EQ(systemDatas->fonts.GetCount(), 1u);
    const auto* font = dynamic_cast<const Fonts_Z*>(systemDatas->fonts[0].Get());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(systemDatas->FindFont(NameKeyOf("DB:>SAMPLE.TFONT")), 0);
    // Three letters at 12 give 36, and the space and the digit add 6 and 10, so the width is 52.
    EXPECT_EQ(font->GetTextWidth("LAP 3", 0.0f, 0.0f), 3 * 12 + 6 + 10);
    // The page's material and its bitmap come with the font.
    const auto* material = dynamic_cast<const Material_Z*>(Handle_Z(font->GetPageEntry(0)).Get());
    ASSERT_NE(material, nullptr);
    const Bitmap_Z* page = material->GetLayerBitmap(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width, 256);
    EXPECT_EQ(page->height, 128);
    EXPECT_EQ(page->format, BitmapFormat::BM_4444);
    // BM_4444 packs four 4-bit channels into two bytes, so the page takes 256 * 128 * 2 = 65536
    // bytes. The first texel is put together low byte first, and 0xFFFF means that all four
    // channels are at their maximum.
    ASSERT_EQ(page->GetDataBytes(), 256u * 128u * 2u);
    EXPECT_EQ(page->GetData()[0] | page->GetData()[1] << 8, 0xFFFF);
}
