#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <functional>
#include <string>

/// The straight fly-over path of the video capture across the generated world, one frame per
/// 40 units, and what each frame sets: the camera point and height, the forced time of day and
/// the capture's file name.
struct FlyVideoPath {
    static constexpr int32_t kLastFrame = 2763;
    static constexpr float kFrameUnits = 40.0f;
    static constexpr float kLength = 106477.12f;
    static constexpr float kCameraAbove = 45.0f;
    static constexpr float kNoGround = -100000.0f;

    static Vec3f Start() { return {55000.0f, 0.0f, -60194.0f}; }
    /// The unit direction of the path.
    static Vec3f Direction() { return {-10878.0f / kLength, 0.0f, 105920.0f / kLength}; }
    static Vec3f PointOf(int32_t frame);
    /// The fraction of the path at the frame.
    static float FractionOf(int32_t frame) { return kFrameUnits * static_cast<float>(frame) / kLength; }
    /// The forced time of day (seconds) at a fraction t: 17:00 at the start, 07:00 at the end.
    static int32_t DayTimeAt(float t);
    /// The camera height of the frame: the highest ground over the next 100 steps plus 45, eased
    /// from the previous frame's height after the first frame. groundAt answers the ground at a
    /// point (kNoGround off a generated world).
    static float CameraHeight(int32_t frame, float previous, const std::function<float(const Vec3f&)>& groundAt);
    /// "KIVRA_%05d.TGA" up to the last frame; empty after it.
    static std::string CaptureName(int32_t frame);
};
