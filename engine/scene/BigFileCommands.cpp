/*
 * Turns four console commands into calls that open or close a big file. The opening handlers check
 * the word count and the class manager in gData, then pass the name on. OpenBF and OpenBFS set the
 * console's engine hold first, keep it on success and clear it on failure; CloseBF clears it too.
 */
#include "engine/scene/BigFileCommands.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/MetaStreamFile_Z.h"
#include "engine/scene/StreamFile_Z.h"

#include <string>

namespace {

// "OpenBF name" and "ForceBF name".
bool CmdOpenBF()
{
    Console_Z& con = *gData.console;
    // The command itself counts as word 0, so exactly one name must follow it: "OpenBF level1" has
    // two words.
    if (con.WordCount() != 2 || !gData.classManager)
        return false;
    return OpenBF(*gData.classManager, con, con.Word(1));
}

// "OpenBFS name": the streamed form.
bool CmdOpenBFS()
{
    Console_Z& con = *gData.console;
    if (con.WordCount() != 2 || !gData.classManager)
        return false;
    return OpenBFS(*gData.classManager, con, con.Word(1));
}

// "CloseBF": further words are ignored.
bool CmdCloseBF()
{
    if (!gData.classManager)
        return false;
    CloseBF(*gData.classManager, *gData.console);
    return true;
}

} // namespace

bool OpenBF(ClassManager_Z& classes, Console_Z& console, const char* name)
{
    console.SetFlags(Console_Z::kFlagEngineHold);
    const std::string path = std::string(gData.paths[kPathBigFilePrefix]) + name + classes.GetDataExtension();
    // The length must stay below kNameBytes, which leaves room for the terminating zero in a
    // buffer of that size.
    if (path.size() >= BigFileLoader_Z::kNameBytes) {
        LogF(kLogChannel, 0, ">? OpenBF: the path of big file %s is too long", name);
        console.ClearFlags(Console_Z::kFlagEngineHold);
        return false;
    }
    StreamFile_Z* streamFile = StreamFile_Z::TakeScratch(classes);
    if (!streamFile) {
        LogF(kLogChannel, 0, ">? OpenBF: no StreamFile_Z can be made to read %s", name);
        console.ClearFlags(Console_Z::kFlagEngineHold);
        return false;
    }
    // The key is set before Start, so the reading begins under the name of this big file.
    streamFile->Rename(NameKeyOf(name));
    streamFile->Start(path.c_str());
    return true;
}

bool OpenBFS(ClassManager_Z& classes, Console_Z& console, const char* name)
{
    console.SetFlags(Console_Z::kFlagEngineHold);
    const std::string path = std::string(gData.paths[kPathBigFilePrefix]) + name + classes.GetDataExtension();
    // The length test comes first, so Open never sees a path that is too long; both failures share
    // one log line.
    if (path.size() >= BigFileLoader_Z::kNameBytes || !MetaStreamFile_Z::Of(classes).Open(path.c_str())) {
        LogF(kLogChannel, 0, ">? OpenBFS: big file %s cannot be opened in streamed form", name);
        console.ClearFlags(Console_Z::kFlagEngineHold);
        return false;
    }
    return true;
}

void CloseBF(ClassManager_Z& classes, Console_Z& console)
{
    classes.LoadedObjects().Free();
    console.ClearFlags(Console_Z::kFlagEngineHold);
}

void RegisterBigFileCommands(Console_Z& console)
{
    console.RegisterCommand("OpenBF", &console, &CmdOpenBF);
    console.RegisterCommand("OpenBFS", &console, &CmdOpenBFS);
    console.RegisterCommand("ForceBF", &console, &CmdOpenBF);
    console.RegisterCommand("CloseBF", &console, &CmdCloseBF);
}
