#pragma once

#include <cstdint>

class Console_Z;

/// Screen aspect ratios that "SwitchScreenMode" selects.
constexpr float kAspectWide = 16.0f / 9.0f;
constexpr float kAspectNormal = 4.0f / 3.0f;

/// Registers the debug and render commands in their fixed order ("BoxPatchClip" to "UpdateRes");
/// called by RegisterGlobalCommands after the world and game commands.
void RegisterDebugCommands(Console_Z& console);

/// The number of the next unnamed screenshot; 1 at start, one more per unnamed "ScreenShot".
int32_t& ScreenShotNumber();
