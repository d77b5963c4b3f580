/*
 * Keeps the time base and the measured frame time in Globals, either from the timer or by
 * simulated steps. StartClock sets the base that GetDeltaTime later measures from and moves on;
 * the getters only read.
 */
#include "engine/kernel/FrameClock.h"

#include "engine/kernel/Globals.h"

FrameClock::FrameClock(Globals& data, Timer timer) : data(data), timer(timer)
{
}

void FrameClock::StartClock()
{
    // Resumed before the base is read, and only if marked paused.
    if (data.clockPaused != 0)
        timer(kTimerResume);
    data.timeBase = timer(kTimerElapsed);
    data.frameTime = kFirstMeasure;
    data.clockPaused = 0;
}

void FrameClock::ResetTime(float framesPerUpdate)
{
    data.framesPerUpdate = framesPerUpdate;
    StartClock();
}

void FrameClock::GetDeltaTime(float rendererFrameTime)
{
    const double now = timer(kTimerElapsed);
    // With 2 frames per update at 60 Hz, the base advances by about 0.0333 s. A nonzero
    // blockFrameMode forces real time.
    if (data.blockFrameMode == 0 && data.framesPerUpdate != 0.0f) {
        // Simulated time: real time is not looked at, so every frame steps exactly the same.
        const double oldBase = data.timeBase;
        data.timeBase = oldBase + static_cast<double>(data.framesPerUpdate * GetNominalStep());
        data.frameTime = static_cast<float>(data.timeBase - oldBase);
        return;
    }
    // The renderer's measure is taken as it is; timeFactor scales only the timer's.
    if (rendererFrameTime > 0.0f)
        data.frameTime = rendererFrameTime;
    else
        data.frameTime = static_cast<float>((now - data.timeBase) * static_cast<double>(data.timeFactor));
    data.timeBase = now;
}

float FrameClock::GetClampedFrameTime() const
{
    const float lowest = GetLowerClamp();
    if (data.frameTime <= lowest)
        return lowest;
    if (data.frameTime >= kLongestStep)
        return kLongestStep;
    return data.frameTime;
}

float FrameClock::GetFrameTime() const
{
    return data.frameTime;
}

float FrameClock::GetNominalStep() const
{
    return (data.buildFlags & kBuildFlag50Hz) != 0 ? kStep50 : kStep60;
}

float FrameClock::GetLowerClamp() const
{
    return (data.buildFlags & kBuildFlag50Hz) != 0 ? kLowest50 : kLowest60;
}

float FrameClock::GetFixedStep() const
{
    // Zero frames per update gives 1/60 s even with the 50 Hz flag.
    return data.framesPerUpdate == 0.0f ? kStep60 : data.framesPerUpdate * GetNominalStep();
}
