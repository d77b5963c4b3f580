#include "game/items/LiquidFlow_G.h"

#include "engine/scene/UserDefine_Z.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary "LIQUID_FLOW" parameter text, split between the jet node's own text and its object's
// text at the first 0x01 byte: whatever it holds, the jet's counts stay within their caps, its
// lifetime positive and its values finite, so that the pool, the emission and the splash rings
// can be built from them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t cut = all.find('\x01');
    UserDefine_Z own;
    UserDefine_Z object;
    own.SetText(all.substr(0, cut));
    object.SetText(cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1));
    LiquidJetParams params;
    ReadLiquidJetParams(&own, &object, "fuzz", params);
    if (params.particleCount < 0 || params.particleCount > LiquidJetParams::kMaxParticles ||
        params.splashCount < 0 || params.splashCount > LiquidJetParams::kMaxSplashes || !(params.lifetime > 0.0f))
        __builtin_trap();
    for (const float value : {params.collideProbability, params.speed, params.gravity, params.trailInterval,
                              params.drag, params.startSize, params.endSize, params.spreadRadius, params.spreadAngle,
                              params.lifetime, params.speedRandomness, params.sizeRandomness})
        if (!std::isfinite(value))
            __builtin_trap();
    for (const float dt : {0.0f, 1.0f / 30.0f, 10.0f}) {
        const int32_t emitted = LiquidEmissionCount(params.particleCount, params.lifetime, dt, 0.5f);
        if (emitted < 0 || emitted > params.particleCount)
            __builtin_trap();
    }
    return 0;
}
