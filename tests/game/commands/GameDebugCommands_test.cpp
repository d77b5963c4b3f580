/*
 * Runs the debug commands by name and checks the switches they change in gGameDebugFlags. Some
 * tests register one group of commands directly; others build GameDebugTools, which also adds the
 * camera tweak and, when the console has a menu, the debug pages. The flags are global and outlive
 * a test, so the fixture resets them before and after. Game and sound managers are reached through
 * gData and are replaced by scoped slots where a test needs a known one.
 */
#include "game/commands/GameDebugCommands.h"

#include "engine/kernel/DebugMenuTree.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/GlobalVarMgr_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/kernel/TweakVarDescriptor.h"
#include "game/career/CareerClasses.h"
#include "game/agents/GameDebugFlags.h"
#include "game/commands/GameDebugTools.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class GameDebugCommandsTest : public ::testing::Test {
protected:
    TestConsole console;
    GlobalVarMgr_Z tweaks;
    // Declared after tweaks, so it is destroyed first and gData does not keep a pointer to a dead
    // manager.
    ScopedSlot<GlobalVarMgr_Z> tweakSlot{gData.globalVarMgr, &tweaks};

    void SetUp() override { gGameDebugFlags = GameDebugFlags{}; }
    void TearDown() override { gGameDebugFlags = GameDebugFlags{}; }
};

constexpr const char* kGameDebugCommandNames[] = {
    "CreatGlobalInGameDatas", "TestDurLow", "PlayerInvincible", "PlayerUnlimWeapons", "FreezeTheCons",
    "InfiniteVision", "DebugTheEnnemies", "DebugWaitAnim", "DeBugCreatureState", "DeBugActionSphere",
    "DebugContextualMusic", "MovePlayerTo", "DebugLevelMusic", "DeBugCreatureUD", "DeBugCreatureUDLod",
    "DeBugCreatureGotoPos", "DeBugChangeGameMusic", "DebugPlayerPos", "DebugFollowPath", "DebugAllWeapons",
    "DeBugPlayerLight", "DeBugPlayerHead", "DeBugFIRE", "DeBugSightGUARD", "CameraStaticMove",
    "PauseAllAnimation", "DeBugAINOSpeed",
};

} // namespace

TEST_F(GameDebugCommandsTest, TheModulesToolsRegisterEveryCommandAndTheCameraTweak)
{
    // Ties the list to the expected 27 names, so one added or dropped by mistake stops the build.
    static_assert(std::size(kGameDebugCommandNames) == 27);
    {
        // The scope ends before the last check because destroying the tools must also take the
        // tweak out of the manager.
        GameDebugTools tools;
        for (const char* name : kGameDebugCommandNames) {
            SCOPED_TRACE(name);
            EXPECT_NE(console->FindCommand(name), nullptr);
            // Commands run here without arguments and without a game set up by the test, and must
            // still report success.
            EXPECT_TRUE(console.Run(name));
        }
        const TweakVarDescriptor* fov = tweaks.Find(GameDebugTools::kCamFovTweak);
        ASSERT_NE(fov, nullptr);
        EXPECT_EQ(fov->minimum, 5.0f);
        EXPECT_EQ(fov->maximum, 120.0f);
        EXPECT_EQ(*fov->value, 90.0f);
    }
    EXPECT_EQ(tweaks.Find(GameDebugTools::kCamFovTweak), nullptr);
}

TEST_F(GameDebugCommandsTest, ToggleCommandsFlipTheirSwitch)
{
    RegisterGameDebugCommands(*console);
    EXPECT_TRUE(console.Run("PlayerInvincible"));
    EXPECT_EQ(gGameDebugFlags.playerInvincible, 1);
    EXPECT_TRUE(console.Run("PauseAllAnimation"));
    EXPECT_TRUE(console.Run("PlayerInvincible"));
    EXPECT_EQ(gGameDebugFlags.playerInvincible, 0);
    EXPECT_EQ(gGameDebugFlags.pauseAllAnimation, 1);
}

