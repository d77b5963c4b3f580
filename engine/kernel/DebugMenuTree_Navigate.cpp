/*
 * Turns the menu keys into movement through the tree. Update reads the keys of the devices into
 * one MenuKeys and hands it to Navigate, which either edits a float or moves, opens, runs and
 * closes on the last page of openPages. While edited is set, the keys belong to that float and the
 * pages stay as they are.
 */
#include "engine/kernel/DebugMenuTree.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// Menu keys of the player devices: show, up, down, left, right.
constexpr int kMenuKeyFirst = 16;
// Must match the second dimension of previousKeys, which is indexed with the same k.
constexpr int kMenuKeysUsed = 5;

bool MenuWorks()
{
    return (gData.debugFlags[0] & DebugMenuTree::kDisplayFlagMenu) != 0;
}

} // namespace

void DebugMenuTree::Update(float dt)
{
    if (MenuWorks())
        Navigate(ReadMenuKeys(), dt);
}

DebugMenuTree::MenuKeys DebugMenuTree::ReadMenuKeys()
{
    // Without an input manager all keys read as up, which hides the menu.
    bool held[kMenuKeysUsed] = {};
    bool pressed[kMenuKeysUsed] = {};
    if (const InputPlatForm_Z* input = gData.inputManager) {
        const uint32_t count = std::min<uint32_t>(input->devices.GetCount(), kMenuDevices);
        for (uint32_t d = 0; d < count; ++d) {
            for (int k = 0; k < kMenuKeysUsed; ++k) {
                const bool down = input->devices[d].menuKeys[kMenuKeyFirst + k] != 0;
                // A press is a key that was up at the previous read of the same device, so a
                // second device can press a key the first still holds. Reading goes on while the
                // menu is hidden, so a key already down when it appears is not a new press.
                pressed[k] = pressed[k] || (down && !previousKeys[d][k]);
                held[k] = held[k] || down;
                previousKeys[d][k] = down;
            }
        }
    }
    MenuKeys keys;
    keys.shown = held[0];
    keys.upPressed = pressed[1];
    keys.downPressed = pressed[2];
    keys.leftPressed = pressed[3];
    keys.rightPressed = pressed[4];
    keys.upHeld = held[1];
    keys.downHeld = held[2];
    return keys;
}

void DebugMenuTree::Navigate(const MenuKeys& keys, float dt)
{
    if (!MenuWorks())
        return;
    // Releasing the show key only pauses: the open pages and the edited float are kept for the
    // next time.
    shown = keys.shown;
    if (!shown)
        return;
    if (edited != nullptr) {
        EditFloat(keys, dt);
        if (keys.leftPressed) {
            edited = nullptr;
            editSpeed = 0.0f;
        }
        // Returning here makes the left key end the edit without also closing the page.
        return;
    }
    Item& page = *openPages.back();
    if (keys.downPressed)
        MoveSelection(page, 1);
    if (keys.upPressed)
        MoveSelection(page, -1);
    if (keys.rightPressed)
        RunSelected(page);
    // The top page cannot be closed, so openPages keeps at least one element.
    if (keys.leftPressed && openPages.size() > 1) {
        openPages.pop_back();
        openPages.back()->open = false;
        page.open = false;
    }
}

void DebugMenuTree::EditFloat(const MenuKeys& keys, float dt)
{
    // The step changes the speed, not the value, so a held key accelerates. With a range of 0 to
    // 100 and dt 2 the step is 0.1; three updates move the value by 0.1, 0.2 and 0.3. Down wins
    // when both keys are held, and releasing both stops at once.
    const float step = dt * std::fabs(edited->maximum - edited->minimum) * 0.0005f;
    if (keys.downHeld)
        editSpeed -= step;
    else if (keys.upHeld)
        editSpeed += step;
    else
        editSpeed = 0.0f;
    *edited->value = std::clamp(*edited->value + editSpeed, edited->minimum, edited->maximum);
}

void DebugMenuTree::MoveSelection(Item& page, int32_t step)
{
    const int32_t count = static_cast<int32_t>(page.children.size());
    if (count == 0)
        return;
    // Removing entries can leave the stored selection past the end.
    int32_t index = std::clamp(page.selected, 0, count - 1);
    // Separators are passed over; a page of separators only keeps its selection.
    for (int32_t tries = 0; tries < count; ++tries) {
        // Adding count keeps the sum from going negative: from item 0 of 4, a step of -1 gives (0
        // - 1 + 4) % 4 = 3.
        index = (index + step + count) % count;
        if (!page.children[static_cast<size_t>(index)]->IsSeparator()) {
            page.selected = index;
            return;
        }
    }
}

void DebugMenuTree::RunSelected(Item& page)
{
    // Covers an empty page and a selection left past the end. A selected separator matches no
    // branch below and does nothing.
    if (page.selected < 0 || page.selected >= static_cast<int32_t>(page.children.size()))
        return;
    Item& item = *page.children[static_cast<size_t>(page.selected)];
    if (item.isSubMenu) {
        if (item.children.empty())
            return;
        item.open = true;
        openPages.push_back(&item);
    } else if (item.value != nullptr) {
        edited = &item;
        editSpeed = 0.0f;
    } else if (item.choose) {
        item.choose();
    }
}
