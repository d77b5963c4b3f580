#pragma once

#include <cstdint>

class Globals;

/// The frame clock: turns the platform timer into the measured frame time kept in the global data
/// block, and holds the frame delta that every manager update receives. The timer is injected so
/// that tests simulate time. Seconds throughout. Main thread.
class FrameClock {
public:
    /// The platform timer: request 1 resumes it (answers 0), request 5 answers the seconds elapsed
    /// since its base.
    using Timer = double (*)(int request);
    static constexpr int kTimerResume = 1;
    static constexpr int kTimerElapsed = 5;

    static constexpr float kStep60 = 0.016666668f;      ///< nominal step, and the first frame delta
    static constexpr float kStep50 = 0.02f;             ///< nominal step with the 50 Hz flag
    static constexpr float kShortStep = 0.033333335f;   ///< tail of a frame that ends a pause
    static constexpr float kLongestStep = 0.06666667f;
    static constexpr float kLowest60 = 0.0016666667f;
    static constexpr float kLowest50 = 0.002f;
    static constexpr float kFirstMeasure = 0.02f;
    static constexpr float kTimeFactorBound = 5.0f;
    static constexpr float kDefaultBlockPeriod = 2.0f;
    static constexpr uint32_t kBuildFlag50Hz = 0x80u;

    FrameClock(Globals& data, Timer timer);

    /// Resumes the timer when the clock is marked paused, takes the time base, sets the measured
    /// frame time to 0.02 s and clears the paused mark.
    void StartClock();
    /// Stores the frames per update (0: real time), then starts the clock again.
    void ResetTime(float framesPerUpdate);
    /// Measures the last frame; rendererFrameTime is the renderer's own measure (0 or less: none).
    void GetDeltaTime(float rendererFrameTime);
    /// The measured frame time clamped to [lower clamp, 1/15 s].
    float GetClampedFrameTime() const;
    float GetFrameTime() const;
    /// 0.02 s with the 50 Hz flag, else 1/60 s.
    float GetNominalStep() const;
    /// 0.002 s with the 50 Hz flag, else 1/600 s.
    float GetLowerClamp() const;
    /// The step of a frame that runs after block-frame waiting: 1/60 s, or frames per update times
    /// the nominal step.
    float GetFixedStep() const;

    /// The frame delta passed to the managers; starts at 1/60 s.
    float delta = kStep60;

private:
    Globals& data;
    Timer timer;
};
