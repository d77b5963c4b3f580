#pragma once

#include <memory>

class ScopedTweakFloat;

/// The game module's developer tools for the module's lifetime: the debug commands and
/// developer switches on the console, and the tweak variable "Brindel/Cheats/DebugCamFOV"
/// (5 to 120 degrees) on the debug camera's field of view, removed again at the end.
class GameDebugTools {
public:
    static constexpr const char* kCamFovTweak = "Brindel/Cheats/DebugCamFOV";

    GameDebugTools();
    ~GameDebugTools();
    GameDebugTools(const GameDebugTools&) = delete;
    GameDebugTools& operator=(const GameDebugTools&) = delete;

private:
    std::unique_ptr<ScopedTweakFloat> camFovTweak;
};
