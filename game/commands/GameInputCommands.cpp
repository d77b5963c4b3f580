#include "game/commands/GameInputCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "game/agents/GameActionSet.h"

#include <cstdio>
#include <string>

namespace {

// "LoadINPUT [suffix]": runs the input definition file input\input<suffix>.PC at once.
bool CmdLoadInput()
{
    Console_Z& con = *gData.console;
    if (con.WordCount() > 2)
        return false;
    // The word is copied first: running the file reuses the console's words.
    const std::string suffix = con.WordCount() == 2 ? con.Word(1) : "";
    char line[160];
    if (std::snprintf(line, sizeof line, "BSource input\\%s%s.%s", "input", suffix.c_str(), "PC") >=
        static_cast<int>(sizeof line))
        return false;
    return con.ExecLine(line);
}

// "InputDefAdd action control1 [control2]": the action's channel reads the two pad controls named
// (none for a name that is not a pad control); an unknown action changes nothing.
bool CmdInputDefAdd()
{
    const Console_Z& con = *gData.console;
    InputPlatForm_Z* input = gData.inputManager;
    if (con.WordCount() < 2 || con.WordCount() > 4 || input == nullptr)
        return false;
    const int32_t number = FindInputActionNumber(con.Word(1));
    if (number < 0)
        return false;
    const NameKey_Z first = con.WordCount() > 2 ? NameKeyOf(con.Word(2)) : NameKeyOf("");
    const NameKey_Z second = con.WordCount() > 3 ? NameKeyOf(con.Word(3)) : NameKeyOf("");
    input->SetPadControls(number, first, second);
    return true;
}

} // namespace

void RegisterGameInputCommands(Console_Z& console)
{
    console.RegisterCommand("LoadINPUT", &console, &CmdLoadInput);
    console.RegisterCommand("InputDefAdd", &console, &CmdInputDefAdd);
}
