#pragma once

#include <cstdint>
#include <string>

class Renderer_Z;

/// A counter the back end fills each frame: its limit, this frame's value and the highest seen.
struct StatsCounter {
    int32_t limit = 0;
    int32_t current = 0;
    int32_t peak = 0;
};

/// Where the overlay reads what the engine below it cannot know: the platform's memory status
/// and the memory manager's largest free block (bytes), the allocation counters and the sound
/// manager's status text. A hook left null reads as 0 (or no text).
struct FrameStatsSources {
    uint64_t (*freeMemory)() = nullptr;
    uint64_t (*largestFreeBlock)() = nullptr;
    int32_t (*allocationCount)() = nullptr;
    int32_t (*allocationsThisFrame)() = nullptr;
    const char* (*soundStatus)() = nullptr;
};

/// The frame statistics drawn on the overlay viewport: red bars around the screen while the
/// smoothed frame rate is below the target, the statistics columns in the bottom-right corner
/// (debug flag 0x10) and the console's last lines (debug flag 0x800). Owned by the renderer;
/// main thread; dt in seconds, positions in pixels.
class FrameStatsOverlay {
public:
    enum Line {
        kLineTime, kLineGpu, kLineCpu, kLineFps, kLineFragments, kLineLargestBlock, kLineSpare, kLineFreeMemory,
        kLineMatrices, kLineInverseMatrices, kLineLightC1, kLineLightC2, kLinePatches, kLineGlobalDma, kLineGifDma,
        kLineCount
    };
    static constexpr int kLineBytes = 256;
    static constexpr uint32_t kDebugFlagStatistics = 0x10;
    static constexpr uint32_t kDebugFlagConsoleEcho = 0x800;
    static constexpr uint32_t kVideoFlagHalfRate = 0x8000;    ///< target 29 frames per second, not 59
    static constexpr uint32_t kVideoFlag50Hz = 0x80;          ///< percentages of 50 frames per second, not 60
    static constexpr float kRefreshPeriod = 0.1f;
    static constexpr int kEchoLines = 20;
    static constexpr int kEchoColumns = 63;

    /// One overlay frame, drawn through the renderer on a width x height screen.
    void Draw(Renderer_Z& renderer, float dt, int32_t width, int32_t height);

    const char* Text(Line line) const { return texts[line]; }
    /// How many times the texts were formatted.
    uint32_t GetRebuildCount() const { return rebuildCount; }

    FrameStatsSources sources;
    StatsCounter lightConstants1;
    StatsCounter lightConstants2;
    StatsCounter patches;
    StatsCounter globalDma;           ///< bytes
    StatsCounter gifDma;              ///< bytes
    float smoothedFps = 60.0f;
    float smoothedGpu = 60.0f;
    float smoothedCpu = 60.0f;

private:
    void DrawLowRateBars(Renderer_Z& renderer, float width, float height) const;
    void UpdateStatistics(Renderer_Z& renderer, float dt, float width, float height);
    void RebuildTexts(const Renderer_Z& renderer);
    void DrawColumns(Renderer_Z& renderer, float width, float height);
    void DrawConsoleEcho(Renderer_Z& renderer) const;

    char texts[kLineCount][kLineBytes] = {};
    float refreshCountdown = 0.0f;
    float rawFps = 60.0f;
    float sweep = 0.0f;
    bool showPeaks = false;
    uint32_t rebuildCount = 0;
};

/// "µTime: %2dh%02dm%02ds" of a total time in seconds.
std::string FormatStatsTime(float seconds);
/// "<label> %d.%d Mo": bytes in mebibytes, whole part and first decimal digit, both truncated.
std::string FormatStatsMebibytes(const char* label, uint64_t bytes);
