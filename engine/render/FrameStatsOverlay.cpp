/*
 * Measures and draws the on-screen frame statistics. Draw is the entry point: it smooths the frame
 * rate, then two debug flags select the bars with the text columns and the console echo.
 * UpdateStatistics smooths the GPU and CPU rates and calls RebuildTexts when the refresh countdown
 * runs out, before DrawColumns reads those texts. The sign of sweep links these steps: it decides
 * whether current values or peaks are formatted, and DrawColumns flips it for a later frame.
 */
#include "engine/render/FrameStatsOverlay.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/ScalarMath.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr float kStatsDamping = 1.1f;
constexpr float kStatsBarWidth = 16.0f;
constexpr float kStatsLineStep = 8.0f;
const Float4 kStatsWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Float4 kStatsPanel{0.1f, 0.2f, 0.2f, 0.6f};
const Float4 kStatsPeakPanel{1.0f, 0.0f, 0.0f, 0.4f};
const Float4 kStatsBar{1.0f, 0.0f, 0.0f, 0.5f};

void StatsRect(Renderer_Z& renderer, Vec2f from, Vec2f to, const Float4& colour, float depth)
{
    renderer.DrawRect2D(from, to, Vec2f(), Vec2f(), colour, colour, depth, 0);
}

void StatsString(Renderer_Z& renderer, float x, float y, const char* text)
{
    renderer.DrawString(Vec2f(x, y), text, kStatsWhite, 0.05f, 1.0f, 1);
}

// A rate and its share of the reference rate, for the GPU and CPU lines.
void FormatStatsRate(char* out, const char* label, float rate, float reference)
{
    // The percentage is reference / rate, the share of a reference frame that the work takes: a
    // rate of 50 against 60 prints 50.0, 20.00ms and 120%, so a value over 100 misses the
    // reference.
    std::snprintf(out, FrameStatsOverlay::kLineBytes, "\xB5%s: %.1f (%.2fms) %2.f%%", label, rate, 1000.0f / rate,
                  reference / rate * 100.0f);
}

// The node count of the class manager, with the pool's limit when it has one.
std::string FormatStatsNodes()
{
    // Both stay 0 without a class manager or a class record. A pool with no capacity function also
    // leaves the limit at 0, which selects the text without a slash.
    int32_t count = 0;
    int32_t limit = 0;
    if (const ClassManager_Z* classes = gData.classManager) {
        if (const ClassManager_Z::ClassRecord* record = classes->GetClass(classes->FindClassIndex(NameKeyOf("Node_Z")))) {
            count = record->instanceCounter;
            limit = record->pool.capacity ? record->pool.capacity() : 0;
        }
    }
    char text[FrameStatsOverlay::kLineBytes];
    if (limit != 0)
        std::snprintf(text, sizeof(text), "\xB5Nodes: %d/%d", count, limit);
    else
        std::snprintf(text, sizeof(text), "\xB5Nodes: %d", count);
    return text;
}

int32_t StatsCall(int32_t (*hook)())
{
    return hook ? hook() : 0;
}

} // namespace

std::string FormatStatsTime(float seconds)
{
    // The fraction of a second is cut off: 3725.9 becomes 3725, shown as 1h02m05s.
    const int64_t t = static_cast<int64_t>(seconds);
    char text[64];
    std::snprintf(text, sizeof(text), "\xB5Time: %2dh%02dm%02ds", static_cast<int>((t / 3600) % 3600),
                  static_cast<int>((t / 60) % 60), static_cast<int>(t % 60));
    return text;
}

std::string FormatStatsMebibytes(const char* label, uint64_t bytes)
{
    constexpr uint64_t kMebibyte = 1024 * 1024;
    char text[FrameStatsOverlay::kLineBytes];
    // Multiplying the remainder by 10 before dividing keeps one decimal: 1600000 bytes leave
    // 551424, and 5514240 / 1048576 gives 5, so the text reads 1.5.
    std::snprintf(text, sizeof(text), "\xB5%s: %d.%d Mo", label, static_cast<int>(bytes / kMebibyte),
                  static_cast<int>(bytes % kMebibyte * 10 / kMebibyte));
    return text;
}

