#pragma once

#include <cstdint>

/// Packs a colour of four f32 channels into the renderer's 32-bit word 0xAARRGGBB (bytes
/// blue, green, red, alpha from the lowest). Each channel is clamped to [0, 1] (NaN counts
/// as 0) and becomes floor(c × 255 + 0.5).
uint32_t PackColorARGB(float r, float g, float b, float a);
