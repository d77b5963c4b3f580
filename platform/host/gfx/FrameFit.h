#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>

namespace host {

/// Where a frame of frameWidth by frameHeight pixels shows on a drawable of drawableWidth by
/// drawableHeight: scaled by one factor for both axes, the largest that shows the whole frame, and
/// centred, so that the rest of the drawable is bars at two opposite sides. A drawable of the
/// frame's size gets the frame unscaled; a size of 0 gives an empty rectangle.
GfxRect FitFrame(uint32_t frameWidth, uint32_t frameHeight, uint32_t drawableWidth, uint32_t drawableHeight);

} // namespace host
