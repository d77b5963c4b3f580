/*
 * Builds a WinConsole_Z on a temporary output stream and checks the debug menu it carries: the
 * layout as dumped text, the effect of choosing items by number, and the marks items show.
 * Choosing an item changes state reached through gData, such as a flag word, the renderer or a
 * console command, and a mark is read back from that state. Tests therefore put their own console,
 * renderer or input manager into the gData slot with ScopedSlot before they choose anything. The
 * later tests cover the console's status lines and the popup menu opened by the right mouse
 * button.
 */
#include "platform/os/DebugMenuItems.h"

#include "engine/kernel/DebugMenuTree.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "platform/os/WinConsole_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Console commands are plain functions without captures, so the recorded arguments go through this
// global; SetUp empties it for the next test.
std::vector<std::string> gCameraLines;

bool CmdRecordCameraUser()
{
    // Word(1) is the first argument after the command name. It is read from gData.console, so the
    // console under test must be in that slot when the command runs.
    gCameraLines.emplace_back(gData.console->Word(1));
    return true;
}

class DebugMenuItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        output = std::tmpfile();
        ASSERT_NE(output, nullptr);
        // No input descriptor is given (-1), so these tests run no terminal lines.
        console = std::make_unique<WinConsole_Z>("", -1, output);
        console->Init();
        // Stands in for the game's command of this name, so that choosing a camera item records
        // its argument and needs no scene.
        console->RegisterCommand("SwitchCameraUser", console.get(), &CmdRecordCameraUser);
        gCameraLines.clear();
        // Menu items flip bits in these process-wide words; TearDown puts them back so that no
        // test starts from another's toggles.
        saved[0] = gData.debugFlags[0];
        saved[1] = gData.debugFlags[1];
    }
    void TearDown() override
    {
        gData.debugFlags[0] = saved[0];
        gData.debugFlags[1] = saved[1];
        // The console was given this stream, so it is destroyed before the stream is closed.
        console.reset();
        std::fclose(output);
    }
    // Looks the menu up on each call because a test may replace the console. Item pointers taken
    // from an earlier console's menu must not be used after that.
    DebugMenuTree& Menu() { return *static_cast<DebugMenuTree*>(console->GetMenu()); }

    std::FILE* output = nullptr;
    std::unique_ptr<WinConsole_Z> console;
    uint32_t saved[2] = {};
};

} // namespace

TEST_F(DebugMenuItemsTest, TheConsoleMenuHoldsTheEnginePagesThenShowConsole)
{
    const std::string dump = Menu().Dump();
    const char* const expectedStart = "[Debug]\n"
                                      "  [Display]\n"
                                      "    Wireframe #40000\n"
                                      "    No Texture #40002\n"
                                      "    1x1 Texture #40003\n"
                                      "    1 Triangle #40004\n"
                                      "    [Texture Filtering]\n"
                                      "      Bilinear #40006\n"
                                      "      Trilinear #40007\n"
                                      "      Anisotropic #40008\n"
                                      "  [Scene]\n"
                                      "    No Omni #40010\n"
                                      "    Occluder On #40023\n"
                                      "    Stream #40033\n"
                                      "    StreamPopping #40034\n"
                                      "    StreamLocked #40035\n"
                                      "    StreamReset #40036\n"
                                      "  Pos Perso #40060\n";
    // rfind with position 0 can match only at the very start, so this is a "starts with" test that
    // does not search the whole dump.
    EXPECT_EQ(dump.rfind(expectedStart, 0), 0u) << dump;
    const char* const expectedEnd = "  Texture Infos #40070\n"
                                    "-\n"
                                    "[Material]\n"
                                    "  [Lighting type]\n"
                                    "    slit 0=Pixel+Radiosity #40013\n";
    EXPECT_NE(dump.find(expectedEnd), std::string::npos) << dump;
    EXPECT_NE(dump.find("  [Stages Enabled]\n    Diffuse #40072\n"), std::string::npos);
    EXPECT_NE(dump.find("  [Stages Hide]\n    Envmap #40081\n"), std::string::npos);
    EXPECT_NE(dump.find("[Renderer Effects]\n  Bloom #40133\n"), std::string::npos);
    EXPECT_NE(dump.find("  2 Frames #40141\n"), std::string::npos);
    EXPECT_NE(dump.find("  Debug Light buffer #40147\n-\n[Camera User]\n  Viewport 1 #40148\n"), std::string::npos);
    const std::string tail = "[Reset Game]\n  Viewport 1 #40152\n  Viewport 2 #40153\n  Viewport 3 #40154\n"
                             "  Viewport 4 #40155\nUpdate Res #40173\nShow Console #40172\n";
    ASSERT_GE(dump.size(), tail.size());
    // Compares the end of the dump exactly, so an item added after "Show Console" fails here. The
    // numbers are not in menu order: 40173 comes before 40172.
    EXPECT_EQ(dump.substr(dump.size() - tail.size()), tail);
    EXPECT_EQ(Menu().Root().children.size(), 9u);
    EXPECT_EQ(Menu().Find("Debug")->children.size(), 13u);
}

