#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// Our record of the frames' times while it is on: each frame's simulation time (the whole frame but
/// the renderer's calls) and its drawing time (the renderer's begin, draw, end and wait for the
/// display), in milliseconds, and their one-line summary for "WriteFrameTimes". Keeps the last
/// kMostFrames frames. Main thread.
class Console_Z;

class FrameTimes {
public:
    /// An hour of frames at 60 a second.
    static constexpr size_t kMostFrames = 216000;

    /// Forgets what was recorded and records from the next frame on.
    void Start();
    void Stop() { on = false; }
    bool IsOn() const { return on; }
    /// One frame's times; nothing while the record is off.
    void Add(double simulationMs, double drawingMs);
    size_t Count() const { return simulation.size(); }
    /// "frames N simulation median A p99 B drawing median C p99 D" with the times in milliseconds
    /// (two decimals), each figure by the nearest rank; 0 for every figure without frames.
    std::string Summary() const;

private:
    std::vector<float> simulation;
    std::vector<float> drawing;
    size_t next = 0;
    bool on = false;
};

/// The value at fraction (0 to 1) of values by the nearest rank: the smallest value that at least
/// that fraction of the values do not exceed; 0 for no values.
double NearestRankPercentile(std::vector<float> values, double fraction);

/// The frame loop's record.
FrameTimes& GetFrameTimes();

/// Our commands over the frame loop's record: "FrameTimes on|off" ("on" forgets what was recorded)
/// and "WriteFrameTimes name", which writes the summary line into that file of the output folder.
void RegisterFrameTimeCommands(Console_Z& console);
