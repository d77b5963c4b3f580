#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host {

/// The memory of the null back end: one readable line per call, in call order (the most recent
/// ones, within a fixed bound), and the failures a test asked for. Shared by a NullAdapter, its
/// devices and their resources; owned by the test.
class NullRecorder {
public:
    /// The named call ("CreateTexture", "SetRenderState", ...) fails with `result` once `skip`
    /// more calls of it have passed; every later call fails too until ClearFailures.
    void FailCall(const std::string& call, GfxResult result, uint32_t skip = 0);
    void ClearFailures();
    /// The result the named call gives now: Ok or its injected failure. Counts the call.
    GfxResult Check(const std::string& call);

    /// Ok, DeviceLost or DeviceNotReset: what TestCooperativeLevel and Present report.
    void SetDeviceState(GfxResult state) { deviceState = state; }
    GfxResult DeviceState() const { return deviceState; }

    /// The trace keeps at most this many lines: past it the older half is dropped, so that a long
    /// run on the null back end (some 250 calls a frame) holds flat memory and its trace ends
    /// with at least the last kTraceBound / 2 calls.
    static constexpr size_t kTraceBound = size_t{1} << 17;

    [[gnu::format(printf, 2, 3)]] void Record(const char* format, ...);
    /// The most vertex registers whose values a trace line can show (32 floats).
    static constexpr uint32_t kMaxShownRegisters = 8;
    /// The vertex registers whose values the trace shows: an upload that succeeds and covers all
    /// of registers first to first + count - 1 adds, after its own line, one line of the label,
    /// the first register and those registers' 4 x count values ("%g"). The other calls' lines
    /// stay as they are, so a trace shows values only where such an upload happens. Count 0 (the
    /// start) shows none; a count over kMaxShownRegisters is cut to it.
    void ShowVertexValues(uint32_t first, uint32_t count, const std::string& label);
    /// Adds the values line when the upload covers the shown registers (data holds count registers).
    void RecordShownVertexValues(uint32_t firstRegister, const float* data, uint32_t count);

    /// The strips whose vertices the trace shows: a triangle strip drawn from stream 0 with this
    /// stride (in bytes; 0, the start, shows none) adds, after its own line, one line per vertex:
    /// the label and the vertex's first `floats` 32-bit values ("%g"), at most kMaxShownStripFloats.
    static constexpr uint32_t kMaxShownStripFloats = 16;
    void ShowStripVertices(uint32_t stride, uint32_t floats, const std::string& label);
    /// Adds the vertex lines of a strip of vertexCount vertices from startVertex of the stream's
    /// bytes (read from offset with that stride) when the stride is the shown one; vertices past
    /// the bytes are left out.
    void RecordShownStripVertices(const std::vector<uint8_t>& bytes, uint32_t offset, uint32_t stride,
                                  uint32_t startVertex, uint32_t vertexCount);

    /// The calls kept, oldest first.
    const std::vector<std::string>& Lines() const { return lines; }
    /// The lines joined with '\n', each ended by one.
    std::string Text() const;
    void ClearLines()
    {
        lines.clear();
        droppedLines = 0;
    }
    /// Calls recorded before the kept lines and dropped to keep the bound.
    uint64_t DroppedLines() const { return droppedLines; }

    /// What the null adapter reports; tests may change it before creating the device.
    GfxCaps caps{0x0300, 0x0300, true, true, 4, 16, 8192, 6, true, 4};
    /// The sample count that every occlusion query of a null device answers.
    uint32_t querySamples = 0;
    /// Whether the null device lets another thread create programs. Off by default: the device
    /// and this recorder are not guarded against the main thread's calls, so only a test whose
    /// other thread does nothing but load programs (one load at a time) turns it on.
    bool programsOnAnyThread = false;

private:
    struct Failure {
        GfxResult result = GfxResult::Fail;
        uint32_t skip = 0;
    };
    std::vector<std::string> lines;
    uint64_t droppedLines = 0;
    uint32_t shownFirst = 0;
    uint32_t shownCount = 0;
    std::string shownLabel;
    uint32_t stripStride = 0;
    uint32_t stripFloats = 0;
    std::string stripLabel;
    std::map<std::string, Failure> failures;
    GfxResult deviceState = GfxResult::Ok;
};

} // namespace host
