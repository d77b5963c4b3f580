#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/agents/InGameDatas_Z.h"
#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/ManipulatorDraw_Z.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"
#include "game/agents/GameAgentClass.h"
#include "game/gps/QuadTree_G.h"
#include "game/gps/RaceServices.h"
#include "game/weather/MapHUD.h"
#include "game/weather/Navigator3dHUD.h"

#include <cstdint>
#include <string>
#include <vector>

// The game module's dialogue groups, and the interface layers and passes that the game module
// creates by name, in their least form: the interface's own folders sit above the game, so their
// classes start here. Created by the class manager; main thread; seconds.

/// Dialogue lines that share a cooldown (seconds), counted down by the game module every frame.
class DialogGroup_G : public BaseObject_Z {
public:
    float cooldown = 0.0f;
    NameKey_Z key = 0;
    float valueA = 0.0f;
    float valueB = 0.0f;
    uint8_t flag = 0;
    float valueD = 0.0f;
    float valueE = 0.0f;
    /// The sound numbers of its lines, and the one to say next (-1: none).
    DynArray_Z<int32_t> lines;
    int32_t next = -1;
};

/// The base of the game's interface layers; its class name makes a plain InGameDatas_Z. In its
/// least form a layer records the fade it was asked for and completes it at once: fadeLevel is 1
/// (black) after a fade to black and 0 after a fade from black.
class BaseInGameDatas_G : public InGameDatas_Z {
public:
    enum FadeState : int32_t { kNoFade = 0, kFadingFromBlack = 1, kFadingToBlack = 2 };

    /// Starts a fade over duration seconds; target (when it resolves) is to get key when it ends.
    void StartFadeFromBlack(float duration, Handle_Z target, int32_t key);
    void StartFadeToBlack(float duration, Handle_Z target, int32_t key);
    /// The overlay's level goes to level at speed (per second; 0: at once).
    void SetOverlay(float level, float speed)
    {
        overlayLevel = level;
        overlaySpeed = speed;
    }
    /// Fully black: the last fade went to black and has ended.
    bool IsFullyBlack() const { return fadeState != kNoFade && fadeLevel == 1.0f; }
    /// A fade or an overlay is still on its way; the least layer's fades end at once.
    bool IsFading() const { return overlayLevel > 0.0f; }

    int32_t fadeState = kNoFade;
    float fadeDuration = 0.0f;
    Handle_Z fadeTarget;
    int32_t fadeKey = 0;
    float fadeLevel = 0.0f;
    float overlayLevel = 0.0f;
    float overlaySpeed = 0.0f;
    /// Ends the running fade at once; its target gets the fade's key.
    void KillFade();
    /// Full black screen; a fade to black that runs tells its target now.
    void SetBlackScreen();
    /// The letterbox strips start opening; EndStrips takes them off over duration seconds (0: at
    /// once). The least layer moves them at once.
    void StartStrips() { stripState = kStripsShown; }
    void EndStrips(float) { stripState = kStripsHidden; }

    enum StripState : int32_t { kStripsHidden = 0, kStripsShown = 1 };
    /// Letterbox strips: 0 hidden and still.
    int32_t stripState = kStripsHidden;
    uint8_t blackScreen = 0;
};
/// The front global layer; its auto-completion byte turns the frame-rate display on and lets
/// the menus pass their pages without a choice. "BlocFader" sets the fader lock and a fade hold of
/// 1e12 s; a level change sets the hold alone, so the screen stays black.
class FrontGlobalInGameData_G : public BaseInGameDatas_G {
public:
    uint8_t autoCompletion = 0;
    uint8_t faderLock = 0;
    float fadeHold = 0.0f;
    /// Set while the menus own the screen; the logic agents clear it when play or the front end starts.
    uint8_t menuByte = 0;
    /// The logic agent that owns the layer.
    Handle_Z owner;
    /// The interface sounds the menus play by index.
    DynArray_Z<Handle_Z, 32> interfaceSounds;
    /// While the busy word is set and the factor is 1.0 the hub volumes wait.
    int32_t busyWord = 0;
    float factor = 0.0f;
    /// Cut-scenes: set while a dialogue line's text shows; the text state's byte and float, which
    /// a cut-scene's start clears; raised while a cut-scene freezes the players.
    uint8_t dialogueText = 0;
    uint8_t textStateByte = 0;
    float textStateFloat = 0.0f;
    uint8_t cutSceneByte = 0;
};
/// A player's in-game layer; in its least form its three pending lists, its hub page, its race
/// page, its route arrows and its map page's GPS route. The player agent makes it by class name when it joins its first world.
class InGamePlayer_G : public BaseInGameDatas_G {
public:
    static constexpr int32_t kPendingListCount = 3;
    /// The base's initialisation, then the layer's pages: the race page is there from now on.
    void Init() override;
    /// Opens the hub page in that state on the hub at that index of the hub list (-1: none).
    void OpenHubPage(int32_t state, int32_t hubIndex)
    {
        hubPageState = state;
        hubPageHub = hubIndex;
    }
    void ClearPendingLists()
    {
        for (DynArray_Z<Handle_Z, 32>& list : pendingLists)
            list.Clear();
    }

