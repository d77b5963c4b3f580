#pragma once

#include <cstdint>

/// The pose capture of a vehicle: while on, the vehicle's motion is written to a text file at a
/// fixed rate, one line a sample after a header line.
struct PoseCapture {
    static constexpr int32_t kFileChars = 515;
    static constexpr int32_t kDefaultRate = 30;

    uint8_t on = 0;
    /// Zero-terminated; at most 514 characters.
    char file[kFileChars] = {};
    int32_t rate = 0;
    /// The number written at the start of the next line; 1 at start.
    int32_t frame = 0;
    float nextTime = 0.0f;
    float time = 0.0f;
    float lastTime = 0.0f;
    float period = 0.0f;
    uint8_t havePrevious = 0;

    /// Turns capturing on into that file (a rate that is not positive means 30) and writes the
    /// header line, replacing any old file; capturing goes on when the file cannot be written.
    void Start(const char* name, int32_t samplesPerSecond);
    /// Off; the file stays as written.
    void Stop() { on = 0; }
};

/// The header line of a pose capture file, carriage return and line feed included.
extern const char kPoseCaptureHeader[];
