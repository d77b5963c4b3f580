/*
 * Fills and queries the vehicle catalogue, a vector of records addressed by index. Script words
 * become numbers through small tables, and mesh names become keys through NameKeyOf. Parameter
 * values gather in one scratch block shared by the calls: SetParamLine with index 0 picks the
 * vehicle, the lines after it fill the block, and EndParamLines packs it into the record. Lookups
 * are linear and give the first match or -1; At turns an index out of range into null, which the
 * setters built on it ignore.
 */
#include "game/vehicles/VehiclesDataMgr_G.h"

#include "engine/io/Pack_Z.h"
#include "engine/kernel/AsciiText.h"
#include "engine/kernel/Log_Z.h"

#include <cstdio>
#include <cstring>

namespace {

struct WordValue {
    const char* word;
    int32_t value;
};

// NONE shares the value 2 with MUSCLE, so a record cannot tell which of the two words it was read
// from.
constexpr WordValue kClassWords[] = {
    {"BUGGY", 0}, {"BIKE", 1},  {"MUSCLE", 2},   {"QUAD", 3},    {"SUV", 4},
    {"TRUCK", 5}, {"HYDRO", 6}, {"DRAGSTER", 7}, {"UNKNOWN", -1}, {"NONE", 2},
};

constexpr WordValue kSubKindWords[] = {
    {"BUGGY", 0}, {"BUGGY_ROAD", 1}, {"MBIKE", 2}, {"MBIKE_SPORT", 3}, {"MBIKE_CHOPPER", 4}, {"MBIKE_TRAIL", 5},
    {"MUSCLE", 6}, {"QUAD", 7},      {"QUAD_TRAIL", 8}, {"SUV", 9},     {"TRUCK", 10},
};

constexpr WordValue kGpsProfileWords[] = {{"TRUCK", 1}, {"BUGGY", 2}, {"X4X4", 3}, {"MBIKE", 4}, {"VAV", 5}};

// Leaves out untouched when no entry matches, so callers that need a fallback put it there first.
template <size_t N>
bool LookUpWord(const WordValue (&table)[N], const char* word, int32_t& out)
{
    for (const WordValue& entry : table) {
        if (EqualsIgnoringCase(word, entry.word)) {
            out = entry.value;
            return true;
        }
    }
    return false;
}

} // namespace

int32_t VehiclesDataMgr_G::ReadCategory(const char* word)
{
    int32_t value = kDefaultCategory;
    if (!LookUpWord(kClassWords, word, value))
        MessageBoxF(0, "", "Type Inconnu %s", word);
    return value;
}

int32_t VehiclesDataMgr_G::ReadClass(const char* word)
{
    if (EqualsIgnoringCase(word, "OFF"))
        return 0;
    if (EqualsIgnoringCase(word, "ROAD"))
        return 1;
    return kAnyClass;
}

int32_t VehiclesDataMgr_G::ReadSubKind(const char* word)
{
    // Unlike a class word, an unknown sub-kind word gives its fallback without a message.
    int32_t value = VehicleInfo::kSubKindUnset;
    LookUpWord(kSubKindWords, word, value);
    return value;
}

int32_t VehiclesDataMgr_G::AddVehicle(const char* meshName, const char* classWord, const char* roadWord,
                                      int32_t numberA, const char* pictureName, int32_t labelTextId, int32_t tier,
                                      const char* subKindWord)
{
    // Growing the vector may move the records, so a pointer got from At must not be kept across
    // this call. A repeated mesh name still adds a record, but key lookups go on finding the
    // earlier one.
    VehicleInfo& info = entries.emplace_back();
    info.meshKey = NameKeyOf(meshName);
    info.vehicleClass = ReadCategory(classWord);
    info.roadKind = ReadClass(roadWord);
    info.infoNumberA = numberA;
    // Cuts an overlong name yet still ends it with a zero, which the string compare in
    // FindByDisplayName relies on.
    std::snprintf(info.pictureName, sizeof(info.pictureName), "%s", pictureName);
    info.labelTextId = labelTextId;
    info.tier = tier;
    info.subKind = ReadSubKind(subKindWord);
    info.offlineLivery = info.offlineColour = info.onlineLivery = info.onlineColour = 0;
    return Count() - 1;
}

