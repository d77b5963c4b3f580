#include "platform/modules/PlatformModuleCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/OutputTextFile.h"
#include "engine/kernel/SaveGame_Z.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/EngineStartup.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/modules/ComDBodbc_Z.h"
#include "platform/modules/PlatformModules.h"
#include "platform/modules/ScoreDatabaseSettings.h"
#include "platform/modules/WinLiveNetManager_Z.h"
#include "platform/os/WinGlobals.h"

namespace {

constexpr uint32_t kConsoleFlagInstalling = Console_Z::kFlagEngineHold;

// "RegisterNetManager": the live-service network manager in the empty network slot.
bool CmdRegisterNetManager()
{
    if (!gData.netManager)
        gData.netManager = new WinLiveNetManager_Z();
    return true;
}

// "StartDataBase": the score database of the settings, once, connected with its workers; false when
// the slot was already filled or the database cannot be reached (the client stays, unconnected).
bool CmdStartDataBase()
{
    if (gData.netSecondary)
        return false;
    const ScoreDatabaseSettings settings = ScoreDatabaseSettings::Read(gWinGlobals.options, gWinGlobals.folders.data);
    auto* database = new ComDBodbc_Z(settings.connection);
    gData.netSecondary = database;
    if (!database->Init())
        FatalStartupError("ComDBodbc_Z");
    const std::string where =
        DescribeConnection(settings.connection, settings.server, settings.port, settings.database);
    if (!database->Connect(settings.server.c_str(), settings.port, settings.database.c_str(), settings.user.c_str(),
                           settings.pwd.c_str())) {
        LogF(kLogChannel, 0, ">? StartDataBase: no connection to the score database (%s)", where.c_str());
        return false;
    }
    LogF(kLogChannel, 0, ">! Score database: %s, %u workers", where.c_str(), ComDBodbc_Z::kWorkerCount);
    return true;
}

// "StartIGA": the in-game advertising of this platform starts nothing.
bool CmdStartIGA()
{
    return true;
}

// "InstallGameFiles": the save device's installation, with the console held during it.
bool CmdInstallGameFiles()
{
    Console_Z& con = *gData.console;
    con.SetFlags(kConsoleFlagInstalling);
    if (gData.saveManager)
        gData.saveManager->InstallFiles();
    con.ClearFlags(kConsoleFlagInstalling);
    return true;
}

// "WriteDeviceTrace name": the null back end's call trace into the output folder.
bool CmdWriteDeviceTrace()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2)
        return false;
    const PlatformModules* modules = PlatformModules::Installed();
    if (!modules || !modules->OnNullBackEnd()) {
        LogF(kLogChannel, 0, ">? WriteDeviceTrace: the device records no trace");
        return false;
    }
    const host::NullRecorder& recorder = modules->Recorder();
    // The trace is bounded: a long run keeps only its latest calls.
    if (recorder.DroppedLines() != 0)
        LogF(kLogChannel, 0, ">! WriteDeviceTrace: the %llu earliest calls were not kept",
             static_cast<unsigned long long>(recorder.DroppedLines()));
    return WriteOutputTextFile(con.Word(1), gData.paths[kPathOutput], recorder.Text(), "WriteDeviceTrace");
}

// "CompileShaders mask": what the front end's compile dialog does, until it exists: unless
// "DisableShaderCompile" was given, starts the background compilation of the shader groups of the
// mask and prints the progress every frame until it completes (1) or fails (-1).
bool CmdCompileShaders()
{
    const Console_Z& con = *gData.console;
    // The mask is a 16-bit word; a number outside it is refused rather than converted.
    if (con.WordCount() != 2 || !con.IsNumber(1) || !(con.Value(1) >= 0.0f && con.Value(1) <= 65535.0f))
        return false;
    const auto disabled = GetEngineHooks().shaderCompileDisabled;
    if (disabled != nullptr && disabled()) {
        LogF(kLogChannel, 0, ">! CompileShaders: shader compilation is disabled");
        return true;
    }
    auto* renderer = dynamic_cast<D3D_Renderer_Z*>(gData.renderer);
    if (renderer == nullptr) {
        LogF(kLogChannel, 0, ">? CompileShaders: the renderer has no shaders to compile");
        return false;
    }
    renderer->StartShaderCompilation(static_cast<uint32_t>(con.Value(1)));
    renderer->WatchCompileProgress();
    return true;
}

} // namespace

void RegisterPlatformModuleCommands(Console_Z& console)
{
    console.RegisterCommand("RegisterNetManager", &console, &CmdRegisterNetManager);
    console.RegisterCommand("StartDataBase", &console, &CmdStartDataBase);
    console.RegisterCommand("StartIGA", &console, &CmdStartIGA);
    console.RegisterCommand("InstallGameFiles", &console, &CmdInstallGameFiles);
    console.RegisterCommand("WriteDeviceTrace", &console, &CmdWriteDeviceTrace);
    console.RegisterCommand("CompileShaders", &console, &CmdCompileShaders);
}
