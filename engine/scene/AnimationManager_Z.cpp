/*
 * Stores animations as handles in banks, one bank per object key, addressed by the index that
 * AddBank or FindBank returns.
 */
#include "engine/scene/AnimationManager_Z.h"

AnimationManager_Z::~AnimationManager_Z() = default;


int32_t AnimationManager_Z::AddBank(NameKey_Z objectKey)
{
    const int32_t found = FindBank(objectKey);
    if (found >= 0)
        return found;
    // Appending leaves the indices of earlier banks unchanged.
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
    // AddBank may move the banks, so this pointer should not be kept across it.
    return &banks[static_cast<size_t>(index)];
}

Handle_Z AnimationManager_Z::FindAnim(int32_t bank, int32_t key) const
{
    if (bank < 0 || static_cast<size_t>(bank) >= banks.size())
        return Handle_Z();
    const auto& animations = banks[static_cast<size_t>(bank)].animations;
    // find leaves the map unchanged when the key is absent.
    const auto it = animations.find(key);
    return it == animations.end() ? Handle_Z() : it->second;
}
