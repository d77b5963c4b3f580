#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

/// One of the four named lights of a vehicle as the vehicle drives it. The light object is the
/// body rig's light material of that name ("LIGHT_BACK", ...); the vehicle keeps its intensity
/// and flag word and the glow (second colour) the material had when the vehicle first found it,
/// which the intensity scales. Plain value; main thread.
struct VehicleLight {
    /// The flag bit of a light that is off (its intensity at most 0).
    static constexpr uint32_t kLightOff = 0x80;

    Handle_Z material;
    float glow[3] = {};
    float intensity = 0.0f;
    uint32_t flags = kLightOff;
};

/// The named lights in the order the vehicle drives them.
enum class VehicleLightName { Back, Stop, Position, Head };
constexpr int32_t kVehicleLightCount = 4;
extern const char* const kVehicleLightNames[kVehicleLightCount];

/// What the four named lights burn at: a light that is on burns at 0.9 while the light set is on
/// (the position and head lights share the glow) and at 1.0 otherwise.
struct VehicleLightLevels {
    float levels[kVehicleLightCount] = {};
    float operator[](VehicleLightName name) const { return levels[static_cast<int32_t>(name)]; }
};

/// The levels for the light set (lightsOn), the mover's gear (reverse: -1; ignored without a
/// mover) and the brake input as the brake light sees it (GetBrakeInput): the reversing light in
/// reverse, the stop light above a brake input of 0.1, the position and head lights with the set.
VehicleLightLevels ComputeVehicleLightLevels(bool lightsOn, bool hasMover, int32_t gear, float brakeInput);

/// The light set's next state at daylight factor d: a set that is on goes off at full daylight
/// (d = 1), one that is off comes on as soon as d is below 1.
bool NextLightSetState(bool on, float daylight);

/// Writes the intensity, sets kLightOff when it is at most 0 and clears it otherwise, then updates
/// the light: its material's glow becomes the kept glow times the intensity (0 while off).
void SetLightIntensity(VehicleLight& light, float intensity);
/// Clears the flag bits and updates the light.
void ClearLightFlags(VehicleLight& light, uint32_t bits);
/// Binds the light to the rig's material of that handle (null: unbound); a new material's glow is
/// kept as the one the intensity scales.
void BindVehicleLight(VehicleLight& light, Handle_Z material);
