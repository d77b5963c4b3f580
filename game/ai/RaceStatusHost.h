#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

struct MissionInfo;
class Node_Z;
class OnlineRaceObject;

/// What the race status asks of the game around it that lives above game/ai: console lines, the
/// network clock, the world stream, the level's fade and cut-scenes, the mission HUD and map, the
/// level's conditions, player 0 and its vehicle, the level number and the race list. The game
/// module implements it and puts it into the race status when it binds the world managers; tests
/// give their own. Every answer has a "none" form for a missing part. Main thread.
class RaceStatusHost {
public:
    /// State of the teleport cut-scene when it is not loaded.
    static constexpr int32_t kNoCutscene = -1;
    /// State of a cut-scene entry that has played to its end.
    static constexpr int32_t kCutsceneEnded = 5;

    virtual ~RaceStatusHost() = default;
    /// Runs a console line now.
    virtual void ExecLine(const char* line) = 0;
    /// Queues a console line for the console's next pass.
    virtual void QueueLine(const char* line) = 0;
    /// The network clock in milliseconds (the game's clock offline).
    virtual uint64_t ClockMilliseconds() = 0;
    /// Whether the world stream has pending work.
    virtual bool WorldStreamBusy() = 0;
    /// The level manipulator's state (0 idle, 3 final fade); -1 without one.
    virtual int32_t LevelFadeState() = 0;
    virtual void ExtendLevelFade(float seconds) = 0;
    /// Makes sure the teleport cut-scene is loaded.
    virtual void PreloadTeleport() = 0;
    /// Places the cut-scene father there and plays the teleport cut-scene under it, unless
    /// cut-scenes are switched off; first the black screen.
    virtual void PlayTeleport(const Vec3f& position, const Quat& rotation) = 0;
    /// The teleport cut-scene's state in the loaded table; kNoCutscene when absent.
    virtual int32_t TeleportState() = 0;
    virtual void SetIntroFlag(bool on) = 0;
    /// The mission HUD's result word.
    virtual void SetHudResult(int32_t result) = 0;
    /// Evaluates the level's conditions in a context of that kind with the race's name.
    virtual void EvaluateConditions(int32_t kind, const char* raceName) = 0;
    /// Reveals the map's fog of war within the circle; false without the player's map.
    virtual bool RevealCircle(float cx, float cz, float radius) = 0;
    /// Makes the named material the map's vignette when it exists.
    virtual void SetVignette(const char* materialName) = 0;
    /// Player 0's pose and velocity; false without one.
    virtual bool PlayerPose(Vec3f& position, Quat& rotation, Vec3f& velocity) = 0;
    /// Player 0's vehicle mover is in its recovery state.
    virtual bool PlayerRecovering() = 0;
    /// The 3D GPS arrows are switched on ("SetGPS3DVisibleState").
    virtual bool GpsArrowsShown() { return false; }
    virtual void StopPlayerSounds() = 0;
    virtual void ResetPlayerCountdown() = 0;
    /// Resets the pilot and repairs the vehicle.
    virtual void ResetPilotAndRepair() = 0;
    virtual int32_t CurrentLevelNumber() = 0;
    /// The level's race list; null without one.
    virtual std::vector<MissionInfo>* RaceList() = 0;
    /// Whether the debug switch that allows every vehicle is on, and the player's vehicle
    /// passes the race's vehicle check (false without the catalogue or the vehicle).
    virtual bool PlayerVehicleAllowed(const MissionInfo& race, bool online) = 0;
    /// Player 0's vehicle is wrecked (its greatest damage value is 1.0 or more).
    virtual bool PlayerWrecked() { return false; }
    /// Plays the race's end cut-scene when it is not loaded or has finished and is not playing,
    /// unless cut-scenes are switched off.
    virtual void PlayEndCutscene() {}
    /// Holds or releases the script interpreter (the console's game hold).
    virtual void HoldScripts(bool hold) { (void)hold; }

