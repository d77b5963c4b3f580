/*
 * Manages a bitmap's storage: the byte sizes that follow from its fields, the pixel and palette
 * blocks, and the release of the device texture. For a stored bitmap ReadKey comes first, because
 * Load takes its byte count from the fields that ReadKey sets; Create builds an image in memory
 * instead. All three prepare the new data in locals and commit it after their checks, so a refused
 * call leaves the bitmap as it was. Sizes are worked out in 64 bits and refused when they pass 32.
 */
#include "engine/scene/Bitmap_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/Renderer_Z.h"

#include <cstring>
#include <new>

namespace {

struct BitmapFormatRow {
    const char* name;
    uint32_t halfBytes;     // bytes per pixel times two, so that 4-bit formats stay exact
};

// Indexed by the format value, so the rows must keep the order of the constants. BM_888, for
// example, is row 13, and its 6 half bytes mean 3 bytes a pixel. Free values hold a null name and
// size 0.
constexpr BitmapFormatRow kBitmapFormatRows[BitmapFormat::kCount] = {
    {"BM_NONE", 0},      {"BM_4", 1},          {"BM_8", 2},
    {nullptr, 0},        {nullptr, 0},         {nullptr, 0},
    {nullptr, 0},        {"BM_5551", 4},       {"BM_565", 4},
    {nullptr, 0},        {"BM_4444", 4},       {"BM_1555", 4},
    {"BM_8888", 8},      {"BM_888", 6},        {"BM_DXT1", 1},
    {"BM_DXT3", 2},      {"BM_DXT5", 2},       {"BM_DXT5n", 2},
    {"BM_CTX1", 1},      {"BM_R16F", 4},       {"BM_R32F", 8},
    {"BM_R16G16F", 8},   {"BM_R32G32F", 16},   {"BM_R16G16B16A16F", 16},
    {"BM_R32G32B32A32F", 32}, {"BM_D24X8", 8}, {"BM_I8", 2},
    {"BM_U12", 3},       {"BM_U16", 4},        {"BM_U16_CP0", 4},
    {"BM_JPEG_FILE", 0},
};

// Bytes of one face: the first level, then one quarter of the previous per mip level. The sizes
// are those of the stored layout; none of them may exceed 32 bits.
uint64_t BitmapFaceBytes(uint64_t levelBytes, uint32_t mipCount)
{
    // A 256 x 256 BM_DXT1 image has 32768 bytes; with two further levels it takes 32768 + 8192 +
    // 2048 = 43008. The shift drops fractions, so a level below 4 bytes is followed by levels of
    // 0.
    uint64_t total = levelBytes;
    uint64_t level = levelBytes;
    for (uint32_t i = 0; i < mipCount; ++i) {
        level >>= 2;
        total += level;
    }
    return total;
}

// A new array, or null when the allocation fails (sizes come from files).
template <class T>
std::unique_ptr<T[]> BitmapAllocate(uint64_t count)
{
    // The trailing () zeroes the elements. A count of 0 still gives a non-null pointer, so null
    // means failure only.
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

} // namespace

const char* BitmapFormat::Name(uint8_t format)
{
    return format < kCount ? kBitmapFormatRows[format].name : nullptr;
}

uint32_t BitmapFormat::HalfBytesPerPixel(uint8_t format)
{
    return format < kCount ? kBitmapFormatRows[format].halfBytes : 0;
}

Bitmap_Z::Bitmap_Z(int32_t newWidth, int32_t newHeight)
{
    Create(BitmapFormat::BM_5551, newWidth, newHeight, nullptr);
}

Bitmap_Z::~Bitmap_Z()
{
    ReleaseDeviceTexture();
}

void Bitmap_Z::ReleaseDeviceTexture()
{
    // Without a renderer no release call is made, but the index is still reset, so a second call
    // does not release the same texture again.
    if (deviceTexture != kNoDeviceTexture && gData.renderer)
        gData.renderer->ReleaseTexture(static_cast<int16_t>(deviceTexture));
    deviceTexture = kNoDeviceTexture;
}

void Bitmap_Z::FreePixels()
{
    pixels.reset();
    pixelBytes = 0;
}

void Bitmap_Z::Init()
{
    ResourceObject_Z::Init();
    ReleaseDeviceTexture();
    FreePixels();
    palette.reset();
    kind = kKindImage;
    width = 0;
    height = 0;
    dataSize = 0;
    carriedWord = 52;
    lodBias = 0.0f;
    deviceFormat = BitmapFormat::BM_NONE;
    mipCount = 0;
    carriedByte = 4;
    paletteFormat = kPaletteRgba;
    format = BitmapFormat::BM_NONE;
    transparencyKind = kTransparencyUnset;
}

void Bitmap_Z::Minimize()
{
    // The fields and the palette stay, so a later Load still knows how many bytes to read.
    ReleaseDeviceTexture();
    FreePixels();
}

uint32_t Bitmap_Z::PaletteEntries(uint8_t pixelFormat)
{
    return pixelFormat == BitmapFormat::BM_4 ? 16u : pixelFormat == BitmapFormat::BM_8 ? 256u : 0u;
}

float Bitmap_Z::GetBytesPerPixel(uint8_t pixelFormat)
{
    return static_cast<float>(BitmapFormat::HalfBytesPerPixel(pixelFormat)) * 0.5f;
}

uint64_t Bitmap_Z::GetLevelBytes() const
{
    // The total is only a validity test here; the returned size covers neither further mip levels
    // nor further cube faces.
    uint32_t total = 0;
    if (!ComputeDataSize(total))
        return 0;
    // Exact in integers: the half-byte count of w x h pixels, halved with truncation (4.5 -> 4).
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * BitmapFormat::HalfBytesPerPixel(format) / 2;
}

bool Bitmap_Z::ComputeDataSize(uint32_t& out) const
{
    out = 0;
    if (width < 0 || height < 0)
        return false;
    const uint64_t pixelsCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const uint64_t halfBytes = BitmapFormat::HalfBytesPerPixel(format);
    // Dividing the limit keeps the product from overflowing. 65536 x 65536 pixels give 8589934591
    // / 4294967296 = 1, so BM_4 (1 half byte) passes with 2147483648 bytes and BM_8 (2 half bytes)
    // is refused. A pixel count of 0 skips the division.
    if (pixelsCount != 0 && halfBytes > (uint64_t{UINT32_MAX} * 2 + 1) / pixelsCount)
        return false;
    const uint64_t face = BitmapFaceBytes(pixelsCount * halfBytes / 2, mipCount);
    const uint64_t total = kind == kKindCube ? face * 6 : face;
    if (total > UINT32_MAX)
        return false;
    out = static_cast<uint32_t>(total);
    return true;
}

uint32_t Bitmap_Z::GetDataSize() const
{
    uint32_t total = 0;
    ComputeDataSize(total);
    return total;
}

uint8_t* Bitmap_Z::GetLevel(uint32_t level)
{
    if (!pixels)
        return nullptr;
    // Each level starts where the one before ends: with 64 first-level bytes, level 2 starts at 64
    // + 16 = 80.
    uint64_t offset = 0;
    uint64_t size = GetLevelBytes();
    for (uint32_t i = 0; i < level; ++i) {
        offset += size;
        size >>= 2;
    }
    return offset <= pixelBytes ? pixels.get() + offset : nullptr;
}

bool Bitmap_Z::Create(uint8_t pixelFormat, int32_t newWidth, int32_t newHeight, const void* source)
{
    Bitmap_Z probe;
    probe.format = pixelFormat;
    probe.width = newWidth;
    probe.height = newHeight;
    uint32_t bytes = 0;
    if (!probe.ComputeDataSize(bytes))
        return false;
    auto newPixels = BitmapAllocate<uint8_t>(bytes);
    const uint32_t entries = PaletteEntries(pixelFormat);
    auto newPalette = entries ? BitmapAllocate<uint32_t>(entries) : nullptr;
    if (!newPixels || (entries && !newPalette))
        return false;
    ReleaseDeviceTexture();
    width = newWidth;
    height = newHeight;
    format = pixelFormat;
    deviceFormat = pixelFormat;
    kind = kKindImage;
    mipCount = 0;
    dataSize = 0;
    pixels = std::move(newPixels);
    pixelBytes = bytes;
    palette = std::move(newPalette);
    // Format and palette are already replaced, because the mapping and Fill read them from the
    // bitmap. A BM_8 source must hold 4 bytes a pixel, other sources at least the computed bytes
    // in the target layout.
    if (source && pixelFormat == BitmapFormat::BM_8) {
        const auto* rgba = static_cast<const uint8_t*>(source);
        for (uint32_t i = 0; i < bytes; ++i, rgba += 4)
            pixels[i] = static_cast<uint8_t>(NearestPaletteIndex(rgba[0], rgba[1], rgba[2], rgba[3]));
    } else if (source) {
        std::memcpy(pixels.get(), source, bytes);
    } else {
        Fill(BitmapColor{});
    }
    return true;
}

bool Bitmap_Z::ReadKey(ByteReader& cursor)
{
    // Reading goes through a copy of the cursor, so a refused header or palette leaves the
    // caller's position where it was.
    ByteReader header = cursor;
    const NameKey_Z key = header.ReadU32();
    Bitmap_Z read;
    read.kind = header.ReadU16();
    read.width = header.ReadI32();
    read.height = header.ReadI32();
    read.dataSize = header.ReadU32();
    read.carriedWord = header.ReadU32();
    read.lodBias = header.ReadF32();
    read.deviceFormat = header.ReadU8();
    read.mipCount = header.ReadU8();
    read.carriedByte = header.ReadU8();
    read.paletteFormat = header.ReadU8();
    read.format = header.ReadU8();
    read.transparencyKind = header.ReadU8();
    if (header.Failed()) {
        LogReadFailure("Bitmap_Z header", header);
        return false;
    }
    // A size that does not fit 32 bits cannot be a stored block: refuse it here rather than at Load.
    uint32_t computed = 0;
    if (!read.ComputeDataSize(computed)) {
        LogF(kLogChannel, 0, ">? Bitmap_Z header: size %d x %d of format %u cannot be held, at byte %zu", read.width,
             read.height, read.format, cursor.Position());
        return false;
    }
    // Each entry takes 32 bits in the stream, even for the 16-bit palette formats: 64 bytes for
    // BM_4, 1024 for BM_8.
    const uint32_t entries = PaletteEntries(read.format);
    std::unique_ptr<uint32_t[]> readPalette;
    if (entries) {
        readPalette = BitmapAllocate<uint32_t>(entries);
        for (uint32_t i = 0; i < entries; ++i)
            readPalette[i] = header.ReadU32();
        if (header.Failed()) {
            LogReadFailure("Bitmap_Z palette", header);
            return false;
        }
    }
    cursor = header;
    SetNameKey(key);
    ReleaseDeviceTexture();
    FreePixels();
    kind = read.kind;
    width = read.width;
    height = read.height;
    dataSize = read.dataSize;
    carriedWord = read.carriedWord;
    lodBias = read.lodBias;
    deviceFormat = read.deviceFormat;
    mipCount = read.mipCount;
    carriedByte = read.carriedByte;
    paletteFormat = read.paletteFormat;
    format = read.format;
    transparencyKind = read.transparencyKind;
    palette = std::move(readPalette);
    return true;
}

bool Bitmap_Z::Load(ByteReader& cursor)
{
    // A stored size wins over the computed one, which is 0 for BM_JPEG_FILE because its row has no
    // bytes per pixel.
    const uint32_t bytes = dataSize != 0 ? dataSize : GetDataSize();
    // Testing against the remaining bytes before allocating keeps a corrupt size from asking for a
    // huge block.
    if (bytes > cursor.Remaining()) {
        LogF(kLogChannel, 0, ">? Bitmap_Z pixels: %u bytes asked, %zu left at byte %zu", bytes, cursor.Remaining(),
             cursor.Position());
        return false;
    }
    auto block = BitmapAllocate<uint8_t>(bytes);
    if (!block) {
        LogF(kLogChannel, 0, ">? Bitmap_Z pixels: cannot hold %u bytes", bytes);
        return false;
    }
    cursor.ReadBytes(block.get(), bytes);
    pixels = std::move(block);
    pixelBytes = bytes;
    return true;
}
