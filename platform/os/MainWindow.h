#pragma once

#include <cstdint>

class WinGlobals;

/// The program's one top-level window: its identity and its creation. The window layer is
/// host::SdlWindow; without a display the program runs headless and has no window. Main thread.
class MainWindow {
public:
    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 600;

    /// Copies the application name and the window title into gData (the window has no icon file
    /// reader, so "Game.ico" is not loaded and the window keeps the desktop's default icon).
    static void SetAppName(const char* name, const char* title);
    /// The text after the first backslash of the application name, or the whole name.
    static const char* ShortAppName(const char* name);
    /// The names that SetAppName keeps in gData.
    static const char* AppName();
    static const char* ShortAppName() { return ShortAppName(AppName()); }
    static const char* WindowTitle();
    /// Creates the window, hidden until ApplyWindowMode gives it its size (the device's role); does
    /// nothing without a display or with "-Headless" (the run is then headless on any machine). False after the fatal box "Failed to create the window" in the
    /// user's language.
    static bool CreateMainWindow(WinGlobals& globals);
    /// Sizes and shows the window: the options' "VideoResolution" (width in the low 16 bits, height
    /// in the high 16; 800 by 600 when neither the options file nor the store has it or a half is 0),
    /// full screen unless the command line holds "-W".
    static void ApplyWindowMode(WinGlobals& globals);
    /// Places the window for the device's presentation mode: a window of the screen's client size
    /// centred on its display with a border and the cursor shown, or a full-screen popup covering the
    /// display without the cursor. Nothing without a window (headless).
    static void PlaceForDevice(WinGlobals& globals, bool windowed, int width, int height);
    /// The resolution that ApplyWindowMode uses.
    static void ReadResolution(const WinGlobals& globals, int& width, int& height);
};
