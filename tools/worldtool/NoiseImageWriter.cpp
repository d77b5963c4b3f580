#include "tools/worldtool/NoiseImageWriter.h"

#include "engine/kernel/ByteWriter.h"
#include "tools/worldtool/NoiseBlockPacker.h"
#include "worldgen/terrain/NoiseSampleGrid.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Bytes that one row of the format needs.
size_t RowBytes(int32_t width, uint8_t format)
{
    const size_t w = static_cast<size_t>(width);
    switch (format) {
    case 1: return w;
    case 2: return w / 2 * 3 + (w % 2 ? 2 : 0);
    case 3: return w * 2;
    default: return w * 4;
    }
}

void PutSample(uint8_t* row, int32_t x, uint8_t format, float value)
{
    const uint32_t v = format == 5 ? 0u : static_cast<uint32_t>(std::floor(static_cast<double>(value) + 0.5));
    const size_t column = static_cast<size_t>(x);
    switch (format) {
    case 1:
        row[column] = static_cast<uint8_t>(v);
        break;
    case 2: {
        uint8_t* pair = row + column / 2 * 3;
        if (column % 2 == 0) {
            pair[0] = static_cast<uint8_t>(v);
            pair[1] = static_cast<uint8_t>((pair[1] & 0xF0) | (v >> 8));
        } else {
            pair[1] = static_cast<uint8_t>((pair[1] & 0x0F) | (v & 15) << 4);
            pair[2] = static_cast<uint8_t>(v >> 4);
        }
        break;
    }
    case 3:
        row[2 * column] = static_cast<uint8_t>(v);
        row[2 * column + 1] = static_cast<uint8_t>(v >> 8);
        break;
    case 4:
        for (int i = 0; i < 4; ++i)
            row[4 * column + i] = static_cast<uint8_t>(v >> (8 * i));
        break;
    default:
        std::memcpy(row + 4 * column, &value, sizeof value);
        break;
    }
}

const char* CheckValue(float value, uint8_t format)
{
    if (!std::isfinite(value))
        return "not finite";
    if (format == 5)
        return nullptr;
    const double rounded = std::floor(static_cast<double>(value) + 0.5);
    if (rounded < 0.0 || rounded > NoiseImageWriter::MaxSample(format))
        return "outside the format's sample range";
    return nullptr;
}

} // namespace

double NoiseImageWriter::MaxSample(uint8_t format)
{
    switch (format) {
    case 1: return 255.0;
    case 2: return 4095.0;
    case 3: return 65535.0;
    case 4: return 4294967295.0;
    case 6: return 4350.0;
    default: return std::numeric_limits<double>::infinity();
    }
}

float NoiseImageWriter::RowFactorOf(const NoiseImageLayout& layout)
{
    if (layout.rowFactor != 0.0f)
        return layout.rowFactor;
    if (layout.format == 6)
        return 1.0f;
    // The least factor whose truncated product still holds a row (format 2 rows are not whole).
    const size_t needed = RowBytes(layout.width, layout.format);
    float factor = static_cast<float>(needed) / static_cast<float>(layout.width);
    while (std::trunc(static_cast<float>(layout.width) * factor) < static_cast<float>(needed))
        factor = std::nextafter(factor, 1e30f);
    return factor;
}

bool NoiseImageWriter::Write(const NoiseImageLayout& layout, const std::vector<float>& values,
                             std::vector<uint8_t>& out, std::string& error)
{
    if (layout.format < 1 || layout.format > 6) {
        error = "sample format must be 1 to 6";
        return false;
    }
    if (layout.width < NoiseSampleGrid::kMinSide || layout.height < NoiseSampleGrid::kMinSide ||
        layout.width > 65536 || layout.height > 65536) {
        error = "image sides must be 5 to 65536 samples";
        return false;
    }
    if (layout.format == 6 && (layout.width % 4 != 0 || layout.height % 4 != 0)) {
        error = "format 6 needs sides that are multiples of 4";
        return false;
    }
    if (!std::isfinite(layout.heightDivisor) || layout.heightDivisor == 0.0f) {
        error = "height divisor must be finite and not zero";
        return false;
    }
    if (values.size() != size_t(layout.width) * size_t(layout.height)) {
        error = "one value per sample needed";
        return false;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (const char* problem = CheckValue(values[i], layout.format)) {
            error = "sample " + std::to_string(i % size_t(layout.width)) + "," +
                    std::to_string(i / size_t(layout.width)) + " " + problem;
            return false;
        }
    }
    const float rowFactor = RowFactorOf(layout);
    const float pitchValue = std::trunc(static_cast<float>(layout.width) * rowFactor);
    if (layout.format != 6 && (!std::isfinite(rowFactor) || pitchValue > 1e9f ||
                               pitchValue < static_cast<float>(RowBytes(layout.width, layout.format)))) {
        error = "row factor gives rows shorter than the samples";
        return false;
    }
    std::vector<uint8_t> samples;
    if (layout.format == 6) {
        std::vector<uint32_t> integers(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            integers[i] = static_cast<uint32_t>(std::floor(static_cast<double>(values[i]) + 0.5));
        if (!NoiseBlockPacker::Pack(layout.width, layout.height, integers, samples, error))
            return false;
    } else {
        const size_t pitch = static_cast<size_t>(pitchValue);
        samples.assign(pitch * size_t(layout.height - 1) + RowBytes(layout.width, layout.format), 0);
        for (int32_t z = 0; z < layout.height; ++z) {
            for (int32_t x = 0; x < layout.width; ++x)
                PutSample(samples.data() + pitch * size_t(z), x, layout.format, values[size_t(z) * size_t(layout.width) + size_t(x)]);
        }
    }
    ByteWriter writer(out);
    writer.WriteU32(static_cast<uint32_t>(layout.width));
    writer.WriteU32(static_cast<uint32_t>(layout.height));
    writer.WriteF32(rowFactor);
    writer.WriteU32(0);
    writer.WriteF32(layout.heightDivisor);
    writer.WriteBytes(samples.data(), samples.size());
    return true;
}
