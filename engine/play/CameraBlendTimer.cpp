/*
 * Timed linear blend of a weight, in which a non-zero duration is what marks the blend as running.
 */
#include "engine/play/CameraBlendTimer.h"

#include "engine/maths/ScalarMath.h"

void CameraBlendTimer::Update(float dt)
{
    if (!IsRunning())
        return;
    elapsed += dt;
    const float t = ClampF(elapsed / duration, 0.0f, 1.0f);
    // Blending 1 to 0 over 2 s, 0.5 s gives t = 0.25 and weight 0.75.
    weight = (1.0f - t) * start + t * end;
    if (elapsed >= duration)
        duration = 0.0f;
}

bool CameraBlendTimer::TrySetWeight(float value)
{
    if (IsRunning())
        return false;
    weight = value;
    return true;
}

void Camera_ResetBlend(CameraBlendTimer& timer, bool flag)
{
    // A running blend keeps its weight until the next Update.
    if (!timer.IsRunning())
        timer.weight = flag ? 1.0f : 0.0f;
    timer.start = 1.0f;
    timer.end = 0.0f;
    timer.duration = CameraBlendTimer::kDefaultSeconds;
    timer.elapsed = 0.0f;
}
