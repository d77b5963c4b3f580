#pragma once

#include "engine/anim/AnimTracks.h"

#include <cstdint>
#include <vector>

class Animation_Z;

/// A player channel's key cursors: one entry per track of the channel's animation, every index
/// 1 after a reset.
struct ChannelCursors {
    std::vector<BoneCursor> bones;
    std::vector<MaterialCursor> materials;
    std::vector<uint16_t> parts;
    std::vector<uint16_t> morphs;

    /// One entry per track of the animation, all at 1.
    void Resize(const Animation_Z& animation);
    void Reset();
};
