#pragma once

#include <cstdint>

/// One footstep effect and when it plays: any-of, all-of and none-of masks over the ground word
/// and over the state word.
struct FootstepEffect {
    const char* name;
    uint32_t anyGround;
    uint32_t anyState;
    uint32_t allGround;
    uint32_t allState;
    uint32_t noneGround;
    uint32_t noneState;

    /// Whether the words call for the effect.
    bool Matches(uint32_t ground, uint32_t state) const
    {
        return ((ground & anyGround) | (state & anyState)) != 0 && (ground & allGround) == allGround &&
               (state & allState) == allState && ((ground & noneGround) | (state & noneState)) == 0;
    }
};

/// The state word's bits: a running state, a waiting state and the mover on the ground.
constexpr uint32_t kFootstepStateRunning = 0x80000000u;
constexpr uint32_t kFootstepStateWaiting = 0x8000000u;
constexpr uint32_t kFootstepStateOnGround = 0x100000u;
/// An any-state bit that starts the effect instead of resetting it.
constexpr uint32_t kFootstepStartsFresh = 0x400000u;

constexpr FootstepEffect kFootstepEffectTable[] = {
    {"FX_RunGrass", 0, 0xC0000000u, 0x30000u, 0x100000u, 0, 0x8000000u},
    {"FX_Slide", 0, 0x20000u, 0x100000u, 0x100000u, 0, 0xC9000000u},
    {"FX_RunEarth", 0, 0xC0000000u, 0, 0x100000u, 0, 0x9000000u},
    {"FX_RunEarthMouse", 0, 0x81000000u, 0x20000u, 0x100000u, 0, 0x48000000u},
};
constexpr int32_t kFootstepEffectCount = static_cast<int32_t>(sizeof kFootstepEffectTable / sizeof kFootstepEffectTable[0]);
static_assert(kFootstepEffectCount <= 32, "the running effects are kept as bits of one word");
