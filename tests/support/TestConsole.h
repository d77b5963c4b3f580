#pragma once

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "tests/support/ScopedSlot.h"

#include <cstdint>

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
    Console_Z& operator*() { return console; }
    Console_Z* operator->() { return &console; }

private:
    Console_Z console;
    ScopedSlot<Console_Z> slot{gData.console, &console};
    uint32_t savedFlags[2] = {gData.debugFlags[0], gData.debugFlags[1]};
};
