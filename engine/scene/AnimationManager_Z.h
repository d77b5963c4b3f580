#pragma once

#include "engine/scene/AnimNameTable.h"

#include <cstdint>

/// Keeps the animations and their channel names. The kernel creates it in gData.animationManager
/// at start-up; so far it holds the two bone-name tables that skeletons look their named bones up
/// in (the game enters its names at start-up). Main thread.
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

private:
    AnimNameTable boneNames[kBoneNameTables];
};
