/*
 * Computes the values of a video fly-over purely from the frame number, the path fraction and the
 * previous height. It keeps no state, so the caller must carry the last height from frame to
 * frame.
 */
#include "game/commands/FlyVideoPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

Vec3f FlyVideoPath::PointOf(int32_t frame)
{
    const Vec3f s = Start();
    const Vec3f d = Direction();
    const float along = kFrameUnits * static_cast<float>(frame);
    return {s.x + d.x * along, s.y + d.y * along, s.z + d.z * along};
}

int32_t FlyVideoPath::DayTimeAt(float t)
{
    // z runs from -1 to 1, and the signed square makes time pass slowest around noon. t = 0 gives
    // 61200 s, t = 0.25 gives 47700 s (13:15), t = 0.5 gives 43200 s (12:00) and t = 1 gives 25200
    // s.
    const float z = 2.0f * t - 1.0f;
    const float seconds = (1.0f - (z * std::fabs(z) * 0.5f + 0.5f)) * 36000.0f + 25200.0f;
    return static_cast<int32_t>(std::lround(seconds));
}

float FlyVideoPath::CameraHeight(int32_t frame, float previous, const std::function<float(const Vec3f&)>& groundAt)
{
    const Vec3f p = PointOf(frame);
    const Vec3f d = Direction();
    float highest = kNoGround;
    for (int k = 1; k <= 100; ++k) {
        const float along = kFrameUnits * static_cast<float>(k);
        highest = std::max(highest, groundAt(Vec3f{p.x + d.x * along, 0.0f, p.z + d.z * along}));
    }
    // The easing below closes about 3 % of the gap per frame: from 100 towards 200 the first step
    // gives about 102.96.
    float h = highest + kCameraAbove;
    // The easing keeps the camera from jumping with every ridge ahead: a fixed share of the change
    // a frame (the share of a 1.02 decay over 1.5151515 frames).
    if (frame > 0 && std::fabs(h - previous) >= 1e-6f)
        h = previous + (h - previous) * (1.0f - 1.0f / std::pow(1.02f, 1.5151515f));
    return h;
}

std::string FlyVideoPath::CaptureName(int32_t frame)
{
    if (frame > kLastFrame)
        return {};
    char name[32];
    std::snprintf(name, sizeof(name), "KIVRA_%05d.TGA", frame);
    return name;
}
