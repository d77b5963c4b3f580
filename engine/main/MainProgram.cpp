/*
 * Takes the program from start-up to shutdown, either interactively or as a batch. Both ways do
 * their work between InitEngine and CloseEngine and send text to the one console that
 * gData.console points to. The interactive way then alternates frames and message pumping, while
 * the batch way feeds command lists through RunCommandList.
 */
#include "engine/main/MainProgram.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/FrameClock.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/EngineStartup.h"
#include "engine/main/FrameLoop.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr size_t kPieceBytes = 1024;

} // namespace

bool MainProgram()
{
    // The floating-point unit keeps its default rounding: every float-to-integer conversion in the
    // engine is written out explicitly instead.
    InitEngine();
    GetFrameClock().StartClock();
    gData.console->ExecLine("BSource User.tsc");
    ++gData.frameCounter;
    // The test comes after the body, so one frame runs even if the pump ends at once.
    do {
        _CoreMainLoop();
    } while (!PumpMessages());
    CloseEngine();
    return true;
}

void RunBatchJobs(const char* firstList, const char* secondList)
{
    std::unique_ptr<Console_Z> ownConsole;
    if (!gData.console) {
        ownConsole = std::make_unique<Console_Z>();
        ownConsole->Init();
        gData.console = ownConsole.get();
    }
    InitEngine();
    RunCommandList("#set CD_MAKE_BF");
    RunCommandList(secondList);
    RunCommandList(firstList);
    CloseEngine();
    // The global must not outlive the local console it points to; a console that existed before
    // the call stays in place.
    if (ownConsole)
        gData.console = nullptr;
}

void RunCommandList(const char* text)
{
    if (!text)
        return;
    const char* p = text;
    for (;;) {
        // "a;;b" yields a, an empty piece and b; the empty one is skipped.
        const char* semicolon = std::strchr(p, ';');
        const size_t length = semicolon ? static_cast<size_t>(semicolon - p) : std::strlen(p);
        if (length >= kPieceBytes) {
            LogF(kLogChannel, 0, ">? Command list piece of %zu bytes refused (at most %zu)", length, kPieceBytes - 1);
        } else if (length > 0) {
            const std::string piece(p, length);
            LogF(kLogChannel, 0, "MYMSG_JOB_INFO;%s", piece.c_str());
            gData.console->ExecLine(piece.c_str());
        }
        if (!semicolon)
            break;
        p = semicolon + 1;
    }
}
