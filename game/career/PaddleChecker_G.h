#pragma once

#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

/// Watches the four pads (connection and the profile signed in on each) in its least form: the
/// pad records its creator sets. Created by the class manager; main thread; seconds.
class PaddleChecker_G : public Manipulator_Z {
public:
    static constexpr int kPadCount = 4;

    struct Pad {
        int32_t number = 0;
        int32_t wordA = -1;
        int32_t wordB = -1;
        float stamp = 0.0f;         ///< the global clock when the record was last set
        uint32_t flags = 0;
        int32_t padIndex = -1;
        uint8_t bound = 0;
        uint8_t lost = 0;
    };

    /// Numbers the pads 0 to 3 and stamps them with the global clock.
    PaddleChecker_G();
    void Update(float) override {}

    Pad pads[kPadCount];
};
