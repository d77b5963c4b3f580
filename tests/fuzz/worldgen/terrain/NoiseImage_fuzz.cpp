// Feeds arbitrary bytes as a stored noise image: the header and the samples are either refused
// with one log line or bound, and a bound machine then answers anywhere, inside and outside the grid.
// The header's unused word picks the sample format (0, as the world's images hold, gives format 6).

#include "worldgen/terrain/FractalMachine.h"
#include "worldgen/terrain/NoiseImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<FractalMachine> machine = std::make_unique<FractalMachine>();
    NoiseImage image;
    if (!NoiseImage::Read(data, size, "fuzz", image))
        return 0;
    const uint8_t format = static_cast<uint8_t>(6 - data[12] % 6);
    const float scale = data[13] % 2 ? 1.0f : image.WorldScale();
    if (!image.Bind(*machine, scale, 1.0f, format))
        return 0;
    const float halfWidth = static_cast<float>(image.width) / 2;
    const float halfHeight = static_cast<float>(image.height) / 2;
    for (const float u : {-5.5f, 0.25f, 3.0f, halfWidth, 2 * halfWidth + 3.7f}) {
        for (const float v : {-9.75f, 1.5f, halfHeight, 2 * halfHeight + 0.5f}) {
            Vec3f normal;
            machine->EvaluateWithNormal((u - halfWidth) / scale, (v - halfHeight) / scale, normal);
            machine->Evaluate((u - halfWidth) / scale, (v - halfHeight) / scale);
        }
    }
    Vec3f highest;
    machine->FindHighestSample(-1e9f, -1e9f, 1e9f, 1e9f, highest);
    machine->FindHighestSample(1.0f, 1.0f, -1.0f, -1.0f, highest);
    return 0;
}
