#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

/// One compiled script command: the code and parameters of a cut-scene event (b is never set).
/// a often holds two 16-bit halves: "low" and "high" below.
struct RtcScriptRecord {
    int32_t code = 0;
    uint32_t a = 0;
    float c = 0.0f;
    NameKey_Z d = 0;
};
