#include "platform/device/DeviceEnvironment.h"

#include "platform/os/MainWindow.h"
#include "platform/os/WinGlobals.h"

D3D_Renderer_Z::Environment MakeDeviceEnvironment(WinGlobals& globals, AdapterSource& adapters)
{
    D3D_Renderer_Z::Environment env;
    env.adapters = &adapters;
    env.options = &globals.options;
    env.applyWindowMode = [&globals] { MainWindow::ApplyWindowMode(globals); };
    env.applicationTitle = MainWindow::WindowTitle();
    return env;
}
