#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

#include <cstdint>

class Bitmap_Z;

/// The light an object stands in: the sun's direction (the way its light travels, in the world),
/// the sun and ambient colours, an extra value handed to the shaders and the light's flag word.
struct LightEnvironment {
    /// The environment's colours give way to the renderer's override colours.
    static constexpr uint32_t kFlagOverrideColours = 0x20000000u;
    Vec3f sunDirection{0.0f, -1.0f, 0.0f};
    Vec3f sunColour{1.0f, 1.0f, 1.0f};
    Vec3f ambientColour;
    float extra = 0.0f;
    uint32_t flags = 0;
};

/// A second directional light of an object: its direction (world), colour and a third vector the
/// shaders read as they are.
struct SecondaryLight {
    Vec3f direction;
    Vec3f colour;
    Float4 third;
};

/// A fog volume in world space: a plane through a point and the fog's colour values.
struct FogVolume {
    bool enabled = false;
    Vec3f point;
    Vec3f normal{0.0f, 1.0f, 0.0f};
    Float4 colour;
};

/// One omni light as the lighting of an object takes it: its world position, a second vector,
/// colour, four range values, the two matrices of a projected spot (already transposed for the
/// registers), the projected bitmap (null: none) and the light data's flag word.
struct OmniLightInstance {
    /// Light data flags that let the light add diffuse and specular light to a radiosity-lit object.
    static constexpr uint32_t kFlagDiffuseOverRadiosity = 0x2000000u;
    static constexpr uint32_t kFlagSpecularOverRadiosity = 0x4000000u;
    Vec3f position;
    Float4 second;
    Vec3f colour;
    float ranges[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Float4 spotMatrices[2][4] = {};
    Bitmap_Z* projectedBitmap = nullptr;
    uint32_t flags = 0;
};

/// The draw information of one object: what the renderer's object lighting reads. Filled by the
/// drawing code on the stack for one draw.
struct DrawInfo {
    static constexpr int kMaxOmniLights = 3;
    /// Object flags: the colours go through the renderer's light override (0x80 always, 0x200
    /// outside record layer 2).
    static constexpr uint32_t kObjectOverrideLight = 0x80u;
    static constexpr uint32_t kObjectOverrideOutsideLayer2 = 0x200u;

    /// The node: whether there is one, its rotation (world from local), its scale value and its
    /// two radiosity bitmaps (null: none).
    bool hasNode = false;
    Quat nodeRotation;
    float nodeScale = 1.0f;
    Bitmap_Z* radiosity[2] = {nullptr, nullptr};
    LightEnvironment environment;
    const SecondaryLight* secondary = nullptr;
    const FogVolume* fog = nullptr;
    uint32_t objectFlags = 0;
    float alpha = 1.0f;
    OmniLightInstance omni[kMaxOmniLights];
    int32_t omniCount = 0;
};
