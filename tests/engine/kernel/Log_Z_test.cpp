/*
 * Follows formatted text to each place it can go: the console, stderr, stdout or a message box. An
 * empty console slot sends log lines to stderr, a filled one takes them instead, and a debug flag
 * silences both but not message boxes. The helpers swap global state in and put it back when they
 * go out of scope, so their lifetimes decide what a test sees.
 */
#include "engine/kernel/Log_Z.h"

#include "engine/kernel/Globals.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keeps gData's console slot empty and its debug flags as they were.
class NoConsole {
public:
    // The flags are restored here, so a test may set bits after creating this object without
    // clearing them itself.
    ~NoConsole() { gData.debugFlags[0] = savedFlags; }

private:
    ScopedSlot<Console_Z> slot{gData.console, nullptr};
    uint32_t savedFlags = gData.debugFlags[0];
};

struct BoxCall {
    uint32_t style = 0;
    std::string caption;
    std::string text;
    int calls = 0;
};
BoxCall box;

int RecordBox(uint32_t style, const char* caption, const char* text)
{
    // The old count is read before the assignment replaces the record. The texts are copied into
    // strings, so they can be checked after the call has returned.
    box = {style, caption, text, box.calls + 1};
    // A value unlike the default box's 1 shows that the hook's answer reaches the caller.
    return 7;
}

class ScopedBoxHook {
public:
    // The hook that was installed is kept for the destructor, and the record is cleared so that
    // calls count from zero in each test.
    ScopedBoxHook() : previous(SetMessageBoxHook(&RecordBox)) { box = BoxCall{}; }
    ~ScopedBoxHook() { SetMessageBoxHook(previous); }

private:
    MessageBoxHook previous;
};

} // namespace

TEST(Log, GoesToStderrBeforeTheConsoleExists)
{
    NoConsole noConsole;
    testing::internal::CaptureStderr();
    LogF(kLogChannel, 0, ">! %s %d", "value", 42);
    // Without a console this line has nowhere to go, so it is missing from the captured text.
    LogConsoleF(kLogChannel, 0, "console only");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ">! value 42\r\n");
}

TEST(Log, GoesThroughTheConsoleOnceItExists)
{
    TestConsole console;
    testing::internal::CaptureStderr();
    LogF(kLogChannel, 0, "first %d", 1);
    LogConsoleF(kLogChannel, 0, "second");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(console->History(), "first 1\nsecond\n");
}

TEST(Log, NeverFormatsPastTheLineBuffer)
{
    TestConsole console;
    const std::string longText(5000, 'z');
    LogF(kLogChannel, 0, "%s", longText.c_str());
    // 1023 characters remain of the 5000: a buffer of 1024 less the terminating zero. The line end
    // comes on top of that.
    EXPECT_EQ(std::string(console->History()), longText.substr(0, 1023) + "\n");

    // Declared after the console, so it is destroyed first.
    NoConsole noConsole;
    testing::internal::CaptureStderr();
    LogF(kLogChannel, 0, "%s", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), longText.substr(0, 1023) + "\r\n");
}

TEST(Log, DisableConsoleBitSilencesEverythingButMessageBoxes)
{
    ScopedBoxHook hook;
    {
        TestConsole console;
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        LogF(kLogChannel, 0, "dropped");
        LogConsoleF(kLogChannel, 0, "dropped");
        EXPECT_STREQ(console->History(), "");
        EXPECT_EQ(MessageBoxF(0x4, "Fatal error", "shown %d", 8), 7);
    }
    EXPECT_EQ(box.calls, 1);
    // The caller's 0x4 arrives combined with 0x30, which MessageBoxF adds itself.
    EXPECT_EQ(box.style, 0x34u);
    EXPECT_EQ(box.caption, "Fatal error");
    EXPECT_EQ(box.text, "shown 8\r\n");

    NoConsole noConsole;
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    testing::internal::CaptureStderr();
    // Both streams are captured, since LogF falls back to stderr and PrintStdOut writes to stdout.
    testing::internal::CaptureStdout();
    LogF(kLogChannel, 0, "dropped");
    PrintStdOut("dropped");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Log, DefaultMessageBoxWritesOneLineToStderr)
{
    NoConsole noConsole;
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxF(0, "Caption", "text %s", "here"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: text here\r\n");
}

TEST(Log, PrintStdOutAppendsALineEnd)
{
    NoConsole noConsole;
    testing::internal::CaptureStdout();
    PrintStdOut("path %s", "/data");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "path /data\r\n");
}
