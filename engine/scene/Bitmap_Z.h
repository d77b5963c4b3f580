#pragma once

#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>
#include <memory>

/// Pixel formats of bitmaps, as stored in a bitmap's format bytes (values 3 to 6 and 9 are free).
namespace BitmapFormat {
constexpr uint8_t BM_NONE = 0;
constexpr uint8_t BM_4 = 1;             ///< 4-bit palette index, two pixels a byte, the first in the low half
constexpr uint8_t BM_8 = 2;             ///< 8-bit palette index
constexpr uint8_t BM_5551 = 7;          ///< alpha bit 15, red 10-14, green 5-9, blue 0-4
constexpr uint8_t BM_565 = 8;           ///< red 11-15, green 5-10, blue 0-4
constexpr uint8_t BM_4444 = 10;         ///< alpha 12-15, red 8-11, green 4-7, blue 0-3
constexpr uint8_t BM_1555 = 11;         ///< red 11-15, green 6-10, blue 1-5, alpha bit 0
constexpr uint8_t BM_8888 = 12;         ///< bytes blue, green, red, alpha
constexpr uint8_t BM_888 = 13;          ///< bytes blue, green, red
constexpr uint8_t BM_DXT1 = 14;
constexpr uint8_t BM_DXT3 = 15;
constexpr uint8_t BM_DXT5 = 16;
constexpr uint8_t BM_DXT5n = 17;
constexpr uint8_t BM_CTX1 = 18;
constexpr uint8_t BM_R16F = 19;
constexpr uint8_t BM_R32F = 20;
constexpr uint8_t BM_R16G16F = 21;
constexpr uint8_t BM_R32G32F = 22;
constexpr uint8_t BM_R16G16B16A16F = 23;
constexpr uint8_t BM_R32G32B32A32F = 24;
constexpr uint8_t BM_D24X8 = 25;
constexpr uint8_t BM_I8 = 26;
constexpr uint8_t BM_U12 = 27;
constexpr uint8_t BM_U16 = 28;
constexpr uint8_t BM_U16_CP0 = 29;
constexpr uint8_t BM_JPEG_FILE = 30;    ///< the bytes of a whole JPEG file
constexpr uint8_t kCount = 31;

/// The format's name ("BM_8888"), or null for a value without one.
const char* Name(uint8_t format);
/// Twice the bytes a pixel takes (a 4-bit format takes one half byte); 0 for an unknown value.
uint32_t HalfBytesPerPixel(uint8_t format);
} // namespace BitmapFormat

/// A colour handed to the pixel operations: channels 0 to 1.
struct BitmapColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
};

/// The bitmap resource: a block of pixels in one of the BitmapFormat layouts with its size, mip
/// levels (each a quarter of the one before, cube faces one after another), an optional palette
/// and the index of the device texture the renderer made from it. Loaded from big files, made in
/// memory (default textures, captures, debug images) and written as TGA files.
/// Owned by the class manager (render targets: by the renderer's scene link); main thread.
class Bitmap_Z : public ResourceObject_Z {
public:
    static constexpr uint16_t kNoDeviceTexture = 0xFFFF;
    static constexpr uint16_t kKindImage = 0;
    static constexpr uint16_t kKindCube = 2;
    static constexpr uint8_t kTransparencyUnset = 255;
    static constexpr uint8_t kTransparencyBlended = 2;
    static constexpr uint8_t kTransparencyCutOut = 1;
    static constexpr uint8_t kPaletteArgb4 = 1;    ///< 16-bit entries, 3-bit alpha in bits 12-14
    static constexpr uint8_t kPalette565 = 2;
    static constexpr uint8_t kPaletteRgba = 3;     ///< 32-bit entries, bytes red, green, blue, alpha
    /// Flag of a texture made in memory rather than read.
    static constexpr uint32_t kFlagBuilt = 0x8;
    /// Bytes of the stored header before the palette.
    static constexpr uint32_t kHeaderBytes = 32;

    Bitmap_Z() = default;
    /// A BM_5551 bitmap of that size filled with (0, 0, 0, 0).
    Bitmap_Z(int32_t newWidth, int32_t newHeight);
    /// Gives the device texture back to the renderer, frees pixels and palette.
    ~Bitmap_Z() override;

    /// Back to a new bitmap: no pixels, no palette, no device texture, the default fields.
    void Init() override;
    /// The pixel block: data size bytes (the computed size when 0). False, with one log line and
    /// the bitmap unchanged, when the bytes run short or the size cannot be held.
    bool Load(ByteReader& cursor) override;
    /// The stored header and, for BM_4 and BM_8, the palette. False, with one log line and the
    /// bitmap unchanged, when the bytes run short or the header does not describe a bitmap.
    bool ReadKey(ByteReader& cursor) override;
    /// Gives the device texture back and frees the pixels.
    void Minimize() override;

