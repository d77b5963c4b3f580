/*
 * Builds a small debug menu, sends it key states and checks which line is selected, which page is
 * open, how a float changes and what is drawn. The menu draws on a canvas that stores the
 * rectangles and text, so positions and colours can be compared with numbers. Keys count while the
 * display flag is set in the global debug flags, and drawing follows the state left by the last
 * key update.
 */
#include "engine/kernel/DebugMenuTree.h"

#include "engine/kernel/DebugMenuCanvas.h"
#include "engine/kernel/Globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the menu drew: rectangles and text lines in order.
class RecordingMenuCanvas final : public DebugMenuCanvas {
public:
    struct Rect {
        float x, y, width, height, depth;
        float colour[4];
    };
    struct Line {
        float x, y;
        std::string text;
        float colour[4];
        float scale;
    };
    void FillRect(float x, float y, float width, float height, const float (&colour)[4], float depth) override
    {
        rects.push_back({x, y, width, height, depth, {colour[0], colour[1], colour[2], colour[3]}});
    }
    void DrawText(float x, float y, const char* text, const float (&colour)[4], float scale) override
    {
        lines.push_back({x, y, text, {colour[0], colour[1], colour[2], colour[3]}, scale});
    }
    // Returns the first match. The pointer leads into the list, so it is valid until the list is
    // cleared or drawn to again.
    const Line* Find(const std::string& text) const
    {
        for (const Line& line : lines)
            if (line.text == text)
                return &line;
        return nullptr;
    }
    std::vector<Rect> rects;
    std::vector<Line> lines;
};

// A menu of a top page: a submenu "Sub" (a check item "On" and a float "Gain" in [0, 2]), a
// separator, an empty submenu "Void" kept by hand, and a check item "Run".
class DebugMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flags are shared with other tests, so TearDown puts this value back.
        savedFlags = gData.debugFlags[0];
        gData.debugFlags[0] |= DebugMenuTree::kDisplayFlagMenu;
        // Entries added until the matching CloseSubMenu belong to "Sub"; the later ones go to the
        // top page, as children 1 and 2.
        menu.OpenSubMenu("Sub");
        menu.AddCheck("On", 1, [this] { on = !on; }, [this] { return on; });
        // The menu edits the fixture's own variable through this pointer.
        menu.AddFloat("Gain", &gain, 0.0f, 2.0f);
        menu.CloseSubMenu();
        menu.AddSeparator();
        // Without a function that tells its state, the item is drawn with no mark.
        menu.AddCheck("Run", 2, [this] { ++runs; }, {});
        menu.SetCanvas(&canvas);
    }
    void TearDown() override { gData.debugFlags[0] = savedFlags; }

    // Sends a fresh key press. Up and down are also marked as held, as they are at the moment of a
    // press.
    void Keys(bool up, bool down, bool left, bool right, float dt = 0.02f)
    {
        DebugMenuTree::MenuKeys keys;
        keys.shown = true;
        keys.upPressed = keys.upHeld = up;
        keys.downPressed = keys.downHeld = down;
        keys.leftPressed = left;
        keys.rightPressed = right;
        menu.Navigate(keys, dt);
    }
    // Sends keys that are down but were not just pressed, which changes a value without moving the
    // selection.
    void Hold(bool up, bool down, float dt)
    {
        DebugMenuTree::MenuKeys keys;
        keys.shown = true;
        keys.upHeld = up;
        keys.downHeld = down;
        menu.Navigate(keys, dt);
    }

    DebugMenuTree menu;
    RecordingMenuCanvas canvas;
    bool on = false;
    int runs = 0;
    float gain = 1.0f;
    uint32_t savedFlags = 0;
};

} // namespace

TEST_F(DebugMenuTest, WithoutTheDisplayFlagKeysDoNothingAndNothingIsDrawn)
{
    gData.debugFlags[0] &= ~DebugMenuTree::kDisplayFlagMenu;
    Keys(false, true, false, true);
    EXPECT_FALSE(menu.IsShown());
    EXPECT_EQ(menu.Root().selected, 0);
    menu.Draw(16.0f, 32.0f);
    EXPECT_TRUE(canvas.rects.empty());
    EXPECT_TRUE(canvas.lines.empty());
}

