#pragma once

#include <cstdint>

/// A scoped log context: while it lives its channel bits are ORed into gData.logChannels; when it
/// ends it prints its text to the console (LogConsoleF, the current channel value as the level
/// mask) and removes its bits again. Main thread; neither copyable nor movable.
class LogScope {
public:
    static constexpr int kTextBytes = 256;

    explicit LogScope(uint64_t channels);
    ~LogScope();
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

    const char* Text() const { return text; }

private:
    char text[kTextBytes] = {};
    uint64_t channels = 0;
};
