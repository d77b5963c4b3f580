/*
 * Collects the renderer's start-up settings from the platform globals: some are passed on as
 * pointers, others are worked out here once.
 */
#include "platform/device/DeviceEnvironment.h"

#include "engine/kernel/DbPath.h"
#include "platform/os/MainWindow.h"
#include "platform/os/WinGlobals.h"

D3D_Renderer_Z::Environment MakeDeviceEnvironment(WinGlobals& globals, AdapterSource& adapters)
{
    D3D_Renderer_Z::Environment env;
    env.adapters = &adapters;
    env.options = &globals.options;
    // Captured by reference, so each call sees the globals as they are then.
    env.applyWindowMode = [&globals](bool windowed, int32_t width, int32_t height) {
        MainWindow::PlaceForDevice(globals, windowed, width, height);
    };
    env.applicationTitle = MainWindow::WindowTitle();
    env.shaderFolder = DbPath::ResolveAgainstProgramFolder(globals.shaderFolder, globals.aliasPath);
    // Without a cache folder the field keeps its default; the name is appended with no separator
    // in between.
    if (!globals.folders.cache.empty())
        env.shaderCacheFolder = globals.folders.cache + globals.cacheFolderName + "/";
    return env;
}
