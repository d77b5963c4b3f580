/*
 * Follows a title update from preparation to exit, with fake process functions where a real handle
 * or path would get in the way. PrepareTitleUpdate joins the update folder with the updater's
 * name, rebuilds the command line for a restart, duplicates a process handle and puts both into
 * the parameters; the request flag is set once all of this has worked. The text helpers underneath
 * are checked for their buffer limits and for UTF-8 conversion.
 */
#include "platform/os/TitleUpdate.h"

#include "platform/os/LocalLiveService.h"
#include "platform/os/StartupChecks.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A process with a fixed path and command line; its handle is 0x1F unless it fails.
struct FakeProcess {
    HResult pathResult = kResultOk;
    std::u16string path = u"/opt/ridge/ridgerun";
    std::optional<std::u16string> commandLine = u"\"/opt/ridge/ridgerun\" -L -window";
    intptr_t handle = 0x1F;
    std::vector<intptr_t> closed;

    // The functions capture this object's address and read its fields when called. It must stay in
    // place and outlive the process made from it, and fields changed later still take effect.
    TitleUpdate::Process Make()
    {
        TitleUpdate::Process process;
        process.modulePath = [this](std::u16string& out) {
            out = path;
            return pathResult;
        };
        process.commandLine = [this] { return commandLine; };
        process.duplicateHandle = [this] { return handle; };
        process.closeHandle = [this](intptr_t h) { closed.push_back(h); };
        return process;
    }
};

class TitleUpdateTest : public ::testing::Test {
protected:
    FakeProcess fake;
    LocalLiveService live{"", "ana"};
    TitleUpdate update{live, fake.Make(), u"ridgerun"};
};

} // namespace

