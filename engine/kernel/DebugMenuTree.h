#pragma once

#include "engine/kernel/PopupMenu_Z.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The engine's own debug popup menu: it keeps the tree of submenus and float entries that code
/// builds through PopupMenu_Z, so that the HUD can show it and tests can read it. Entries point at
/// floats of their owners, who remove them before they go away. Owned by the console. Main thread.
class DebugMenuTree : public PopupMenu_Z {
public:
    /// A submenu (children, no value) or a float entry (value and range, no children).
    struct Item {
        std::string label;
        bool isSubMenu = false;
        float* value = nullptr;
        float minimum = 0.0f;
        float maximum = 0.0f;
        int32_t commandId = 0;                        ///< check items: the menu command
        std::function<void()> choose;
        std::function<bool()> checked;
        std::vector<std::unique_ptr<Item>> children;  ///< in the order they were added
    };

    DebugMenuTree();

    void OpenSubMenu(const char* name) override;
    void AddFloat(const char* label, float* value, float minimum, float maximum) override;
    void AddCheck(const char* label, int32_t commandId, std::function<void()> choose,
                  std::function<bool()> checked) override;
    void CloseSubMenu() override;
    /// Runs the check item of that command identifier; false when there is none.
    bool Choose(int32_t commandId);
    /// name is a path from the top ("/" between levels): frees every float entry of that label in
    /// that submenu, so no entry is left pointing at a float whose binding has gone.
    void RemoveEntry(const char* name) override;

    const Item& Root() const { return root; }
    /// The first item at a path from the top ("Tweak/HDR" is the submenu HDR of Tweak), or null.
    const Item* Find(std::string_view path) const;

private:
    Item* Current() { return openPath.back(); }
    static Item* FindCommand(Item& parent, int32_t commandId);
    static Item* FindChild(Item& parent, std::string_view label, bool subMenu);

    Item root;
    std::vector<Item*> openPath;  ///< root first; the last is where entries are added
};
