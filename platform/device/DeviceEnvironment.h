#pragma once

#include "platform/device/D3D_Renderer_Z.h"

class AdapterSource;
class WinGlobals;

/// What the platform start-up gives the device renderer: the options object of the platform
/// globals, the main window's placement for each presentation mode (MainWindow::PlaceForDevice), the window title as the caption of
/// the video-mode message, the real one-second waits and the given adapter source (the OpenGL one
/// over the globals' window, or the null back end when asked). The globals and the source must
/// outlive the renderer.
D3D_Renderer_Z::Environment MakeDeviceEnvironment(WinGlobals& globals, AdapterSource& adapters);
