#pragma once

/// A weight that the game camera blends from start to end over a duration. Main thread; seconds.
struct CameraBlendTimer {
    static constexpr float kDefaultSeconds = 2.0f;

    float weight = 0.0f;
    float start = 1.0f;
    float end = 0.0f;
    /// 0 when no blend runs.
    float duration = 0.0f;
    float elapsed = 0.0f;

    bool IsRunning() const { return duration != 0.0f; }
    /// Moves the weight on by dt; the blend ends when elapsed reaches the duration.
    void Update(float dt);
    void Stop() { duration = 0.0f; }
    /// Sets the weight only while no blend runs; false otherwise.
    bool TrySetWeight(float value);
};

/// With no blend running the weight becomes 1 (flag set) or 0; then a blend from 1 to 0 over 2 s
/// starts.
void Camera_ResetBlend(CameraBlendTimer& timer, bool flag);
