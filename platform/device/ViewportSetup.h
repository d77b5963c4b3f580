#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

/// The numbers of a viewport's set-up before its objects are recorded: the effective near plane,
/// the projections, the camera basis, the fade word and the motion-blur settings.
struct ViewportSetup {
    static constexpr float kMinNearPlane = 0.05f;
    static constexpr float kNearPlaneMargin = 0.001f;
    static constexpr float kDefaultNearPlane = 0.049f;

    /// max(cameraNear, 0.05) - 0.001: the near plane the projection uses.
    static float EffectiveNearPlane(float cameraNear);
    /// Row vectors: x and y over the view's half extents at distance 1, depth 0 to 1 from near to far.
    static Mat4x4 CameraProjection(float horizontalFactor, float verticalFactor, float nearPlane, float farPlane);
    /// The projection without a camera: a near plane of 0.049 and a far plane of about 100.
    static Mat4x4 DefaultProjection();
    /// Right and up of the camera from its world matrix's forward column. False, outputs unchanged,
    /// when the up vector cannot be normalised (forward along the world's up).
    static bool CameraBasis(const Mat4x4& world, Vec3f& right, Vec3f& up);
    /// 0.94 ^ (time x 30): the fade of the previous frames in the motion blur.
    static float FadeWord(float time);
    /// (1 / (r1 - r0), -r0 / (r1 - r0), fallOff, value) and (weightDecrease, 0, 0, 0); with
    /// r1 = r0 the first two are 0 instead of divisions by zero.
    static void MotionBlurSettings(float minRadius, float maxRadius, float fallOff, float weightDecrease, float value,
                                   Float4& settings0, Float4& settings1);
};