    // The online race (dormant offline: the network game answers none).
    /// The online race object of that network id; null offline or once it is gone.
    virtual const OnlineRaceObject* OnlineRace(uint32_t netId) { (void)netId; return nullptr; }
    /// The local player's start grid size and slot as the network game replicates them.
    virtual bool OnlineGridSlot(int32_t& size, int32_t& slot) { (void)size; (void)slot; return false; }
    /// Sets the local player's ready byte on the network.
    virtual void SetOnlineReady() {}
    /// Holds the screen black while the synchronised online start is awaited.
    virtual void HoldStartBlack() {}
    /// Starts the front layer's fade from black over that many seconds.
    virtual void FadeFromBlack(float seconds) { (void)seconds; }
    /// Empties the mission HUD's notices of players who left; release also frees their storage.
    virtual void ClearDepartureNotices(bool release) { (void)release; }
    /// Clears the session manager's second invite-join byte; nothing without a session manager.
    virtual void ClearInviteJoin() {}
    /// Leaves the free-ride online session the player is connected to, if any, before an offline
    /// race starts.
    virtual void LeaveFreeRideSession() {}
    /// Closes the pause menu and puts it back at its top menu.
    virtual void ClosePauseMenu() {}
    /// The pause menu's online flag: the running online race was added to the race list for this
    /// online game (its entry is freed again when the race is left).
    virtual bool OnlineRaceAdded() { return false; }
    virtual void SetOnlineRaceAdded(bool added) { (void)added; }
    /// Gives player 0 back the vehicle choice the pause menu keeps while an online vehicle is used.
    virtual void RestoreVehicleChoice() {}
    /// After an online race: when the session manager exists, the player is signed in to the
    /// live service and no invite join is pending, asks for a free-ride game session and sets the
    /// map's notice to 1; false when it did not ask.
    virtual bool JoinFreeRideAfterRace() { return false; }
    /// Clears both bytes of the local player's race status (the ready byte and the one before
    /// it), marked changed for the network; nothing without one.
    virtual void ClearOnlineRaceStatus() {}
    /// Gives player 0 back the vehicle choice the game keeps for the end of a lent-vehicle race,
    /// and keeps none; nothing when none is kept.
    virtual void GiveLentVehicleBack() {}
    /// The kind of hub whose race lists hold race raceIndex of the race list: 0 tutorial, 1 career,
    /// 2 challenge, 3 none.
    virtual int32_t RaceHubKind(int32_t raceIndex)
    {
        (void)raceIndex;
        return 3;
    }
    /// The local player's entry of the ranked online race as the network game replicates it: the
    /// grid size, its rank (0 first), the finish time stamp of that rank (milliseconds, 40 bits)
    /// with its byte, and the race's index in the race list, its leaderboard and whether it is one
    /// of the level's own races.
    struct LeaderboardEntry {
        int32_t gridSize = 0;
        int32_t rank = -1;
        uint64_t finishStamp = 0;
        uint8_t byte = 0;
        int32_t raceIndex = -1;
        int32_t board = -1;
        bool ownRace = false;
    };
    /// The pause HUD marks the running online race as ranked.
    virtual bool OnlineRaceRanked() { return false; }
    /// False while the race object, the local player's car client or its entry is missing.
    virtual bool OnlineLeaderboardEntry(LeaderboardEntry& out)
    {
        (void)out;
        return false;
    }
    /// Hands the five values to the leaderboard writer; false when no writer takes them.
    virtual bool WriteLeaderboard(int32_t board, int32_t rank, uint64_t stamp, int32_t points, uint8_t byte)
    {
        (void)board;
        (void)rank;
        (void)stamp;
        (void)points;
        (void)byte;
        return false;
    }
    /// A won career race's unlocks, by the key of its name, into the mission HUD's unlock slots,
    /// the HUD told of a vehicle or list unlock.
    virtual void ShowRaceUnlocks(const MissionInfo& race) { (void)race; }
    /// A won tutorial race: the hub that lists race raceIndex becomes the last tutorial hub and
    /// joins the recent-hub history; false when no hub lists it.
    virtual bool RecordTutorialWin(int32_t raceIndex)
    {
        (void)raceIndex;
        return false;
    }

    // What quitting a race undoes around it.
    /// The map HUD's notice, shown for that many seconds.
    virtual void ShowMapNotice(int32_t notice, float seconds)
    {
        (void)notice;
        (void)seconds;
    }
    /// Closes the map's fog of war again, unless fog of war is switched off.
    virtual void CloseFogOfWar() {}
    /// The root of the current world's node tree; null without a world.
    virtual Node_Z* WorldRoot() { return nullptr; }
    /// Clears the open flag of player 0's map page.
    virtual void CloseMapPage() {}
    /// Back from a race to free play: the level's conditions evaluated again, the two selector
    /// values of player 0's vehicle agent at 47 and the map's vignette "VIGNETTAGE"; false, and
    /// nothing done, without player 0's vehicle agent.
    virtual bool ResumeFreePlay() { return true; }
    /// The pose that a playing cut-scene holding player 0 gives it (its object transition's
    /// current position and rotation); false when no cut-scene holds the player.
    virtual bool FindCutScenePlayerPose(Vec3f& /*position*/, Quat& /*rotation*/) { return false; }
    /// Builds the world around a camera at eye looking at target before the race is laid out on
    /// it; nothing without a generated world.
    virtual void SettleWorldAround(const Vec3f& target, const Vec3f& eye)
    {
        (void)target;
        (void)eye;
    }
};