void FrameStatsOverlay::Draw(Renderer_Z& renderer, float dt, int32_t width, int32_t height)
{
    // A frame of no length has no rate; the smoothed values keep what they had.
    if (dt > 0.0f) {
        rawFps = 1.0f / dt;
        smoothedFps = DampFloatTowards(smoothedFps, rawFps, kStatsDamping, dt);
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (gData.IsDebugFlagSet(kDebugFlagStatistics)) {
        DrawLowRateBars(renderer, w, h);
        UpdateStatistics(renderer, dt, w, h);
    }
    if (gData.IsDebugFlagSet(kDebugFlagConsoleEcho))
        DrawConsoleEcho(renderer);
}

void FrameStatsOverlay::DrawLowRateBars(Renderer_Z& renderer, float w, float h) const
{
    // The thresholds lie one frame below 30 and 60, so a rate that settles just under the nominal
    // one does not bring up the bars.
    const float target = (gData.buildFlags & kVideoFlagHalfRate) != 0 ? 29.0f : 59.0f;
    if (smoothedFps >= target)
        return;
    const float b = kStatsBarWidth;
    // The first and third bars span the full width and the other two fit between them, so no
    // corner is covered twice by the half-transparent colour.
    StatsRect(renderer, Vec2f(0.0f, 0.0f), Vec2f(w, b), kStatsBar, 0.1f);
    StatsRect(renderer, Vec2f(w - b, b), Vec2f(w, h - b), kStatsBar, 0.1f);
    StatsRect(renderer, Vec2f(0.0f, h - b), Vec2f(w, h), kStatsBar, 0.1f);
    StatsRect(renderer, Vec2f(0.0f, b), Vec2f(b, h - b), kStatsBar, 0.1f);
}

void FrameStatsOverlay::UpdateStatistics(Renderer_Z& renderer, float dt, float w, float h)
{
    // The sign of sweep is the phase and its size the time spent in it. From 0 it grows by dt
    // while current values show; once negative it moves further down while peaks show, until
    // DrawColumns restarts it on the other side of zero.
    showPeaks = sweep < 0.0f;
    sweep += showPeaks ? -dt : dt;
    // The clamp keeps a frame time of 0 from dividing by zero and holds the target rate between 1
    // and 10000.
    smoothedGpu = DampFloatTowards(smoothedGpu, 1.0f / std::clamp(renderer.gpuFrameTime, 0.0001f, 1.0f),
                                   kStatsDamping, dt);
    smoothedCpu = DampFloatTowards(smoothedCpu, 1.0f / std::clamp(renderer.cpuFrameTime, 0.0001f, 1.0f),
                                   kStatsDamping, dt);
    refreshCountdown -= dt;
    // The countdown starts at 0, so the first statistics frame formats the texts before they are
    // drawn. It restarts from the full period, so a long frame causes one rebuild, not several.
    if (refreshCountdown <= 0.0f) {
        refreshCountdown = kRefreshPeriod;
        RebuildTexts(renderer);
    }
    DrawColumns(renderer, w, h);
}

void FrameStatsOverlay::RebuildTexts(const Renderer_Z& renderer)
{
    ++rebuildCount;
    const float reference = (gData.buildFlags & kVideoFlag50Hz) != 0 ? 50.0f : 60.0f;
    const auto put = [this](Line line, const std::string& text) {
        std::snprintf(texts[line], kLineBytes, "%s", text.c_str());
    };
    // The format must take two ints. Value and limit share the divisor and are truncated: with
    // 1024, 5000 bytes of 8192 read 4/8k.
    const auto counter = [this](Line line, const char* format, const StatsCounter& c, int32_t divisor) {
        std::snprintf(texts[line], kLineBytes, format, (showPeaks ? c.peak : c.current) / divisor, c.limit / divisor);
    };
    const auto matrices = [this](Line line, const char* format, const Mat4x4Buffer_Z* buffer) {
        const int32_t capacity = buffer ? buffer->GetCapacity() : 0;
        // Current use is derived from the free slots: a capacity of 512 with 500 free gives 12. A
        // missing buffer shows 0/0.
        const int32_t used = !buffer ? 0 : showPeaks ? buffer->GetPeakUse() : capacity - buffer->GetFreeSlotCount();
        std::snprintf(texts[line], kLineBytes, format, used, capacity);
    };
    put(kLineTime, FormatStatsTime(gData.totalTime));
    FormatStatsRate(texts[kLineGpu], "Gpu", smoothedGpu, reference);
    FormatStatsRate(texts[kLineCpu], "Cpu", smoothedCpu, reference);
    // The literal is split after the escape because F is a hexadecimal digit and would otherwise
    // be read as part of \xB5.
    std::snprintf(texts[kLineFps], kLineBytes, "\xB5" "Fps: %.1f (%.2fms) %s", smoothedFps, 1000.0f / smoothedFps,
                  (renderer.GetFlags() & Renderer_Z::kFlagVsync) != 0 ? "Vsynced" : "");
    put(kLineFragments, "\xB5" "Fragments: 0");
    put(kLineLargestBlock, FormatStatsMebibytes("Largest Block", sources.largestFreeBlock ? sources.largestFreeBlock() : 0));
    put(kLineFreeMemory, FormatStatsMebibytes("Free Mem", sources.freeMemory ? sources.freeMemory() : 0));
    matrices(kLineMatrices, "\xB5Mat: %d/%d", gData.matrixBuffer1);
    matrices(kLineInverseMatrices, "\xB5InvMat: %d/%d", gData.matrixBuffer2);
    counter(kLineLightC1, "\xB5LightC1: %d/%d", lightConstants1, 1);
    counter(kLineLightC2, "\xB5LightC2: %d/%d", lightConstants2, 1);
    counter(kLinePatches, "\xB5PatchCD: %d/%d", patches, 1);
    counter(kLineGlobalDma, "\xB5GblDMA: %d/%dk", globalDma, 1024);
    counter(kLineGifDma, "\xB5GifDMA: %d/%dk", gifDma, 1024);
}

void FrameStatsOverlay::DrawColumns(Renderer_Z& renderer, float w, float h)
{
    char allocations[kLineBytes];
    char perFrame[kLineBytes];
    std::snprintf(allocations, sizeof(allocations), "\xB5" "Alloc: %d", StatsCall(sources.allocationCount));
    std::snprintf(perFrame, sizeof(perFrame), "\xB5" "Alloc/Frame: %d", StatsCall(sources.allocationsThisFrame));
    // The row list holds bare pointers, so this string and the two char arrays must outlive the
    // drawing loop.
    const std::string nodes = FormatStatsNodes();
    std::vector<const char*> first = {texts[kLineTime], texts[kLineFps], nodes.c_str(), texts[kLineFragments],
                                      texts[kLineLargestBlock], allocations, perFrame, texts[kLineFreeMemory]};
    if (sources.soundStatus)
        first.push_back(sources.soundStatus());
    float y = h - 24.0f;
    for (const char* line : first) {
        StatsString(renderer, w - 210.0f, y, line);
        y -= kStatsLineStep;
    }
    // After the loop y is one step above the top row, so the panel starts 4 pixels above that row
    // and grows with the row count. Eight rows end at h - 80 and the panel begins at h - 84.
    StatsRect(renderer, Vec2f(w - 214.0f, y + kStatsLineStep - 4.0f), Vec2f(w - 6.0f, h - 12.0f), kStatsPanel, 0.050001f);

    // Picked before the flip below, so the panel colour agrees with the showPeaks value taken this
    // frame.
    const Float4& secondPanel = sweep < 0.0f ? kStatsPeakPanel : kStatsPanel;
    // The columns alternate every second between this second's values and the peaks.
    if (std::fabs(sweep) > 1.0f)
        sweep = sweep > 0.0f ? -1e-6f : 1e-6f;
    y = h - 24.0f;
    for (Line line : {kLineInverseMatrices, kLineMatrices, kLineLightC1, kLineLightC2, kLinePatches}) {
        StatsString(renderer, w - 360.0f, y, texts[line]);
        y -= kStatsLineStep;
    }
    StatsRect(renderer, Vec2f(w - 364.0f, y + kStatsLineStep - 4.0f), Vec2f(w - 212.0f, h - 12.0f), secondPanel, 0.051f);
}

// The console's last lines, newest lowest on the screen.
void FrameStatsOverlay::DrawConsoleEcho(Renderer_Z& renderer) const
{
    const char* history = gData.console ? gData.console->History() : nullptr;
    if (!history)
        return;
    std::string_view rest(history);
    const Float4 colour{0.4f, 0.4f, 0.4f, 1.0f};
    int drawn = 0;
    while (drawn < kEchoLines && !rest.empty()) {
        // Stripping whole runs of breaks treats \r\n as one break and keeps blank lines from using
        // up the echo's line count.
        while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r'))
            rest.remove_suffix(1);
        if (rest.empty())
            break;
        const size_t start = rest.find_last_of("\n\r");
        const std::string_view line = start == std::string_view::npos ? rest : rest.substr(start + 1);
        // The copy supplies the terminating null that a string_view lacks.
        const std::string cut(line.substr(0, kEchoColumns));
        renderer.DrawString(Vec2f(10.0f, 100.0f + 10.0f * static_cast<float>(kEchoLines - drawn)), cut.c_str(), colour,
                            0.1f, 1.0f, 1);
        ++drawn;
        // The full line is removed, not just the part drawn; otherwise the tail of a long line
        // would come up as the next one.
        rest.remove_suffix(line.size());
    }
}
