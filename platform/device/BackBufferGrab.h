#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>

namespace host {
class GfxDevice;
} // namespace host

/// Bytes a pixel takes in a back-buffer grab of that format: 4 for the 32-bit formats, 3 for the
/// 16-bit ones (widened to blue, green, red bytes), 0 for a format that is not grabbed.
uint32_t GrabBytesPerPixel(host::GfxFormat format);

/// Writes the rows of a locked back-buffer copy as packed rows into out (width x height x
/// GrabBytesPerPixel bytes), reading from the top row, or from the last row upwards when
/// bottomUp. 32-bit rows are copied unchanged.
void ConvertGrabbedRows(host::GfxFormat format, const uint8_t* source, int32_t pitch, uint32_t width,
                        uint32_t height, bool bottomUp, uint8_t* out);

/// The back-buffer grab on a device: reads the back buffer back through a system-memory copy and
/// converts it into *pixels (malloc'd when null; the caller frees it), reporting its size and bit
/// depth (32 or 24). False, with everything it took released, when a device call fails, or when
/// the format is not grabbed and no buffer was supplied.
bool GrabDeviceBackBuffer(host::GfxDevice& device, uint8_t** pixels, uint32_t& width, uint32_t& height,
                          uint8_t& depth, bool bottomUp);
