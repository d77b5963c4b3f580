#pragma once

#include <cstdio>

/// One switch of the program's command line and what it does.
struct ProgramSwitch {
    const char* word;
    const char* what;
};

/// Every switch that some part of the program looks for, in the order the usage lists them; the
/// engine compares them exactly.
extern const ProgramSwitch kProgramSwitches[10];

/// Whether the command line asks for the usage: "--help" or "-h" after the program's name.
bool AsksForUsage(int argc, const char* const* argv);

/// Writes the usage: how to start the game, each switch and what it does, the console on the
/// standard input, the output folder and the exit codes.
void PrintProgramUsage(std::FILE* out);
