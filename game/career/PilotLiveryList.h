#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <vector>

/// One variant of a pilot outfit item (a head, chest, legs or whole body) with up to four colours.
struct PilotLivery {
    static constexpr int32_t kMaxColours = 4;
    /// Parts by the item name's prefix: "HEAD", "CHEST", "LEGS", "BODY"; -1 for none of them.
    enum Part : int32_t { kNoPart = -1, kHead = 0, kChest = 1, kLegs = 2, kBody = 3 };

    uint8_t unlocked = 0;
    /// The race whose end unlocks it; 0 for none.
    NameKey_Z rewardRaceKey = 0;
    int32_t part = kNoPart;
    NameKey_Z itemKey = 0;
    int32_t variant = -1;
    int32_t value = -1;
    /// Red, green, blue in 0..1.
    float colours[kMaxColours][3] = {};
    int32_t colourCount = 0;
};

/// An item of the item set: its key once, and a number kept at -1.
struct PilotLiveryItem {
    NameKey_Z itemKey = 0;
    int32_t number = -1;
};

/// The pilot liveries in command order, and the item set that holds each item once in the order
/// of first appearance. Held by the game module; main thread.
class PilotLiveryList {
public:
    /// The part of an item name by its prefix, without regard to case.
    static int32_t PartOfItem(const char* itemName);
    /// "AddPilotLivery item variant value unlock": unlock "ALWAYS" unlocks it, "NONE" leaves it
    /// locked with no reward race, another word is the race whose end unlocks it.
    PilotLivery& Add(const char* itemName, int32_t variant, int32_t value, const char* unlockWord);
    /// The colour word goes to the first entry of that item and variant; past four colours the
    /// fourth is replaced. False when no entry has them (the line changes nothing).
    bool AddColour(NameKey_Z itemKey, int32_t variant, const char* colourWord);
    /// "EndOfParsePilotLivery": every item key of the list not yet in the item set joins it.
    void EndOfParse();

    PilotLivery* FindPilotLivery(NameKey_Z itemKey, int32_t variant);
    PilotLivery* FindPilotLiveryByReward(NameKey_Z raceKey);
    int32_t CountUnlockedPilotLiveries() const;
    int32_t CountUnlockedVariants(NameKey_Z itemKey) const;
    const PilotLiveryItem* FindItemSetEntry(NameKey_Z itemKey) const;
    /// The 1-based rank, among the entries of that item in list order, of the first unlocked one;
    /// -1 when none is.
    int32_t FirstUnlockedVariantRank(NameKey_Z itemKey) const;
    /// The smallest n from 1 to 255 such that an entry of item "HEAD" n is unlocked; -1 for none.
    int32_t FirstUnlockedHead() const;
    /// At a race's end: every locked entry that the race rewards is unlocked and listed in out
    /// (emptied first); whether any was.
    bool UnlockRewardPilotLiveries(std::vector<PilotLivery*>& out, NameKey_Z raceKey);
    /// The same for one entry; whether it was unlocked now.
    static bool UnlockPilotLiveryIfReward(PilotLivery& entry, NameKey_Z raceKey);

    uint32_t Count() const { return liveries.GetCount(); }
    PilotLivery& operator[](uint32_t index) { return liveries[index]; }
    const PilotLivery& operator[](uint32_t index) const { return liveries[index]; }
    uint32_t ItemCount() const { return items.GetCount(); }
    const PilotLiveryItem& Item(uint32_t index) const { return items[index]; }
    void Clear();

private:
    DynArray_Z<PilotLivery> liveries;
    DynArray_Z<PilotLiveryItem> items;
};
