/*
 * Draws the menu through the canvas as text lines on filled rectangles. Draw decides whether the
 * menu is visible and starts at the root; DrawPage then sizes a page from its items, draws one
 * line per item and calls itself for an open submenu. It reads the selection, open flags and
 * edited item that navigation leaves behind, and changes none of them.
 */
#include "engine/kernel/DebugMenuCanvas.h"
#include "engine/kernel/DebugMenuTree.h"

#include "engine/kernel/Globals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kMenuPageColour[4] = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr float kMenuSelectedColour[4] = {0.0f, 1.0f, 1.0f, 1.0f};
constexpr float kMenuLineColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kMenuEditedColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kMenuCheckedColour[4] = {0.0f, 1.0f, 0.0f, 1.0f};
constexpr float kMenuUncheckedColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};

// The line of a float entry: its name, a space and its value.
std::string FloatLine(const DebugMenuTree::Item& item)
{
    // Longer text is cut to 159 characters. Measuring and drawing both use this function, so the
    // page width follows the text actually shown.
    char text[160];
    std::snprintf(text, sizeof text, "%s %f", item.label.c_str(), static_cast<double>(*item.value));
    return text;
}

// The characters that a line takes for the page's width.
size_t MeasuredLength(const DebugMenuTree::Item& item)
{
    if (item.value != nullptr)
        return FloatLine(item).size();
    return item.label.size() + (item.isSubMenu ? 1 : 0);
}

} // namespace

void DebugMenuTree::Draw(float x, float y)
{
    if ((gData.debugFlags[0] & kDisplayFlagMenu) == 0 || !shown || canvas == nullptr)
        return;
    DrawPage(x, y, root);
}

void DebugMenuTree::DrawPage(float x, float y, const Item& page)
{
    if (canvas == nullptr)
        return;
    size_t longest = 0;
    for (const std::unique_ptr<Item>& item : page.children)
        longest = std::max(longest, MeasuredLength(*item));
    // A character counts as 8 pixels and a line as 10. A page of three items whose longest is the
    // submenu "Tweak" (5 characters plus 1 for the arrow) becomes 8 * 6 + 18 = 66 wide and 10 * 3
    // + 4 = 34 high.
    const float width = 8.0f * static_cast<float>(longest) + 18.0f;
    const float height = 10.0f * static_cast<float>(page.children.size()) + 4.0f;
    canvas->FillRect(x, y, width, height, kMenuPageColour, kPageDepth);
    float lineY = y + 2.0f;
    const float lineX = x + 4.0f;
    for (size_t i = 0; i < page.children.size(); ++i, lineY += 10.0f) {
        const Item& item = *page.children[i];
        const float (&colour)[4] = static_cast<int32_t>(i) == page.selected ? kMenuSelectedColour : kMenuLineColour;
        if (item.isSubMenu) {
            canvas->DrawText(lineX, lineY, item.label.c_str(), colour, kTextScale);
            canvas->DrawText(lineX + 8.0f * static_cast<float>(item.label.size()) + 10.0f, lineY, "->", colour,
                             kTextScale);
            // The submenu's page starts 4 pixels right of this one. Taking off 2 cancels the top
            // margin the nested call adds, so its first line is level with this item.
            if (item.open)
                DrawPage(x + width + 4.0f, lineY - 2.0f, item);
        } else if (item.IsSeparator()) {
            canvas->DrawText(lineX, lineY, "-----------", colour, kTextScale);
        } else if (item.value != nullptr) {
            // The edited entry is recognised by its address, and its colour replaces the selection
            // colour.
            canvas->DrawText(lineX, lineY, FloatLine(item).c_str(), &item == edited ? kMenuEditedColour : colour,
                             kTextScale);
        } else {
            if (item.checked) {
                // The state is asked for at every draw, so the mark follows changes made
                // elsewhere.
                const bool on = item.checked();
                canvas->DrawText(lineX, lineY, on ? "X" : "0", on ? kMenuCheckedColour : kMenuUncheckedColour,
                                 kTextScale);
            }
            // The label is indented even without a mark, which keeps command labels in one column.
            canvas->DrawText(lineX + 10.0f, lineY, item.label.c_str(), colour, kTextScale);
        }
    }
}
