#pragma once

#include "engine/kernel/Vec3f.h"

#include <cstdint>
#include <vector>

/// A hub of the career map: its number, where a teleport to it puts the player
/// (spawn position) and the point the player then faces. The hub definition
/// commands that fill the list (entries, volumes) come with the career's hubs.
struct HubInfo {
    int32_t number = 0;
    /// The key of the hub's name, by which the unlock rules find it.
    uint32_t nameKey = 0;
    Vec3f spawn{0.0f, 0.0f, 0.0f};
    Vec3f target{0.0f, 0.0f, 1.0f};
    /// Set by the hub unlock; the hub's races, which the hub definitions add, open with it.
    uint8_t unlocked = 0;
    /// Kept by the save: the player has been there, and its opening was announced.
    uint8_t visited = 0;
    uint8_t openAnnounced = 0;

    /// Opens the hub. The caller then asks for the career to be saved ("SaveGameData").
    void Unlock() { unlocked = 1; }

    /// The global hub list, in definition order. Main thread.
    static std::vector<HubInfo>& List();
    /// The hub at that index of the list; null when the index is out of range.
    static const HubInfo* At(int32_t index);
    /// The first hub whose number is uid; null when none.
    static const HubInfo* FindHubByUID(int32_t uid);
    /// The first hub whose name has that key; null when none.
    static const HubInfo* FindHubByNameKey(uint32_t key);
};