void VehiclesDataMgr_G::SetParamKeys(int32_t index, const char* const (&names)[VehicleInfo::kParamKeyCount])
{
    VehicleInfo* info = At(index);
    if (info == nullptr)
        return;
    // A skipped key keeps the value it already had; naming NAME_NULL does not clear it.
    for (int32_t i = 0; i < VehicleInfo::kParamKeyCount; ++i) {
        // The last three may be left out by a word naming no object.
        if (i >= 3 && std::strstr(names[i], "NAME_NULL") != nullptr)
            continue;
        info->paramKeys[i] = NameKeyOf(names[i]);
    }
}

void VehiclesDataMgr_G::SetParamLine(int32_t index, const char* word, float value)
{
    // Entries that no line sets are packed as 0. Only EndParamLines empties the block, so naming
    // another vehicle before that keeps the values set so far.
    if (paramBlock.empty())
        paramBlock.assign(kParamEntries, 0.0f);
    if (index == 0) {
        // An unknown mesh gives -1, which drops the lines that follow until an index 0 line names
        // a known vehicle.
        paramVehicle = IndexOfVehicle(NameKeyOf(word));
        return;
    }
    // Lines before a known vehicle, and indices outside the block (678 is a spare line of the
    // scripts), keep nothing.
    if (paramVehicle < 0 || index < 1 || index > kParamEntries)
        return;
    // Lines count from 1 and slots from 0: entry 677 lands in slot 676, the last one.
    paramBlock[static_cast<size_t>(index - 1)] = value;
}

void VehiclesDataMgr_G::EndParamLines()
{
    VehicleInfo* info = At(paramVehicle);
    if (info == nullptr || paramBlock.empty())
        return;
    Pack_Z pack;
    // Packs the raw bytes of the floats, 677 x 4 = 2708 with 4-byte floats, so a reader of the
    // unpacked block depends on this order and size.
    pack.Pack(reinterpret_cast<const uint8_t*>(paramBlock.data()),
              static_cast<uint32_t>(paramBlock.size() * sizeof(float)));
    info->packedParams.assign(pack.Output(), pack.Output() + pack.PackedSize());
    // The empty block makes the next SetParamLine start from zeros again, and -1 keeps stray lines
    // away from the finished vehicle.
    paramBlock.clear();
    paramVehicle = -1;
}

