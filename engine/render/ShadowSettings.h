#pragma once

#include <memory>
#include <vector>

class GlobalVarMgr_Z;
class ScopedTweakFloat;

/// The values the world's shadow passes read: how deep the light's view reaches, the depth
/// biases, whether the perspective fit is used (at 1 and above) and where each of the four
/// slices ends. Owned by the renderer; main thread; world units.
struct ShadowSettings {
    static constexpr int kSlices = 4;

    float zExtent = 10000.0f;
    float globalZBias = 0.0f;
    float globalZBiasAdd = 0.03f;
    float perspectiveProjection = 0.5f;
    float sliceZBias[kSlices] = {0.078125f, 0.078125f, 0.078125f, 0.078125f};
    float sliceDistances[kSlices] = {17.5f, 77.5f, 315.0f, 1600.0f};
};

/// The tweak variables "Tweak/Shadow/..." bound to a ShadowSettings for this object's lifetime.
class ShadowTweaks {
public:
    ShadowTweaks(GlobalVarMgr_Z& manager, ShadowSettings& settings);
    ~ShadowTweaks();
    ShadowTweaks(const ShadowTweaks&) = delete;
    ShadowTweaks& operator=(const ShadowTweaks&) = delete;

private:
    std::vector<std::unique_ptr<ScopedTweakFloat>> tweaks;
};