TEST_F(DebugMenuTest, SelectionWrapsAndPassesOverSeparators)
{
    Keys(false, true, false, false);
    EXPECT_EQ(menu.Root().selected, 2);     // over the separator
    Keys(false, true, false, false);
    EXPECT_EQ(menu.Root().selected, 0);     // down on the last selects the first
    Keys(true, false, false, false);
    EXPECT_EQ(menu.Root().selected, 2);
    // Right on a check item runs its action instead of opening anything.
    Keys(false, false, false, true);
    EXPECT_EQ(runs, 1);
}

TEST_F(DebugMenuTest, ASubMenuWithAnEmptyPageDoesNotOpen)
{
    menu.OpenSubMenu("Void");
    // The float is added and taken out while "Void" is still open, which leaves an empty page in
    // place. Closing it first would remove it, so CloseSubMenu comes after the checks.
    menu.AddFloat("Gone", &gain, 0.0f, 1.0f);
    menu.RemoveEntry("Void/Gone");
    Keys(true, false, false, false);   // the last item: "Void"
    ASSERT_EQ(menu.Root().children[static_cast<size_t>(menu.Root().selected)]->label, "Void");
    Keys(false, false, false, true);
    EXPECT_EQ(&menu.OpenPage(), &menu.Root());
    menu.CloseSubMenu();
}

TEST_F(DebugMenuTest, AnEmptyPageIsRemovedWhenItIsClosed)
{
    menu.OpenSubMenu("Empty");
    menu.CloseSubMenu();
    EXPECT_EQ(menu.Find("Empty"), nullptr);
    EXPECT_EQ(menu.Root().children.size(), 3u);
}

TEST_F(DebugMenuTest, BeginningAnExistingSubMenuReopensIt)
{
    menu.OpenSubMenu("Sub");
    menu.AddCheck("Late", 3, [] {}, {});
    menu.CloseSubMenu();
    EXPECT_EQ(menu.Root().children.size(), 3u);
    // The two entries from SetUp and the new one; the top page gains no second "Sub".
    EXPECT_EQ(menu.Find("Sub")->children.size(), 3u);
}

TEST_F(DebugMenuTest, HoldingUpOnAFloatSpeedsItUpWithinItsRange)
{
    Keys(false, false, false, true);        // open "Sub"
    ASSERT_EQ(menu.OpenPage().label, "Sub");
    Keys(false, true, false, false);        // "Gain"
    Keys(false, false, false, true);        // edit it
    ASSERT_NE(menu.EditedItem(), nullptr);
    // Time 0.1 * range width 2 * 0.0005 = 0.0001 of speed gained for each update.
    const float step = 0.1f * 2.0f * 0.0005f;
    Hold(true, false, 0.1f);
    EXPECT_FLOAT_EQ(menu.EditSpeed(), step);
    // The speed grows before it is added: 0.0001, then 0.0002, so gain has risen by 0.0003 in all.
    Hold(true, false, 0.1f);
    EXPECT_FLOAT_EQ(menu.EditSpeed(), 2.0f * step);
    EXPECT_FLOAT_EQ(gain, 1.0f + 3.0f * step);
    // Letting go drops the speed to 0, so the next hold starts slowly again.
    Hold(false, false, 0.1f);
    EXPECT_EQ(menu.EditSpeed(), 0.0f);
    // Far more updates than the range needs; the exact comparison holds because the value is
    // clamped to its limit.
    for (int i = 0; i < 2000; ++i)
        Hold(true, false, 0.1f);
    EXPECT_EQ(gain, 2.0f);
    for (int i = 0; i < 4000; ++i)
        Hold(false, true, 0.1f);
    EXPECT_EQ(gain, 0.0f);
    Keys(false, false, true, false);        // left ends the editing, the page stays open
    EXPECT_EQ(menu.EditedItem(), nullptr);
    EXPECT_EQ(menu.OpenPage().label, "Sub");
    Keys(false, false, true, false);        // and then goes back to the parent
    EXPECT_EQ(&menu.OpenPage(), &menu.Root());
    EXPECT_FALSE(menu.Find("Sub")->open);
}

