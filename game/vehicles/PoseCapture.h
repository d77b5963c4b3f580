#pragma once

#include "game/vehicles/PoseSample.h"

#include <cstdint>

/// The pose capture of a vehicle: while on, the vehicle's motion is resampled onto fixed sample
/// times (rate per second) by interpolating between the last two frames and written to a text
/// file, one line a sample after a header line. A debug recording: the file is created with the
/// header at the start, each frame appends its whole lines, so that after every frame the file
/// holds the header and whole lines only. Main thread; seconds.
struct PoseCapture {
    static constexpr int32_t kFileChars = 515;
    static constexpr int32_t kDefaultRate = 30;

    uint8_t on = 0;
    /// Zero-terminated host path; at most 514 characters.
    char file[kFileChars] = {};
    int32_t rate = 0;
    /// The number written at the start of the next line; 1 at start.
    int32_t frame = 0;
    float nextTime = 0.0f;
    float time = 0.0f;
    float lastTime = 0.0f;
    float period = 0.0f;
    uint8_t havePrevious = 0;
    PoseSample previous;
    /// A write failed since the start: it was logged once.
    uint8_t writeFailed = 0;

    /// Turns capturing on into that file (a rate that is not positive means 30), creating it with
    /// the header line over any old file. A path longer than the field or a file that cannot be
    /// created is logged with a ">?" line and leaves the capture off: false.
    bool Start(const char* path, int32_t samplesPerSecond);
    /// Off; the file stays as written.
    void Stop() { on = 0; }
    /// One frame of dt seconds ending in the pose current: appends the line of every sample time
    /// in (previous frame's time, this frame's time]; the first frame writes nothing. A failed
    /// write is logged once and capturing goes on.
    void Advance(const PoseSample& current, float dt);
};

/// The header line of a pose capture file, carriage return and line feed included.
extern const char kPoseCaptureHeader[];
