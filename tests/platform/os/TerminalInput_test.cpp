/*
 * Feeds a terminal reader through a pipe and checks how raw bytes become lines. ReadLines returns
 * what is complete without waiting, holds back an unfinished line, and hands that over once the
 * writing end is closed.
 */
#include "platform/os/TerminalInput.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// A pipe standing in for stdin: the test writes, TerminalInput reads the other end.
class Pipe {
public:
    // The outcome is stored because gtest's ASSERT macros cannot be used in a constructor.
    Pipe() { ok = pipe(ends) == 0; }
    ~Pipe()
    {
        CloseWriter();
        if (ends[0] >= 0)
            close(ends[0]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int Reader() const { return ends[0]; }
    // Writer and reader share one thread, so a text larger than the pipe's buffer would block
    // here.
    void Write(const std::string& text) { ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size())); }
    void CloseWriter()
    {
        if (ends[1] >= 0)
            close(ends[1]);
        // Resetting to -1 lets the destructor call this again without closing a number that may
        // have been reused.
        ends[1] = -1;
    }
    bool ok = false;

private:
    int ends[2] = {-1, -1};
};

using Lines = std::vector<std::string>;

} // namespace

TEST(TerminalInput, CutsWhatArrivesIntoLines)
{
    Pipe stdinPipe;
    ASSERT_TRUE(stdinPipe.ok);
    TerminalInput input(stdinPipe.Reader());
    EXPECT_TRUE(input.IsUsable());
    // Nothing waiting: no lines, and no wait for any.
    EXPECT_EQ(input.ReadLines(), Lines{});

    stdinPipe.Write("SomeCommand\r\n\nHalf");
    // "Half" has no line feed yet and is joined with " line" on the next read.
    EXPECT_EQ(input.ReadLines(), (Lines{"SomeCommand", ""}));
    stdinPipe.Write(" line\neXit\n");
    EXPECT_EQ(input.ReadLines(), (Lines{"Half line", "eXit"}));
    EXPECT_FALSE(input.AtEnd());

    stdinPipe.Write("no line feed");
    stdinPipe.CloseWriter();
    EXPECT_EQ(input.ReadLines(), Lines{"no line feed"});
    EXPECT_TRUE(input.AtEnd());
    EXPECT_EQ(input.ReadLines(), Lines{});
}

TEST(TerminalInput, CutsOverlongLinesAt255Characters)
{
    Pipe stdinPipe;
    TerminalInput input(stdinPipe.Reader());
    stdinPipe.Write(std::string(300, 'a') + "\r\nnext\n");
    const Lines lines = input.ReadLines();
    ASSERT_EQ(lines.size(), 2u);
    // The 45 characters beyond the limit are dropped up to the line feed, not returned as another
    // line.
    EXPECT_EQ(lines[0], std::string(TerminalInput::kMaxLineChars, 'a'));
    EXPECT_EQ(lines[1], "next");
}

TEST(TerminalInput, AClosedDescriptorIsNotUsable)
{
    EXPECT_FALSE(TerminalInput(-1).IsUsable());
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    close(ends[1]);
    EXPECT_FALSE(TerminalInput::IsOpen(ends[0]));
}
