#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

#include <cstdint>

class BaseObject_Z;
class Bitmap_Z;
class DrawContext;

/// Light flags (the light object's flags word).
inline constexpr uint32_t kLightSpot = 0x20000000u;
inline constexpr uint32_t kLightFirstPriority = 0x40000000u;
inline constexpr uint32_t kLightSecondPriority = 0x8000000u;
/// The group bits that an object's material can exclude.
inline constexpr uint32_t kLightGroups = 0x1ffc00u;
/// The bits of the lights that the position-based selection considers.
inline constexpr uint32_t kLightNearSelection = 0x7c00000u;
/// The object flag of an unlit object.
inline constexpr uint32_t kObjectUnlit = 0x400u;

/// What a dynamic light object hands to the renderer for one frame: its flags, range, cone
/// angle (radians, spot lights), the two shading parameters passed to the shaders unchanged,
/// the deferred pass's range and colour and its projected texture. Filled by the light's owner.
struct LightSource {
    BaseObject_Z* object = nullptr;
    uint32_t flags = 0;
    float range = 0.0f;
    float coneAngle = 0.0f;
    float shading[2] = {0.0f, 0.0f};
    float secondRange = 0.0f;
    /// The colour the deferred pass gives the light (its colour times its intensity).
    float colour[3] = {1.0f, 1.0f, 1.0f};
    Bitmap_Z* projectedTexture = nullptr;
    /// The projected-texture matrix already multiplied by the light node's world matrix.
    Mat4x4 projectedMatrix = Mat4x4::Identity();
};

/// The node a light hangs on: its world matrix, rotation and the scale its range takes.
struct LightPlacement {
    Mat4x4 world = Mat4x4::Identity();
    Quat rotation;
    float scale = 1.0f;
};

/// A visible light of the view being drawn, as the draw context keeps it.
struct LightRecord {
    /// The light's sphere as the caller gave it (the view-space sphere of ClipSphereToFrustum).
    Sphere sphere;
    /// The position for the shaders (w = 1).
    Float4 shaderPosition;
    /// Spot lights: the world direction, through the second transform when it is in use.
    Vec3f spotDirection;
    /// 1 / sin(cone angle) (0 for an omni light), sin squared, cos squared.
    float spotInverseSin = 0.0f;
    float spotSinSq = 0.0f;
    float spotCosSq = 1.0f;
    Float4 worldPosition;
    /// (0, 0, -1) through the node's rotation, w = 1.
    Float4 worldDirection;
    float rangeSq = 0.0f;
    DrawContext* context = nullptr;
    LightSource source;
    uint8_t flag = 0;
};

/// One light as the object being drawn sees it, in the object's own space.
struct MeshLightEntry {
    Vec3f position;
    float radius = 0.0f;                ///< the record's sphere radius times the object's scale
    float reserved[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Vec3f direction;
    float spotFactor = 0.0f;            ///< 0 for omni lights
    float spotSinSq = 0.0f;
    float spotCosSq = 0.0f;
    float rangeSq = 0.0f;               ///< times the object's scale squared
    float attenuation = 0.0f;           ///< 1 / (radius^2 - rangeSq)
    float shading[2] = {0.0f, 0.0f};
    uint32_t flags = 0;
    const LightRecord* record = nullptr;
};

/// The oriented bounds of the object being drawn in its own space: centre, unit axes and half
/// sizes along them.
struct ObjectBounds {
    Vec3f centre;
    Vec3f axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    float halfSizes[3] = {0.0f, 0.0f, 0.0f};
};
