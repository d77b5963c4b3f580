/*
 * Keeps tweak variables in hash buckets and shows those of float type in the debug menu.
 * Registering, removing and finding all pick the bucket by the block key, then compare the exact
 * name, so names that differ only in letter case share a bucket but stay separate bindings. Each
 * binding owns its descriptor: a pointer got from Find lasts until that name is registered again
 * or unregistered.
 */
#include "engine/kernel/GlobalVarMgr_Z.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/MenuPath.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/PopupMenu_Z.h"

#include <vector>

namespace {

bool IsFloatType(std::string_view typeName)
{
    constexpr std::string_view kFloat = "float";
    if (typeName.size() != kFloat.size())
        return false;
    // The lengths are equal here, so both indices stay in range; "Float" passes, "float2" has
    // already failed.
    for (size_t i = 0; i < kFloat.size(); ++i) {
        if (FoldAscii(typeName[i]) != kFloat[i])
            return false;
    }
    return true;
}

} // namespace

int GlobalVarMgr_Z::BucketOf(std::string_view name)
{
    return static_cast<int>(ComputeBlockKey(static_cast<uint32_t>(name.size()), name.data()) & 0xFFu);
}

void GlobalVarMgr_Z::Register(std::string_view name, std::unique_ptr<TweakVarDescriptor> descriptor,
                              PopupMenu_Z* menu)
{
    if (!descriptor)
        return;
    // The reference stays good after the moves below, which hand over the pointer and leave the
    // descriptor where it is.
    const TweakVarDescriptor& added = *descriptor;
    auto& bucket = buckets[BucketOf(name)];
    Binding* binding = nullptr;
    for (Binding& b : bucket) {
        if (b.name == name) {
            binding = &b;
            break;
        }
    }
    // Replacing frees the older descriptor: nothing else refers to it, the menu holds the value.
    if (binding)
        binding->descriptor = std::move(descriptor);
    else
        bucket.push_front(Binding{std::string(name), std::move(descriptor)});
    AddToMenu(name, added, menu);
}

void GlobalVarMgr_Z::Unregister(std::string_view name, PopupMenu_Z* menu)
{
    auto& bucket = buckets[BucketOf(name)];
    // A singly linked list can only erase behind a node, so before trails one node behind it.
    auto before = bucket.before_begin();
    for (auto it = bucket.begin(); it != bucket.end(); before = it, ++it) {
        if (it->name != name)
            continue;
        if (menu)
            menu->RemoveEntry(it->name.c_str());
        bucket.erase_after(before);
        return;
    }
}

void GlobalVarMgr_Z::AddToMenu(std::string_view name, const TweakVarDescriptor& descriptor, PopupMenu_Z* menu)
{
    if (!menu || !IsFloatType(descriptor.typeName))
        return;
    const std::vector<std::string_view> pieces = SplitMenuPath(name);
    if (pieces.empty())
        return;
    // "A/B/C" opens A and B, adds C inside them and closes two levels again, leaving the menu at
    // the level it had.
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        menu->OpenSubMenu(std::string(pieces[i]).c_str());
    menu->AddFloat(std::string(pieces.back()).c_str(), descriptor.value, descriptor.minimum, descriptor.maximum);
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        menu->CloseSubMenu();
}

const TweakVarDescriptor* GlobalVarMgr_Z::Find(std::string_view name) const
{
    for (const Binding& b : buckets[BucketOf(name)]) {
        if (b.name == name)
            return b.descriptor.get();
    }
    return nullptr;
}
