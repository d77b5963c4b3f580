/*
 * Turns the bytes of a stored noise image into a view and hands that view to a FractalMachine.
 * Read fills the view from the header, and RowPitch and Bind work from those fields, so Read has
 * to succeed first. The samples are not copied here: the view points into the caller's bytes.
 */
#include "worldgen/terrain/NoiseImage.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"

#include <cmath>

namespace {

// Largest row pitch the machine indexes with: pitches are int32.
constexpr float kMaxPitch = 2147483520.0f;

} // namespace

bool NoiseImage::Read(const uint8_t* data, size_t size, const char* source, NoiseImage& out)
{
    ByteReader reader(data, size);
    const uint32_t width = reader.ReadU32();
    const uint32_t height = reader.ReadU32();
    const float rowFactor = reader.ReadF32();
    reader.Skip(4);
    const float divisor = reader.ReadF32();
    const char* problem = nullptr;
    // The short-read test comes first because the fields mean nothing after a failed read. The
    // pitch tests are written negated so that a product that is not a number would fail them too;
    // one that overflowed to infinity fails the upper bound.
    if (reader.Failed())
        problem = "shorter than the noise image header";
    else if (width > INT32_MAX || height > INT32_MAX)
        problem = "image side beyond 31 bits";
    else if (!std::isfinite(rowFactor) || !(static_cast<float>(width) * rowFactor >= 0.0f) ||
             !(static_cast<float>(width) * rowFactor <= kMaxPitch))
        problem = "row factor gives no row pitch";
    else if (!std::isfinite(divisor) || divisor == 0.0f)
        problem = "height divisor zero or not finite";
    if (problem) {
        LogF(kLogChannel, 0, ">? NoiseImage: %s: %s at byte %zu", problem, source, reader.Position());
        return false;
    }
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.rowFactor = rowFactor;
    out.heightDivisor = divisor;
    out.samples = data + kHeaderBytes;
    out.sampleBytes = size - kHeaderBytes;
    return true;
}

int32_t NoiseImage::RowPitch() const
{
    // Width 100 with factor 1.5 gives 150 bytes. Read has bounded this product, so the cast stays
    // inside int32.
    return static_cast<int32_t>(std::trunc(static_cast<float>(width) * rowFactor));
}

bool NoiseImage::Bind(FractalMachine& machine, float scale, float tableScale, uint8_t format) const
{
    return machine.Init(samples, sampleBytes, RowPitch(), width, height, scale, tableScale / heightDivisor, format);
}
