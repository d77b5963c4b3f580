/*
 * Converts colours to and from the pixel layouts and draws into the first level. Float colours
 * become bytes, then a palette index, a packed 16-bit value or separate blue, green and red bytes,
 * with alpha for BM_8888. FillRect and DrawLine go through SetPixel, which drops points outside
 * the bitmap and, like GetPixel, handles BM_8888 and BM_888 only; Fill also covers the palette and
 * 16-bit formats. Writes are checked against pixelBytes, as a loaded block can be smaller than
 * width and height suggest.
 */
#include "engine/scene/Bitmap_Z.h"

#include "engine/maths/ScalarMath.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A channel is stored as the float times 255, truncated; out-of-range floats are clamped first.
uint8_t BitmapChannelByte(float value)
{
    // 0.5 gives 127.5 and is stored as 127.
    return static_cast<uint8_t>(std::trunc(SaturateF(value) * 255.0f));
}

void BitmapStore16(uint8_t* at, uint16_t value)
{
    // Low byte first whatever the byte order of the machine, and with no need for an aligned
    // address.
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

bool BitmapIs16Bit(uint8_t format)
{
    return format == BitmapFormat::BM_5551 || format == BitmapFormat::BM_565 || format == BitmapFormat::BM_4444 ||
           format == BitmapFormat::BM_1555;
}

} // namespace

void Bitmap_Z::DecodePaletteEntry(uint8_t entryFormat, uint32_t entry, uint8_t (&rgba)[4])
{
    const uint32_t v = entry & 0xFFFF;
    // The low bits are left at 0: 0x7ABC gives red 0xA0, green 0xB0, blue 0xC0 and alpha 0xE0, so
    // full alpha decodes to 224.
    if (entryFormat == kPaletteArgb4) {
        rgba[0] = static_cast<uint8_t>((v >> 4) & 0xF0);
        rgba[1] = static_cast<uint8_t>(v & 0xF0);
        rgba[2] = static_cast<uint8_t>((v << 4) & 0xFF);
        rgba[3] = static_cast<uint8_t>((v >> 7) & 0xE0);
    } else if (entryFormat == kPalette565) {
        // 0xFFFF decodes to 248, 252, 248; this layout has no alpha, so the entry is opaque.
        rgba[0] = static_cast<uint8_t>((v >> 8) & 0xF8);
        rgba[1] = static_cast<uint8_t>((v >> 3) & 0xFC);
        rgba[2] = static_cast<uint8_t>((v << 3) & 0xFF);
        rgba[3] = 255;
    } else {
        rgba[0] = static_cast<uint8_t>(entry);
        rgba[1] = static_cast<uint8_t>(entry >> 8);
        rgba[2] = static_cast<uint8_t>(entry >> 16);
        rgba[3] = static_cast<uint8_t>(entry >> 24);
    }
}

uint32_t Bitmap_Z::NearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) const
{
    const uint32_t entries = PaletteEntries(format);
    if (!palette || entries == 0)
        return 0;
    // Above any possible distance: four channels give at most 4 x 255 x 255 = 260100, so entry 0
    // always replaces it.
    uint64_t best = uint64_t{1} << 40;
    uint32_t bestIndex = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t rgba[4];
        DecodePaletteEntry(paletteFormat, palette[i], rgba);
        const int64_t dr = rgba[0] - red;
        const int64_t dg = rgba[1] - green;
        const int64_t db = rgba[2] - blue;
        const int64_t da = rgba[3] - alpha;
        const auto sum = static_cast<uint64_t>(da * da + db * db + dg * dg + dr * dr);
        if (sum < best) {
            best = sum;
            bestIndex = i;
        }
    }
    return bestIndex;
}

