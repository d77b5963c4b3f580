/*
 * Publishes float settings of the renderer under slash-separated names, each with a minimum and a
 * maximum, for as long as one object lives. The constructor hands Add the addresses of live fields
 * in the renderer, in viewport 0's HDR block and in the water settings. Add wraps each in a
 * ScopedTweakFloat kept in one vector, and the destructor empties that vector before its last call
 * on the manager.
 */
#include "engine/render/RenderTweaks.h"

#include "engine/kernel/GlobalVarMgr_Z.h"
#include "engine/kernel/ScopedTweakFloat.h"
#include "engine/render/Renderer_Z.h"

// Renderer_Z calls this from its constructor body, after its default member initialisers have run,
// so the fields bound here already hold their defaults.
RenderTweaks::RenderTweaks(GlobalVarMgr_Z& manager, Renderer_Z& renderer) : manager(manager)
{
    Add("Tweak/Misc/MipmapLodBias", &renderer.mipmapLodBias, -10.0f, 10.0f);
    Add("Tweak/Misc/PixelRatio", &renderer.pixelRatio, 0.1f, 2.0f);

    // Must stay a reference: the addresses taken below are used after this scope ends, and a local
    // copy would leave them dangling. The other five viewports are not bound.
    Viewport_Z::Hdr& hdr = renderer.GetViewport(0).hdr;
    Add("Tweak/HDR/Bloom/Luminance Scale", &hdr.bloomLuminanceScale, 0.1f, 10.0f);
    Add("Tweak/HDR/Bloom/Bias", &hdr.bloomBias, 0.0f, 10.0f);
    Add("Tweak/HDR/Bloom/Scale", &hdr.bloomScale, 0.0f, 1.0f);
    Add("Tweak/HDR/Bloom/Star", &hdr.bloomStar, 0.0f, 1.0f);
    Add("Tweak/HDR/Tone Mapping/Average Gray Level", &hdr.averageGreyLevel, -1.0f, 4.0f);
    Add("Tweak/HDR/Tone Mapping/White Level", &hdr.whiteLevel, 0.0f, 100.0f);
    Add("Tweak/HDR/Tone Mapping/Tint Red", &hdr.tintRed, 0.0f, 1.0f);
    Add("Tweak/HDR/Tone Mapping/Tint Green", &hdr.tintGreen, 0.0f, 1.0f);
    Add("Tweak/HDR/Tone Mapping/Tint Blue", &hdr.tintBlue, 0.0f, 1.0f);
    Add("Tweak/HDR/Tone Mapping/Tint Lerp", &hdr.tintLerp, 0.0f, 1.0f);
    Add("Tweak/HDR/ScreenLuminance", &hdr.screenLuminance, 0.0f, 5.0f);
    Add("Tweak/HDR/Fake HDR", &hdr.fakeHdrLevel, 0.0f, 60.0f);

    Add("Tweak/MotionBlur/MinRadius", &renderer.motionBlurMinRadius, 0.0f, 2.0f);
    Add("Tweak/MotionBlur/MaxRadius", &renderer.motionBlurMaxRadius, 0.0f, 2.0f);
    Add("Tweak/MotionBlur/FallOff", &renderer.motionBlurFallOff, 0.0f, 20.0f);
    Add("Tweak/MotionBlur/WeightDecrease", &renderer.motionBlurWeightDecrease, 0.0f, 1.0f);

    // WaterSettings has twelve fields and each has its line below; a new field stays out of the
    // tweaks until it gets one.
    WaterSettings& water = renderer.waterSettings;
    Add("Tweak/Water/Water color boost", &water.colourBoost, 0.0f, 20.0f);
    Add("Tweak/Water/Normal scale", &water.normalScale, 0.0f, 30.0f);
    Add("Tweak/Water/Refraction perturbation", &water.refractionPerturbation, 0.0f, 10.0f);
    Add("Tweak/Water/Reflection multiplier", &water.reflectionMultiplier, 0.0f, 2.0f);
    Add("Tweak/Water/Depth multiplier", &water.depthMultiplier, 0.0f, 1000.0f);
    Add("Tweak/Water/Fresnel term", &water.fresnelTerm, 0.0f, 1.0f);
    Add("Tweak/Water/Border softening", &water.borderSoftening, 0.0f, 10.0f);
    Add("Tweak/Water/Fresnel max reflectance", &water.fresnelMaxReflectance, 0.0f, 1.0f);
    Add("Tweak/Water/Fog exp", &water.fogExponent, 0.0f, 5.0f);
    Add("Tweak/Water/Spec. Normal scale", &water.specularNormalScale, 0.0f, 10.0f);
    Add("Tweak/Water/Spec. pow", &water.specularPower, 1.0f, 80.0f);
    Add("Tweak/Water/Spec. intensity", &water.specularIntensity, 0.0f, 100.0f);
}

// Each ScopedTweakFloat removes its own name; removing the never-registered one does nothing.
RenderTweaks::~RenderTweaks()
{
    tweaks.clear();
    manager.Unregister(kRetiredMotionBlurScale, nullptr);
}

void RenderTweaks::Add(const char* path, float* value, float minimum, float maximum)
{
    // Growth of the vector moves only the unique_ptrs, so a ScopedTweakFloat keeps its address
    // once it is made.
    tweaks.push_back(std::make_unique<ScopedTweakFloat>(manager, nullptr, path, value, minimum, maximum));
}