TEST(TitleUpdateRestartLine, ReplacesTheExecutablesNameInTheCommandLine)
{
    struct Case {
        const char* what;
        HResult pathResult;
        std::u16string path;
        std::optional<std::u16string> commandLine;
        const char16_t* restart;
        HResult result;
        std::u16string line;
    };
    // 309 characters, while the buffer takes 259 and a terminator. This failure still leaves the
    // first 259 in the buffer; the other failing cases leave it empty.
    const std::u16string longLine = u"ridgerun " + std::u16string(300, u'x');
    // The name to look for is what follows the last slash of the module path. In the first case
    // "ridgerun" is found inside the quoted path and becomes "ridgerun2", with the quotes and
    // arguments kept. A path without a slash, or a command line without that name, answers path
    // not found.
    const Case cases[] = {
        {"quoted path", kResultOk, u"/opt/ridge/ridgerun", u"\"/opt/ridge/ridgerun\" -L -window", u"ridgerun2",
         kResultOk, u"\"/opt/ridge/ridgerun2\" -L -window"},
        {"plain name", kResultOk, u"/opt/ridge/ridgerun", u"ridgerun +map x", u"ridgerun", kResultOk, u"ridgerun +map x"},
        {"started under another name", kResultOk, u"/opt/ridge/ridgerun", u"./game -L", u"ridgerun", kResultPathNotFound,
         u""},
        {"no command line", kResultOk, u"/opt/ridge/ridgerun", std::nullopt, u"ridgerun", kResultPathNotFound, u""},
        {"no folder in the path", kResultOk, u"ridgerun", u"ridgerun", u"ridgerun", kResultPathNotFound, u""},
        {"path fills its buffer", kResultInsufficientBuffer, u"", u"ridgerun", u"ridgerun", kResultInsufficientBuffer,
         u""},
        {"line longer than 259", kResultOk, u"/r/ridgerun", longLine, u"ridgerun", kResultInsufficientBuffer,
         longLine.substr(0, TitleUpdate::kChars - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeProcess fake;
        fake.pathResult = c.pathResult;
        fake.path = c.path;
        fake.commandLine = c.commandLine;
        char16_t line[TitleUpdate::kChars] = {};
        EXPECT_EQ(TitleUpdate::BuildRestartLine(fake.Make(), c.restart, line), c.result);
        EXPECT_EQ(std::u16string(line), c.line);
    }
}

TEST_F(TitleUpdateTest, PreparesThePathAndParametersAndSetsTheFlag)
{
    live.SetTitleUpdateFolder("/var/updates/v2");
    EXPECT_EQ(update.PrepareTitleUpdate(), kResultOk);
    EXPECT_TRUE(update.IsRequested());
    EXPECT_EQ(std::u16string(update.UpdaterPath()), u"/var/updates/v2/YurnUpdate.exe");
    // The handle 0x1F appears as lower-case hexadecimal without a prefix.
    EXPECT_EQ(std::u16string(update.UpdaterParameters()), u"/p 1f /r \"/opt/ridge/ridgerun\" -L -window");
    // The handle stays open on success, because its number has just been written into the
    // parameters.
    EXPECT_TRUE(fake.closed.empty());
}

TEST_F(TitleUpdateTest, AFailingStepLeavesTheFlagClear)
{
    struct Case { const char* what; std::string folder; const char16_t* commandLine; intptr_t handle; HResult result; size_t closed; };
    // A folder of 259 characters fills the buffer before the file name is added. In the last case,
    // the null command line stands for one of 259 characters: it fits by itself, but "/p 3 /r " in
    // front makes 267. By then the handle exists, so this is the one case that closes it.
    const Case cases[] = {
        {"no update folder", "", u"ridgerun", 3, kResultFail, 0},
        {"a folder of 259 characters", "/" + std::string(258, 'u'), u"ridgerun", 3, kResultInsufficientBuffer, 0},
        {"started under another name", "/u", u"game -L", 3, kResultPathNotFound, 0},
        {"no handle", "/u", u"ridgerun", -1, kResultFail, 0},
        {"parameters too long", "/u", nullptr, 3, kResultInsufficientBuffer, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeProcess process;
        process.commandLine = c.commandLine ? c.commandLine : u"ridgerun " + std::u16string(250, u'a');
        process.handle = c.handle;
        TitleUpdate failing(live, process.Make(), u"ridgerun");
        // Set after the object was built, which works because the folder is looked up during
        // preparation.
        live.SetTitleUpdateFolder(c.folder);
        EXPECT_EQ(failing.PrepareTitleUpdate(), c.result);
        EXPECT_FALSE(failing.IsRequested());
        EXPECT_EQ(process.closed.size(), c.closed) << "a handle made for failed parameters is closed";
    }
}

TEST(TitleUpdateExit, AnExitWithTheFlagSetSaysTheUpdateIsReadyAndStartsNothing)
{
    TestConsole console;
    EXPECT_FALSE(StartupChecks::StartUpdater(false, "/u/YurnUpdate.exe", "/p 3 /r ridgerun"));
    // Must be checked before the second call, since both write to the same history.
    EXPECT_EQ(std::string(console->History()).find("title update"), std::string::npos);
    EXPECT_FALSE(StartupChecks::StartUpdater(true, "/u/YurnUpdate.exe", "/p 3 /r ridgerun"));
    EXPECT_NE(std::string(console->History())
                  .find(">! A title update is ready: /u/YurnUpdate.exe /p 3 /r ridgerun (no updater runs on this "
                        "platform: nothing started)"),
              std::string::npos)
        << console->History();
}

TEST(TitleUpdateProcess, TheRunningProcessGivesItsPathAndAnInheritableHandle)
{
    TitleUpdate::Process process = TitleUpdate::ThisProcess("platform_os_tests --x");
    std::u16string path;
    ASSERT_EQ(process.modulePath(path), kResultOk);
    // Ties the test to the name of its executable: building it under another name fails here.
    EXPECT_EQ(path.substr(path.rfind(u'/') + 1), u"platform_os_tests");
    EXPECT_EQ(process.commandLine(), std::u16string(u"platform_os_tests --x"));
    const intptr_t handle = process.duplicateHandle();
    ASSERT_GE(handle, 0);
    process.closeHandle(handle);
    // An empty command line counts as having none, not as an empty text.
    EXPECT_FALSE(TitleUpdate::ThisProcess("").commandLine());
}

TEST(WideText, CopiesAndAppendsWithinTheBuffer)
{
    char16_t text[6] = {};
    EXPECT_EQ(WideText::Copy(text, 0, u"a"), kResultInvalidArgument);
    EXPECT_EQ(WideText::Copy(text, 6, u"ab"), kResultOk);
    // "ab" and "cdef" need six characters and a terminator, one more than the buffer has. The text
    // is cut to "abcde", still terminated, and the error tells of the loss.
    EXPECT_EQ(WideText::Append(text, 6, u"cdef"), kResultInsufficientBuffer);
    EXPECT_EQ(std::u16string(text), u"abcde");
    // With no terminator inside the given size there is no end to append to, so the call must
    // refuse instead of searching past the array.
    char16_t full[2] = {u'x', u'y'};
    EXPECT_EQ(WideText::Append(full, 2, u"z"), kResultInvalidArgument) << "no terminator";
}

TEST(WideText, ConvertsUtf8BothWaysAndReplacesBadBytes)
{
    EXPECT_EQ(WideText::FromUtf8("caf\xC3\xA9 \xF0\x9F\x9A\x97"), u"caf\u00E9 \U0001F697");
    EXPECT_EQ(WideText::ToUtf8(u"caf\u00E9 \U0001F697"), "caf\xC3\xA9 \xF0\x9F\x9A\x97");
    // Each bad byte gives one replacement character: two for the overlong C0 AF, three for the
    // encoded surrogate ED A0 80, and two for the sequence cut off at the end. The valid z between
    // them survives.
    EXPECT_EQ(WideText::FromUtf8("a\xC0\xAF\xED\xA0\x80z\xE2\x82"), u"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDz\uFFFD\uFFFD");
}
