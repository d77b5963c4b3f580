/*
 * Polls without waiting and reads bytes in chunks; Consume gathers them in pending and EndLine
 * hands over each finished line. An unfinished line stays in pending between calls, so a line may
 * arrive over several polls. Once ended is set, ReadLines reads nothing more.
 */
#include "platform/os/TerminalInput.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// A pump reads at most this much, so a flood on stdin cannot hold up a frame for long.
constexpr int kMaxReadsPerPoll = 16;
constexpr size_t kReadBytes = 4096;

} // namespace

bool TerminalInput::IsOpen(int descriptor)
{
    // F_GETFL changes nothing and fails for a number that is not open, so it serves as a plain
    // test.
    return descriptor >= 0 && fcntl(descriptor, F_GETFL) != -1;
}

void TerminalInput::FillClosedStandardDescriptors()
{
    for (int standard = 0; standard <= 2; ++standard) {
        if (IsOpen(standard))
            continue;
        // open() answers the lowest free number, which is this one.
        const int opened = open("/dev/null", standard == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != standard)
            close(opened);
    }
}

std::vector<std::string> TerminalInput::ReadLines()
{
    std::vector<std::string> lines;
    for (int reads = 0; reads < kMaxReadsPerPoll && !ended && MayRead(); ++reads) {
        pollfd request{descriptor, POLLIN, 0};
        const int ready = poll(&request, 1, 0);
        if (ready <= 0 || (request.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0)
            break;
        char bytes[kReadBytes];
        const ssize_t got = read(descriptor, bytes, sizeof bytes);
        // Neither error means the end of the input: ended stays clear and a later call tries
        // again.
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            break;
        if (got <= 0) {
            if (!pending.empty() || overlong)
                EndLine(lines);
            ended = true;
            break;
        }
        Consume(bytes, static_cast<size_t>(got), lines);
    }
    return lines;
}

bool TerminalInput::MayRead() const
{
    if (!isatty(descriptor))
        return true;
    // Reading from a background job would raise SIGTTIN. When the terminal reports no foreground
    // group, reading goes ahead.
    const pid_t foreground = tcgetpgrp(descriptor);
    return foreground < 0 || foreground == getpgrp();
}

void TerminalInput::Consume(const char* bytes, size_t count, std::vector<std::string>& lines)
{
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') {
            EndLine(lines);
        } else if (pending.size() < kMaxLineChars) {
            pending += bytes[i];
        } else {
            overlong = true;
        }
    }
}

void TerminalInput::EndLine(std::vector<std::string>& lines)
{
    // In an overlong line the last kept character is not the line's end, so a '\r' there is text
    // and stays.
    if (!pending.empty() && pending.back() == '\r' && !overlong)
        pending.pop_back();
    lines.push_back(std::move(pending));
    pending.clear();
    overlong = false;
}
