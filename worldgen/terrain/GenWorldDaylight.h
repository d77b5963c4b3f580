#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"
#include "worldgen/terrain/GenLightRecord.h"

class GenWorldTerrain_Z;
class Renderer_Z;

/// The renderer's lighting flags of night and of day.
inline constexpr uint32_t kNightLightingFlag = 0x80000u;
inline constexpr uint32_t kDayLightingFlag = 0x20000u;

/// The sun of a light record as zenith angle and azimuth (radians).
struct SunAngleResult {
    float zenith = 0.0f;
    float azimuth = 0.0f;
};

// The colours of a light record's daylight: a is the sun's zenith angle and c = |cos a|.
/// The sun between its night and day colours (day weighs 1 - (1 - c)^4), doubled and
/// multiplied by the record's colour multipliers.
Float4 SunColour(const GenLightRecord& record);
/// SunColour with its rgb times the daylight's sun strength and the record's sun scale.
Float4 SunColourScaled(const GenLightRecord& record);
/// The length of SunColour's rgb times sun strength and the intensity scale, times (1 - 0.8 c).
float SunIntensity(const GenLightRecord& record);
/// The ambient base colour between the night and day ambient levels.
Float4 AmbientColour(const GenLightRecord& record);
/// AmbientColour coloured by the sky levels and brightened by the sky brightness; alpha 0.
Float4 SkyColour(const GenLightRecord& record);
/// The zenith angle and azimuth of the record's sun direction.
SunAngleResult SunAngles(const GenLightRecord& record);

/// Night before 06:30 (23400 s into a day) and from 21:30 (77400 s); the time wraps by days.
bool IsNight(float seconds);
/// Sets the renderer's night or day lighting flag (null renderer: none) and runs the daylight
/// model on the main context's light record with the time and the weather factor; the record's
/// light direction then points from the daylight's sun.
void ApplyTimeOfDay(GenWorldTerrain_Z& world, Renderer_Z* renderer, float seconds, float weather);
/// Points the sky's scattering at the sun of the record's last daylight update, moved by the
/// wind: the light record's wind offset becomes the unit sun direction plus the wind velocity
/// over the sun point's reach of 10000, so the sun point stands where the sun is, carried by the
/// wind's velocity in world units.
void SetSkyWind(GenLightRecord& record, const Vec3f& wind);
