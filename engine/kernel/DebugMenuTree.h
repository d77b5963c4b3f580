#pragma once

#include "engine/kernel/PopupMenu_Z.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DebugMenuCanvas;

/// The engine's debug popup menu: a tree of pages (submenus) holding check items, float entries and
/// separators, built through PopupMenu_Z. While display flag 0x100000 is set and menu key 16 is
/// held on a player device it is drawn over the game and navigated with menu keys 17 to 20 (up,
/// down, left, right). Float entries point at floats of their owners, who remove them before they
/// go away. Owned by the console. Main thread.
class DebugMenuTree : public PopupMenu_Z {
public:
    /// A submenu (children, no value), a float entry (value and range), a command item (choose,
    /// and checked unless it shows no mark) or a separator (none of these).
    struct Item {
        std::string label;
        bool isSubMenu = false;
        float* value = nullptr;
        float minimum = 0.0f;
        float maximum = 0.0f;
        int32_t commandId = 0;                        ///< check items: the menu command
        std::function<void()> choose;
        std::function<bool()> checked;                ///< empty: the item shows no mark
        std::vector<std::unique_ptr<Item>> children;  ///< in the order they were added
        int32_t selected = 0;                         ///< submenus: the selected child
        bool open = false;                            ///< submenus: shown beside their parent

        bool IsSeparator() const { return !isSubMenu && value == nullptr && !choose; }
    };

    /// What the player devices' menu keys did in one update: whether the menu is shown (key 16
    /// held) and the keys newly pressed or held.
    struct MenuKeys {
        bool shown = false;
        bool upPressed = false;
        bool downPressed = false;
        bool leftPressed = false;
        bool rightPressed = false;
        bool upHeld = false;
        bool downHeld = false;
    };

    static constexpr uint32_t kDisplayFlagMenu = 0x100000u;   ///< display flags word: the menu works
    static constexpr int kMenuDevices = 8;
    static constexpr float kPageDepth = 1.001f;
    static constexpr float kTextScale = 0.1f;

    DebugMenuTree();

    void OpenSubMenu(const char* name) override;
    void AddFloat(const char* label, float* value, float minimum, float maximum) override;
    void AddCheck(const char* label, int32_t commandId, std::function<void()> choose,
                  std::function<bool()> checked) override;
    void AddSeparator() override;
    void CloseSubMenu() override;
    /// Runs the check item of that command identifier; false when there is none.
    bool Choose(int32_t commandId);
    /// name is a path from the top ("/" between levels): frees every float entry of that label in
    /// that submenu, so no entry is left pointing at a float whose binding has gone.
    void RemoveEntry(const char* name) override;

    /// Reads the menu keys of the input manager's first eight devices and navigates.
    void Update(float dt) override;
    /// Draws the top page at (x, y) and the open pages beside it while the menu is shown.
    void Draw(float x, float y) override;

    /// The navigation of one update; nothing unless the display flag is set and the menu is shown.
    void Navigate(const MenuKeys& keys, float dt);
    /// Draws one page at (x, y) and, beside it, its open submenu's page.
    void DrawPage(float x, float y, const Item& page);
    void SetCanvas(DebugMenuCanvas* newCanvas) { canvas = newCanvas; }

    const Item& Root() const { return root; }
    /// The first item at a path from the top ("Tweak/HDR" is the submenu HDR of Tweak), or null.
    const Item* Find(std::string_view path) const;
    /// The page navigated on screen (the top page until a submenu is opened).
    const Item& OpenPage() const { return *openPages.back(); }
    const Item* EditedItem() const { return edited; }
    float EditSpeed() const { return editSpeed; }
    bool IsShown() const { return shown; }
    /// One line per item, indented by two spaces a level: "[name]" for submenus, "-" for
    /// separators, "name = value" for floats, "name #command" for command items.
    std::string Dump() const;

protected:
    /// The menu keys of the input manager's first eight devices since the last call.
    MenuKeys ReadMenuKeys();

private:
    Item* Current() { return openPath.back(); }
    static Item* FindCommand(Item& parent, int32_t commandId);
    static Item* FindChild(Item& parent, std::string_view label, bool subMenu);
    void MoveSelection(Item& page, int32_t step);
    void RunSelected(Item& page);
    void EditFloat(const MenuKeys& keys, float dt);
    /// Forgets the navigation state that points into a subtree about to be freed.
    void ForgetNavigation();

    Item root;
    std::vector<Item*> openPath;  ///< root first; the last is where entries are added
    std::vector<Item*> openPages; ///< root first; the last is navigated on screen
    Item* edited = nullptr;
    float editSpeed = 0.0f;
    bool shown = false;
    bool previousKeys[kMenuDevices][5] = {};
    DebugMenuCanvas* canvas = nullptr;
};