TEST_F(DebugMenuItemsTest, CameraItemsSwitchTheirViewportAndResetItemsEveryUser)
{
    ScopedSlot<Console_Z> slot(gData.console, console.get());
    EXPECT_TRUE(Menu().Choose(40153));      // "Reset Game" > "Viewport 2"
    EXPECT_TRUE(Menu().Choose(40149));      // "Camera User" > "Viewport 2"
    // The reset item sends 255 and not its viewport, while the camera item sends its zero-based
    // index: 40149 - 40148 = 1 for "Viewport 2".
    EXPECT_EQ(gCameraLines, (std::vector<std::string>{"255", "1"}));
}

TEST_F(DebugMenuItemsTest, CameraUserItemsAreMarkedByTheirViewportsUserAndResetItemsNever)
{
    // Viewport 2 (index 1) shows its free camera user.
    console = std::make_unique<WinConsole_Z>("", -1, output, [](int32_t viewport) { return viewport == 1; });
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Viewport " + std::to_string(i + 1);
        const DebugMenuTree::Item* user = Menu().Find("Camera User/" + name);
        const DebugMenuTree::Item* reset = Menu().Find("Reset Game/" + name);
        ASSERT_TRUE(user != nullptr && reset != nullptr) << name;
        // The mark callback may be empty, so it is tested before it is called; an item without one
        // counts as unmarked.
        EXPECT_EQ(user->checked && user->checked(), i == 1) << name;
        EXPECT_FALSE(reset->checked && reset->checked()) << name;
    }
    // Without the game's query no camera item is marked.
    console = std::make_unique<WinConsole_Z>("", -1, output);
    const DebugMenuTree::Item* user = Menu().Find("Camera User/Viewport 2");
    EXPECT_FALSE(user->checked && user->checked());
}

TEST_F(DebugMenuItemsTest, ShowConsoleLeavesTheShownFlagClear)
{
    EXPECT_TRUE(Menu().Choose(WinConsole_Z::kShowConsoleCommand));
    EXPECT_EQ(console->Flags() & WinConsole_Z::kFlagShown, 0u);
}

TEST_F(DebugMenuItemsTest, DisplayItemsToggleTheirWordsAndShowTheirMarks)
{
    const DebugMenuTree::Item* popping = Menu().Find("Debug/Scene/StreamPopping");
    ASSERT_NE(popping, nullptr);
    const uint32_t before = gData.debugFlags[1];
    EXPECT_TRUE(Menu().Choose(40034));
    // The XOR leaves just the bits that changed, so 0x2 shows that the item flipped its own bit
    // and no neighbour. The mark checks around it also need that bit to be clear when the test
    // starts.
    EXPECT_EQ(gData.debugFlags[1] ^ before, 0x2u);
    EXPECT_TRUE(popping->checked());
    EXPECT_TRUE(Menu().Choose(40034));
    EXPECT_FALSE(popping->checked());

    Renderer_Z renderer;
    // The lighting and effect items act on gData.renderer, so the local renderer has to be in the
    // slot before they are chosen.
    ScopedSlot<Renderer_Z> slot(gData.renderer, &renderer);
    EXPECT_TRUE(Menu().Choose(40019));      // "slit 6=Pixel+Scat"
    // The lighting items are numbered in a row from 40013 for type 0, so 40019 - 40013 = 6.
    EXPECT_EQ(renderer.lightingType, 6);
    EXPECT_TRUE(Menu().Find("Material/Lighting type/slit 6=Pixel+Scat")->checked());
    EXPECT_TRUE(Menu().Choose(40133));      // "Bloom" in every viewport
    for (int v = 0; v < Renderer_Z::kViewportCount; ++v)
        EXPECT_EQ(renderer.GetViewport(v).flags & 0x800u, 0u) << v;   // on by default, so now off
}

