#include "game/vehicles/VehiclesDataMgr_G.h"

#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstring>

namespace {

struct CategoryWord {
    const char* word;
    int32_t category;
};

// The words whose number is not fixed by the vehicle scripts take the free numbers after the
// five fixed categories, in the order the scripts list them.
constexpr CategoryWord kCategoryWords[] = {
    {"MUSCLE", 2}, {"SUV", 4},   {"QUAD", 3},     {"BUGGY", 0},    {"BIKE", 1},
    {"TRUCK", 5},  {"HYDRO", 6}, {"DRAGSTER", 7}, {"UNKNOWN", -1},
};

} // namespace

int32_t VehiclesDataMgr_G::ReadCategory(const char* word)
{
    for (const CategoryWord& entry : kCategoryWords) {
        if (std::strcmp(word, entry.word) == 0)
            return entry.category;
    }
    if (std::strcmp(word, "NONE") != 0)
        MessageBoxF(0, "Vehicle", "Type Inconnu %s", word);
    return kDefaultCategory;
}

int32_t VehiclesDataMgr_G::ReadClass(const char* word)
{
    if (std::strcmp(word, "OFF") == 0)
        return 0;
    if (std::strcmp(word, "ROAD") == 0)
        return 1;
    return kAnyClass;
}

int32_t VehiclesDataMgr_G::Find(int32_t category, int32_t vehicleClass, int32_t number) const
{
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.category == category && entry.vehicleClass == vehicleClass && entry.number == number)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t VehiclesDataMgr_G::FindByDisplayName(const char* name) const
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (std::strcmp(entries[i].displayName, name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

VehiclesDataMgr_G::Entry* VehiclesDataMgr_G::At(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        return nullptr;
    return &entries[static_cast<size_t>(index)];
}

void VehiclesDataMgr_G::UnlockVehicle(int32_t index)
{
    if (Entry* entry = At(index)) {
        entry->unlocked = 1;
        entry->owned = 1;
    }
}

void VehiclesDataMgr_G::UnlockLivery(int32_t index, int32_t livery)
{
    Entry* entry = At(index);
    if (entry != nullptr && livery >= 0 && livery < kLiveryCount)
        entry->unlockedLiveries = static_cast<uint8_t>(entry->unlockedLiveries | (1u << livery));
}

void VehiclesDataMgr_G::ReleaseLivery(int32_t index, int32_t livery)
{
    Entry* entry = At(index);
    if (entry != nullptr && livery >= 0 && livery < kLiveryCount)
        entry->releasedLiveries = static_cast<uint8_t>(entry->releasedLiveries | (1u << livery));
}

int32_t VehiclesDataMgr_G::FindByNameKey(uint32_t key) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (NameKeyOf(entries[i].displayName) == key)
            return static_cast<int32_t>(i);
    return -1;
}

bool VehiclesDataMgr_G::IsUnlocked(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < entries.size() && entries[static_cast<size_t>(index)].unlocked != 0;
}
