#include "platform/host/gfx/NullRecorder.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace host {

void NullRecorder::FailCall(const std::string& call, GfxResult result, uint32_t skip)
{
    failures[call] = Failure{result, skip};
}

void NullRecorder::ClearFailures()
{
    failures.clear();
}

GfxResult NullRecorder::Check(const std::string& call)
{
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
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (lines.size() >= kTraceBound) {
        const auto dropped = static_cast<std::ptrdiff_t>(kTraceBound / 2);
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
    Record("%s", line.c_str());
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
