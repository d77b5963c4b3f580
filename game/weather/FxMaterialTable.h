#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>
#include <vector>

/// The effect material table (least form): each entry a material handle and the texture
/// rectangle (u, v, width, height) that particles of that entry take. Filled by whoever defines
/// the effects (the particle kinds, a test scene); read by the effects manager. Main thread.
struct FxMaterialEntry {
    Handle_Z material;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

using FxMaterialTable = std::vector<FxMaterialEntry>;