int32_t VehiclesDataMgr_G::IndexOfVehicle(NameKey_Z key) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].meshKey == key)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t VehiclesDataMgr_G::Find(int32_t category, int32_t vehicleClass, int32_t number) const
{
    for (size_t i = 0; i < entries.size(); ++i) {
        const VehicleInfo& entry = entries[i];
        // The parameter category is matched with the field vehicleClass, and the parameter
        // vehicleClass with roadKind. The match is exact: kAnyClass finds only records whose road
        // kind is 2 and is no wildcard.
        if (entry.vehicleClass == category && entry.roadKind == vehicleClass && entry.infoNumberA == number)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t VehiclesDataMgr_G::FindByDisplayName(const char* name) const
{
    for (size_t i = 0; i < entries.size(); ++i) {
        // Case counts here, and the stored name is the cut one, so a longer name matches nothing.
        if (std::strcmp(entries[i].pictureName, name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const VehicleInfo* VehiclesDataMgr_G::At(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        return nullptr;
    return &entries[static_cast<size_t>(index)];
}

VehicleInfo* VehiclesDataMgr_G::At(int32_t index)
{
    return const_cast<VehicleInfo*>(static_cast<const VehiclesDataMgr_G*>(this)->At(index));
}

void VehiclesDataMgr_G::SetUnlocked(int32_t index, bool flag)
{
    if (VehicleInfo* entry = At(index))
        entry->SetUnlocked(flag, alwaysLiveries);
}

void VehiclesDataMgr_G::SetOwned(int32_t index, bool flag)
{
    if (VehicleInfo* entry = At(index))
        entry->SetOwned(flag, alwaysLiveries);
}

int32_t VehiclesDataMgr_G::UnlockRewardVehicle(NameKey_Z raceKey)
{
    if (raceKey == 0)
        return -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        VehicleInfo& entry = entries[i];
        // Owned records are passed over, so two vehicles with the same reward race go out one by
        // one, the second at a later end of that race.
        if (entry.owned != 0 || entry.rewardRaceKey == 0 || entry.rewardRaceKey != raceKey)
            continue;
        entry.SetUnlocked(true, alwaysLiveries);
        entry.SetOwned(true, alwaysLiveries);
        return static_cast<int32_t>(i);
    }
    return -1;
}

void VehiclesDataMgr_G::UnlockAllVehicles(bool lock)
{
    // The flag is inverted on the way: passing false unlocks.
    for (VehicleInfo& entry : entries)
        entry.SetUnlocked(!lock, alwaysLiveries);
}

void VehiclesDataMgr_G::OwnAllVehicles()
{
    for (VehicleInfo& entry : entries)
        entry.SetOwned(true, alwaysLiveries);
}

int32_t VehiclesDataMgr_G::CountOwnedVehicles() const
{
    return CountIf([](const VehicleInfo& entry) { return entry.owned != 0; });
}

int32_t VehiclesDataMgr_G::CountKnownVehicles() const
{
    return CountIf([](const VehicleInfo& entry) { return entry.vehicleClass != kUnknownCategory; });
}

int32_t VehiclesDataMgr_G::CountUnlockedKnownVehicles() const
{
    return CountIf([](const VehicleInfo& e) { return e.unlocked != 0 && e.vehicleClass != kUnknownCategory; });
}

int32_t VehiclesDataMgr_G::CountOwnedKnownVehicles() const
{
    return CountIf([](const VehicleInfo& e) { return e.owned != 0 && e.vehicleClass != kUnknownCategory; });
}

int32_t VehiclesDataMgr_G::FavouriteVehicle() const
{
    int32_t favourite = -1;
    float most = 0.0f;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The strict comparison keeps the earlier of equals: usages 0, 5, 5 give index 1.
        if (entries[i].usage > most) {
            most = entries[i].usage;
            favourite = static_cast<int32_t>(i);
        }
    }
    return favourite;
}

bool VehiclesDataMgr_G::ReadGpsProfile(const char* word, int32_t& profile)
{
    return LookUpWord(kGpsProfileWords, word, profile);
}

int32_t VehiclesDataMgr_G::FindDefaultVehicle(int32_t editionMode) const
{
    constexpr int32_t kPublicDemo = 2;
    return IndexOfVehicle(NameKeyOf(editionMode == kPublicDemo ? "MESH_ID_BIKE_OFF_2" : "MESH_ID_BUGGY_OFF_3"));
}

void VehiclesDataMgr_G::UnlockLivery(int32_t index, int32_t livery)
{
    VehicleInfo* entry = At(index);
    // One bit per livery: livery 3 adds 8, and repeating the call changes nothing.
    if (entry != nullptr && livery >= 0 && livery < kLiveryCount)
        entry->unlockedLiveries = static_cast<uint8_t>(entry->unlockedLiveries | (1u << livery));
}

void VehiclesDataMgr_G::ReleaseLivery(int32_t index, int32_t livery)
{
    VehicleInfo* entry = At(index);
    if (entry != nullptr && livery >= 0 && livery < kLiveryCount)
        entry->releasedLiveries = static_cast<uint8_t>(entry->releasedLiveries | (1u << livery));
}

int32_t VehiclesDataMgr_G::FindByNameKey(uint32_t key) const
{
    const int32_t byMesh = IndexOfVehicle(key);
    if (byMesh >= 0)
        return byMesh;
    // Runs only after the whole catalogue had no mesh match, so a mesh key wins over a picture
    // name even in an earlier record.
    for (size_t i = 0; i < entries.size(); ++i)
        if (NameKeyOf(entries[i].pictureName) == key)
            return static_cast<int32_t>(i);
    return -1;
}

bool VehiclesDataMgr_G::IsUnlocked(int32_t index) const
{
    const VehicleInfo* entry = At(index);
    return entry != nullptr && entry->unlocked != 0;
}
