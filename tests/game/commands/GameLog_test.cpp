#include "game/commands/GameLog.h"

#include "engine/kernel/DbPath.h"
#include "tests/support/ModuleFixture.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <string>

namespace {

class GameLogTest : public ModuleFixture {};

TEST_F(GameLogTest, TheTextListsManagersOptionsLightsAndEachGamesManagers)
{
    Game_Z& game = MakeGame("TRACK");
    module->StartFlashLight(game.GetHandle(), {}, {1.0f, 1.0f, 1.0f}, 1.0f, 5.0f, 0, false);
    const std::string text = GameLogText(*module);
    // Starting the game resets the options with their defaults, which switch vibration on.
    for (const char* line : {"  0 MemoryCardManager_C active\n", "  3 VibrationManager_C active\n",
                             "  16 FakeShadows_G idle\n", "options music 8 sound 8 speech 8 voicechat 8 step 8\n",
                             "playtime 0 h 0.000 s\n", "flashlights 1 active 1\n", "player light off\n",
                             "game 0 TRACK managers", "  Game_SoundMgr idle\n", "  CareerModeManager_G idle\n"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(text.find(line), std::string::npos) << text;
    }
}

TEST_F(GameLogTest, TheCommandWritesIntoTheOutputFolderAndRefusesOtherNames)
{
    TempFolder folder;
    const std::string saved = gData.paths[kPathOutput];
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", folder.Path().c_str());
    RegisterGameLogCommands(*console);
    EXPECT_TRUE(console.Run("WriteGameLog state.txt"));
    EXPECT_EQ(TempFolder::Read(folder / "state.txt"), GameLogText(*module));
    for (const char* line : {"WriteGameLog ../state.txt", "WriteGameLog sub/state.txt", "WriteGameLog ..",
                             "WriteGameLog", "WriteGameLog a b"})
        EXPECT_FALSE(console.Run(line)) << line;
    EXPECT_NE(std::string(console->History()).find(">? WriteGameLog: ../state.txt is not a plain file name"),
              std::string::npos);
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", saved.c_str());
}

TEST_F(GameLogTest, TheDecorLogWritesIntoTheOutputFolderAndRefusesOtherNames)
{
    TempFolder folder;
    const std::string saved = gData.paths[kPathOutput];
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", folder.Path().c_str());
    RegisterGameLogCommands(*console);
    EXPECT_TRUE(console.Run("WriteDecorLog decor.txt"));
    EXPECT_FALSE(TempFolder::Read(folder / "decor.txt").empty());
    for (const char* line : {"WriteDecorLog ../decor.txt", "WriteDecorLog sub/decor.txt", "WriteDecorLog ..",
                             "WriteDecorLog", "WriteDecorLog a b"})
        EXPECT_FALSE(console.Run(line)) << line;
    EXPECT_NE(std::string(console->History()).find(">? WriteDecorLog: ../decor.txt is not a plain file name"),
              std::string::npos);
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", saved.c_str());
}

} // namespace
