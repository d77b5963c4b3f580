#pragma once

#include <cstdint>

/// The engine-wide state word that code far apart sets and reads. Bit 14 (kCutSceneViewport) is
/// set and cleared by cut-scene events (104 and 105) for the viewport code. Main thread.
struct EngineStateFlags {
    static constexpr uint32_t kCutSceneViewport = 0x4000;
    uint32_t bits = 0;
};
EngineStateFlags& GetEngineStateFlags();
