#pragma once

#include <cstdint>
#include <functional>

/// The console's debug popup menu: a tree of submenus and editable entries. The base class
/// keeps no entries; the platform (or a test) supplies a menu that shows them.
/// Owned by the console (Console_Z::GetMenu). Main thread.
class PopupMenu_Z {
public:
    virtual ~PopupMenu_Z() = default;
    /// Opens the submenu of that name below the current one, creating it when missing.
    virtual void OpenSubMenu(const char* name) { (void)name; }
    /// Adds an entry that edits *value in place between minimum and maximum.
    virtual void AddFloat(const char* label, float* value, float minimum, float maximum)
    {
        (void)label; (void)value; (void)minimum; (void)maximum;
    }
    /// Adds a check item under a command identifier: choosing it calls choose; its check mark
    /// shows what checked answers.
    virtual void AddCheck(const char* label, int32_t commandId, std::function<void()> choose,
                          std::function<bool()> checked)
    {
        (void)label; (void)commandId; (void)choose; (void)checked;
    }
    /// Adds a separator line to the current submenu.
    virtual void AddSeparator() {}
    /// Back to the parent of the current submenu; a submenu left without entries is removed.
    virtual void CloseSubMenu() {}
    /// Removes the entry of that name.
    virtual void RemoveEntry(const char* name) { (void)name; }
    virtual void Update(float dt) { (void)dt; }
    virtual void Draw(float x, float y) { (void)x; (void)y; }
};
