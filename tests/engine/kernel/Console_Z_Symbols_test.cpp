/*
 * Runs directive lines one by one on a console and checks what carries over between them: the
 * symbol table, the number of open conditions and whether lines are being skipped. The handlers
 * append to a shared list, so its contents and order show which lines got through the conditions.
 * They take no arguments and read their words from gData.console, which therefore has to be the
 * console running the line.
 */
#include "engine/kernel/Console_Z.h"

#include "engine/kernel/Globals.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> ran;

bool CmdMark()
{
    const Console_Z& con = *gData.console;
    ran.emplace_back(con.WordCount() > 1 ? con.Word(1) : "");
    return true;
}

// Accepts exactly one numeric parameter and succeeds just for 3, so a test sees both that the
// words arrived and that the handler's result comes back.
bool CmdFoo()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2 || !con.IsNumber(1))
        return false;
    ran.push_back(std::string("Foo ").append(con.Word(1)));
    return con.Value(1) == 3.0f;
}

bool CmdIfLookalike()
{
    ran.emplace_back("command");
    return true;
}

class ConsoleDirectives : public ::testing::Test {
protected:
    TestConsole console;
    void SetUp() override
    {
        ran.clear();
        console->RegisterCommand("Mark", &*console, &CmdMark);
        console->RegisterCommand("Foo", &*console, &CmdFoo);
    }
    // Runs each line and expects it to succeed.
    void RunAll(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            EXPECT_TRUE(console.Run(line)) << line;
    }
};

} // namespace

TEST_F(ConsoleDirectives, InitSetsTheConsoleSymbols)
{
    EXPECT_TRUE(console->IsSymbolSet("_MASTER"));
    EXPECT_TRUE(console->IsSymbolSet("_bigfile"));
    EXPECT_FALSE(console->IsSymbolSet("_PC"));
}

TEST_F(ConsoleDirectives, SymbolsIgnoreCaseAndKeepTheirOrder)
{
    // Setting "alpha" again adds no second entry, and unsetting a missing symbol still succeeds: 2
    // symbols from Init + 3 new - 1 removed = 4.
    RunAll({"#SET Alpha", "#set BETA", "#SET alpha", "#SET Gamma", "#UNSET beta", "#UNSET Missing"});
    EXPECT_TRUE(console->IsSymbolSet("ALPHA"));
    EXPECT_FALSE(console->IsSymbolSet("Beta"));
    EXPECT_EQ(console->SymbolCount(), 4);     // _MASTER, _BIGFILE, Alpha, Gamma
    // Removes the first entry, so the later ones must still be found after the gap closes.
    console->UnsetSymbol("_MASTER");
    EXPECT_TRUE(console->IsSymbolSet("Gamma"));
    EXPECT_EQ(console->SymbolCount(), 3);
}

TEST_F(ConsoleDirectives, SymbolTableRefusesWhatDoesNotFit)
{
    // A name holds at most 31 characters; a longer one is refused, not cut.
    EXPECT_FALSE(console->SetSymbol(std::string(32, 'L').c_str()));
    EXPECT_TRUE(console->SetSymbol(std::string(31, 'L').c_str()));
    EXPECT_FALSE(console->SetSymbol(""));
    // Starts at 3, the two symbols from Init and the 31-character one, and fills the table with
    // distinct names.
    for (int i = console->SymbolCount(); i < Console_Z::kMaxSymbols; ++i)
        EXPECT_TRUE(console->SetSymbol(std::string("S").append(std::to_string(i)).c_str()));
    EXPECT_FALSE(console.Run("#SET OneTooMany"));
    EXPECT_FALSE(console->IsSymbolSet("OneTooMany"));
    EXPECT_EQ(console->SymbolCount(), Console_Z::kMaxSymbols);
}

TEST_F(ConsoleDirectives, IfAppliesOperatorsFromLeftToRight)
{
    struct Case { std::vector<const char*> symbols; bool expected; };
    // The case with A alone tells the orders apart: left to right, (A || B) && C is false, while
    // C++ precedence, A || (B && C), would make it true.
    const Case cases[] = {
        {{"C"}, false}, {{"A", "C"}, true}, {{"B", "C"}, true}, {{"A"}, false}, {{}, false},
    };
    for (const Case& c : cases) {
        TestConsole fresh;
        for (const char* symbol : c.symbols)
            fresh->SetSymbol(symbol);
        // The line succeeds even when its condition is false; the outcome shows in IsSkipping().
        ASSERT_TRUE(fresh.Run("#IF A || B && C"));
        EXPECT_EQ(fresh->ConditionDepth(), 1);
        EXPECT_EQ(fresh->IsSkipping(), !c.expected) << c.symbols.size();
    }
}

TEST_F(ConsoleDirectives, ConditionalBlocksSkipLines)
{
    // X is set, so "a" passes and "b" is skipped; #IFNDEF is false, so its #ELSE lets "d" through;
    // #IFNOT drops "e"; #IF lets "f" through.
    RunAll({"#SET X", "#IFDEF X", "Mark a", "#ELSE", "Mark b", "#ENDIF",
            "#IFNDEF X", "Mark c", "#ELSE", "Mark d", "#ENDIF",
            "#IFNOT X", "Mark e", "#ENDIF", "#IF X", "Mark f", "#endif"});
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "d", "f"}));
    EXPECT_EQ(console->ConditionDepth(), 0);
}

