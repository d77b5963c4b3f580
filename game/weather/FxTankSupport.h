#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"
#include "game/agents/Game_SoundMgr.h"

#include <cstdint>

class SpecialEffectsManager_G;

/// One vertex of an own-buffer tank's quad, 32 bytes: four floats of per-particle data (the same
/// on the four corners), then halves: u, v, the corner (-1 or +1 twice) and four further values.
struct FxTankVertex {
    float data[4] = {};
    uint16_t uv[2] = {};
    uint16_t corner[2] = {};
    uint16_t extra[4] = {};
};
static_assert(sizeof(FxTankVertex) == 32);

/// The texture coordinates of a tank quad: u of the corners x -1 and +1, v of the corners y -1
/// and +1.
struct FxTankQuadUv {
    float uLeft = 0.0f;
    float uRight = 1.0f;
    float vFirst = 0.0f;
    float vSecond = 1.0f;
};

/// Writes one quad: the corners (-1, -1), (-1, +1), (+1, -1), (+1, +1) in this order; the four
/// further values are left as they are when extra is null.
void WriteFxTankQuad(FxTankVertex* out, const float (&data)[4], const FxTankQuadUv& uv, const float* extra);

/// The entry of the numbered parameter table; 0 without a table.
float FxTankParameter(int32_t index);

/// The texture rectangle (u, v, width, height) of the effects manager's FX material entry;
/// (0, 0, 1, 1) without a manager or an entry.
void FxMaterialRectangle(const SpecialEffectsManager_G* effects, int32_t material, float (&out)[4]);

/// The camera of the renderer's current viewport: its position and its placement (rotation and
/// translation). False, with the origin and the identity, when there is none.
struct FxTankCamera {
    Vec3f position;
    Mat4x4 placement = Mat4x4::Identity();
    /// The camera position plus its rotation applied to local.
    Vec3f Ahead(const Vec3f& local) const { return position + Mat4x4::RotateVector(local, placement); }
};
bool CurrentFxTankCamera(FxTankCamera& out);

/// What the tanks ask of the ground of the current world. The weather manager installs its own
/// while it lives; tools and tests install theirs; without one there is no current world.
/// Main thread.
class FxTankGround {
public:
    virtual ~FxTankGround() = default;
    /// The cached terrain altitude at (x, z); 0 for a world that is not generated.
    virtual float Altitude(float x, float z) = 0;
    /// The terrain field value at (x, z); 0 for a world that is not generated.
    virtual float BaseFractal(float x, float z) = 0;
    /// The ground colour at (x, z); false, out untouched, for a world that is not generated.
    virtual bool GroundColour(float, float, Float4&) { return false; }
    /// Asks the weather to raise its fog amount to at least amount (0 to 1) at its next update;
    /// nothing without a weather.
    virtual void RequestFog(float) {}

    static FxTankGround* Current() { return current; }
    static void Install(FxTankGround* ground) { current = ground; }

private:
    static inline FxTankGround* current = nullptr;
};

/// The ambient weather gain of the weather's loops: the gated level of the sound manager's
/// weather record times its common factor, the kind's factor and the speed factor k, which falls
/// from 1 at speed 1 to parameter speedParameter at speed 30 (1 without a vehicle). 0 without a
/// sound manager.
float AmbientWeatherGain(const Game_SoundMgr* sounds, float kindFactor, int32_t speedParameter);
/// The speed factor alone for a vehicle speed (hasVehicle false: 1).
float WeatherSpeedFactor(bool hasVehicle, float speed, float parameterValue);
