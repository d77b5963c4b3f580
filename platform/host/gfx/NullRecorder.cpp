#include "platform/host/gfx/NullRecorder.h"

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
