/*
 * Keeps a bounded list of text lines and a table of injected failures keyed by call name. Check
 * decides a call's result, Record appends its line, and the two RecordShown methods turn raw float
 * data into extra lines through Record. What they show is chosen beforehand with the matching Show
 * method.
 */
#include "platform/host/gfx/NullRecorder.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace host {

void NullRecorder::FailCall(const std::string& call, GfxResult result, uint32_t skip)
{
    // A second request for the same name replaces the first, with its own skip count.
    failures[call] = Failure{result, skip};
}

void NullRecorder::ClearFailures()
{
    failures.clear();
}

GfxResult NullRecorder::Check(const std::string& call)
{
    // Names match exactly. With skip 2, the first two calls pass and count it down to 0; the third
    // and later ones fail, because the entry stays in the map.
    auto it = failures.find(call);
    if (it == failures.end())
        return GfxResult::Ok;
    if (it->second.skip > 0) {
        --it->second.skip;
        return GfxResult::Ok;
    }
    return it->second.result;
}

void NullRecorder::Record(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 511 characters plus the terminator.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (lines.size() >= kTraceBound) {
        const auto dropped = static_cast<std::ptrdiff_t>(kTraceBound / 2);
        // Dropping half at once means the costly shift of the kept lines happens once per 65536
        // records, not on each one.
        lines.erase(lines.begin(), lines.begin() + dropped);
        droppedLines += static_cast<uint64_t>(dropped);
    }
    lines.emplace_back(line);
}

void NullRecorder::ShowVertexValues(uint32_t first, uint32_t count, const std::string& label)
{
    shownFirst = first;
    shownCount = std::min(count, kMaxShownRegisters);
    shownLabel = label;
}

void NullRecorder::RecordShownVertexValues(uint32_t firstRegister, const float* data, uint32_t count)
{
    // The sum is taken in 64 bits so that it cannot wrap. Showing 2 registers from 10 fits an
    // upload of 4 from 8, since 12 <= 12, and the values then start at float 4 * (10 - 8) = 8.
    if (shownCount == 0 || data == nullptr || shownFirst < firstRegister ||
        uint64_t{shownFirst} + shownCount > uint64_t{firstRegister} + count)
        return;
    // At most 32 values of at most 13 characters each ("%g"): the line stays within Record's 512.
    std::string line = shownLabel + ' ' + std::to_string(shownFirst);
    const float* values = data + size_t{4} * (shownFirst - firstRegister);
    for (uint32_t i = 0; i < 4 * shownCount; ++i) {
        char value[32];
        std::snprintf(value, sizeof value, " %g", static_cast<double>(values[i]));
        line += value;
    }
    // Passed through "%s" so that a percent sign in the label is not read as a format.
    Record("%s", line.c_str());
}

void NullRecorder::ShowStripVertices(uint32_t stride, uint32_t floats, const std::string& label)
{
    stripStride = stride;
    // Capped by the stride too, so a vertex never shows its neighbour's data: stride 20 with 8
    // floats asked gives 5.
    stripFloats = std::min({floats, kMaxShownStripFloats, stride / 4});
    stripLabel = label;
}

void NullRecorder::RecordShownStripVertices(const std::vector<uint8_t>& bytes, uint32_t offset, uint32_t stride,
                                            uint32_t startVertex, uint32_t vertexCount)
{
    if (stripStride == 0 || stride != stripStride)
        return;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        const uint64_t at = uint64_t{offset} + (uint64_t{startVertex} + v) * stride;
        // Later vertices lie at the same place or further on, so the first one that does not fit
        // ends the strip; one ending exactly at the last byte is still shown.
        if (at + uint64_t{stripFloats} * 4 > bytes.size())
            return;
        // At most 16 values of at most 13 characters each: the line stays within Record's 512.
        std::string line = stripLabel;
        for (uint32_t i = 0; i < stripFloats; ++i) {
            float value = 0.0f;
            // Copied because the byte position need not be aligned for a float.
            std::memcpy(&value, bytes.data() + at + 4 * i, sizeof value);
            char word[32];
            std::snprintf(word, sizeof word, " %g", static_cast<double>(value));
            line += word;
        }
        Record("%s", line.c_str());
    }
}

std::string NullRecorder::Text() const
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace host