TEST_F(DebugMenuItemsTest, TheMemoryPageWritesItsFiguresToTheStatusLinesWhileItsBitIsSet)
{
    console->SetStatus(0, "kept");
    console->Update(0.02f);
    // With the memory page's bit clear, Update must leave a status line written by someone else
    // alone.
    EXPECT_EQ(console->Status(0), "kept");
    // ShowPages takes a mask with one bit per page, so the page number is shifted into place.
    console->ShowPages(1u << WinConsole_Z::kMemoryPage);
    console->Update(0.02f);
    EXPECT_EQ(console->Status(0), "Nb 0 Heap 0 Alloc/Frame 0");
    // The free figure depends on the machine, so the comparison stops just before it.
    EXPECT_EQ(console->Status(1).rfind("Use 0.000Mo MaxUse 0.000Mo Free ", 0), 0u) << console->Status(1);
    EXPECT_EQ(console->Status(2), "Holes 0 HolesSize 0.000Mo");

    WinConsole_Z::MemoryFigures figures;
    figures.count = 12;
    figures.heap = 3;
    // One Mo is 1024 * 1024 bytes: 3 Mo and 512 Ko print as 3.500, and the quarter below as 0.250.
    figures.usedBytes = 3 * 1024 * 1024 + 512 * 1024;
    figures.peakBytes = 4 * 1024 * 1024;
    figures.freeBytes = 1024 * 1024 / 4;
    figures.holes = 2;
    figures.holesBytes = 1024 * 1024;
    figures.allocationsThisFrame = 7;
    std::string lines[Console_Z::kStatusLines];
    WinConsole_Z::FormatMemoryPage(figures, lines);
    EXPECT_EQ(lines[0], "Nb 12 Heap 3 Alloc/Frame 7");
    EXPECT_EQ(lines[1], "Use 3.500Mo MaxUse 4.000Mo Free 0.250Mo");
    EXPECT_EQ(lines[2], "Holes 2 HolesSize 1.000Mo");
}

TEST_F(DebugMenuItemsTest, StatusLinesBeyondTheThirdAreIgnored)
{
    // Index 3 lies past the last line and -1 before the first. Both texts must be dropped, not
    // moved to the nearest valid line, which is why the loop expects each line to be empty.
    console->SetStatus(3, "lost");
    console->SetStatus(-1, "lost");
    for (int i = 0; i < Console_Z::kStatusLines; ++i)
        EXPECT_EQ(console->Status(i), "");
}

#include "engine/kernel/InputPlatForm_Z.h"
#include "platform/os/WinPopupMenu_Z.h"

TEST_F(DebugMenuItemsTest, TheRightMouseButtonShowsTheSameMenuExceptInFullScreen)
{
    InputPlatForm_Z input;
    ScopedSlot<InputPlatForm_Z> slot(gData.inputManager, &input);
    WinPopupMenu_Z menu;
    menu.AddCheck("Run", 1, [] {}, {});
    // The menu flag alone does not open the popup; the first Update, with the button up, shows
    // that. TearDown restores the flag word.
    gData.debugFlags[0] |= DebugMenuTree::kDisplayFlagMenu;
    menu.Update(0.02f);
    EXPECT_FALSE(menu.IsShown());
    input.mouseButtons[WinPopupMenu_Z::kRightMouseButton] = 1;
    menu.Update(0.02f);
    EXPECT_TRUE(menu.IsShown());
    // Releasing the button hides the popup again, so the last step starts from a hidden menu and
    // its result comes from the full-screen flag.
    input.mouseButtons[WinPopupMenu_Z::kRightMouseButton] = 0;
    menu.Update(0.02f);
    EXPECT_FALSE(menu.IsShown());
    input.mouseButtons[WinPopupMenu_Z::kRightMouseButton] = 1;
    gData.debugFlags[0] |= WinPopupMenu_Z::kDisplayFlagFullScreen;
    menu.Update(0.02f);
    EXPECT_FALSE(menu.IsShown());
}
