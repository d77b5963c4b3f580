#include "engine/io/DataPathCommands.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/MirrorFile.h"

#include <cstring>
#include <string>

namespace {

BigFileSwitches bigFileSwitches;

// A path slot takes at most 255 characters; a longer text is refused rather than cut.
bool StorePath(int slot, const std::string& text)
{
    if (text.size() >= Globals::kPathBytes)
        return false;
    std::memcpy(gData.paths[slot], text.c_str(), text.size() + 1);
    return true;
}

std::string UpperCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    }
    return text;
}

// "SetDBPath path": the data root, resolved against the program folder; "." leaves it empty.
bool CmdSetDBPath()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2)
        return false;
    std::string root = UpperCase(DbPath::ResolveAgainstProgramFolder(con.Word(1), gData.paths[kPathProgramFolder]));
    while (root.size() > 1 && DbPath::IsSeparator(root.back()))
        root.pop_back();
    if (root == ".")
        root.clear();
    return StorePath(kPathDbRoot, root);
}

// "SetDFPath path": the definitions folder.
bool CmdSetDFPath()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2)
        return false;
    return StorePath(kPathDefinitions, UpperCase(con.Word(1)));
}

// "SetBFPath second [prefix]": the class manager's second folder and the big-file prefix.
bool CmdSetBFPath()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() < 2)
        return false;
    const std::string prefix = con.WordCount() == 3 ? con.Word(2) : gData.paths[kPathProgramFolder];
    const std::string second = DbPath::ResolveAgainstProgramFolder(con.Word(1), gData.paths[kPathProgramFolder]);
    if (prefix.size() >= Globals::kPathBytes || second.size() >= Globals::kPathBytes)
        return false;
    return StorePath(kPathBigFilePrefix, prefix) && StorePath(kPathBigFileSecond, second);
}

// "EnableBF Read|Write".
bool CmdEnableBF()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() < 2)
        return false;
    if (EqualsIgnoringCase(con.Word(1), "Read")) {
        bigFileSwitches.read = true;
        return true;
    }
    if (EqualsIgnoringCase(con.Word(1), "Write")) {
        bigFileSwitches.write = true;
        // The class manager's mode is what level loading asks; it takes the switch at once.
        if (gData.classManager != nullptr)
            gData.classManager->SetBigFileWrite(true);
        return true;
    }
    return false;
}

// "DisableFileMirroring": flips the switch whatever the words.
bool CmdDisableFileMirroring()
{
    gData.debugFlags[0] ^= kDebugFlagNoMirroring;
    return true;
}

} // namespace

BigFileSwitches& GetBigFileSwitches()
{
    return bigFileSwitches;
}

void RegisterDataPathCommands(Console_Z& console)
{
    console.RegisterCommand("SetDBPath", &console, &CmdSetDBPath);
    console.RegisterCommand("SetDFPath", &console, &CmdSetDFPath);
    console.RegisterCommand("SetBFPath", &console, &CmdSetBFPath);
    console.RegisterCommand("EnableBF", &console, &CmdEnableBF);
    console.RegisterCommand("DisableFileMirroring", &console, &CmdDisableFileMirroring);
}
