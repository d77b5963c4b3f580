#pragma once

#include <memory>
#include <vector>

class GlobalVarMgr_Z;
class Renderer_Z;
class ScopedTweakFloat;

/// The values the back end's water pass reads: colour boost, normal scale, refraction
/// perturbation, reflection and depth multipliers, Fresnel term, border softening, Fresnel maximum
/// reflectance, fog exponent and the specular normal scale, power and intensity. Owned by the
/// renderer; main thread.
struct WaterSettings {
    float colourBoost = 0.4f;
    float normalScale = 20.0f;
    float refractionPerturbation = 0.015f;
    float reflectionMultiplier = 0.25f;
    float depthMultiplier = 100.0f;
    float fresnelTerm = 0.2f;
    float borderSoftening = 1.0f;
    float fresnelMaxReflectance = 0.31f;
    float fogExponent = 0.69f;
    float specularNormalScale = 0.65f;
    float specularPower = 70.0f;
    float specularIntensity = 3.0f;
};

/// The tweak variables "Tweak/Misc/...", "Tweak/HDR/..." (viewport 0), "Tweak/MotionBlur/..." and
/// "Tweak/Water/..." bound to the renderer's values for this object's lifetime; the shadow ones
/// are ShadowTweaks'. The renderer must outlive it.
class RenderTweaks {
public:
    /// A motion-blur name that the end removes too although it is never registered.
    static constexpr const char* kRetiredMotionBlurScale = "Tweak/MotionBlur/Scale";

    RenderTweaks(GlobalVarMgr_Z& manager, Renderer_Z& renderer);
    ~RenderTweaks();
    RenderTweaks(const RenderTweaks&) = delete;
    RenderTweaks& operator=(const RenderTweaks&) = delete;

private:
    void Add(const char* path, float* value, float minimum, float maximum);

    GlobalVarMgr_Z& manager;
    std::vector<std::unique_ptr<ScopedTweakFloat>> tweaks;
};
