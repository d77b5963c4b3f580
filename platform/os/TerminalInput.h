#pragma once

#include <string>
#include <vector>

/// The console's command line on the terminal: reads what was typed or piped on a file descriptor
/// (stdin) without ever blocking and cuts it into lines. Main thread; polled once per message pump.
class TerminalInput {
public:
    /// A line holds at most 255 characters, as the console window's command line did; the rest of a
    /// longer line is dropped.
    static constexpr size_t kMaxLineChars = 255;

    explicit TerminalInput(int descriptor) : descriptor(descriptor) {}

    /// True when the descriptor is open; a closed stdin would let the next file the program opens
    /// take its number and be read as commands.
    bool IsUsable() const { return IsOpen(descriptor); }
    static bool IsOpen(int descriptor);
    /// Opens /dev/null on each of descriptors 0 to 2 that is closed, so that no file the program
    /// opens later takes a standard number.
    static void FillClosedStandardDescriptors();
    /// The complete lines that arrived since the last call, without their "\n" or "\r\n", empty lines
    /// included. At the end of the input an unterminated last line counts as a line and reading stops.
    /// A terminal that belongs to another foreground job is not read (reading would stop the process).
    std::vector<std::string> ReadLines();
    bool AtEnd() const { return ended; }

private:
    bool MayRead() const;
    void Consume(const char* bytes, size_t count, std::vector<std::string>& lines);
    void EndLine(std::vector<std::string>& lines);

    int descriptor;
    std::string pending;
    bool overlong = false;
    bool ended = false;
};
