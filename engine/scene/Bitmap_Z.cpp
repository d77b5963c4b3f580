#include "engine/scene/Bitmap_Z.h"

#include "engine/kernel/ScalarMath.h"

#include <cmath>
#include <cstring>

namespace {

uint16_t Pack4444(float red, float green, float blue, float alpha)
{
    const auto nibble = [](float v) { return static_cast<uint16_t>(std::floor(SaturateF(v) * 15.0f + 0.5f)); };
    return static_cast<uint16_t>(nibble(alpha) << 12 | nibble(red) << 8 | nibble(green) << 4 | nibble(blue));
}

} // namespace

uint32_t Bitmap_Z::BytesPerPixel(uint8_t pixelFormat)
{
    return pixelFormat == kFormat4444 ? 2u : 0u;
}

void Bitmap_Z::SetFormat(int32_t newWidth, int32_t newHeight, uint8_t newFormat, uint8_t newLevels)
{
    width = newWidth;
    height = newHeight;
    format = newFormat;
    deviceFormat = newFormat;
    levels = newLevels;
    data.reset();
    dataBytes = 0;
}

uint32_t Bitmap_Z::GetDataSize() const
{
    if (width <= 0 || height <= 0)
        return 0;
    uint64_t total = 0;
    uint64_t w = static_cast<uint64_t>(width);
    uint64_t h = static_cast<uint64_t>(height);
    for (uint8_t level = 0; level < levels; ++level) {
        total += w * h * BytesPerPixel(format);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return total > UINT32_MAX ? 0 : static_cast<uint32_t>(total);
}

void Bitmap_Z::AllocateData()
{
    dataBytes = GetDataSize();
    data = dataBytes != 0 ? std::make_unique<uint8_t[]>(dataBytes) : nullptr;
}

void Bitmap_Z::Fill(float red, float green, float blue, float alpha)
{
    if (format != kFormat4444 || !data)
        return;
    const uint16_t pixel = Pack4444(red, green, blue, alpha);
    for (uint32_t i = 0; i + 1 < dataBytes; i += 2) {
        data[i] = static_cast<uint8_t>(pixel);
        data[i + 1] = static_cast<uint8_t>(pixel >> 8);
    }
}
