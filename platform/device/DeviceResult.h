#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>

/// The 32-bit result code that the renderer's messages print for a device layer result ("hr=0x%x"):
/// 0 for the two successes, otherwise the Direct3D 9 code of the same failure.
uint32_t DeviceResultCode(host::GfxResult result);
