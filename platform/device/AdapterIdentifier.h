#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <array>
#include <cstdint>
#include <string>

/// Names the adapter the device was made on: its description and driver as the device layer
/// reports them (for OpenGL the vendor, renderer and version), and a 16-byte device identifier
/// derived from them, which keys the shader disk cache's files: a new driver or another card
/// gives another identifier, so no cached program of one is used with the other.
struct AdapterIdentifier {
    std::string description;
    std::string driver;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    std::array<uint8_t, 16> deviceIdentifier{};

    static AdapterIdentifier From(const host::GfxAdapterInfo& info);
};
