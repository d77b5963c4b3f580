/*
 * Adds a console command that flips, sets or clears one bit of the shared atomic debug flags.
 */
#include "engine/io/StreamFileCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/io/MetaStreamFile_Z.h"

namespace {

// "DisplaySTream [on]".
bool CmdDisplayStream()
{
    const Console_Z& con = *gData.console;
    std::atomic<uint32_t>& flags = gData.debugFlags[0];
    // The command's own name counts as a word: "DisplaySTream" alone gives 1 and flips the bit,
    // "DisplaySTream 0" gives 2 and clears it.
    if (con.WordCount() != 2)
        flags ^= MetaStreamFile_Z::kDebugFlagDisplay;
    else if (con.IsNumber(1) && con.Value(1) != 0.0f)
        flags |= MetaStreamFile_Z::kDebugFlagDisplay;
    else if (con.IsNumber(1))
        flags &= ~MetaStreamFile_Z::kDebugFlagDisplay;
    return true;
}

} // namespace

void RegisterStreamFileCommands(Console_Z& console)
{
    console.RegisterCommand("DisplaySTream", &console, &CmdDisplayStream);
}