TEST_F(DebugMenuTest, PagesAreSizedByTheirLongestLineAndOpenBesideTheirParent)
{
    on = true;
    Keys(false, false, false, true);        // open "Sub", its first line selected
    menu.Draw(16.0f, 32.0f);
    // One rectangle for each open page, the parent before its child.
    ASSERT_EQ(canvas.rects.size(), 2u);
    const auto& top = canvas.rects[0];
    // Top page: "Sub" measured one longer (4), three lines.
    EXPECT_FLOAT_EQ(top.x, 16.0f);
    // 8 for each character plus a border of 18, here 50; the height is 10 for each line plus 4,
    // here 34.
    EXPECT_FLOAT_EQ(top.width, 8.0f * 4.0f + 18.0f);
    EXPECT_FLOAT_EQ(top.height, 10.0f * 3.0f + 4.0f);
    EXPECT_FLOAT_EQ(top.depth, 1.001f);
    EXPECT_FLOAT_EQ(top.colour[0], 0.2f);
    // The open page beside its submenu line (y 34), 4 further right and 2 higher.
    const auto& sub = canvas.rects[1];
    // 16 + 50 + 4 = 70.
    EXPECT_FLOAT_EQ(sub.x, 16.0f + top.width + 4.0f);
    EXPECT_FLOAT_EQ(sub.y, 32.0f);
    // The text has 13 characters, value included, so the width is 8 * 13 + 18 = 122.
    EXPECT_FLOAT_EQ(sub.width, 8.0f * std::string("Gain 1.000000").size() + 18.0f);

    const RecordingMenuCanvas::Line* subLine = canvas.Find("Sub");
    ASSERT_NE(subLine, nullptr);
    EXPECT_FLOAT_EQ(subLine->x, 20.0f);
    EXPECT_FLOAT_EQ(subLine->y, 34.0f);
    EXPECT_EQ(subLine->colour[0], 0.0f);    // selected: (0, 1, 1, 1)
    EXPECT_EQ(subLine->colour[1], 1.0f);
    EXPECT_FLOAT_EQ(subLine->scale, 0.1f);
    // The arrow stands 10 past the end of the three letters: 20 + 24 + 10 = 54.
    EXPECT_FLOAT_EQ(canvas.Find("->")->x, 20.0f + 8.0f * 3.0f + 10.0f);
    EXPECT_NE(canvas.Find("-----------"), nullptr);
    // "Run" has no mark; "On" is checked: a green "X", its name 10 further right.
    const RecordingMenuCanvas::Line* mark = canvas.Find("X");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->colour[0], 0.0f);
    EXPECT_EQ(mark->colour[1], 1.0f);
    EXPECT_FLOAT_EQ(canvas.Find("On")->x, mark->x + 10.0f);
    EXPECT_EQ(canvas.Find("0"), nullptr);
    // Lines up with a marked item's name although it has no mark: 20 + 10 = 30.
    EXPECT_FLOAT_EQ(canvas.Find("Run")->x, 30.0f);

    on = false;
    // Clears the first drawing, so that Find sees just the lines of the second.
    canvas.lines.clear();
    menu.Draw(16.0f, 32.0f);
    ASSERT_NE(canvas.Find("0"), nullptr);
    // The mark follows the state function at each draw: off gives a "0" with full red instead of
    // the green "X".
    EXPECT_EQ(canvas.Find("0")->colour[0], 1.0f);
}

TEST_F(DebugMenuTest, TheMenuIsShownOnlyWhileMenuKey16IsHeld)
{
    DebugMenuTree::MenuKeys keys;
    // The display flag is set here, but these default keys leave shown false, which is enough to
    // draw nothing.
    menu.Navigate(keys, 0.02f);
    menu.Draw(16.0f, 32.0f);
    EXPECT_TRUE(canvas.rects.empty());
}

TEST_F(DebugMenuTest, TheDumpListsEveryLevel)
{
    // Two blanks of indent for each level; a check item shows its number, a float its type and not
    // its value.
    EXPECT_EQ(menu.Dump(), "[Sub]\n  On #1\n  Gain = float\n-\nRun #2\n");
}
