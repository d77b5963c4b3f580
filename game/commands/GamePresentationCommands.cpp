/*
 * Lets console lines drive fades, strips, cut-scenes, movies, music, HUD visibility and the text
 * language. Handlers read their words from the shared console and mostly reach their target
 * through gData.scriptManager, whose layers and managers the Present helpers look up afresh on
 * each call. Many handlers treat a missing target as nothing to do and return true, while some
 * return false for a bad word or a missing object. State is shared between commands: the cut-scene
 * switch gates both play commands, and the HUD switch runs the GPS arrow command through the
 * console.
 */
#include "game/commands/GamePresentationCommands.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/text/TextLanguage.h"
#include "engine/world/World_Z.h"
#include "game/career/CareerClasses.h"
#include "game/commands/GameLevelCommands.h"
#include "game/level/GamePause.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"
#include "game/weather/NavigatorServices.h"

#include <cstdio>
#include <cstring>

namespace {

// Length of the fade from black, and of the fade to black when no single duration word is given.
constexpr float kPresentFadeSeconds = 0.3f;
/// The hold that "BlocFader" puts on the fader: far beyond any play session.
constexpr float kFaderHoldSeconds = 999999995904.0f;
/// Kernel flag word bit set while a movie holds the game.
constexpr uint32_t kMovieHoldFlag = 0x80000000u;
// Console symbol that SetCutScenesOff keeps in step with the module's cutScenesOff byte.
constexpr const char* kNoRtcSymbol = "CHEAT_NO_RTC";

// Dereferences without a check, so handlers that use it need gData.console to be set before they
// run.
const Console_Z& PresentCon()
{
    return *gData.console;
}

// Null covers three cases alike: no script manager, no front layer, or a front layer of another
// class, since dynamic_cast yields null for the last two. Callers need a single test.
FrontGlobalInGameData_G* PresentFront()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<FrontGlobalInGameData_G*>(module->GetFrontLayer().Get()) : nullptr;
}

const LevelData_G* PresentLevel()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<const LevelData_G*>(module->GetCurrentLevel().Get()) : nullptr;
}

LevelAgent_G* PresentLevelAgent()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<LevelAgent_G*>(module->GetLevelAgent().Get()) : nullptr;
}

MusicManager_G* PresentMusic()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? module->GameManagerAs<MusicManager_G>(GameManagerSlot::Music) : nullptr;
}

InGamePlayer_G* PresentPlayerLayer()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<InGamePlayer_G*>(module->GetPlayerLayer().Get()) : nullptr;
}

// Fades, strips and the black screen.

bool CmdStartFadeFromBlack()
{
    if (FrontGlobalInGameData_G* front = PresentFront())
        front->StartFadeFromBlack(kPresentFadeSeconds, Handle_Z(), 0);
    return true;
}

// The command name counts as a word, so a count of 2 means one argument: "StartFadeToBlack 2"
// fades over 2 seconds, while no argument or two arguments give 0.3.
bool CmdStartFadeToBlack()
{
    const Console_Z& con = PresentCon();
    const float duration = con.WordCount() == 2 ? con.Value(1) : kPresentFadeSeconds;
    if (FrontGlobalInGameData_G* front = PresentFront())
        front->StartFadeToBlack(duration, Handle_Z(), 0);
    return true;
}

bool CmdStartStrip()
{
    if (FrontGlobalInGameData_G* front = PresentFront())
        front->StartStrips();
    return true;
}

bool CmdEndStrip()
{
    if (FrontGlobalInGameData_G* front = PresentFront())
        front->EndStrips(0.0f);
    return true;
}

bool CmdSetBlackScreen()
{
    if (FrontGlobalInGameData_G* front = PresentFront())
        front->SetBlackScreen();
    return true;
}

bool CmdKillFade()
{
    if (FrontGlobalInGameData_G* front = PresentFront())
        front->KillFade();
    return true;
}

// "BlocFader [game]": holds the screen as it is until the game's logic agent gets message 173.
bool CmdBlocFader()
{
    const int32_t words = PresentCon().WordCount();
    if (words > 2)
        return false;
    if (words == 2) {
        Handle_Z game;
        // The lookup also fills the game handle used below. A word that names no game is refused
        // here, before the fader is touched, so a mistyped line leaves the screen unheld.
        if (GameIndexOfWorldWord(game) < 0)
            return false;
        const ScriptManager_G* module = gData.scriptManager;
        auto* logic =
            module != nullptr ? dynamic_cast<LogicAgent_G*>(module->FindAgentByOwner(game).Get()) : nullptr;
        if (logic != nullptr)
            logic->StartBehavior(LogicAgent_G::kMsg173Behavior, -1);
    }
    // The hold and the lock are set together: UnPauseFade clears fadeHold when faderLock is 0, so
    // without the lock that command could end this hold early.
    if (FrontGlobalInGameData_G* front = PresentFront()) {
        front->fadeHold = kFaderHoldSeconds;
        front->faderLock = 1;
    }
    return true;
}

