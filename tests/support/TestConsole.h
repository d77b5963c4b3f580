#pragma once

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "tests/support/ScopedSlot.h"

#include <cstdint>
#include <string>

/// A console installed in gData.console for one test (initialised, so it keeps a history), with
/// the debug flags restored afterwards. Run() executes a line and answers its true/false result.
class TestConsole {
public:
    TestConsole() { console.Init(); }
    ~TestConsole()
    {
        gData.debugFlags[0] = savedFlags[0];
        gData.debugFlags[1] = savedFlags[1];
    }
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

    bool Run(const char* line) { return console.ExecLine(line); }
    /// The words of the line that gData.console is running, joined by one space.
    static std::string CurrentLine()
    {
        const Console_Z& con = *gData.console;
        std::string line = con.Word(0);
        for (int i = 1; i < con.WordCount(); ++i)
            line += std::string(" ") + con.Word(i);
        return line;
    }
    Console_Z& operator*() { return console; }
    Console_Z* operator->() { return &console; }

private:
    Console_Z console;
    ScopedSlot<Console_Z> slot{gData.console, &console};
    uint32_t savedFlags[2] = {gData.debugFlags[0], gData.debugFlags[1]};
};
