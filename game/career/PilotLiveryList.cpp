/*
 * Builds a flat list of outfit variants from command words, unlocks them when races end and
 * answers questions about them. Add has to come before AddColour, because a colour needs an
 * existing entry, and EndOfParse then derives the item set from the finished list. Item and race
 * names are kept as keys, not text. The searches are linear and return the first match in list
 * order, while unlocking and counting meet in each entry's unlocked byte.
 */
#include "game/career/PilotLiveryList.h"

#include "engine/kernel/AsciiText.h"
#include "game/vehicles/ColourWord.h"

#include <cstdio>
#include <iterator>
#include <string_view>

namespace {

struct PartPrefix {
    std::string_view prefix;
    int32_t part;
};
constexpr PartPrefix kPartPrefixes[] = {
    {"HEAD", PilotLivery::kHead}, {"CHEST", PilotLivery::kChest}, {"LEGS", PilotLivery::kLegs}, {"BODY", PilotLivery::kBody}};

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (FoldAscii(text[i]) != FoldAscii(prefix[i]))
            return false;
    return true;
}

// Head numbers that FirstUnlockedHead tries.
constexpr int32_t kLastHead = 255;

} // namespace

// No prefix in the table is the start of another, so the row order does not matter: "head12" gives
// kHead.
int32_t PilotLiveryList::PartOfItem(const char* itemName)
{
    for (const PartPrefix& entry : kPartPrefixes)
        if (StartsWithNoCase(itemName, entry.prefix))
            return entry.part;
    return PilotLivery::kNoPart;
}

PilotLivery& PilotLiveryList::Add(const char* itemName, int32_t variant, int32_t value, const char* unlockWord)
{
    PilotLivery entry;
    entry.part = PartOfItem(itemName);
    entry.itemKey = NameKeyOf(itemName);
    entry.variant = variant;
    entry.value = value;
    // Both reserved words are ruled out before the word is taken as a race name; "NONE" therefore
    // leaves the reward key at 0.
    if (EqualsIgnoringCase(unlockWord, "ALWAYS"))
        entry.unlocked = 1;
    else if (!EqualsIgnoringCase(unlockWord, "NONE"))
        entry.rewardRaceKey = NameKeyOf(unlockWord);
    liveries.Add(entry);
    // Hands back the element in the list, not the local entry, so that what the caller changes is
    // kept.
    return liveries[liveries.GetCount() - 1];
}

bool PilotLiveryList::AddColour(NameKey_Z itemKey, int32_t variant, const char* colourWord)
{
    PilotLivery* entry = FindPilotLivery(itemKey, variant);
    if (entry == nullptr)
        return false;
    // The first four colours take slots 0 to 3; a fifth goes to slot 3 again and colourCount stays
    // at 4.
    const int32_t slot = entry->colourCount < PilotLivery::kMaxColours ? entry->colourCount++ : PilotLivery::kMaxColours - 1;
    ReadColourWord(colourWord, entry->colours[slot]);
    return true;
}

void PilotLiveryList::EndOfParse()
{
    // The lookup sees items added earlier in this loop, so three variants of one item add one
    // item, and a second call adds nothing.
    for (const PilotLivery& entry : liveries)
        if (FindItemSetEntry(entry.itemKey) == nullptr)
            items.Add(PilotLiveryItem{entry.itemKey, -1});
}

PilotLivery* PilotLiveryList::FindPilotLivery(NameKey_Z itemKey, int32_t variant)
{
    for (PilotLivery& entry : liveries)
        if (entry.itemKey == itemKey && entry.variant == variant)
            return &entry;
    return nullptr;
}

PilotLivery* PilotLiveryList::FindPilotLiveryByReward(NameKey_Z raceKey)
{
    for (PilotLivery& entry : liveries)
        if (entry.rewardRaceKey == raceKey)
            return &entry;
    return nullptr;
}

int32_t PilotLiveryList::CountUnlockedPilotLiveries() const
{
    int32_t count = 0;
    for (const PilotLivery& entry : liveries)
        count += entry.unlocked != 0 ? 1 : 0;
    return count;
}

int32_t PilotLiveryList::CountUnlockedVariants(NameKey_Z itemKey) const
{
    int32_t count = 0;
    for (const PilotLivery& entry : liveries)
        count += entry.itemKey == itemKey && entry.unlocked != 0 ? 1 : 0;
    return count;
}

const PilotLiveryItem* PilotLiveryList::FindItemSetEntry(NameKey_Z itemKey) const
{
    for (const PilotLiveryItem& item : items)
        if (item.itemKey == itemKey)
            return &item;
    return nullptr;
}

int32_t PilotLiveryList::FirstUnlockedVariantRank(NameKey_Z itemKey) const
{
    int32_t rank = 0;
    for (const PilotLivery& entry : liveries) {
        if (entry.itemKey != itemKey)
            continue;
        // Locked entries of the item count too: locked, locked, unlocked gives 3, whatever other
        // items lie between them.
        ++rank;
        if (entry.unlocked != 0)
            return rank;
    }
    return -1;
}

int32_t PilotLiveryList::FirstUnlockedHead() const
{
    char name[16];
    for (int32_t n = 1; n <= kLastHead; ++n) {
        std::snprintf(name, sizeof(name), "%s%d", "HEAD", n);
        // A head number without entries counts 0 and the search goes on, so gaps in the numbering
        // do no harm.
        if (CountUnlockedVariants(NameKeyOf(name)) > 0)
            return n;
    }
    return -1;
}

bool PilotLiveryList::UnlockRewardPilotLiveries(std::vector<PilotLivery*>& out, NameKey_Z raceKey)
{
    out.clear();
    for (PilotLivery& entry : liveries)
        if (UnlockPilotLiveryIfReward(entry, raceKey))
            out.push_back(&entry);
    return !out.empty();
}

bool PilotLiveryList::UnlockPilotLiveryIfReward(PilotLivery& entry, NameKey_Z raceKey)
{
    // An entry that is already unlocked gives false, which keeps it from being reported twice. The
    // test for 0 keeps entries without a reward race locked even when raceKey is 0.
    if (entry.unlocked != 0 || entry.rewardRaceKey == 0 || entry.rewardRaceKey != raceKey)
        return false;
    entry.unlocked = 1;
    return true;
}

void PilotLiveryList::Clear()
{
    liveries.Clear();
    items.Clear();
}
