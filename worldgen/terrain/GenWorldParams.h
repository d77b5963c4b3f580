#pragma once

#include <cstdint>

/// The generation settings of one context: the decor layers' reaches and densities, the world's
/// drawing distance scale, the decor structure's reserve, the draw-item capacity and command
/// limit of the draw queue, and a few switches. The detail set doubles the reaches and scales.
struct GenWorldParams {
    static constexpr int kFloatCount = 14;

    float values[kFloatCount] = {60.0f, 60.0f, 400.0f, 400.0f, 100.0f, 30.0f, 0.033f,
                                 0.033f, 200.0f, 2.0625f, 600.0f, 100.0f, 1.0f, 1.0f};
    int32_t decorReserve = 1024;     ///< field 14
    int32_t drawItemCapacity = 5888; ///< field 15
    int32_t commandLimit = 256;      ///< field 16
    uint8_t grassSwitch = 1;         ///< byte 17
    uint8_t switches[3] = {};        ///< bytes 18 to 20
    /// The sky dome's latitude rings above the horizon and below it.
    int32_t skyRings[2] = {12, 3};

    explicit GenWorldParams(bool detail = false)
    {
        if (!detail)
            return;
        values[0] = 120.0f;
        values[1] = 120.0f;
        values[10] = 1200.0f;
        values[11] = 200.0f;
        values[12] = 2.0f;
        values[13] = 2.0f;
    }
};
