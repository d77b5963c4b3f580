/*
 * Registers the shadow settings' fields as ranged tweak variables. The tweaks get the fields'
 * addresses, so the ShadowSettings must stay in place while this object lives.
 */
#include "engine/render/ShadowSettings.h"

#include "engine/kernel/ScopedTweakFloat.h"

#include <string>

ShadowTweaks::ShadowTweaks(GlobalVarMgr_Z& manager, ShadowSettings& settings)
{
    const auto add = [&](std::string path, float* value, float minimum, float maximum) {
        tweaks.push_back(std::make_unique<ScopedTweakFloat>(manager, nullptr, std::move(path), value, minimum, maximum));
    };
    add("Tweak/Shadow/ZExtent", &settings.zExtent, 1.0f, 10000.0f);
    add("Tweak/Shadow/Global ZBias", &settings.globalZBias, -3.0f, 3.01f);
    add("Tweak/Shadow/Global ZBiasAdd", &settings.globalZBiasAdd, 0.0f, 0.3f);
    add("Tweak/Shadow/Enable Persp. Projec.", &settings.perspectiveProjection, 0.0f, 1.0000010f);
    for (int i = 0; i < ShadowSettings::kSlices; ++i)
        add("Tweak/Shadow/ZBias (slice" + std::to_string(i) + ")", &settings.sliceZBias[i], 0.0f, 2.0f);
    // The first three slices stop at 1000; the last needs the wider range, as its default is 1600.
    for (int i = 0; i < ShadowSettings::kSlices; ++i)
        add("Tweak/Shadow/Slice" + std::to_string(i) + " dist", &settings.sliceDistances[i], 0.0f,
            i < 3 ? 1000.0f : 10000.0f);
}

// Defined here because deleting through unique_ptr needs ScopedTweakFloat complete.
ShadowTweaks::~ShadowTweaks() = default;
