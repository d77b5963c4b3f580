/*
 * Drives the console interpreter through console commands and direct calls, advances it with Tick,
 * and compares the lines that ran with the expected list. Scripts come from a map in memory, and
 * most test commands share one handler that records the current line, so order and substituted
 * text show up in gRan. Lines reach the interpreter from open scripts or from its queue, and the
 * tests fix which goes first, how much one update runs and what happens on failure. The last
 * groups cover the text helpers, the trace file and the listing of the queue.
 */
#include "engine/scene/ConsoleInterp_Z.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Shared by the command handlers and the script reader, which are plain functions and have no
// access to the fixture. SetUp empties both.
std::vector<std::string> gRan;
std::map<std::string, std::string> gScripts;

// Records every line it runs, words joined by one space.
bool CmdRecord()
{
    gRan.push_back(TestConsole::CurrentLine());
    return true;
}

bool CmdSource()
{
    return GetConsoleInterp().Source();
}

bool CmdBSource()
{
    // The flag has to be set before Source opens the script for it to run as a batch. It is
    // cleared again when the batch ends.
    gData.console->SetFlags(Console_Z::kFlagBatch);
    return GetConsoleInterp().Source();
}

bool CmdHold()
{
    gData.console->SetFlags(Console_Z::kFlagEngineHold);
    return true;
}

bool CmdFail()
{
    return false;
}

bool CmdPost()
{
    // Posts from inside a running command, which is how a script line adds a line that must run
    // before the script's next one.
    return GetConsoleInterp().ExecNextF("Posted %s", gData.console->Word(1));
}

bool ReadFromMap(const char* name, std::string& text)
{
    const auto it = gScripts.find(name);
    if (it == gScripts.end())
        return false;
    text = it->second;
    return true;
}

class ConsoleInterpTest : public ::testing::Test {
protected:
    TestConsole console;
    TestClassManager classes;
    ConsoleInterp_Z* interp = nullptr;

    void SetUp() override
    {
        gRan.clear();
        gScripts.clear();
        for (const char* name : {"Move", "A", "B", "C", "Foo", "Say", "Line", "Posted", "Waiting"})
            console->RegisterCommand(name, &*console, &CmdRecord);
        console->RegisterCommand("SouRCe", &*console, &CmdSource);
        console->RegisterCommand("BSouRCe", &*console, &CmdBSource);
        console->RegisterCommand("Hold", &*console, &CmdHold);
        console->RegisterCommand("Post", &*console, &CmdPost);
        console->RegisterCommand("Fail", &*console, &CmdFail);
        classes->RegisterClass("Manipulator_Z", "ConsoleInterp_Z", [] { return static_cast<BaseObject_Z*>(new ConsoleInterp_Z()); });
        ConsoleInterp_Z::SetScriptReader(&ReadFromMap);
        interp = &GetConsoleInterp();
    }

    void TearDown() override
    {
        // The interpreter is an object of the class manager, so it has to be released before the
        // live count can be zero. The reader is static and would otherwise stay set for the next
        // test.
        ReleaseConsoleInterp();
        ConsoleInterp_Z::SetScriptReader(nullptr);
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    // Updates as the scheduler does, with a frame time that is not zero.
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            interp->Tick(1.0f / 60.0f);
    }

    // Updates until nothing is left to run; answers how many it took.
    int RunToEnd()
    {
        int updates = 0;
        // An open script and a queued line are separate reasons to go on, so both are asked. The
        // cap turns a script that does not end into a failed count instead of a hang.
        while ((interp->IsInterpBusy() || interp->GetInterpState() > 0) && updates < 10000) {
            Updates(1);
            ++updates;
        }
        return updates;
    }
};

std::string Lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "Line " + std::to_string(i) + "\n";
    return text;
}

} // namespace

