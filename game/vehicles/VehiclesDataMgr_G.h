#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// The vehicle catalogue: every vehicle the player may drive, with its category, class, number
/// and display name. In its least form the entries are filled by whoever defines vehicles; the
/// catalogue's own definition commands come with the vehicles. Main thread.
class VehiclesDataMgr_G {
public:
    static constexpr int32_t kUnknownCategory = -1;
    static constexpr int32_t kDefaultCategory = 2;
    static constexpr int32_t kAnyClass = 2;
    static constexpr size_t kDisplayChars = 64;

    struct Entry {
        int32_t category = kDefaultCategory;
        int32_t vehicleClass = kAnyClass;
        int32_t number = 0;
        char displayName[kDisplayChars] = {};
        uint8_t unlocked = 0;
        uint8_t owned = 0;
        /// Bit i: livery i is unlocked, and released (offered to the player).
        uint8_t unlockedLiveries = 0;
        uint8_t releasedLiveries = 0;
    };

    /// The liveries that the unlock operations reach: 0 to 4.
    static constexpr int32_t kLiveryCount = 5;

    /// The category of a word ("MUSCLE" 2, "SUV" 4, "QUAD" 3, "BUGGY" 0, "TRUCK" 5, "UNKNOWN" -1 ...);
    /// another word is reported in a message box (unless it is "NONE") and gives 2.
    static int32_t ReadCategory(const char* word);
    /// "OFF" 0, "ROAD" 1, anything else 2.
    static int32_t ReadClass(const char* word);

    /// The first entry with that category, class and number; -1 when none.
    int32_t Find(int32_t category, int32_t vehicleClass, int32_t number) const;
    /// The first entry whose display name is name; -1 when none.
    int32_t FindByDisplayName(const char* name) const;
    /// The first entry whose display name has that name key; -1 when none.
    int32_t FindByNameKey(uint32_t key) const;
    /// Whether the entry is unlocked; false out of range.
    bool IsUnlocked(int32_t index) const;
    /// The vehicle a player gets when none is chosen: the first; -1 for an empty catalogue.
    int32_t FindDefaultVehicle() const { return entries.empty() ? -1 : 0; }
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }

    /// The vehicle becomes unlocked and owned; nothing for an index out of range.
    void UnlockVehicle(int32_t index);
    /// Livery 0 to 4 of the vehicle unlocked, or released; nothing out of range.
    void UnlockLivery(int32_t index, int32_t livery);
    void ReleaseLivery(int32_t index, int32_t livery);

    std::vector<Entry> entries;
    /// The vehicle the game starts with (-1: the default).
    int32_t startVehicle = -1;
    /// Set once every vehicle was unlocked at once ("UnlockAll").
    uint8_t allUnlocked = 0;

private:
    Entry* At(int32_t index);
};
