#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class ItemMgr_G;
class OnlineGameView;
class OnlineRaceObject;

/// The race offer's part of the player's mission HUD: the offer state (0 nothing offered, 1 a race
/// offered, 3 confirmed; the HUD puts it back to 0), its timer, its fade and the free-ride popup.
/// The game module keeps it in the HUD; the race container reads and writes it. Seconds.
struct RaceOfferHud {
    static constexpr float kTimerLimit = 300.0f;
    /// A running timer stops itself once it has run more than 300 seconds.
    void AdvanceTimer(float dt)
    {
        if (timerRunning == 0)
            return;
        timer += dt;
        if (timer > kTimerLimit)
            timerRunning = 0;
    }
    bool FadeRuns() const { return fadeFlag != 0 && fadeTime > 0.0f; }
    void ClearFade()
    {
        fadeTime = 0.0f;
        fadeValues[0] = fadeValues[1] = 0.0f;
        fadeFlag = 0;
    }

    int32_t state = 0;
    float timer = 0.0f;
    uint8_t timerRunning = 0;
    uint8_t fadeFlag = 0;
    float fadeTime = 0.0f;
    float fadeValues[2] = {};
    uint8_t popupFlag = 0;
    int32_t popupKind = 0;
};

/// What the race containers read of the race state machine and the AI drivers, which live above
/// the GPS: game/ai implements it over its race status and driver manager.
class RaceRunView {
public:
    /// One AI driver as the registry shows it: its pose (orientation with its body lean), its
    /// kinematic velocity, its vehicle model and vehicle handle (made and kept by the AI cars'
    /// container), and its helicopter racer's pose in a helicopter race.
    struct Driver {
        const void* source = nullptr;
        Vec3f position;
        Quat rotation;
        Vec3f velocity;
        int32_t model = 0;
        Handle_Z* vehicle = nullptr;
        const void* helicopter = nullptr;
        Vec3f helicopterPosition;
        Quat helicopterRotation;
    };

    virtual ~RaceRunView() = default;
    /// Whether the race status exists.
    virtual bool HasStatus() const = 0;
    /// Idle or preparing (no race under way); true without a status.
    virtual bool IsIdle() const = 0;
    virtual bool IsRunning() const = 0;
    /// The race the status works with (its row in the race list).
    virtual int32_t MissionIndex() const = 0;
    virtual void SetMissionIndex(int32_t row) = 0;
    /// Starts the race of that row with the game clock stamp.
    virtual void StartRace(int32_t row, float clock) = 0;
    /// The index within the lap of the checkpoint the player passes next.
    virtual int32_t NextCheckpoint() const = 0;
    virtual bool IsOnline() const = 0;
    /// The current race's scenario, -1 without one.
    virtual int32_t Scenario() const = 0;
    /// AI drivers of the race: their count (0 without a manager) and each one.
    virtual int32_t DriverCount() const = 0;
    virtual bool GetDriver(int32_t i, Driver& out) = 0;

    // The online race watch's part: the race state (0 idle, 4 intro, 5 racing), the quit flag,
    // and the online start and quit.
    virtual int32_t RaceState() const { return 0; }
    virtual bool QuitRequested() const { return false; }
    virtual bool SyncOnlineRaceIndex(const OnlineRaceObject&) { return false; }
    virtual bool StartOnlineRace(const OnlineRaceObject&) { return false; }
    virtual bool QuitRace() { return false; }
};

/// What the race offer asks of the game module: its HUD, input, pause menu, session and clock,
/// and the item manager of the world. The game module implements it.
class RaceOfferHost {
public:
    virtual ~RaceOfferHost() = default;
    /// The local player's mission HUD's offer part; null without the HUD.
    virtual RaceOfferHud* OfferHud() = 0;
    virtual bool IsGameplaySuspended() = 0;
    virtual bool AcceptPressed() = 0;
    virtual bool IsPauseMenuOpen() = 0;
    /// The online session is connected to a free-ride session.
    virtual bool InFreeRideSession() = 0;
    /// The free-ride warning's yes/no popup (yes confirms the offer, no keeps it offered).
    virtual void ShowFreeRideWarning() = 0;
    virtual void SetMenuInputMode(bool on) = 0;
    virtual float GameClock() = 0;
    /// Opens the pause menu's page of the race of that row (a hub race).
    virtual void OpenRacePage(int32_t row) = 0;
    virtual ItemMgr_G* ItemManager() = 0;
};

/// The slots the race container's users above the GPS fill at world start (the game module its
/// own and the career's, game/ai the race state's); an empty slot answers as without that part.
struct RaceServices {
    /// The hub kind of a race by its number (0 tutorial, 1 career, 2 challenge, 3 none).
    int32_t (*raceHubKind)(int32_t sourceIndex) = nullptr;
    /// Whether the hub of that identifier is unlocked; false when no hub has it.
    bool (*hubUnlocked)(int32_t uid) = nullptr;
    /// Generated races are held back: the game module's mode or flag, or a race that runs.
    bool (*racesHeld)() = nullptr;
    RaceRunView* race = nullptr;
    RaceOfferHost* host = nullptr;
    /// The network game of the online containers; none offline.
    OnlineGameView* online = nullptr;
};
