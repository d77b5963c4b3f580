#include "worldgen/terrain/GenWorldContext.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/terrain/NoiseImage.h"

#include <cmath>

namespace {

// The world's noise images are all stored as packed blocks.
constexpr uint8_t kWorldImageFormat = 6;

// floor(v) modulo 256, defined for every float (a non-finite value counts as 0).
int32_t FloorModulo256(float v)
{
    const double f = std::floor(static_cast<double>(v));
    if (!std::isfinite(f))
        return 0;
    return static_cast<int32_t>(std::fmod(f, 256.0));
}

} // namespace

GenWorldContext::GenWorldContext(bool detail)
    : params(detail)
{
    decorStructure.Reserve(params.decorReserve);
    decorStructure.Bind(*this);
    drawQueue.SetCommandLimit(params.commandLimit);
}

GenWorldContext::~GenWorldContext()
{
    dunes.Release();
    rocks.Release();
    parameters.Release();
    altitudeCache.Release();
}

void GenWorldContext::Start()
{
    permutation = seededpermutation::Build(seed);
    altitudeCache.SetOwner(*this);
    parameters.Start(*this);
    rocks.SetUp(*this);
    dunes.SetUp(*this);
    altitudeCache.SetupLatticeTables();
    rocks.ResetCache();
    decorReach = kStartDecorReach;
}

bool GenWorldContext::BindNoiseImage(int slot, const NoiseImage& image)
{
    if (slot < kBaseSlot || slot > kLastSlot) {
        LogF(kLogChannel, 0, ">? GenWorldContext: noise slot %d outside 0 to %d", slot, kLastSlot);
        return false;
    }
    if (slot == kBaseSlot)
        return image.Bind(altitudeCache.Source().BaseField(), image.WorldScale(), kBaseHeightScale, kWorldImageFormat);
    return image.Bind(parameters.MachineAt(slot), image.WorldScale(), 1.0f, kWorldImageFormat);
}

void GenWorldContext::MoveFocus(const Vec3f& position)
{
    focus = position;
    altitudeCache.MoveWindow(position.x, position.z);
}

float GenWorldContext::PositionHash(const Vec3f& position) const
{
    const int32_t sum = FloorModulo256(position.z * 10.193578f) + FloorModulo256(position.y * 11.713577f) +
                        FloorModulo256(position.x * 12.317513f);
    return static_cast<float>(permutation[static_cast<uint32_t>(sum) & 255u]) * 0.003921569f;
}
