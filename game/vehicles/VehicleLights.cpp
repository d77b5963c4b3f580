/*
 * Decides how brightly the four named lights burn and writes that into their materials. Binding
 * keeps a material's original glow, and each later update scales that kept glow by the intensity.
 */
#include "game/vehicles/VehicleLights.h"

#include "engine/scene/Material_Z.h"

// Same order as VehicleLightName, whose values index the levels.
const char* const kVehicleLightNames[kVehicleLightCount] = {"LIGHT_BACK", "LIGHT_STOP", "LIGHT_POSITION",
                                                            "LIGHT_HEAD"};

namespace {

constexpr float kLitWithSet = 0.9f;
constexpr float kLitAlone = 1.0f;
constexpr float kBrakeLightInput = 0.1f;

void UpdateLight(VehicleLight& light)
{
    auto* material = dynamic_cast<Material_Z*>(light.material.Get());
    if (material == nullptr)
        return;
    // Scaling starts from the kept glow, not the material's present colour, so repeated updates do
    // not compound and a darkened light can come back.
    const float scale = (light.flags & VehicleLight::kLightOff) != 0 ? 0.0f : light.intensity;
    for (int i = 0; i < 3; ++i)
        material->colour2[i] = light.glow[i] * scale;
}

} // namespace

VehicleLightLevels ComputeVehicleLightLevels(bool lightsOn, bool hasMover, int32_t gear, float brakeInput)
{
    const float lit = lightsOn ? kLitWithSet : kLitAlone;
    VehicleLightLevels out;
    out.levels[static_cast<int32_t>(VehicleLightName::Back)] = hasMover && gear == -1 ? lit : 0.0f;
    out.levels[static_cast<int32_t>(VehicleLightName::Stop)] = brakeInput > kBrakeLightInput ? lit : 0.0f;
    out.levels[static_cast<int32_t>(VehicleLightName::Position)] = lightsOn ? lit : 0.0f;
    out.levels[static_cast<int32_t>(VehicleLightName::Head)] = lightsOn ? lit : 0.0f;
    return out;
}

bool NextLightSetState(bool on, float daylight)
{
    // The two tests differ above 1: there a set that is on stays on and one that is off stays off.
    if (on)
        return daylight != 1.0f;
    return daylight < 1.0f;
}

void SetLightIntensity(VehicleLight& light, float intensity)
{
    light.intensity = intensity;
    if (intensity <= 0.0f)
        light.flags |= VehicleLight::kLightOff;
    else
        light.flags &= ~VehicleLight::kLightOff;
    UpdateLight(light);
}

void ClearLightFlags(VehicleLight& light, uint32_t bits)
{
    // Clearing kLightOff lets the light burn at its stored intensity again.
    light.flags &= ~bits;
    UpdateLight(light);
}

void BindVehicleLight(VehicleLight& light, Handle_Z material)
{
    // Binding the same material again would keep its already scaled glow, perhaps 0, as the
    // original.
    if (material == light.material)
        return;
    light.material = material;
    // The material is only read here; the stored intensity reaches it with the next update.
    if (const auto* found = dynamic_cast<const Material_Z*>(material.Get()))
        for (int i = 0; i < 3; ++i)
            light.glow[i] = found->colour2[i];
}