bool CmdUnPauseFade()
{
    // Ends a hold that nobody has locked. After "BlocFader" the lock is 1 and this command leaves
    // the hold in place, though it still returns true.
    FrontGlobalInGameData_G* front = PresentFront();
    if (front != nullptr && front->faderLock == 0)
        front->fadeHold = 0.0f;
    return true;
}

bool CmdDebugWhiteFade()
{
    // The exclusive-or flips the lowest bit, so a byte at 0 goes to 1 and the next call brings it
    // back to 0.
    if (ScriptManager_G* module = gData.scriptManager)
        module->whiteFadeDebug ^= 1;
    return true;
}

bool CmdNoFadeAndStrip()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->noFadeAndStrip ^= 1;
    return true;
}

// Cut-scenes.

const LevelRtcEntry* FindLevelRtc(const char* name)
{
    const LevelData_G* level = PresentLevel();
    if (level == nullptr)
        return nullptr;
    // The first entry whose name matches, ignoring case, wins over later duplicates. The result
    // points into the level's own table, so callers use it at once and do not store it.
    for (const LevelRtcEntry& entry : level->rtcEntries)
        if (EqualsIgnoringCase(entry.name, name))
            return &entry;
    return nullptr;
}

// The level's table loads the cut-scene when it must and plays it.
void PlayPresentRtc(const LevelRtcEntry& entry, const char* father)
{
    ScriptManager_G* module = gData.scriptManager;
    const LevelData_G* level = PresentLevel();
    // A null father is passed on as an empty string, so the table receives a string in both cases.
    if (module != nullptr && level != nullptr)
        module->rtcTable.PlayLevelRtcByName(*level, entry.name, father != nullptr ? father : "");
}

bool CutScenesOff()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr && module->cutScenesOff != 0;
}

bool CmdDPlayRtc()
{
    // The name is checked before the cut-scene switch, so an unknown name fails even while
    // cut-scenes are off. With a known name and cut-scenes off, nothing plays but the byte below
    // is still set.
    const LevelRtcEntry* entry = FindLevelRtc(PresentCon().Word(1));
    if (entry == nullptr)
        return false;
    if (!CutScenesOff())
        PlayPresentRtc(*entry, nullptr);
    // The level agent's cut-scene byte keeps the screen as the cut-scene leaves it.
    if (LevelAgent_G* level = PresentLevelAgent())
        level->keepFadeAfterCutScene = 1;
    return true;
}

bool CmdStackPlayRtc()
{
    const Console_Z& con = PresentCon();
    // Needs exactly a cut-scene name and a father name. Unlike "DPlayRtc", a wrong word count or
    // an unknown name still returns true, and the level agent's fade byte is left alone.
    if (con.WordCount() != 3 || CutScenesOff())
        return true;
    if (const LevelRtcEntry* entry = FindLevelRtc(con.Word(1)))
        PlayPresentRtc(*entry, con.Word(2));
    return true;
}

bool CmdBlindageFadeAfterRtc()
{
    // Sets the same byte as "DPlayRtc" without starting a cut-scene.
    if (LevelAgent_G* level = PresentLevelAgent())
        level->keepFadeAfterCutScene = 1;
    return true;
}

bool CmdSetRtcFatherDummy()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    const char* name = PresentCon().Word(1);
    // "NONE" in any letter case empties the stored name. Any other word is copied with snprintf,
    // which cuts a name too long for the buffer and still ends it with a zero.
    if (EqualsIgnoringCase(name, "NONE"))
        module->rtcFatherDummy[0] = '\0';
    else
        std::snprintf(module->rtcFatherDummy, sizeof(module->rtcFatherDummy), "%s", name);
    return true;
}

// The byte is what CutScenesOff tests and the symbol is the console's view of the same state.
// Change both through this function, or the two can disagree.
void SetCutScenesOff(ScriptManager_G& module, Console_Z& console, bool off)
{
    module.cutScenesOff = off ? 1 : 0;
    if (off)
        console.SetSymbol(kNoRtcSymbol);
    else
        console.UnsetSymbol(kNoRtcSymbol);
}

