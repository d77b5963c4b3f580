#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/AnimNameTable.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

/// Keeps the animations and their channel names. The kernel creates it in gData.animationManager
/// at start-up; so far it holds the two bone-name tables that skeletons look their named bones up
/// in (the game enters its names at start-up), the animation banks of the objects and the two
/// symbol-bank tables through which messages name animations. Main thread.
class AnimationManager_Z {
public:
    AnimationManager_Z() = default;
    virtual ~AnimationManager_Z();
    AnimationManager_Z(const AnimationManager_Z&) = delete;
    AnimationManager_Z& operator=(const AnimationManager_Z&) = delete;

    static constexpr int kBoneNameTables = 2;
    /// Table 0 or 1.
    AnimNameTable& BoneNames(int table) { return boneNames[table]; }
    const AnimNameTable& BoneNames(int table) const { return boneNames[table]; }

    /// The animations of one object: animation key to animation, and the object's animation
    /// resource (its sequence).
    struct AnimBank {
        NameKey_Z objectKey = 0;
        Handle_Z resource;
        std::unordered_map<int32_t, Handle_Z> animations;
    };

    /// The bank of an object's name key, created when absent; answers its index.
    int32_t AddBank(NameKey_Z objectKey);
    /// The index of the bank of an object's name key, -1 when absent (nothing is added).
    int32_t FindBank(NameKey_Z objectKey) const;
    AnimBank* GetBank(int32_t index);
    /// The animation of key in bank index; a null handle when either is unknown.
    Handle_Z FindAnim(int32_t bank, int32_t key) const;

    /// Symbol-bank tables 0 and 1: a message value indexes them; the default entry answers
    /// indexes beyond a table.
    static constexpr int kSymbolTables = 2;
    std::vector<int32_t> symbolBanks[kSymbolTables];
    int32_t defaultSymbolBank = 0;

private:
    AnimNameTable boneNames[kBoneNameTables];
    std::vector<AnimBank> banks;
};
