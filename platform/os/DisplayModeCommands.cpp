/*
 * Picks one of two scripts by whether the platform globals hold a window, and hands it to the
 * script interpreter with the remaining words.
 */
#include "platform/os/DisplayModeCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "platform/os/WinGlobals.h"

#include <string>
#include <vector>

namespace {

bool CmdSourceByDisplay()
{
    const Console_Z& con = *gData.console;
    // Word 0 is the command itself, so two script names make three words and parameters start at
    // word 3.
    if (con.WordCount() < 3) {
        LogF(kLogChannel, 0, ">? SourceByDisplay windowScript headlessScript [parameters]");
        return false;
    }
    const bool windowed = gWinGlobals.window != nullptr;
    std::vector<std::string> parameters;
    for (int i = 3; i < con.WordCount(); ++i)
        parameters.emplace_back(con.Word(i));
    return GetConsoleInterp().OpenScript(con.Word(windowed ? 1 : 2), parameters, false);
}

} // namespace

void RegisterDisplayModeCommands(Console_Z& console)
{
    console.RegisterCommand("SourceByDisplay", &console, &CmdSourceByDisplay);
}
