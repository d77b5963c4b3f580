/*
 * Builds the menu tree, looks items up by path or command, and takes entries out again. Adding
 * works through a cursor: OpenSubMenu pushes a page on openPath, the Add methods append to its
 * last page, and CloseSubMenu pops it, so the two calls must be paired. Children own their items
 * on the heap, which keeps the raw pointers in openPath, openPages and edited good while the child
 * lists grow. Code that frees items resets the on-screen navigation first.
 */
#include "engine/kernel/DebugMenuTree.h"

#include "engine/kernel/MenuPath.h"

#include <algorithm>

DebugMenuTree::DebugMenuTree()
{
    // Both paths start with the root and are never emptied, so taking their last element needs no
    // check.
    root.isSubMenu = true;
    openPath.push_back(&root);
    openPages.push_back(&root);
}

DebugMenuTree::Item* DebugMenuTree::FindChild(Item& parent, std::string_view label, bool subMenu)
{
    for (const std::unique_ptr<Item>& child : parent.children) {
        if (child->isSubMenu == subMenu && child->label == label)
            return child.get();
    }
    return nullptr;
}

// Opening a name that the current page already has as a submenu continues that page, so separate
// callers can add to one submenu. An entry with the same label does not count as a match.
void DebugMenuTree::OpenSubMenu(const char* name)
{
    const std::string_view label = name ? name : "";
    Item* subMenu = FindChild(*Current(), label, true);
    if (!subMenu) {
        auto created = std::make_unique<Item>();
        created->label = label;
        created->isSubMenu = true;
        subMenu = created.get();
        Current()->children.push_back(std::move(created));
    }
    openPath.push_back(subMenu);
}

// The float is not copied: drawing reads it and editing writes it through this pointer. A null
// value would make the item count as a separator.
void DebugMenuTree::AddFloat(const char* label, float* value, float minimum, float maximum)
{
    auto entry = std::make_unique<Item>();
    entry->label = label ? label : "";
    entry->value = value;
    entry->minimum = minimum;
    entry->maximum = maximum;
    Current()->children.push_back(std::move(entry));
}

void DebugMenuTree::AddCheck(const char* label, int32_t commandId, std::function<void()> choose,
                             std::function<bool()> checked)
{
    auto entry = std::make_unique<Item>();
    entry->label = label ? label : "";
    entry->commandId = commandId;
    entry->choose = std::move(choose);
    entry->checked = std::move(checked);
    Current()->children.push_back(std::move(entry));
}

DebugMenuTree::Item* DebugMenuTree::FindCommand(Item& parent, int32_t commandId)
{
    for (const std::unique_ptr<Item>& child : parent.children) {
        // Testing choose first keeps submenus and floats, whose commandId stays 0, from answering
        // to command 0. The search goes depth first, so the earliest match in menu order wins.
        if (child->choose && child->commandId == commandId)
            return child.get();
        if (Item* found = FindCommand(*child, commandId))
            return found;
    }
    return nullptr;
}

bool DebugMenuTree::Choose(int32_t commandId)
{
    Item* item = FindCommand(root, commandId);
    if (!item)
        return false;
    item->choose();
    return true;
}

void DebugMenuTree::AddSeparator()
{
    Current()->children.push_back(std::make_unique<Item>());
}

void DebugMenuTree::CloseSubMenu()
{
    if (openPath.size() <= 1)
        return;
    Item* closed = openPath.back();
    openPath.pop_back();
    if (!closed->children.empty())
        return;
    // A page that got no entries is not kept: its submenu item could only open an empty page.
    ForgetNavigation();
    // The page is matched by address, after the navigation state that might point at it has been
    // reset.
    std::erase_if(Current()->children, [closed](const std::unique_ptr<Item>& child) { return child.get() == closed; });
}

void DebugMenuTree::ForgetNavigation()
{
    // The flags are cleared through the old pointers, so this has to run before any item is freed.
    // Each page keeps its selected index.
    for (Item* page : openPages)
        page->open = false;
    openPages.assign(1, &root);
    edited = nullptr;
    editSpeed = 0.0f;
}

void DebugMenuTree::RemoveEntry(const char* name)
{
    const std::vector<std::string_view> pieces = SplitMenuPath(name ? name : "");
    if (pieces.empty())
        return;
    // All pieces but the last name submenus: for "Tweak/HDR/Bloom" the loop ends on HDR, and Bloom
    // is the label to remove. A missing level leaves parent null and nothing is changed.
    Item* parent = &root;
    for (size_t i = 0; i + 1 < pieces.size() && parent; ++i)
        parent = FindChild(*parent, pieces[i], true);
    if (!parent)
        return;
    ForgetNavigation();
    // Submenus of that label stay, so openPath cannot be left pointing at a freed page.
    std::erase_if(parent->children, [&](const std::unique_ptr<Item>& child) {
        return !child->isSubMenu && child->label == pieces.back();
    });
}

const DebugMenuTree::Item* DebugMenuTree::Find(std::string_view path) const
{
    const Item* item = &root;
    for (std::string_view piece : SplitMenuPath(path)) {
        // Unlike FindChild, this accepts an item of either kind, so the first child with the label
        // wins. A path without pieces gives the root.
        const auto found = std::find_if(item->children.begin(), item->children.end(),
                                        [&](const std::unique_ptr<Item>& child) { return child->label == piece; });
        if (found == item->children.end())
            return nullptr;
        item = found->get();
    }
    return item;
}

namespace {

void DumpItems(const DebugMenuTree::Item& page, int depth, std::string& out)
{
    for (const std::unique_ptr<DebugMenuTree::Item>& item : page.children) {
        out.append(static_cast<size_t>(depth) * 2, ' ');
        if (item->isSubMenu) {
            out += "[" + item->label + "]\n";
            DumpItems(*item, depth + 1, out);
        } else if (item->IsSeparator()) {
            out += "-\n";
        } else if (item->value != nullptr) {
            out += item->label + " = float\n";
        } else {
            out += item->label + " #" + std::to_string(item->commandId) + "\n";
        }
    }
}

} // namespace

std::string DebugMenuTree::Dump() const
{
    std::string out;
    DumpItems(root, 0, out);
    return out;
}
