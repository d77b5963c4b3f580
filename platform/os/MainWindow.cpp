/*
 * Creates, sizes and places the program's window, which lives in the platform globals, while its
 * names live in gData's path slots. SetAppName has to run before CreateMainWindow, which takes the
 * caption and the error box's title from those slots. The window is created hidden and gets its
 * mode later. A null window means a headless run, and the later steps then do nothing.
 */
#include "platform/os/MainWindow.h"

#include "engine/kernel/ErrorTexts.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "platform/os/WinGlobals.h"

#include <cstring>

namespace {

constexpr int32_t kTextWindowFailed = 13;
constexpr uint32_t kBoxOk = 0;
constexpr int kAppNamePath = 8;
constexpr int kWindowTitlePath = 9;

void CopyPath(int index, const char* text)
{
    char* path = gData.paths[index];
    // strncpy leaves no terminator when the text fills the buffer, so the last byte is set by
    // hand. A null text empties the slot.
    std::strncpy(path, text ? text : "", Globals::kPathBytes - 1);
    path[Globals::kPathBytes - 1] = '\0';
}

} // namespace

void MainWindow::SetAppName(const char* name, const char* title)
{
    CopyPath(kAppNamePath, name);
    CopyPath(kWindowTitlePath, title);
}

const char* MainWindow::AppName()
{
    return gData.paths[kAppNamePath];
}

const char* MainWindow::WindowTitle()
{
    return gData.paths[kWindowTitlePath];
}

const char* MainWindow::ShortAppName(const char* name)
{
    // Only the first backslash counts: "A\B\C" gives "B\C", and a name without one comes back
    // whole.
    const char* slash = std::strchr(name, '\\');
    return slash ? slash + 1 : name;
}

bool MainWindow::CreateMainWindow(WinGlobals& globals)
{
    // Headless is a success, not a failure: callers tell it by the window that stays null.
    if (!host::SdlWindow::DisplayAvailable() || gData.FindArgument("-Headless"))
        return true;
    auto window = std::make_unique<host::SdlWindow>();
    host::WindowSpec request;
    request.caption = ShortAppName();
    request.hidden = true;
    // The null renderers never draw into the window, so it needs no OpenGL: with them the game
    // also runs on video drivers that have none (SDL's dummy driver in tests).
    request.openGl = !gData.FindArgument("-NullDevice") && !gData.FindArgument("-NullRender");
    if (!window->Open(request)) {
        LogF(kLogChannel, 0, ">? SDL: %s", window->Error().c_str());
        MessageBoxF(kBoxOk, WindowTitle(), "%s",
                    GetErrorText(kTextWindowFailed, globals.options.GetUserLanguage()));
        return false;
    }
    // Handed over only after Open succeeded, so a failed window is destroyed here and never seen
    // through the globals.
    globals.window = std::move(window);
    return true;
}

void MainWindow::ReadResolution(const WinGlobals& globals, int& width, int& height)
{
    // The defaults go in first, so each early return below leaves a usable size.
    width = kDefaultWidth;
    height = kDefaultHeight;
    uint32_t resolution = 0;
    // The options file is asked first, and the store only when the file gives no value.
    if (!globals.options.LookupOption("VideoResolution", resolution) &&
        !globals.options.ReadRegistryDword("VideoResolution", resolution))
        return;
    // 0x02D00500 gives low 0x0500 = 1280 and high 0x02D0 = 720.
    const int low = static_cast<int>(resolution & 0xFFFFu);
    const int high = static_cast<int>(resolution >> 16);
    if (low == 0 || high == 0)
        return;
    width = low;
    height = high;
}

void MainWindow::ApplyWindowMode(WinGlobals& globals)
{
    if (!globals.window)
        return;
    int width = 0;
    int height = 0;
    ReadResolution(globals, width, height);
    const bool fullScreen = !gData.FindArgument("-W");
    if (!globals.window->ApplyMode(width, height, fullScreen))
        LogF(kLogChannel, 0, ">? Window mode %dx%d %s refused", width, height, fullScreen ? "full screen" : "windowed");
}

void MainWindow::PlaceForDevice(WinGlobals& globals, bool windowed, int width, int height)
{
    host::SdlWindow* window = globals.window.get();
    if (!window)
        return;
    if (windowed) {
        // The size is set before centring, which depends on it. A refused mode is logged only at
        // the end, so the window still gets its border, place and cursor.
        const bool applied = window->ApplyMode(width, height, false);
        window->SetBordered(true);
        window->CentreOnDisplay();
        window->Raise();
        window->SetCursorVisible(true);
        if (!applied)
            LogF(kLogChannel, 0, ">? Window mode %dx%d windowed refused", width, height);
        return;
    }
    window->SetBordered(false);
    window->SetPosition(0, 0);
    if (!window->ApplyMode(width, height, true))
        LogF(kLogChannel, 0, ">? Window mode %dx%d full screen refused", width, height);
    // Runs after a refused mode too, so the cursor is hidden either way.
    window->SetCursorVisible(false);
}