uint16_t Bitmap_Z::Pack16(uint8_t pixelFormat, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    switch (pixelFormat) {
    case BitmapFormat::BM_5551:
        // Red 255, green 128, blue 0 and alpha 255 give 0x8000 + 0x7C00 + 0x0200 = 0xFE00. The
        // alpha bit is set from 128 up.
        return static_cast<uint16_t>((a / 128) << 15 | (r / 8) << 10 | (g / 8) << 5 | b / 8);
    case BitmapFormat::BM_565:
        return static_cast<uint16_t>((r / 8) << 11 | (g / 4) << 5 | b / 8);
    case BitmapFormat::BM_4444:
        return static_cast<uint16_t>((a / 16) << 12 | (r / 16) << 8 | (g / 16) << 4 | b / 16);
    case BitmapFormat::BM_1555:
        return static_cast<uint16_t>((r / 8) << 11 | (g / 8) << 6 | (b / 8) << 1 | a / 128);
    default:
        return 0;
    }
}

uint32_t Bitmap_Z::ColorToPixel(const BitmapColor& colour) const
{
    const uint8_t r = BitmapChannelByte(colour.red);
    const uint8_t g = BitmapChannelByte(colour.green);
    const uint8_t b = BitmapChannelByte(colour.blue);
    const uint8_t a = BitmapChannelByte(colour.alpha);
    if (format == BitmapFormat::BM_4 || format == BitmapFormat::BM_8)
        return NearestPaletteIndex(r, g, b, a);
    return Pack16(format, r, g, b, a);
}

void Bitmap_Z::Fill(const BitmapColor& colour)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const uint32_t value = ColorToPixel(colour);
    // Never past the block held, whatever the fields say after a load.
    const auto fillBytes = [this](uint64_t bytes) { return bytes < pixelBytes ? bytes : uint64_t{pixelBytes}; };
    if (format == BitmapFormat::BM_4) {
        // The index is below 16 and goes into both halves of the byte: 5 becomes 0x55.
        std::memset(pixels.get(), static_cast<int>(value | value << 4), fillBytes(count / 2));
    } else if (format == BitmapFormat::BM_8) {
        std::memset(pixels.get(), static_cast<int>(value), fillBytes(count));
    } else if (BitmapIs16Bit(format)) {
        const uint64_t bytes = fillBytes(count * 2);
        for (uint64_t i = 0; i + 2 <= bytes; i += 2)
            BitmapStore16(pixels.get() + i, static_cast<uint16_t>(value));
    } else if (format == BitmapFormat::BM_8888 || format == BitmapFormat::BM_888) {
        const uint64_t step = format == BitmapFormat::BM_8888 ? 4 : 3;
        const uint64_t bytes = fillBytes(count * step);
        // Stops before a partial pixel: a 10-byte block takes BM_888 pixels at 0, 3 and 6 but not
        // at 9.
        for (uint64_t i = 0; i + step <= bytes; i += step)
            StorePixel(pixels.get() + i, colour);
    }
}

void Bitmap_Z::StorePixel(uint8_t* at, const BitmapColor& colour)
{
    // The caller has checked the room. A fourth byte in BM_888 would overwrite the next pixel's
    // blue.
    at[0] = BitmapChannelByte(colour.blue);
    at[1] = BitmapChannelByte(colour.green);
    at[2] = BitmapChannelByte(colour.red);
    if (format == BitmapFormat::BM_8888)
        at[3] = BitmapChannelByte(colour.alpha);
}

void Bitmap_Z::SetPixel(int32_t x, int32_t y, const BitmapColor& colour)
{
    if (x < 0 || y < 0 || x >= width || y >= height || !pixels)
        return;
    if (format != BitmapFormat::BM_8888 && format != BitmapFormat::BM_888)
        return;
    const uint64_t step = format == BitmapFormat::BM_8888 ? 4 : 3;
    // The terms are widened before multiplying, so a large bitmap does not overflow 32 bits. For
    // BM_888 with width 10, x 2 and y 1 give 3 x (2 + 10) = 36.
    const uint64_t offset = step * (static_cast<uint64_t>(x) + static_cast<uint64_t>(y) * static_cast<uint64_t>(width));
    if (offset + step <= pixelBytes)
        StorePixel(pixels.get() + offset, colour);
}

