#pragma once

#include <cstdint>
#include <vector>

/// A hub of the career map. In its least form it carries only its number; the hub definition
/// commands that fill the list (spawn, target, entries) come with the career's hubs.
struct HubInfo {
    int32_t number = 0;

    /// The global hub list, in definition order. Main thread.
    static std::vector<HubInfo>& List();
    /// The hub at that index of the list; null when the index is out of range.
    static const HubInfo* At(int32_t index);
};
