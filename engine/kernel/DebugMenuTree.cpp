#include "engine/kernel/DebugMenuTree.h"

#include "engine/kernel/MenuPath.h"

#include <algorithm>

DebugMenuTree::DebugMenuTree()
{
    root.isSubMenu = true;
    openPath.push_back(&root);
}

DebugMenuTree::Item* DebugMenuTree::FindChild(Item& parent, std::string_view label, bool subMenu)
{
    for (const std::unique_ptr<Item>& child : parent.children) {
        if (child->isSubMenu == subMenu && child->label == label)
            return child.get();
    }
    return nullptr;
}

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

void DebugMenuTree::CloseSubMenu()
{
    if (openPath.size() > 1)
        openPath.pop_back();
}

void DebugMenuTree::RemoveEntry(const char* name)
{
    const std::vector<std::string_view> pieces = SplitMenuPath(name ? name : "");
    if (pieces.empty())
        return;
    Item* parent = &root;
    for (size_t i = 0; i + 1 < pieces.size() && parent; ++i)
        parent = FindChild(*parent, pieces[i], true);
    if (!parent)
        return;
    std::erase_if(parent->children, [&](const std::unique_ptr<Item>& child) {
        return !child->isSubMenu && child->label == pieces.back();
    });
}

const DebugMenuTree::Item* DebugMenuTree::Find(std::string_view path) const
{
    const Item* item = &root;
    for (std::string_view piece : SplitMenuPath(path)) {
        const auto found = std::find_if(item->children.begin(), item->children.end(),
                                        [&](const std::unique_ptr<Item>& child) { return child->label == piece; });
        if (found == item->children.end())
            return nullptr;
        item = found->get();
    }
    return item;
}
