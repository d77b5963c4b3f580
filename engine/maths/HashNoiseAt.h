#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The position hash of the generated world's noise: the byte of the 256-entry table at
/// (floor(12.317513 x) + floor(11.713577 y) + floor(10.193578 z)) AND 255, divided by 255, so a
/// value in [0, 1]. The rock generator passes its own table.
float HashNoiseAt(const Vec3f& point, const uint8_t* table);
