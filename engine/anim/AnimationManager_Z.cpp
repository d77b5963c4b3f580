/*
 * Keeps the run-wide tables that are addressed by index: name slots, counted skeleton types, banks
 * of animations per object, and two pairs of fired-event lists. Indexes stay valid because entries
 * are not shifted: a freed skeleton type leaves a hole that a later acquire refills, and banks are
 * only appended. Events are written to one list of a pair and read from the other until
 * SwapFiredLists exchanges the two.
 */
#include "engine/anim/AnimationManager_Z.h"

#include <cstdio>
#include <utility>

// The seeding order fixes slot numbers that are constants elsewhere: HIPS has to stay the 26th
// name to land in slot 25, which is Animation_Z::kRootSlot.
AnimationManager_Z::AnimationManager_Z()
{
    for (const char* name : kFirstBoneNames)
        boneNames.IndexOf(NameKeyOf(name));
    for (int32_t n = 1; n <= kDynamicSlotCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof(name), "DYN%d", n);
        boneNames.IndexOf(NameKeyOf(name));
    }
    for (const char* name : kPartNames)
        partNames.IndexOf(NameKeyOf(name));
}

AnimationManager_Z::~AnimationManager_Z() = default;

void AnimationManager_Z::MarkAll(HandleManager_Z& handles)
{
    ClassNameResManager_Z::MarkAll(handles);
    for (size_t i = 0; i < skelTypes.size(); ++i)
        if (skelTypeUsed[i] && skelTypes[i].referenceRoot)
            BoneNode_Z::MarkTree(*skelTypes[i].referenceRoot);
}

void AnimationManager_Z::Minimize()
{
    ClassNameResManager_Z::Minimize();
    boneNames.Compact();
    partNames.Compact();
    morphNames.Compact();
    // Only the tail may go, since callers hold indexes: with used flags 1,0,1,0,0 the last two
    // entries are dropped and the hole at 1 stays.
    while (!skelTypes.empty() && !skelTypeUsed.back()) {
        skelTypes.pop_back();
        skelTypeUsed.pop_back();
    }
    skelTypes.shrink_to_fit();
}

int32_t AnimationManager_Z::AcquireSkelType(NameKey_Z key)
{
    int32_t freeIndex = -1;
    // The scan goes on past the first hole because the name may stand behind it; stopping early
    // would give one name two entries.
    for (size_t i = 0; i < skelTypes.size(); ++i) {
        if (skelTypeUsed[i] && skelTypes[i].nameKey == key) {
            ++skelTypes[i].useCount;
            return static_cast<int32_t>(i);
        }
        if (!skelTypeUsed[i] && freeIndex < 0)
            freeIndex = static_cast<int32_t>(i);
    }
    // Growing can move the entries, so a pointer from GetSkelType must not be kept across an
    // acquire.
    if (freeIndex < 0) {
        freeIndex = static_cast<int32_t>(skelTypes.size());
        skelTypes.emplace_back();
        skelTypeUsed.push_back(false);
    }
    SkelTypeEntry& entry = skelTypes[static_cast<size_t>(freeIndex)];
    entry = SkelTypeEntry();
    entry.nameKey = key;
    entry.useCount = 1;
    skelTypeUsed[static_cast<size_t>(freeIndex)] = true;
    ++skelTypesUsed;
    return freeIndex;
}

void AnimationManager_Z::ReleaseSkelType(int32_t index)
{
    SkelTypeEntry* entry = GetSkelType(index);
    if (entry == nullptr || --entry->useCount > 0)
        return;
    *entry = SkelTypeEntry();
    skelTypeUsed[static_cast<size_t>(index)] = false;
    --skelTypesUsed;
}

SkelTypeEntry* AnimationManager_Z::GetSkelType(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= skelTypes.size() || !skelTypeUsed[static_cast<size_t>(index)])
        return nullptr;
    return &skelTypes[static_cast<size_t>(index)];
}

int32_t AnimationManager_Z::AddBank(NameKey_Z objectKey)
{
    const int32_t found = FindBank(objectKey);
    if (found >= 0)
        return found;
    // This can move the banks too: keep the index, not the pointer from GetBank.
    banks.push_back(AnimBank{objectKey, Handle_Z(), {}});
    return static_cast<int32_t>(banks.size()) - 1;
}

int32_t AnimationManager_Z::FindBank(NameKey_Z objectKey) const
{
    for (size_t i = 0; i < banks.size(); ++i) {
        if (banks[i].objectKey == objectKey)
            return static_cast<int32_t>(i);
    }
    return -1;
}

AnimationManager_Z::AnimBank* AnimationManager_Z::GetBank(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= banks.size())
        return nullptr;
    return &banks[static_cast<size_t>(index)];
}

Handle_Z AnimationManager_Z::FindAnim(int32_t bank, int32_t key) const
{
    if (bank < 0 || static_cast<size_t>(bank) >= banks.size())
        return Handle_Z();
    const auto& animations = banks[static_cast<size_t>(bank)].animations;
    const auto it = animations.find(key);
    return it == animations.end() ? Handle_Z() : it->second;
}

const FiredEventRecord& AnimationManager_Z::GetFiredRecord(int32_t index) const
{
    // The reference holds its record only until the next swap, which hands this list to the
    // writers and clears it.
    if (index < 0 || index >= kFiredCapacity || index >= readList->GetCount())
        return blankRecord;
    return (*readList)[index];
}

void AnimationManager_Z::SwapFiredLists()
{
    std::swap(readList, writeList);
    writeList->Clear();
    std::swap(secondReadList, secondWriteList);
    secondWriteList->Clear();
}
