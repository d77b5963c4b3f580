#pragma once

#include <cstdint>

/// Symbol counts of one context of the arithmetic coder: byte values 0 to 255 and the end symbol
/// 256. In an adaptive table the slot of byte value 254 doubles as the escape to the uniform table;
/// counts are never rescaled, so a total must stay at or below 2^29 for the coder's unit to stay 1 or more.
struct FrequencyTable {
    static constexpr int kSymbolCount = 257;
    static constexpr int kEscapeSymbol = 254;
    static constexpr int kEndSymbol = 256;

    uint32_t count[kSymbolCount];
    uint32_t total;
    bool uniform;

    /// Only the escape and the end symbol counted once.
    void ResetAdaptive()
    {
        for (uint32_t& c : count)
            c = 0;
        count[kEscapeSymbol] = 1;
        count[kEndSymbol] = 1;
        total = 2;
        uniform = false;
    }

    /// Every symbol counted once; never changes afterwards.
    void ResetUniform()
    {
        for (uint32_t& c : count)
            c = 1;
        total = kSymbolCount;
        uniform = true;
    }
};
