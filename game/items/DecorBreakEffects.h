#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The special effects manager's two breaking emitters, started over the box of a decor mesh a
/// prop breaks: the weather's effects manager, above the items, fills the hook at start-up; the
/// last request is kept for the logs and tests. Main thread.
struct DecorBreakEffects {
    using Hook = void (*)(const Vec3f& low, const Vec3f& high, int32_t first, int32_t second);

    static void Start(const Vec3f& low, const Vec3f& high, int32_t first, int32_t second)
    {
        lastFirst = first;
        lastSecond = second;
        if (hook != nullptr)
            hook(low, high, first, second);
    }

    static inline Hook hook = nullptr;
    static inline int32_t lastFirst = 0;
    static inline int32_t lastSecond = 0;
};
