#pragma once

#include "engine/kernel/TweakVarDescriptor.h"

#include <array>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <string>
#include <string_view>

class PopupMenu_Z;

/// The registry of tweak variables: path names ("/" between menu levels) bound to descriptors of
/// floats that live in their owners, each shown as an editable entry of the debug popup menu.
/// One instance from kernel start-up to shutdown. Main thread only.
class GlobalVarMgr_Z {
public:
    static constexpr int kBucketCount = 256;

    GlobalVarMgr_Z() = default;
    GlobalVarMgr_Z(const GlobalVarMgr_Z&) = delete;
    GlobalVarMgr_Z& operator=(const GlobalVarMgr_Z&) = delete;

    /// Binds the name to the descriptor (a binding of the same name is replaced), then adds its
    /// entry to the menu when there is one.
    void Register(std::string_view name, std::unique_ptr<TweakVarDescriptor> descriptor, PopupMenu_Z* menu);

    /// When the name is bound: removes its menu entry (menu may be null), the binding and the
    /// descriptor. An unknown name does nothing.
    void Unregister(std::string_view name, PopupMenu_Z* menu);

    /// Adds a float entry under the name's path: nothing without a menu or for a type other than "float".
    static void AddToMenu(std::string_view name, const TweakVarDescriptor& descriptor, PopupMenu_Z* menu);

    /// The descriptor bound to exactly that name, or null.
    const TweakVarDescriptor* Find(std::string_view name) const;

    /// The bucket of a name: low byte of its block key, so letter case does not matter here.
    static int BucketOf(std::string_view name);

private:
    struct Binding {
        std::string name;
        std::unique_ptr<TweakVarDescriptor> descriptor;
    };

    /// New bindings go to the front of their bucket.
    std::array<std::forward_list<Binding>, kBucketCount> buckets;
};
