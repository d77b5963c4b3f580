#pragma once

#include <cstdint>

/// The constants a skeleton hands the draw code with every instance it prepares: a copy goes
/// into a user packet each time (Skel_Z::PrepareInstance).
struct SkelRenderTemplate {
    static constexpr int kWords = 35;
    uint32_t words[kWords] = {};
};