// "CheatNoRtc [ON|OFF]": the two words are compared exactly; anything else toggles.
bool CmdCheatNoRtc()
{
    ScriptManager_G* module = gData.scriptManager;
    Console_Z& console = *gData.console;
    if (module == nullptr)
        return true;
    const char* word = console.Word(1);
    // "ON" switches the cheat on, which means cut-scenes off. A lower-case "off" matches neither
    // word and toggles: with cutScenesOff at 0 it becomes 1.
    if (std::strcmp(word, "OFF") == 0)
        SetCutScenesOff(*module, console, false);
    else if (std::strcmp(word, "ON") == 0)
        SetCutScenesOff(*module, console, true);
    else
        SetCutScenesOff(*module, console, module->cutScenesOff == 0);
    return true;
}

bool CmdNoBackOmniInRtc()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->noBackOmniInRtc ^= 1;
    return true;
}

// Movies and music.

void StopMusicForMovie()
{
    if (SoundManager_Z* sound = gData.soundManager)
        sound->SetMusicVolume(0.0f);
    // Track -1 stops the music, as in "StopLevelMUSIC". The flag cleared here is the one
    // "UnMuteSounds" sets again.
    if (MusicManager_G* music = PresentMusic()) {
        music->PlayTrack(-1);
        music->flags &= ~MusicManager_G::kFlagLevelLoading;
    }
}

// The first game's world is marked while the movie holds it, and its menus stop drawing.
void HoldFirstGameForMovie(bool paused)
{
    // Each step of the chain may be absent: no manager or no game 0 ends the function, while a
    // missing world or logic agent skips just its own part.
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    if (game == nullptr)
        return;
    // The world is marked only for a movie that pauses the game. The menus are told in both cases.
    if (paused)
        if (auto* world = dynamic_cast<World_Z*>(game->GetWorld().Get()))
            world->flags |= 1u;
    const ScriptManager_G* module = gData.scriptManager;
    const auto* logic =
        module != nullptr ? dynamic_cast<const LogicAgent_G*>(module->FindAgentByOwner(game->GetHandle()).Get())
                          : nullptr;
    if (MenuManager_G* menus = logic != nullptr ? logic->GetMenuManager() : nullptr)
        menus->OnMovieStarted();
}

// "ChoosePlayMovie name [FALSE]". The movie service is asked before anything changes, so a movie
// that cannot play leaves the game running and the music as it was: pausing first would leave the
// game waiting for the end of a movie that never starts.
bool CmdChoosePlayMovie()
{
    const Console_Z& con = PresentCon();
    Movie_Z* movies = gData.movieManager;
    const char* name = con.Word(1);
    // Without a name, with movies disabled by the debug flag, or without a movie service, the
    // command fails before anything is altered.
    if (con.WordCount() < 2 || (gData.debugFlags[0] & kDebugFlagDisableMovie) != 0 || movies == nullptr)
        return false;
    // The name is pasted into a path below, so one that carries separators, a colon or ".." is
    // refused first.
    if (!IsPlainMovieName(name)) {
        LogF(kLogChannel, 0, ">? ChoosePlayMovie: not a plain movie name: %s", name);
        return false;
    }
    char path[128];
    const int length = std::snprintf(path, sizeof(path), "VIDEOS\\720P\\%s", name);
    // snprintf returns the length the whole text needs, without its final zero, so 128 or more
    // means it was cut. The folder prefix takes 12 characters, which leaves room for a name of up
    // to 115: 12 + 115 = 127.
    if (length < 0 || static_cast<size_t>(length) >= sizeof(path)) {
        LogF(kLogChannel, 0, ">? ChoosePlayMovie: movie name too long: %s", name);
        return false;
    }
    // Play is called only if CanPlay agrees. Every change to the game comes after this line, so a
    // failure here has nothing to undo.
    if (!movies->CanPlay(path, 0) || !movies->Play(path, 0))
        return false;
    // Time factor and music are changed for both kinds of movie, including one that lets the game
    // run on.
    gData.timeFactor = 1.0f;
    StopMusicForMovie();
    // Only "FALSE", in any letter case, keeps the game running; another word in that place still
    // pauses.
    const bool pause = !EqualsIgnoringCase(con.Word(2), "FALSE");
    if (pause) {
        PauseGame();
        // The same word also holds kDebugFlagDisableMovie, so the hold bit is added with OR to
        // keep the other bits.
        gData.debugFlags[0] |= kMovieHoldFlag;
    }
    HoldFirstGameForMovie(pause);
    const ScriptManager_G* module = gData.scriptManager;
    if (LevelManipulator_G* manipulator = module != nullptr ? FindLevelManipulator(*module) : nullptr) {
        // The manipulator notes the movie in both cases, but is made to wait for the console only
        // when the game was paused.
        manipulator->movieSeen = 1;
        if (pause)
            manipulator->waitForConsole = 1;
    }
    return true;
}