TEST_F(ConsoleInterpTest, PostedCommandsRunOnePerUpdateInPostingOrderOrReversedOnTop)
{
    for (const char* line : {"A", "B", "C"})
        ASSERT_TRUE(interp->ExecNextF("%s", line));
    Updates(1);
    EXPECT_EQ(gRan, std::vector<std::string>{"A"});
    Updates(2);
    EXPECT_EQ(gRan, (std::vector<std::string>{"A", "B", "C"}));

    gRan.clear();
    // QueueCommandF puts a line on top of the queue and ExecNextF, outside a script, puts it at
    // the end. Three lines queued on top therefore run last one first.
    for (const char* line : {"A", "B", "C"})
        ASSERT_TRUE(interp->QueueCommandF("%s", line));
    Updates(3);
    EXPECT_EQ(gRan, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(ConsoleInterpTest, IsOneNamedObjectInUpdateGroupTwo)
{
    EXPECT_EQ(&GetConsoleInterp(), interp);
    EXPECT_EQ(interp->GetGroup(), kGroupConsoleInterp);
    EXPECT_EQ(classes->FindObjectByName(NameKeyOf("ConsoleInterp")), interp->GetHandle());
}

TEST_F(ConsoleInterpTest, TheQueueRefusesLinesWhenFullOrTooLong)
{
    // 128 characters are already too many for one queue entry; the line is refused whole rather
    // than cut.
    EXPECT_FALSE(interp->QueueLine(std::string(128, 'x').c_str(), false));
    for (int i = 0; i < ConsoleInterp_Z::kQueueEntries; ++i)
        ASSERT_TRUE(interp->QueueLine("A", false));
    EXPECT_FALSE(interp->ExecNextF("B"));
    EXPECT_EQ(interp->GetInterpState(), ConsoleInterp_Z::kQueueEntries);
    int index = -1;
    // With the same line in all entries, the index answered is that of the last match, not the
    // first.
    EXPECT_TRUE(interp->IsQueued(NameKeyOf("A"), &index));
    EXPECT_EQ(index, ConsoleInterp_Z::kQueueEntries - 1);
    EXPECT_FALSE(interp->IsQueued(NameKeyOf("B"), nullptr));
}

TEST_F(ConsoleInterpTest, ScriptParametersReplacePercentNumbers)
{
    gScripts["Test.tsc"] = "Move %1 %2\n";
    ASSERT_TRUE(console.Run("SouRCe Test.tsc Left 3"));
    RunToEnd();
    EXPECT_EQ(gRan, std::vector<std::string>{"Move Left 3"});
}

TEST_F(ConsoleInterpTest, SouRCeRunsOneLinePerUpdateAndBSouRCeTheWholeScript)
{
    gScripts["Long.tsc"] = Lines(100);
    ASSERT_TRUE(console.Run("SouRCe Long.tsc"));
    // Running SouRCe only opens the script: its first line waits for the first update. The end is
    // noticed in the update that runs the last line, so 100 lines take 100 updates and not 101.
    EXPECT_EQ(RunToEnd(), 100);
    EXPECT_EQ(gRan.size(), 100u);

    gRan.clear();
    ASSERT_TRUE(console.Run("BSouRCe Long.tsc"));
    EXPECT_EQ(RunToEnd(), 1);
    EXPECT_EQ(gRan.size(), 100u);
    EXPECT_EQ(console->Flags() & Console_Z::kFlagBatch, 0u);
}

TEST_F(ConsoleInterpTest, EngineHoldSetMidBatchEndsTheBatch)
{
    gScripts["Batch.tsc"] = "A\nHold\nB\nC\n";
    ASSERT_TRUE(console.Run("BSouRCe Batch.tsc"));
    // The first update runs A and Hold and then stops. The other two run nothing, because the hold
    // flag is still set.
    Updates(3);
    EXPECT_EQ(gRan, std::vector<std::string>{"A"});
    // Lifting the hold does not bring the batch back, so B and C need an update each.
    console->ClearFlags(Console_Z::kFlagEngineHold);
    Updates(1);
    EXPECT_EQ(gRan, (std::vector<std::string>{"A", "B"})) << "the rest runs one line per update";
    Updates(1);
    EXPECT_EQ(gRan, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(ConsoleInterpTest, CommentsCostNothingAndBlockCommentsSpanLines)
{
    gScripts["Notes.tsc"] = "// a note\n"
                            "Foo // cut here\n"
                            "A /* opens\n"
                            "B inside\n"
                            "still */ B\n"
                            "\n"
                            "C /* one line */ x\n";
    ASSERT_TRUE(console.Run("BSouRCe Notes.tsc"));
    RunToEnd();
    // A line that opens a block comment runs nothing, even before the "/*".
    EXPECT_EQ(gRan, (std::vector<std::string>{"Foo", "B", "C x"}));
}

TEST_F(ConsoleInterpTest, NestedScriptsRunToTheirEndBeforeTheOuterGoesOn)
{
    gScripts["Outer.tsc"] = "A\nSouRCe Inner.tsc Say\nC\n";
    // %1 here is Say, the word the outer script passes on its SouRCe line: parameters belong to
    // the script they were given to.
    gScripts["Inner.tsc"] = "%1 one\n%1 two\n";
    ASSERT_TRUE(console.Run("SouRCe Outer.tsc"));
    RunToEnd();
    EXPECT_EQ(gRan, (std::vector<std::string>{"A", "Say one", "Say two", "C"}));
}

TEST_F(ConsoleInterpTest, PostedLinesRunBeforeTheNextScriptLineAndWaitingOnesAfterTheScript)
{
    // Posted before the script is opened, yet it runs last. A line posted by the running script
    // goes ahead of it, and so does the rest of the script.
    interp->ExecNextF("Waiting");
    gScripts["Posts.tsc"] = "Post x\nA\n";
    ASSERT_TRUE(console.Run("SouRCe Posts.tsc"));
    RunToEnd();
    EXPECT_EQ(gRan, (std::vector<std::string>{"Posted x", "A", "Waiting"}));
}

TEST_F(ConsoleInterpTest, AMissingScriptFailsItsLineAndEndsAtOnce)
{
    EXPECT_FALSE(console.Run("SouRCe Missing.tsc"));
    // The failed script still counts as open until the next update closes it, so a caller that
    // sees false must not take the interpreter to be idle.
    EXPECT_TRUE(interp->IsInterpBusy());
    EXPECT_EQ(RunToEnd(), 1);
    EXPECT_TRUE(gRan.empty());
}

TEST_F(ConsoleInterpTest, AFailedScriptLineSaysItsScriptItsLineAndWhyAndTheScriptGoesOn)
{
    gScripts["Broken.tsc"] = "A\nNoSuch 1\n\n// a comment\nFail x\nSouRCe Gone.tsc\n#IF\nPost y\nB\n";
    ASSERT_TRUE(console.Run("SouRCe Broken.tsc"));
    RunToEnd();
    EXPECT_EQ(gRan, (std::vector<std::string>{"A", "Posted y", "B"}));
    const std::string history = console->History();
    for (const char* line : {">? Broken.tsc line 2: NoSuch: no such command: \"NoSuch 1\"\n",
                             ">? Broken.tsc line 5: Fail answered false: \"Fail x\"\n",
                             ">? Broken.tsc line 6: SouRCe answered false: \"SouRCe Gone.tsc\"\n",
                             ">? Broken.tsc line 7: #IF: not a well-formed directive: \"#IF\"\n"}) {
        EXPECT_NE(history.find(line), std::string::npos) << line << history;
    }
    EXPECT_EQ(console->FaultCount(), 4);
    // A posted line that fails is its poster's to answer.
    ASSERT_TRUE(interp->ExecNextF("Fail posted"));
    RunToEnd();
    EXPECT_EQ(console->FaultCount(), 4);
}

TEST_F(ConsoleInterpTest, MemoryScriptsRunAsBatchAndExposeTheirText)
{
    const std::string text = "A\nB\n";
    // No batch flag is set here: SourceMemory itself makes the script a batch, so both lines run
    // in one update.
    ASSERT_TRUE(interp->SourceMemory(text.data(), text.size()));
    EXPECT_EQ(interp->GetScriptSize(), 4);
    EXPECT_EQ(std::string(interp->GetScriptData(), 4), text);
    EXPECT_EQ(RunToEnd(), 1);
    EXPECT_EQ(gRan, (std::vector<std::string>{"A", "B"}));
    // The text can be read only while its script is open; afterwards the pointer is null.
    EXPECT_EQ(interp->GetScriptData(), nullptr);
}

TEST_F(ConsoleInterpTest, ScriptLimitsAreRefused)
{
    EXPECT_FALSE(console.Run("SouRCe"));
    EXPECT_FALSE(interp->OpenScript(std::string(68, 'n').c_str(), {}, false));
    EXPECT_FALSE(interp->OpenScript("S.tsc", std::vector<std::string>(31, "p"), false));
    EXPECT_FALSE(interp->OpenScript("S.tsc", {std::string(64, 'p')}, false));
    // S.tsc is not in the map either, but a script that cannot be read would leave the interpreter
    // busy, as Missing.tsc does. Being idle shows that the name and parameter limits are checked
    // before anything is opened.
    EXPECT_FALSE(interp->IsInterpBusy());
}

TEST(ConsoleInterpText, ParameterSubstitution)
{
    const std::vector<std::string> parameters = {"Left", "3"};
    struct Case {
        const char* line;
        bool substituted;
        const char* result;
    };
    // Text in quotes is passed over, so "100%" stays and a quoted %1 does not count as a
    // parameter. Outside quotes, a percent sign without a number makes the whole line
    // unsubstituted, even with a valid %1 after it. Numbers with no parameter, including 0 and one
    // too big for an integer, become empty text: "Move %0 %3 %999..." keeps just its three spaces.
    const Case cases[] = {
        {"Move %1 %2", true, "Move Left 3"},
        {"Say \"100%\" %1", true, "Say \"100%\" Left"},
        {"Move %0 %3 %99999999999999999999", true, "Move   "},
        {"Move 50% %1", false, ""},
        {"Move Left", false, ""},
        {"Say \"%1\"", false, ""},
        {"Twice %1%1", true, "Twice LeftLeft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string out;
        EXPECT_EQ(SubstituteParams(c.line, parameters, out), c.substituted);
        // When the answer is false the caller has to go on with its own line, so the content of
        // out is left unchecked.
        if (c.substituted) {
            EXPECT_EQ(out, c.result);
        }
    }
    std::string out;
    ASSERT_TRUE(SubstituteParams("%1 %1", {"%1"}, out));
    EXPECT_EQ(out, "%1 %1") << "replaced text is not scanned again";
}

TEST(ConsoleInterpText, CommentStripping)
{
    struct Case {
        const char* line;
        int depthBefore;
        const char* result;
        int depthAfter;
    };
    const Case cases[] = {
        {"A // b", 0, "A ", 0},
        {"A /* b", 0, "A ", 1},
        {"A /* b", 1, "", 2},
        {"b */ A", 1, " A", 0},
        {"b */ A", 0, " A", 0},
        {"A /* b */ C /* d */", 0, "A  C ", 0},
        {"x */ A /* y", 1, " A ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        int depth = c.depthBefore;
        StripComments(line, depth);
        EXPECT_EQ(line, c.result);
        EXPECT_EQ(depth, c.depthAfter);
    }
}

TEST_F(ConsoleInterpTest, TheTraceRecordsEveryLineRunUntilItIsTurnedOff)
{
    TempFolder folder;
    // A copy is needed because the path buffer itself is overwritten next. The trace file is
    // created under this output path, so it is pointed at the temporary folder.
    const std::string saved = gData.paths[kPathOutput];
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", folder.Path().c_str());
    console->RegisterCommand("TraceConsole", &*console, [] { return RunTraceConsoleCommand(*gData.console); });
    gScripts["s.tsc"] = "Say %1\n// a comment is not run\nPost B\n";
    ASSERT_TRUE(console.Run("TraceConsole trace.txt"));
    ASSERT_TRUE(interp->ExecNextF("A"));
    ASSERT_TRUE(console.Run("BSouRCe s.tsc hello"));
    RunToEnd();
    ASSERT_TRUE(console.Run("TraceConsole off"));
    ASSERT_TRUE(interp->ExecNextF("C"));
    RunToEnd();
    // Lines are traced after substitution, in the order they run: "Posted B" follows the line that
    // posted it, and A, queued before the script was opened, comes after the script. C ran after
    // the trace was turned off.
    EXPECT_EQ(TempFolder::Read(folder / "trace.txt"), "Say hello\nPost B\nPosted B\nA\n");
    EXPECT_FALSE(interp->IsTracing());
    // Refused are a name that leads out of the output folder, a missing name and a surplus word.
    for (const char* line : {"TraceConsole ../trace.txt", "TraceConsole", "TraceConsole a b"})
        EXPECT_FALSE(console.Run(line)) << line;
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", saved.c_str());
}

TEST_F(ConsoleInterpTest, TheTraceKeepsOnlyTheCommandWordOfALineMarkedSecret)
{
    TempFolder folder;
    const std::string saved = gData.paths[kPathOutput];
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", folder.Path().c_str());
    console->RegisterCommand("TraceConsole", &*console, [] { return RunTraceConsoleCommand(*gData.console); });
    console->RegisterCommand("KeepSecret", &*console, [] { return true; });
    console->MarkCommandSecret("KeepSecret");
    ASSERT_TRUE(console.Run("TraceConsole trace.txt"));
    ASSERT_TRUE(interp->ExecNextF("KeepSecret rider hushword7"));
    // The leading spaces check that the command word is still recognised, since a miss would write
    // the rest of the line to the trace.
    ASSERT_TRUE(interp->ExecNextF("  KeepSecret other"));
    RunToEnd();
    ASSERT_TRUE(console.Run("TraceConsole off"));
    EXPECT_EQ(TempFolder::Read(folder / "trace.txt"), "KeepSecret\nKeepSecret\n");
    EXPECT_FALSE(console->IsSecretLine("TraceConsole a"));
    EXPECT_FALSE(console->IsSecretLine(""));
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", saved.c_str());
}

TEST_F(ConsoleInterpTest, QueuedLinesAreListedInTheOrderTheyWillRun)
{
    for (const char* line : {"A", "B"})
        ASSERT_TRUE(interp->ExecNextF("%s", line));
    ASSERT_TRUE(interp->QueueCommandF("C"));
    // Index 0 is the line that runs next. C was posted last but on top, so it is listed before A
    // and B.
    EXPECT_STREQ(interp->QueuedLine(0), "C");
    EXPECT_STREQ(interp->QueuedLine(1), "A");
    EXPECT_STREQ(interp->QueuedLine(2), "B");
    EXPECT_EQ(interp->QueuedLine(3), nullptr);
    EXPECT_EQ(interp->QueuedLine(-1), nullptr);
}
