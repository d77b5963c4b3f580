// The program's entry: the platform layer starts here and hands over to the kernel. It splits the
// command line into gData, creates the console, runs the main function and deletes the console.
// The message pump ends the program on the exit request, SIGINT or SIGTERM.

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/ErrorTexts.h"
#include "engine/kernel/Globals.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/MainProgram.h"
#include "game/module/ScriptManager_G.h"
#include "platform/os/FreeMemory.h"
#include "platform/os/QueryTimer.h"
#include "platform/os/StreamThread.h"
#include "platform/os/WinFile_Z.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int)
{
    gStopSignal = 1;
}

// The terminal stands in for the console window: console output goes to stdout.
class TerminalConsole : public Console_Z {
public:
    void WriteLog(const char* text) override
    {
        std::fputs(text, stdout);
        std::fflush(stdout);
    }
};

// Leaves the processor to the rest of the system between frames, then reports the end.
bool PumpTerminalMessages()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return gStopSignal != 0 || gData.exitRequest != 0;
}

std::string JoinArguments(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (!line.empty())
            line += ' ';
        const bool quote = word.find_first_of(" \t") != std::string::npos;
        line += quote ? '"' + word + '"' : word;
    }
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    FillErrorTexts();
    std::signal(SIGINT, &OnStopSignal);
    std::signal(SIGTERM, &OnStopSignal);
    gData.ParseCommandLine(JoinArguments(argc, argv).c_str());

    WinFile_Z files;
    SetPlatformFile(&files);
    EngineHooks hooks;
    hooks.queryTimer = &QueryTimer;
    hooks.pumpMessages = &PumpTerminalMessages;
    hooks.startStreamThread = &StartStreamThread;
    hooks.getFreeMemory = &GetFreeMemory;
    InstallGameHooks(hooks);
    SetEngineHooks(hooks);

    auto console = std::make_unique<TerminalConsole>();
    console->Init();
    gData.console = console.get();
    const bool normalEnd = MainProgram();
    gData.console = nullptr;
    SetPlatformFile(nullptr);
    return normalEnd ? 0 : 1;
}
