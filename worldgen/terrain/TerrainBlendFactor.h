#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The vehicles' ground factor of a placed object at position: how much of the terrain's look it
/// takes. The vehicles will refine it by position; until then every placed object takes the
/// ground fully (1). Calls are counted so that callers can be checked.
float TerrainBlendFactor(const Vec3f& position);
int32_t TerrainBlendFactorCalls();
