#pragma once

#include "engine/kernel/ClassManager_Z.h"
#include "game/module/GameStartup.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "tests/support/ModuleFixture.h"

#include <string>
#include <vector>

/// The game module with the game's commands registered on the test console, and the lines that
/// the module posts to the interpreter read back in the order they will run.
class LevelFlowFixture : public ModuleFixture {
protected:
    LevelFlowFixture() { RegisterGameCommands(*console); }

    ~LevelFlowFixture() override
    {
        classes->SetBigFileWrite(false);
        ReleaseConsoleInterp();
    }

    /// Runs each line on the console; every one must be accepted.
    void Define(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            EXPECT_TRUE(console.Run(line)) << line;
    }

    std::vector<std::string> Posted()
    {
        std::vector<std::string> lines;
        const ConsoleInterp_Z& interp = GetConsoleInterp();
        for (int i = 0; interp.QueuedLine(i) != nullptr; ++i)
            lines.emplace_back(interp.QueuedLine(i));
        return lines;
    }

    /// The posted lines from the first "StartLoadingLevel" on.
    std::vector<std::string> PostedFromLoadingStart()
    {
        std::vector<std::string> lines = Posted();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == "StartLoadingLevel")
                return {lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end()};
        return {};
    }

    LevelData_G* Level(int index) { return Get<LevelData_G>(module->Levels()[static_cast<uint32_t>(index)]); }

    bool HasLog(const std::string& text)
    {
        return std::string(console->History()).find(text) != std::string::npos;
    }
};