bool CmdPlayLevelMusic()
{
    const LevelData_G* level = PresentLevel();
    MusicManager_G* music = PresentMusic();
    // A missing level or music manager is passed over and the command still returns true, whereas
    // "StopLevelMUSIC" fails when there is no level.
    if (level != nullptr && music != nullptr)
        music->PlayTrack(level->musicTrack);
    return true;
}

bool CmdStopLevelMusic()
{
    if (PresentLevel() == nullptr)
        return false;
    if (MusicManager_G* music = PresentMusic())
        music->PlayTrack(-1);
    return true;
}

bool CmdUnMuteSounds()
{
    // An empty mask leaves no sound group muted. The music flag is then set again, undoing that
    // part of StopMusicForMovie.
    if (SoundManager_Z* sound = gData.soundManager)
        sound->SetMuteMask(0);
    if (MusicManager_G* music = PresentMusic())
        music->flags |= MusicManager_G::kFlagLevelLoading;
    return true;
}

bool CmdSayStartingDialog()
{
    Handle_Z game;
    // Returns whether the world word names a game; the handle filled in by the lookup is not used
    // further.
    return GameIndexOfWorldWord(game) >= 0;
}

// HUD visibility.

bool CmdSetHudsVisibleState()
{
    ScriptManager_G* module = gData.scriptManager;
    Console_Z& console = *gData.console;
    if (module == nullptr)
        return true;
    // With one argument, any word other than "ON" hides the HUD. With none, or with more than one,
    // the state flips.
    if (console.WordCount() == 2)
        module->hudsVisible = EqualsIgnoringCase(console.Word(1), "ON") ? 1 : 0;
    else
        module->hudsVisible ^= 1;
    if (module->hudsVisible == 0) {
        // Going through the console command keeps the hidden byte, the player layer and the
        // navigator changing together in CmdSetGps3dVisibleState, instead of repeating that work
        // here.
        console.ExecLine("SetGPS3DVisibleState 0");
        return true;
    }
    const InGamePlayer_G* layer = PresentPlayerLayer();
    // Showing the HUD again does not force the arrows on: they return only if gpsArrowsWanted is
    // set, and are otherwise hidden explicitly.
    if (layer != nullptr && layer->gpsArrows.present != 0)
        console.ExecLine(module->gpsArrowsWanted != 0 ? "SetGPS3DVisibleState 1" : "SetGPS3DVisibleState 0");
    return true;
}

bool CmdSetGps3dVisibleState()
{
    const Console_Z& con = PresentCon();
    ScriptManager_G* module = gData.scriptManager;
    InGamePlayer_G* layer = PresentPlayerLayer();
    // All of these are needed before any state changes, so a refused command leaves the arrows as
    // they were.
    if (con.WordCount() != 2 || module == nullptr || layer == nullptr || layer->gpsArrows.present == 0)
        return false;
    // The word read as an integer toward zero is not 0 (compared as a float: no conversion to fail).
    const bool show = con.Value(1) >= 1.0f || con.Value(1) <= -1.0f;
    // The old state must be read before gps3dHidden is overwritten below. A word of 1 or -1 asks
    // for the arrows, while 0.5 counts as 0 and hides them; with gps3dHidden at 0 that is a
    // change, so the layer's bytes are rewritten.
    const bool shown = module->gps3dHidden == 0;
    if (show != shown) {
        layer->gpsArrows.emitter = show ? 1 : 0;
        layer->gpsArrows.shown = show ? 1 : 0;
    }
    module->gps3dHidden = show ? 0 : 1;
    // The navigator is brought in line on every accepted call, even when the state did not change,
    // so repeating "SetGPS3DVisibleState 1" calls CreateArrows again.
    if (Navigator3dHUD* navigator = GetLocalNavigator3dHUD()) {
        navigator->shown = show ? 1 : 0;
        if (show) {
            navigator->CreateArrows();
        } else {
            navigator->StopExtraEmitters();
            navigator->ReleaseArrows();
        }
    }
    return true;
}

// Shared by "TestDynamicMusic", "Show3DArrow" and "DisplayLegalText", which are accepted without
// any effect.
bool CmdPresentTrue()
{
    return true;
}

// The chat and debug HUD pages come with the HUD; until then player 0 has neither page and
// nothing toggles.
bool CmdSwitchHudPage()
{
    return false;
}

// Language.

