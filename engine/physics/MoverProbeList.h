#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The probe spheres of one free move: centres relative to the mover's position, with their
/// radii. Ten at most; a full list overwrites its last entry, so the body sphere that is added
/// last is never lost. Lives on the caller's stack.
struct MoverProbeList {
    static constexpr int32_t kCapacity = 10;

    struct Probe {
        Vec3f centre;
        float radius = 0.0f;
    };

    Probe probes[kCapacity];
    int32_t count = 0;

    void Add(const Vec3f& centre, float radius)
    {
        const int32_t index = count < kCapacity ? count++ : kCapacity - 1;
        probes[index] = Probe{centre, radius};
    }
};