TEST_F(ConsoleDirectives, FalseBlockIgnoresSetAndKeepsNestedBlocksFalse)
{
    // X is not set, so the lines up to the outer #ELSE do nothing. Inner blocks still have to be
    // counted, or their #ELSE and #ENDIF would act on the outer one. "Mark c" stays skipped
    // although Y is unset, because its parent is false.
    RunAll({"#IFDEF X", "#SET Y", "#IF Y", "Mark a", "#ELSE", "Mark b", "#ENDIF",
            "#IFNDEF Y", "Mark c", "#ENDIF", "#UNSET _MASTER", "#ELSE", "Mark d", "#ENDIF"});
    EXPECT_FALSE(console->IsSymbolSet("Y"));
    EXPECT_TRUE(console->IsSymbolSet("_MASTER"));
    EXPECT_EQ(ran, (std::vector<std::string>{"d"}));
    EXPECT_EQ(console->ConditionDepth(), 0);
}

TEST_F(ConsoleDirectives, DefineRunsItsTwoWordsAsACommand)
{
    EXPECT_TRUE(console.Run("#define Foo 3"));
    EXPECT_EQ(ran, (std::vector<std::string>{"Foo 3"}));
    EXPECT_FALSE(console.Run("#define Foo"));
    EXPECT_FALSE(console.Run("#define Unknown 3"));
    // Inside a false block the line succeeds without running Foo, so the list keeps its one entry.
    RunAll({"#IFDEF Nothing", "#define Foo 3", "#ENDIF"});
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(ConsoleDirectives, ACommandTakesPrecedenceOverADirective)
{
    // Commands are looked up before directives, so this line opens no condition.
    console->RegisterCommand("#IFDEF", &*console, &CmdIfLookalike);
    EXPECT_TRUE(console.Run("#IFDEF X"));
    EXPECT_EQ(ran, (std::vector<std::string>{"command"}));
    EXPECT_EQ(console->ConditionDepth(), 0);
}

TEST_F(ConsoleDirectives, MalformedLinesFailAndLeaveTheStateIntact)
{
    RunAll({"#SET A", "#IFDEF A"});
    // Operators without a right operand, an unknown operator, words with no operator between them,
    // and directives with too few or too many names.
    const char* const bad[] = {
        "#IF A || B &&", "#IF A ++ B", "#IF A || B && C D", "#IF A B", "#IFDEF", "#IFNDEF A B", "#IF A ||",
    };
    for (const char* line : bad) {
        // A is set, so a parser that stopped at the first error could take some of these as true;
        // a rejected line must open no level.
        EXPECT_FALSE(console.Run(line)) << line;
        EXPECT_EQ(console->ConditionDepth(), 1) << line;
        EXPECT_FALSE(console->IsSkipping()) << line;
    }
    RunAll({"#IFDEF Nothing"});
    // The syntax is checked in a skipped block too: the lines fail again and the depth stays at 2.
    for (const char* line : bad) {
        EXPECT_FALSE(console.Run(line)) << line;
        EXPECT_EQ(console->ConditionDepth(), 2) << line;
    }
    RunAll({"#ENDIF", "#ENDIF"});
    EXPECT_FALSE(console.Run("#ELSE"));
    EXPECT_FALSE(console.Run("#ENDIF"));
    EXPECT_EQ(console->ConditionDepth(), 0);
    EXPECT_TRUE(console.Run("Mark ok"));
    EXPECT_EQ(ran, (std::vector<std::string>{"ok"}));
}

TEST_F(ConsoleDirectives, NoMoreThanEightLevelsOpen)
{
    for (int i = 0; i < Console_Z::kMaxConditions; ++i)
        EXPECT_TRUE(console.Run("#IFDEF _MASTER"));
    // Had this refused line opened a level, its false condition would have started skipping, which
    // the IsSkipping() check below would catch.
    EXPECT_FALSE(console.Run("#IFNDEF _MASTER"));
    EXPECT_FALSE(console.Run("#IF _MASTER || X"));
    EXPECT_EQ(console->ConditionDepth(), Console_Z::kMaxConditions);
    EXPECT_FALSE(console->IsSkipping());
    for (int i = 0; i < Console_Z::kMaxConditions; ++i)
        EXPECT_TRUE(console.Run("#ENDIF"));
    EXPECT_EQ(console->ConditionDepth(), 0);
}

TEST_F(ConsoleDirectives, OtherHashWordsAreUnknownCommands)
{
    EXPECT_FALSE(console.Run("#PRAGMA once"));
    EXPECT_FALSE(console.Run("#SET"));
    // The same unknown word that failed above passes here, because a skipped line is not looked up
    // as a command.
    RunAll({"#IFDEF Nothing", "#PRAGMA once", "#ENDIF"});
}
