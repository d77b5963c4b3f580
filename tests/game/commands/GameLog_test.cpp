/*
 * Checks the text that GameLogText builds from the module's state and the console commands that
 * write logs to files. Two tests set up state by hand and search the text for whole lines, so the
 * order of the lines is not tested. The other two point the global output path at a temporary
 * folder, run good and bad file names, and put the old path back at the end.
 */
#include "game/commands/GameLog.h"

#include "engine/kernel/DbPath.h"
#include "game/level/ScriptManager_G.h"
#include "tests/support/ModuleFixture.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

class GameLogTest : public ModuleFixture {};

TEST_F(GameLogTest, TheTextListsManagersOptionsLightsAndEachGamesManagers)
{
    Game_Z& game = MakeGame("TRACK");
    // Gives the log one light to count as active; it is no player light, so that line still says
    // off.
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

TEST_F(GameLogTest, TheCareerLinesListTheCatalogueTheExtrasAndThePilotLiveries)
{
    module->vehicles.AddVehicle("MESH_A", "TRUCK", "OFF", 1, "VEH_A", 15000, 1, "TRUCK");
    VehicleInfo& truck = *module->vehicles.At(0);
    truck.price = 900;
    // Only index 4 is set, so the row 0.00 0.00 0.00 0.00 0.50 0.00 0.00 also proves the order of
    // the ratings.
    truck.ratings[4] = 0.5f;
    // The log prints colours as parts of 255: 255 gives 1.00, 0 gives 0.00 and 51 gives 51 / 255 =
    // 0.20.
    truck.AddColour("R255G0B51");
    auto item = std::make_unique<CPurchaseMovieClip>();
    item->nameKey = 0x1234u;
    item->price = 300;
    std::snprintf(item->secondLabel, sizeof(item->secondLabel), "CLIP");
    // Ownership passes to the shop here, so the item must be filled in before and not touched
    // after.
    module->extrasShop.Append(std::move(item));
    module->pilotLiveries.Add("HEAD1", 2, 0, "ALWAYS").colourCount = 0;
    module->pilotLiveries.EndOfParse();
    char mesh[128];
    std::snprintf(mesh, sizeof(mesh), "  vehicle 0 mesh 0x%08x class 5 road 0 price 900 unlocked 0 owned 0 ratings",
                  static_cast<unsigned>(NameKeyOf("MESH_A")));
    char head[128];
    std::snprintf(head, sizeof(head), "  pilot livery 0 item 0x%08x part 0 variant 2 unlocked 1 reward 0x00000000",
                  static_cast<unsigned>(NameKeyOf("HEAD1")));
    const std::string text = GameLogText(*module);
    for (const std::string& line :
         {std::string("catalogue 1\n"), std::string(mesh) + " 0.00 0.00 0.00 0.00 0.50 0.00 0.00 colours 1 (1.00 0.00 0.20)\n",
          std::string("extras 1 points balance 0\n"),
          std::string("  extra 0 key 0x00001234 type 16 locked 1 price 300 values 0 0 label  CLIP\n"),
          std::string("pilot liveries 1 items 1\n"), std::string(head) + " colours 0\n"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(text.find(line), std::string::npos) << text;
    }
}

TEST_F(GameLogTest, TheCommandWritesIntoTheOutputFolderAndRefusesOtherNames)
{
    TempFolder folder;
    // Copied into a string because the next line overwrites the buffer. The checks in between are
    // EXPECTs, which do not end the test when they fail, so the restoring line is still reached.
    const std::string saved = gData.paths[kPathOutput];
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", folder.Path().c_str());
    RegisterGameLogCommands(*console);
    EXPECT_TRUE(console.Run("WriteGameLog state.txt"));
    EXPECT_EQ(TempFolder::Read(folder / "state.txt"), GameLogText(*module));
    // A parent step, a subfolder, a missing name and a second argument are each refused.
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
    // Checks only that something was written, not what the text says.
    EXPECT_FALSE(TempFolder::Read(folder / "decor.txt").empty());
    for (const char* line : {"WriteDecorLog ../decor.txt", "WriteDecorLog sub/decor.txt", "WriteDecorLog ..",
                             "WriteDecorLog", "WriteDecorLog a b"})
        EXPECT_FALSE(console.Run(line)) << line;
    EXPECT_NE(std::string(console->History()).find(">? WriteDecorLog: ../decor.txt is not a plain file name"),
              std::string::npos);
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", saved.c_str());
}

} // namespace
