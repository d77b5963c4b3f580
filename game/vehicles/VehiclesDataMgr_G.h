#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "game/vehicles/VehicleInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The vehicle catalogue: every vehicle the game knows, one VehicleInfo record each, in the order
/// of the "AddVehicleInfo" lines; a record's index is the model index used everywhere. Records
/// are never removed while the game runs. It also keeps the build state of the parameter-block
/// lines ("VehiclePP"). Held by the game module; main thread.
class VehiclesDataMgr_G {
public:
    using Entry = VehicleInfo;
    static constexpr int32_t kUnknownCategory = -1;
    static constexpr int32_t kDefaultCategory = 2;
    static constexpr int32_t kAnyClass = 2;
    static constexpr size_t kDisplayChars = VehicleInfo::kPictureChars;
    static constexpr int32_t kLiveryCount = VehicleInfo::kLiveryCount;
    /// Entries of a parameter block, numbered 1 to kParamEntries on the "VehiclePP" lines.
    static constexpr int32_t kParamEntries = 677;

    /// The vehicle class of a word, without regard to case ("BUGGY" 0, "BIKE" 1, "MUSCLE" 2,
    /// "QUAD" 3, "SUV" 4, "TRUCK" 5, "HYDRO" 6, "DRAGSTER" 7, "UNKNOWN" -1, "NONE" 2); another word
    /// is reported in the message box "Type Inconnu %s" and gives 2.
    static int32_t ReadCategory(const char* word);
    /// The road kind of a word, without regard to case: "OFF" 0, "ROAD" 1, anything else 2.
    static int32_t ReadClass(const char* word);
    /// The sub-kind of a word ("BUGGY" 0 ... "TRUCK" 10); -1 for another word.
    static int32_t ReadSubKind(const char* word);

    /// Appends a record: mesh key of the mesh name, class and road kind words, number A, picture
    /// name (cut to 31 characters), label text number, tier and sub-kind word; its index.
    int32_t AddVehicle(const char* meshName, const char* classWord, const char* roadWord, int32_t numberA,
                       const char* pictureName, int32_t labelTextId, int32_t tier, const char* subKindWord);
    /// Parameter keys 0 to 2 from names 0 to 2; keys 3 to 5 from names 3 to 5, each unless its
    /// name holds "NAME_NULL". Nothing for an index out of range.
    void SetParamKeys(int32_t index, const char* const (&names)[VehicleInfo::kParamKeyCount]);

    /// One "VehiclePP index word" line (value: the word's number). Index 0 makes the record of
    /// the word's mesh key the current vehicle (none when absent); 1 to 677 set that entry while a
    /// vehicle is current; any other index keeps nothing.
    void SetParamLine(int32_t index, const char* word, float value);
    /// "EndOfVehiclePP": packs the block into the current vehicle, replacing its packed block,
    /// and ends the vehicle; nothing without a current vehicle.
    void EndParamLines();
    /// The record whose parameter lines are being read, or -1.
    int32_t CurrentParamVehicle() const { return paramVehicle; }

    /// The first record whose mesh key is key; -1 when none.
    int32_t IndexOfVehicle(NameKey_Z key) const;
    /// The first record with that class, road kind and number A; -1 when none.
    int32_t Find(int32_t category, int32_t vehicleClass, int32_t number) const;
    /// The first record whose picture name is name; -1 when none.
    int32_t FindByDisplayName(const char* name) const;
    /// The first record whose mesh key, or else the key of whose picture name, is key; -1 when none.
    int32_t FindByNameKey(uint32_t key) const;
    /// Whether the entry is unlocked; false out of range.
    bool IsUnlocked(int32_t index) const;
    /// The vehicle a player gets when none is chosen: "MESH_ID_BIKE_OFF_2" in the public demo
    /// (edition mode 2), else "MESH_ID_BUGGY_OFF_3"; -1 when the catalogue lacks it.
    int32_t FindDefaultVehicle(int32_t editionMode = 0) const;
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    /// The record of that index; null out of range.
    const VehicleInfo* At(int32_t index) const;

    /// VehicleInfo::SetUnlocked and SetOwned of the record at index, with the catalogue's livery
    /// hook; nothing out of range.
    void SetUnlocked(int32_t index, bool flag);
    void SetOwned(int32_t index, bool flag);
    /// At a race's end: the first record, in catalogue order, that is not owned and whose reward
    /// race is that race, becomes unlocked then owned; its index, -1 when none (key 0 gives none).
    /// A race thus gives away at most one vehicle each time it ends.
    int32_t UnlockRewardVehicle(NameKey_Z raceKey);
    /// Lock flag 0 unlocks every vehicle, 1 locks every vehicle.
    void UnlockAllVehicles(bool lock);
    void OwnAllVehicles();
    int32_t CountOwnedVehicles() const;
    /// Records whose class is known (not -1), and of those the unlocked and the owned ones.
    int32_t CountKnownVehicles() const;
    int32_t CountUnlockedKnownVehicles() const;
    int32_t CountOwnedKnownVehicles() const;
    /// The record with the greatest usage above 0, the first of equal maxima; -1 when none.
    int32_t FavouriteVehicle() const;
    /// The GPS profile of a word, without regard to case ("TRUCK" 1, "BUGGY" 2, "X4X4" 3, "MBIKE"
    /// 4, "VAV" 5); false for another word.
    static bool ReadGpsProfile(const char* word, int32_t& profile);
    /// Livery 0 to 4 of the vehicle unlocked, or released; nothing out of range.
    void UnlockLivery(int32_t index, int32_t livery);
    void ReleaseLivery(int32_t index, int32_t livery);

    /// A std::vector rather than the engine's array: the records own their packed blocks.
    std::vector<VehicleInfo> entries;
    /// The vehicle the game starts with (-1: the default).
    int32_t startVehicle = -1;
    /// Set once every vehicle was unlocked at once ("UnlockAll").
    uint8_t allUnlocked = 0;
    /// What unlocks a vehicle's "ALWAYS" hub liveries; filled by the game module.
    AlwaysLiveryUnlock alwaysLiveries = nullptr;

    /// The record of that index; null out of range.
    VehicleInfo* At(int32_t index);

private:
    template <class Test>
    int32_t CountIf(Test test) const
    {
        int32_t count = 0;
        for (const VehicleInfo& entry : entries)
            count += test(entry) ? 1 : 0;
        return count;
    }

    /// The block being filled (empty between vehicles) and its vehicle.
    std::vector<float> paramBlock;
    int32_t paramVehicle = -1;
};
