#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MissionStatus_G;

/// The race trace of "RaceTrace name [frames]": CSV rows of a running race written into the
/// output folder. A race's first sample writes "race,name,scenario,laps" and the column line;
/// then every given number of frames one row per racer (frame, race clock, state, racer, name,
/// kind, rank, passed, lap, remaining distance, x, z), and at any frame one "passage" row per
/// checkpoint a racer passed (frame, racer, name, passed, split time). Owned by the race status;
/// main thread.
class RaceTrace {
public:
    static constexpr int32_t kDefaultFrames = 30;

    /// Starts a trace into name (a plain file name) of the folder; the file is written at once.
    bool Start(const std::string& name, const std::string& folder, int32_t frames);
    /// Writes what is left and stops.
    void Stop();
    /// Appends the race's final ranking (a "ranking,state" line, the column line, then one row
    /// per racer in race order: place, racer, name, kind, finish time or "not finished") and
    /// writes the file; nothing when off.
    void AppendRanking(const MissionStatus_G& status);
    bool IsOn() const { return !fileName.empty(); }
    /// One frame of the race status; nothing when off or idle.
    void Sample(const MissionStatus_G& status);
    const std::string& Text() const { return text; }

private:
    void Flush();

    std::string fileName;
    std::string folder;
    std::string text;
    int32_t every = kDefaultFrames;
    int32_t frame = 0;
    int32_t samplesSinceWrite = 0;
    /// The race start the header was written for, and each racer's passages seen.
    int32_t tracedStart = -1;
    std::vector<int32_t> passedSeen;
};