bool CmdSetLanguageAuto()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    const int32_t system = GetSystemLanguage();
    const DynArray_Z<LanguageRecord>& languages = module->Languages();
    // The first language is the fallback when no record carries the system's id. With an empty
    // list the pointer stays null and the text language is not switched.
    const LanguageRecord* chosen = languages.GetCount() > 0 ? &languages[0] : nullptr;
    for (const LanguageRecord& record : languages) {
        if (record.id == system) {
            chosen = &record;
            break;
        }
    }
    if (chosen != nullptr)
        GetTextLanguage().SwitchTextLanguage(chosen->values[1], chosen->values[3], -1, GetConsoleInterp(),
                                             gData.soundManager);
    // Units follow the system language, not the text chosen above. If the system id is missing
    // from the list, the text falls back to entry 0 while the units are still set for the system
    // id.
    module->SetUnitsForLanguage(system);
    return true;
}

// "InitLanguageMC": the saved profile's language, chosen by the save-game manager.
bool CmdInitLanguageMc()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    // Without a memory card manager in its slot, the language stays as it is and the command still
    // returns true.
    if (auto* cards = module->GameManagerAs<MemoryCardManager_C>(GameManagerSlot::MemoryCard))
        cards->ChooseLanguageFromProfile();
    return true;
}

} // namespace

// Accepts a bare file name and nothing that could lead to another folder. The null test comes
// first because strstr and strpbrk need a real string. Two dots in a row are refused anywhere, so
// "a..b" fails while "a.b" passes.
bool IsPlainMovieName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || std::strstr(name, "..") != nullptr)
        return false;
    return std::strpbrk(name, "\\/:") == nullptr;
}

// The handlers read their words from gData.console, not from this parameter, so the console passed
// here has to be that same object for arguments to reach them.
void RegisterGamePresentationCommands(Console_Z& console)
{
    console.RegisterCommand("StartFadeFromBlack", &console, &CmdStartFadeFromBlack);
    console.RegisterCommand("StartFadeToBlack", &console, &CmdStartFadeToBlack);
    console.RegisterCommand("StartSTRIP", &console, &CmdStartStrip);
    console.RegisterCommand("EndSTRIP", &console, &CmdEndStrip);
    console.RegisterCommand("SetBlackScreen", &console, &CmdSetBlackScreen);
    console.RegisterCommand("KillFade", &console, &CmdKillFade);
    console.RegisterCommand("BlocFader", &console, &CmdBlocFader);
    console.RegisterCommand("UnPauseFade", &console, &CmdUnPauseFade);
    console.RegisterCommand("DebugWhiteFade", &console, &CmdDebugWhiteFade);
    console.RegisterCommand("NoFadeAndStrip", &console, &CmdNoFadeAndStrip);
    console.RegisterCommand("DPlayRtc", &console, &CmdDPlayRtc);
    console.RegisterCommand("StackPlayRtc", &console, &CmdStackPlayRtc);
    console.RegisterCommand("BlindageFadeAfterRTC", &console, &CmdBlindageFadeAfterRtc);
    console.RegisterCommand("SetRtcFatherDummy", &console, &CmdSetRtcFatherDummy);
    console.RegisterCommand("CheatNoRtc", &console, &CmdCheatNoRtc);
    console.RegisterCommand("NoBackOmniInRtc", &console, &CmdNoBackOmniInRtc);
    console.RegisterCommand("ChoosePlayMovie", &console, &CmdChoosePlayMovie);
    console.RegisterCommand("PlayLevelMUSIC", &console, &CmdPlayLevelMusic);
    console.RegisterCommand("StopLevelMUSIC", &console, &CmdStopLevelMusic);
    console.RegisterCommand("UnMuteSounds", &console, &CmdUnMuteSounds);
    console.RegisterCommand("TestDynamicMusic", &console, &CmdPresentTrue);
    console.RegisterCommand("SayStartingDiaLoG", &console, &CmdSayStartingDialog);
    console.RegisterCommand("SetHudsVisibleState", &console, &CmdSetHudsVisibleState);
    // CmdSetHudsVisibleState runs this command by its text name, so a rename here must be made in
    // its ExecLine strings too.
    console.RegisterCommand("SetGPS3DVisibleState", &console, &CmdSetGps3dVisibleState);
    console.RegisterCommand("SwitchChatHudState", &console, &CmdSwitchHudPage);
    console.RegisterCommand("SwitchDebugHudState", &console, &CmdSwitchHudPage);
    console.RegisterCommand("Show3DArrow", &console, &CmdPresentTrue);
    console.RegisterCommand("DisplayLegalText", &console, &CmdPresentTrue);
    console.RegisterCommand("SetLanguageAuto", &console, &CmdSetLanguageAuto);
    console.RegisterCommand("InitLanguageMC", &console, &CmdInitLanguageMc);
}