bool Bitmap_Z::GetPixel(int32_t x, int32_t y, BitmapColor& out) const
{
    const bool inside = x >= 0 && y >= 0 && x < width && y < height;
    // The result tells only whether the point was inside; for other formats or without pixels, out
    // stays untouched even when the result is true.
    if (!pixels || width <= 0 || height <= 0 ||
        (format != BitmapFormat::BM_8888 && format != BitmapFormat::BM_888))
        return inside;
    // With width 10, x -3 reads column 0 and x 12 reads column 9. The size test above keeps width
    // - 1 from being negative.
    const int32_t cx = x < 0 ? 0 : x >= width ? width - 1 : x;
    const int32_t cy = y < 0 ? 0 : y >= height ? height - 1 : y;
    const uint64_t step = format == BitmapFormat::BM_8888 ? 4 : 3;
    const uint64_t offset = step * (static_cast<uint64_t>(cx) + static_cast<uint64_t>(cy) * static_cast<uint64_t>(width));
    if (offset + step > pixelBytes)
        return inside;
    const uint8_t* at = pixels.get() + offset;
    out.blue = static_cast<float>(at[0]) / 255.0f;
    out.green = static_cast<float>(at[1]) / 255.0f;
    out.red = static_cast<float>(at[2]) / 255.0f;
    if (format == BitmapFormat::BM_8888)
        out.alpha = static_cast<float>(at[3]) / 255.0f;
    return inside;
}

void Bitmap_Z::FillRect(float x0, float y0, float x1, float y1, const BitmapColor& colour)
{
    const auto inside = [this](float x, float y) {
        return x >= 0.0f && y >= 0.0f && x < static_cast<float>(width) && y < static_cast<float>(height);
    };
    // NaN fails these comparisons too, so the casts below see only values that fit.
    if (!inside(x0, y0) || !inside(x1, y1))
        return;
    const auto left = static_cast<int32_t>(std::trunc(x0));
    const auto top = static_cast<int32_t>(std::trunc(y0));
    const auto right = static_cast<int32_t>(std::trunc(x1));
    const auto bottom = static_cast<int32_t>(std::trunc(y1));
    // Corners at x 1.9 and 4.2 fill columns 1, 2 and 3; corners given in reverse order fill
    // nothing.
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            SetPixel(x, y, colour);
}

void Bitmap_Z::DrawLine(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, const BitmapColor& colour)
{
    // Bresenham walking the longer axis one pixel a step; the shorter axis moves when the error
    // (started at half the long span) drops below zero. 64-bit terms keep far points exact.
    const int64_t spanX = std::llabs(static_cast<int64_t>(toX) - fromX);
    const int64_t spanY = std::llabs(static_cast<int64_t>(toY) - fromY);
    const bool alongX = spanX >= spanY;
    const int64_t longSpan = alongX ? spanX : spanY;
    const int64_t shortSpan = alongX ? spanY : spanX;
    const int64_t stepX = fromX < toX ? 1 : -1;
    const int64_t stepY = fromY < toY ? 1 : -1;
    int64_t x = fromX;
    int64_t y = fromY;
    int64_t error = longSpan / 2;
    // From (0, 0) to (4, 2) the error starts at 2 and the points are (0, 0), (1, 0), (2, 1), (3,
    // 1) and (4, 2). Equal end points draw one pixel. Parts outside the bitmap are still walked,
    // and SetPixel drops them.
    for (int64_t i = 0; i <= longSpan; ++i) {
        SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), colour);
        error -= shortSpan;
        if (error < 0) {
            error += longSpan;
            (alongX ? y : x) += alongX ? stepY : stepX;
        }
        (alongX ? x : y) += alongX ? stepX : stepY;
    }
}
