#include "engine/scene/DefaultDaylight.h"

#include "engine/render/DaylightState.h"

namespace {

// The sky light leans towards the sun by this fraction of the sun's horizontal direction.
constexpr float kSkyHorizontalScale = 0.3f;

} // namespace

DefaultDaylight EvaluateDefaultDaylight(float seconds, float weather)
{
    DaylightState state;
    UpdateDaylight(state, seconds, weather);
    const SunState& sun = state.sun;

    DefaultDaylight out;
    out.sunDirection = sun.direction;
    out.sunIntensity = sun.intensity;
    out.sunColour = Vec3f(sun.colour.x, sun.colour.y, sun.colour.z) * sun.intensity;
    out.sunAmbient = Vec3f(sun.secondColour.x, sun.secondColour.y, sun.secondColour.z);
    // The model's constant factors serve as the colour of the sky.
    out.skyColour = Vec3f(state.constantFactors[0], state.constantFactors[1], state.constantFactors[2]);
    out.skyDirection = Vec3f(sun.direction.x * kSkyHorizontalScale, 1.0f, sun.direction.z * kSkyHorizontalScale);
    out.skyDirection.SetLength(1.0f);
    return out;
}