    /// The page of the 3D GPS arrows, in its least form: whether the player has it (every layer
    /// does, its arrows being navigator3d), whether the arrows show and whether the command last
    /// switched their effect emitter on.
    struct GpsArrowPage {
        uint8_t present = 0;
        uint8_t shown = 0;
        uint8_t emitter = 0;
    };

    /// The fog of war of the map, in its least form: whether all of it is open, the circles
    /// opened since the last reset or close (x, z, radius in world units) and its unlock mode.
    struct FogOfWar {
        struct Circle {
            float x = 0.0f;
            float z = 0.0f;
            float radius = 0.0f;
        };
        void Reset()
        {
            allOpen = 0;
            circles.Clear();
        }
        void Open(float x, float z, float radius) { circles.Add(Circle{x, z, radius}); }
        void OpenAll() { allOpen = 1; }
        void CloseAll() { Reset(); }
        uint8_t allOpen = 0;
        int32_t unlockMode = 0;
        DynArray_Z<Circle> circles;
    };

    /// The race page of the HUD, in its least form: whether the player has it, its message state
    /// (a message with a time above 0 is a timed one) and the race's reference point, whose map
    /// zone names the hub during a race.
    struct MissionHud {
        static constexpr int32_t kIdleMode = 4;
        bool ShowsTimedMessage() const { return present != 0 && messageTime > 0.0f; }
        /// Time, flags and counters to 0, mode 4.
        void ResetMessage()
        {
            messageTime = 0.0f;
            messageFlags = 0;
            counters[0] = counters[1] = 0;
            mode = kIdleMode;
        }
        uint8_t present = 0;
        float messageTime = 0.0f;
        uint32_t messageFlags = 0;
        int32_t counters[2] = {};
        int32_t mode = 0;
        float referenceX = 0.0f;
        float referenceZ = 0.0f;
        /// The race offer's state, timer and fade.
        RaceOfferHud offer;
        /// The race's result for the end screens: -1 none, 1 ended.
        int32_t resultWord = 0;
        /// The map's vignette material of the race ("VIGNETTAGE_" and its name).
        std::string vignette;
        /// What a won career race unlocks, as its end screen lists it: the vehicle (catalogue
        /// index), then unlock rule indices of the race's unlock list: its first entry and its
        /// unlocks of kinds 1, 0, 2 and 3 (kSlotKinds); -1: none. The vehicle and list notices.
        struct RaceUnlocks {
            static constexpr int32_t kSlotKinds[4] = {1, 0, 2, 3};
            int32_t vehicle = -1;
            int32_t listEntry = -1;
            int32_t kinds[4] = {-1, -1, -1, -1};
            uint8_t vehicleNotice = 0;
            uint8_t listNotice = 0;
            /// The pilot liveries that the race's end unlocked, by their place in the list.
            std::vector<uint32_t> pilotLiveries;
        };
        RaceUnlocks unlocks;
        /// The notices of online players who left: the snapshot of the players' list the page
        /// compares with, the names of those who left and the timer of the name shown.
        struct DepartureNotices {
            std::vector<std::string> snapshot;
            std::vector<std::string> departed;
            float timer = 0.0f;
        } departures;
        /// Empties the notices; release also frees the lists' storage.
        void ClearDepartureNotices(bool release)
        {
            departures.timer = 0.0f;
            departures.departed.clear();
            departures.snapshot.clear();
            if (release) {
                departures.departed.shrink_to_fit();
                departures.snapshot.shrink_to_fit();
            }
        }
    };
    /// The map's destination, in its least form: whether one is set, and its x and z.
    struct MapDestination {
        uint8_t set = 0;
        float x = 0.0f;
        float z = 0.0f;
    };
    /// Player input goes to the menus (on) or to play (off).
    void SetMenuInputMode(bool on) { menuInput = on ? 1 : 0; }

