#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>

class Bitmap_Z;

namespace host {
class GfxTexture;
} // namespace host

/// The device format a bitmap format is uploaded as; false for formats that have no device
/// texture made from pixels (BM_JPEG_FILE and BM_D24X8 are made their own way).
bool DeviceFormatOfBitmap(uint8_t bitmapFormat, host::GfxFormat& out);

/// Copies the bitmap's pixel block into every level of every face of the texture, each at its own
/// size and at the locked pitch (BM_888 widened to four bytes a texel). Faces follow one another
/// in the block; inside a face a level starts where the bitmap's layout puts it (block formats:
/// right after the blocks of the level above). A copy never reads past the block: what is missing
/// of a level stays as the device made it. A level whose lock fails is skipped.
void UploadBitmapLevels(const Bitmap_Z& bitmap, host::GfxTexture& texture);
