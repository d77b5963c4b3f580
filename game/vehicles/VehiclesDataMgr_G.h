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
    /// The vehicle a player gets when none is chosen: the first; -1 for an empty catalogue.
    int32_t FindDefaultVehicle() const { return entries.empty() ? -1 : 0; }
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    /// The record of that index; null out of range.
    const VehicleInfo* At(int32_t index) const;

    /// The vehicle becomes unlocked and owned; nothing for an index out of range.
    void UnlockVehicle(int32_t index);
    /// Livery 0 to 4 of the vehicle unlocked, or released; nothing out of range.
    void UnlockLivery(int32_t index, int32_t livery);
    void ReleaseLivery(int32_t index, int32_t livery);

    /// A std::vector rather than the engine's array: the records own their packed blocks.
    std::vector<VehicleInfo> entries;
    /// The vehicle the game starts with (-1: the default).
    int32_t startVehicle = -1;
    /// Set once every vehicle was unlocked at once ("UnlockAll").
    uint8_t allUnlocked = 0;

private:
    VehicleInfo* At(int32_t index);

    /// The block being filled (empty between vehicles) and its vehicle.
    std::vector<float> paramBlock;
    int32_t paramVehicle = -1;
};