    DynArray_Z<Handle_Z, 32> pendingLists[kPendingListCount];
    MissionHud missionHud;
    /// The map's fog of war, in its least form: the cells revealed, made at the first reveal.
    QuadTree_G mapFog;
    uint8_t mapFogCreated = 0;
    uint8_t menuInput = 0;
    GpsArrowPage gpsArrows;
    /// The route arrows, and the map page whose GPS route they follow.
    Navigator3dHUD navigator3d;
    MapHUD mapHud;
    /// The pause menu (`InGamePauseHUD`) in its least form: its online flags (a ranked race, an
    /// edited race, a race added to the race list for this online game) and the player's own
    /// vehicle choice that its garage and online pages keep while another vehicle is used (-1: none).
    struct PauseHud {
        uint8_t rankedRace = 0;
        uint8_t editedRace = 0;
        uint8_t raceAdded = 0;
        int32_t keptVehicle = -1;
    } pauseHud;
    FogOfWar fog;
    MapDestination mapDestination;
    /// The debug switch of the layer ("ChangeDebugInGamePlayer").
    uint8_t debug = 0;
    int32_t hubPageState = 0;
    int32_t hubPageHub = -1;
};
/// Opens the menu pages of its game. In its least form it records the loading menu it was asked
/// to enter (mode and kind are the menus' own numbers) and whether a page is open.
class MenuManager_G : public BaseInGameDatas_G {
public:
    /// The parameters handed to a loading menu: a mission reference and two values.
    struct MenuParams {
        int32_t values[3] = {0, -1, -1};
    };
    void StartLoadMenu(const MenuParams* params, int32_t mode, int32_t kind);
    /// Closes the open page.
    void Close() { active = 0; }
    void OnMovieEnded()
    {
        moviePlaying = 0;
        ++moviesEnded;
    }
    /// A movie starts: the menus stop drawing their page under it and redraw it afterwards.
    void OnMovieStarted()
    {
        moviePlaying = 1;
        ++pageRefreshes;
    }
    bool IsActive() const { return active != 0; }

    /// The agent that owns it and the game it opens pages for.
    Handle_Z ownerAgent;
    Handle_Z currentGame;
    uint8_t active = 0;
    int32_t loadCount = 0;
    int32_t lastMode = -1;
    int32_t lastKind = -1;
    MenuParams lastParams;
    uint8_t lastHadParams = 0;
    int32_t moviesEnded = 0;
    uint8_t moviePlaying = 0;
    int32_t pageRefreshes = 0;
};
class BackGlobalInGameData_G : public BaseInGameDatas_G {};
class PermanentDraw : public ManipulatorDraw_Z {};
/// Draws the scripted texts of the world; in its least form it keeps their list and takes no
/// agent (mode 0 binds, 1 unbinds).
class TextGameDraw_G : public ManipulatorSceneDraw_Z {
public:
    bool BindAgent(Handle_Z agent, int32_t mode);
    /// Hands over the objects of the nodes under node (mode 0 at a cut-scene's start, 1 at its
    /// end); the least manager counts the nodes it was given and keeps the last mode.
    void ScanNodeTree(Handle_Z node, int32_t mode);
    DynArray_Z<Handle_Z, 32> scriptedTexts;
    int32_t scannedNodes = 0;
    int32_t lastScanMode = -1;
};
/// Shows the action helpers of the world's nodes; in its least form it keeps their list and
/// binds nothing (mode 0 binds, 1 unbinds).
class ActionHelper_G : public ManipulatorSceneDraw_Z {
public:
    void BindNode(Handle_Z node, int32_t mode);
    DynArray_Z<Handle_Z, 32> helpers;
};