TEST_F(GameDebugCommandsTest, OnlyOneCreatureDisplayIsOn)
{
    RegisterGameDebugCommands(*console);
    // Set directly, since running the commands would leave just one display on. Switching
    // creatureState on must then clear both others.
    gGameDebugFlags.creatureUD = 1;
    gGameDebugFlags.creatureUDLod = 1;
    EXPECT_TRUE(console.Run("DeBugCreatureState"));
    EXPECT_EQ(gGameDebugFlags.creatureState, 1);
    EXPECT_EQ(gGameDebugFlags.creatureUD, 0);
    EXPECT_EQ(gGameDebugFlags.creatureUDLod, 0);
    EXPECT_TRUE(console.Run("DeBugCreatureUDLod"));
    EXPECT_EQ(gGameDebugFlags.creatureState, 0);
    // Puts two displays on at once, so that the next command takes the path that switches its own
    // display off.
    gGameDebugFlags.creatureUD = 1;
    EXPECT_TRUE(console.Run("DeBugCreatureUDLod"));
    EXPECT_EQ(gGameDebugFlags.creatureUDLod, 0);
    EXPECT_EQ(gGameDebugFlags.creatureUD, 1) << "clearing a display leaves the others alone";
}

TEST_F(GameDebugCommandsTest, DebugLevelMusicForcesAtMostOneMusic)
{
    RegisterGameDebugCommands(*console);
    struct Case {
        const char* line;
        uint8_t a, b, c;
    };
    // The letter is accepted in either case but must be the whole word: b selects the second
    // music, while bb selects none. A word that matches nothing, or no word, still succeeds and
    // clears the choice.
    const Case cases[] = {{"DebugLevelMusic b", 0, 1, 0}, {"DebugLevelMusic A", 1, 0, 0}, {"DebugLevelMusic C", 0, 0, 1},
                          {"DebugLevelMusic OFF", 0, 0, 0}, {"DebugLevelMusic bb", 0, 0, 0}, {"DebugLevelMusic", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts each row with the third music forced, so rows that expect 0 there prove it was
        // cleared.
        gGameDebugFlags.levelMusic[2] = 1;
        EXPECT_TRUE(console.Run(c.line));
        EXPECT_EQ(gGameDebugFlags.levelMusic[0], c.a);
        EXPECT_EQ(gGameDebugFlags.levelMusic[1], c.b);
        EXPECT_EQ(gGameDebugFlags.levelMusic[2], c.c);
    }
}

TEST_F(GameDebugCommandsTest, MovePlayerToWithoutAGameMovesNobody)
{
    RegisterGameDebugCommands(*console);
    // An empty slot makes the command run with no game manager, where it must succeed without
    // looking for a player.
    ScopedSlot<GameManager_Z> noGames{gData.gameManager, nullptr};
    EXPECT_TRUE(console.Run("MovePlayerTo 1 2 3"));
}

TEST_F(GameDebugCommandsTest, PageCommandsShowTheirPageAndHideEveryPage)
{
    RegisterDeveloperSwitches(*console);
    // A page command changes its own flag and the master flag together, so the second run hides
    // the page again.
    EXPECT_TRUE(console.Run("DebugIA"));
    EXPECT_EQ(gGameDebugFlags.debugPages, 1);
    EXPECT_EQ(gGameDebugFlags.aiPage, 1);
    EXPECT_TRUE(console.Run("DebugIA"));
    EXPECT_EQ(gGameDebugFlags.debugPages, 0);
    EXPECT_EQ(gGameDebugFlags.aiPage, 0);

    EXPECT_TRUE(console.Run("DebugIA"));
    // Marks the terrain page as already shown while the AI page is on. The command therefore takes
    // its hiding path, which clears the master flag and its own page but not the other one.
    gGameDebugFlags.terrainGenPage = 1;
    EXPECT_TRUE(console.Run("DebugGenWorldTerrain"));
    EXPECT_EQ(gGameDebugFlags.debugPages, 0);
    EXPECT_EQ(gGameDebugFlags.terrainGenPage, 0);
    EXPECT_EQ(gGameDebugFlags.aiPage, 1) << "the AI page keeps its flag; the master flag hides it";
}

TEST_F(GameDebugCommandsTest, SetDebugCamFovNeedsANumber)
{
    GameDebugTools tools;
    EXPECT_TRUE(console.Run("SetDebugCamFOV 60"));
    EXPECT_EQ(*tweaks.Find(GameDebugTools::kCamFovTweak)->value, 60.0f);
    // A missing or unreadable number makes the command fail, and the 60 set before must survive
    // both attempts.
    EXPECT_FALSE(console.Run("SetDebugCamFOV"));
    EXPECT_FALSE(console.Run("SetDebugCamFOV wide"));
    EXPECT_EQ(gGameDebugFlags.debugCamFov, 60.0f);
}

TEST_F(GameDebugCommandsTest, WorldAndToolSwitchesSetAndClear)
{
    RegisterDeveloperSwitches(*console);
    EXPECT_TRUE(console.Run("SetGenWorldDetailMPEG"));
    // The second run shows that this switch is set and not flipped.
    EXPECT_TRUE(console.Run("SetGenWorldDetailMPEG"));
    EXPECT_EQ(gGameDebugFlags.worldDetailForMovies, 1) << "nothing switches it back";
    EXPECT_TRUE(console.Run("EnableDebugTools"));
    EXPECT_EQ(gGameDebugFlags.debugTools, 1);
    EXPECT_TRUE(console.Run("DisableDebugTools"));
    EXPECT_EQ(gGameDebugFlags.debugTools, 0);
    EXPECT_TRUE(console.Run("CameraMouseControl"));
    EXPECT_EQ(gGameDebugFlags.cameraMouseControl, 0) << "mouse control starts on";
    EXPECT_FALSE(console.Run("SetBOrderMargin"));
    EXPECT_TRUE(console.Run("SetBOrderMargin 4"));
    EXPECT_EQ(gGameDebugFlags.borderMargin, 4.0f);
    // Both values are required, so a single one is refused.
    EXPECT_FALSE(console.Run("SetLightLevel 1"));
    EXPECT_TRUE(console.Run("SetLightLevel 1 2"));
}

TEST_F(GameDebugCommandsTest, TheBrindelPagesFlipTheirSwitches)
{
    auto tree = std::make_unique<DebugMenuTree>();
    // The unique_ptr is empty after the move below, while this reference still reaches the tree
    // that the console then owns.
    DebugMenuTree& menu = *tree;
    console->SetMenu(std::move(tree));
    // Built after the menu is set, because the tools add their pages to the console's menu on
    // construction.
    GameDebugTools tools;
    const DebugMenuTree::Item* top = menu.Find("Brindel");
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->children.size(), 5u);
    const char* pages[] = {"Trophies", "Sound", "Vibrations", "Debug", "Cheats"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(top->children[i]->label, pages[i]);
    const DebugMenuTree::Item* invincible = menu.Find("Brindel/Cheats/Player Invincible  (pi)");
    ASSERT_NE(invincible, nullptr);
    EXPECT_EQ(invincible->commandId, 40175);
    EXPECT_FALSE(invincible->checked());

    int items = 0;
    // The range spans 23 ids. Three of them have no item and Choose answers false, which leaves
    // 20.
    for (int32_t id = 40175; id <= 40197; ++id) {
        if (!menu.Choose(id))
            continue;
        ++items;
    }
    EXPECT_EQ(items, 20) << "40176, 40177 and 40185 are not on the pages";
    EXPECT_EQ(gGameDebugFlags.playerInvincible, 1);
    EXPECT_EQ(gGameDebugFlags.soundLayers[6], 0) << "the sound layers start on";
    EXPECT_EQ(gGameDebugFlags.debugTrophies, 1);
    EXPECT_TRUE(invincible->checked());
    // Choosing the same item again flips the switch back, so items toggle just as the console
    // commands do.
    EXPECT_TRUE(menu.Choose(40175));
    EXPECT_EQ(gGameDebugFlags.playerInvincible, 0);
    // The console gives up the tree here, so menu, top and invincible must not be used after this.
    console->SetMenu(nullptr);
}

namespace {

class FadeRecordingSound : public SoundManager_Z {
public:
    // Notes the fade time instead of stopping anything, so tests can check both the number of
    // calls and their values.
    void StopMusic(float fade) override { fades.push_back(fade); }
    std::vector<float> fades;
};

} // namespace

TEST_F(GameDebugCommandsTest, ChangeGameMusicLetsTheMusicManagerChooseAfresh)
{
    FadeRecordingSound sound;
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sound};
    MusicManager_G music;
    // Sets one flag the reset must clear and one it must keep, so a reset that wiped the whole
    // field would be noticed.
    music.flags = MusicManager_G::kFlagFade | MusicManager_G::kFlagLevelLoading;
    music.volume = 0.0f;
    music.currentTrack = 2;
    music.nextTrack = 3;
    music.ResetMusic();
    EXPECT_EQ(sound.fades, std::vector<float>{0.5f});
    EXPECT_EQ(music.flags, MusicManager_G::kFlagLevelLoading);
    EXPECT_EQ(music.volume, 1.0f);
    EXPECT_EQ(music.currentTrack, -1);
    EXPECT_EQ(music.nextTrack, -1);
    // Without a running game the command still fades the music out.
    RegisterGameDebugCommands(*console);
    EXPECT_TRUE(console.Run("DeBugChangeGameMusic"));
    EXPECT_EQ(sound.fades.size(), 2u);
}