    /// Makes a first-level-only image of the format: a palette for BM_4 and BM_8, the pixels
    /// copied from source (BM_8: 32-bit red, green, blue, alpha pixels mapped to the nearest
    /// palette entry) or filled with (0, 0, 0, 0). False, the bitmap unchanged, when the size is
    /// negative or too large to hold.
    bool Create(uint8_t pixelFormat, int32_t newWidth, int32_t newHeight, const void* source);
    static float GetBytesPerPixel(uint8_t pixelFormat);
    /// Bytes of every level of every face for the size, format, mip count and kind; 0 when the
    /// size is negative or does not fit 32 bits.
    uint32_t GetDataSize() const;
    /// Bytes of the first level, or 0 as GetDataSize.
    uint64_t GetLevelBytes() const;
    /// Start of mip level n of the first face (null without pixels).
    uint8_t* GetLevel(uint32_t level);
    /// Fills the first level with the colour in the bitmap's format; formats without a colour
    /// layout are left alone.
    void Fill(const BitmapColor& colour);
    /// The colour as a pixel value of BM_4, BM_8 (palette index), BM_5551, BM_565, BM_4444 or
    /// BM_1555; 0 for other formats.
    uint32_t ColorToPixel(const BitmapColor& colour) const;
    /// The first palette entry whose squared distance to the colour is strictly smallest; 0
    /// without a palette.
    uint32_t NearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) const;
    /// Palette entry decoded by the palette format to bytes red, green, blue, alpha.
    static void DecodePaletteEntry(uint8_t paletteFormat, uint32_t entry, uint8_t (&rgba)[4]);
    /// A 16-bit format's value of colour bytes (integer divisions, no rounding).
    static uint16_t Pack16(uint8_t pixelFormat, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

    /// BM_8888 and BM_888 only; nothing outside the bitmap.
    void SetPixel(int32_t x, int32_t y, const BitmapColor& colour);
    /// Reads the pixel at x and y clamped into the bitmap (BM_888 leaves alpha as given in out);
    /// true when x and y were inside.
    bool GetPixel(int32_t x, int32_t y, BitmapColor& out) const;
    /// Every pixel with x0 <= x < x1 and y0 <= y < y1; nothing unless both corners are inside.
    void FillRect(float x0, float y0, float x1, float y1, const BitmapColor& colour);
    /// The integer line from one point to the other, the start point first.
    void DrawLine(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, const BitmapColor& colour);

    /// Writes the first level as a TGA file (16, 24 or 32 bits); false, nothing written, for
    /// other formats or when the file cannot be written.
    bool WriteTga(const char* path) const;
    /// Writes an uncompressed true-colour TGA of the rows (top row first, packed) through a
    /// temporary file renamed into place. False when it cannot be written (no message).
    static bool WriteTgaFile(const char* path, const void* rows, uint32_t width, uint32_t height,
                             uint32_t bitsPerPixel);

    const uint8_t* GetData() const { return pixels.get(); }
    uint8_t* GetData() { return pixels.get(); }
    /// Bytes held at GetData.
    uint32_t GetDataBytes() const { return pixelBytes; }
    const uint32_t* GetPalette() const { return palette.get(); }
    uint32_t* GetPalette() { return palette.get(); }
    /// 16 for BM_4, 256 for BM_8, else 0.
    static uint32_t PaletteEntries(uint8_t pixelFormat);

    uint16_t deviceTexture = kNoDeviceTexture;
    uint16_t kind = kKindImage;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t dataSize = 0;              ///< stored pixel bytes; 0: the computed size
    uint32_t carriedWord = 52;          ///< read with the header, kept for the renderer
    float lodBias = 0.0f;               ///< the level-of-detail bias the renderer adds
    uint8_t deviceFormat = BitmapFormat::BM_NONE;  ///< the creation format
    uint8_t mipCount = 0;               ///< levels after the first
    uint8_t carriedByte = 4;
    uint8_t paletteFormat = kPaletteRgba;
    uint8_t format = BitmapFormat::BM_NONE;
    uint8_t transparencyKind = kTransparencyUnset;
    uint8_t ready = 0;
    uint32_t flags = 0;

private:
    /// GetDataSize's sum; false when the size is negative or does not fit 32 bits.
    bool ComputeDataSize(uint32_t& out) const;
    void ReleaseDeviceTexture();
    void FreePixels();
    void StorePixel(uint8_t* at, const BitmapColor& colour);

    std::unique_ptr<uint8_t[]> pixels;
    uint32_t pixelBytes = 0;
    std::unique_ptr<uint32_t[]> palette;
};
