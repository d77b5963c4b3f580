#pragma once

#include "engine/scene/ManipulatorDraw_Z.h"

#include <cstdint>

/// The loading display; in its least form it holds the 16 entries its creator sets.
/// Created by the class manager; main thread.
class LoadingDraw_C : public ManipulatorDraw_Z {
public:
    static constexpr int kEntryCount = 16;

    struct Entry {
        float scaleA = 1.0f;
        float scaleB = 1.0f;
        int32_t indexA = -1;
        int32_t indexB = -1;
    };

    Entry entries[kEntryCount];
};
