/*
 * Maps bitmap formats to device formats and copies a bitmap's pixel block into a texture.
 * UploadBitmapLevels walks faces and levels with a running byte offset; LevelShape sizes each
 * level's source rows from the surface, and CopyLevelRows copies what the source still holds. The
 * texture's format decides between block and pixel layout and the bitmap's format decides the
 * widening, so the texture must have the format DeviceFormatOfBitmap gives.
 */
#include "platform/device/BitmapUpload.h"

#include "engine/scene/Bitmap_Z.h"
#include "platform/host/gfx/GfxFormatInfo.h"
#include "platform/host/gfx/GfxTexture.h"

#include <algorithm>
#include <cstring>

namespace {

struct UploadSource {
    const uint8_t* data;
    // The end of the readable bytes counted from data, not the length left after an offset.
    uint64_t size;
};

// The bytes a level takes in the bitmap's block and in one row of the copy.
struct UploadLevelShape {
    uint32_t rows;              // rows of pixels, or of 4x4 blocks
    uint64_t sourceRowBytes;
    uint64_t sourceBytes;
};

UploadLevelShape LevelShape(const host::GfxFormatInfo& info, bool widened, uint32_t width, uint32_t height)
{
    UploadLevelShape shape{};
    if (info.IsBlock()) {
        // Partial blocks count as whole ones: a 10x6 level takes 3 blocks a row in 2 rows, and a
        // 1x1 level still takes one block.
        shape.rows = (height + 3) / 4;
        shape.sourceRowBytes = uint64_t{(width + 3) / 4} * info.bytesPerBlock;
    } else {
        shape.rows = height;
        // The texture's pixel size does not fit a widened source, which has 3 bytes a pixel
        // against the texture's 4.
        shape.sourceRowBytes = uint64_t{width} * (widened ? 3u : info.bytesPerPixel);
    }
    shape.sourceBytes = shape.sourceRowBytes * shape.rows;
    return shape;
}

// Copies the rows of one level that the source still holds into the locked level.
void CopyLevelRows(const UploadSource& source, uint64_t offset, const UploadLevelShape& shape, bool widened,
                   const host::GfxLockedRect& locked)
{
    auto* target = static_cast<uint8_t*>(locked.bits);
    for (uint32_t row = 0; row < shape.rows; ++row) {
        const uint64_t start = offset + shape.sourceRowBytes * row;
        if (start >= source.size)
            return;
        // The last row may be cut short: with 100 source bytes and 40-byte rows from offset 0,
        // rows 0 and 1 are copied whole and row 2 gets 20 bytes.
        const uint64_t bytes = std::min(shape.sourceRowBytes, source.size - start);
        const uint8_t* from = source.data + start;
        uint8_t* to = target + static_cast<size_t>(locked.pitch) * row;
        if (!widened) {
            std::memcpy(to, from, bytes);
            continue;
        }
        // One or two bytes left over from a cut row make no texel and are not copied. The fourth
        // byte is the X of X8R8G8B8, filled with 0xFF.
        for (uint64_t i = 0; i + 3 <= bytes; i += 3, to += 4) {
            to[0] = from[i];
            to[1] = from[i + 1];
            to[2] = from[i + 2];
            to[3] = 0xFF;
        }
    }
}

} // namespace

bool DeviceFormatOfBitmap(uint8_t bitmapFormat, host::GfxFormat& out)
{
    using host::GfxFormat;
    switch (bitmapFormat) {
    case BitmapFormat::BM_5551: out = GfxFormat::A1R5G5B5; return true;
    case BitmapFormat::BM_565: out = GfxFormat::R5G6B5; return true;
    case BitmapFormat::BM_4444: out = GfxFormat::A4R4G4B4; return true;
    case BitmapFormat::BM_8888: out = GfxFormat::A8R8G8B8; return true;
    case BitmapFormat::BM_888: out = GfxFormat::X8R8G8B8; return true;
    case BitmapFormat::BM_DXT1: out = GfxFormat::Dxt1; return true;
    case BitmapFormat::BM_DXT3: out = GfxFormat::Dxt3; return true;
    case BitmapFormat::BM_DXT5:
    case BitmapFormat::BM_DXT5n: out = GfxFormat::Dxt5; return true;
    case BitmapFormat::BM_R32F: out = GfxFormat::R32F; return true;
    case BitmapFormat::BM_R16G16B16A16F: out = GfxFormat::A16B16G16R16F; return true;
    case BitmapFormat::BM_R32G32B32A32F: out = GfxFormat::A32B32G32R32F; return true;
    case BitmapFormat::BM_I8: out = GfxFormat::L8; return true;
    default: return false;
    }
}

void UploadBitmapLevels(const Bitmap_Z& bitmap, host::GfxTexture& texture)
{
    const UploadSource source{bitmap.GetData(), bitmap.GetDataBytes()};
    if (source.data == nullptr)
        return;
    const host::GfxFormatInfo info = host::GfxFormatInfo::Of(texture.Format());
    const bool widened = bitmap.format == BitmapFormat::BM_888;
    const bool cube = texture.Type() == host::GfxTextureType::Cube;
    const uint32_t faces = cube ? 6 : 1;
    const uint64_t faceBytes = cube ? bitmap.GetDataSize() / 6 : source.size;
    const uint64_t firstLevelBytes = bitmap.GetLevelBytes();
    for (uint32_t face = 0; face < faces; ++face) {
        const uint64_t faceStart = faceBytes * face;
        // Each face starts from its own share of the block, so a face that ended early does not
        // shift the ones after it.
        uint64_t offset = faceStart;
        uint64_t ruleLevelBytes = firstLevelBytes;
        for (uint32_t level = 0; level < texture.Levels() && offset < source.size; ++level) {
            host::GfxSurface* surface = cube ? texture.GetCubeMapSurface(static_cast<host::GfxCubeFace>(face), level)
                                             : texture.GetSurfaceLevel(level);
            if (surface == nullptr)
                break;
            const UploadLevelShape shape = LevelShape(info, widened, surface->Desc().width, surface->Desc().height);
            host::GfxLockedRect locked;
            if (surface->LockRect(locked, 0) == host::GfxResult::Ok) {
                // A face's levels never read into the next face.
                const UploadSource faceSource{source.data, std::min(source.size, faceStart + faceBytes)};
                CopyLevelRows(faceSource, offset, shape, widened, locked);
                surface->UnlockRect();
            }
            // Advances even when the lock failed, so that the next level still reads its own
            // bytes. Pixel formats step by the first level's size, then a quarter of the step
            // before: a 64-byte first level puts levels 1 and 2 at 64 and 80.
            offset += info.IsBlock() ? shape.sourceBytes : ruleLevelBytes;
            ruleLevelBytes >>= 2;
        }
    }
}
