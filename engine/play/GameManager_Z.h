#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <string>

class Game_Z;
class HandleManager_Z;

/// Keeps the games in creation order (a game's position is its index), shares the renderer's
/// four split viewports between the active games, owns one free camera, one camera occluder
/// and one camera stream per viewport, and updates every game once per frame. The kernel
/// creates it in gData.gameManager at start-up, after the manipulator scheduler. Main thread;
/// dt in seconds.
class GameManager_Z {
public:
    static constexpr int32_t kViewports = 4;

    /// Makes the per-viewport camera manipulators of the classes that are registered.
    GameManager_Z();
    virtual ~GameManager_Z();
    GameManager_Z(const GameManager_Z&) = delete;
    GameManager_Z& operator=(const GameManager_Z&) = delete;

    /// The game on the world (made with its camera slots when there is none yet); -1 when it
    /// cannot be made (player count outside 1 to 4, no class manager or no Game_Z class).
    int32_t AddGame(Handle_Z world, const char* worldName, int32_t playerCount, bool mono, NameKey_Z cameraAgentClass);
    int32_t FindGame(Handle_Z world) const;
    bool FindGameWithPlayer(Handle_Z world, int32_t number, int32_t& index) const;
    int32_t IndexOfGame(Handle_Z game) const;
    int32_t UsedViewports() const;
    int32_t FreeViewports() const;
    /// Gives the game count viewports (-1: its own count) after those of the other active games;
    /// false, with a log line and nothing changed, when they would not fit in the four.
    bool ActivateGame(int32_t index, int32_t count);
    /// Takes the game's viewports; the other active games take theirs again from viewport 0 up.
    void DeactivateGame(int32_t index);
    void RemoveGame(int32_t index, bool flush);
    void ResetGame(int32_t index);
    int32_t FindGameOfViewport(int32_t viewport) const;
    /// The cut-scene forwarders of "LoadRTC", "PlayRTC" and "SHutRTC": the game (and world) of
    /// that index, as FindGame gave it, loads, plays or stops a cut-scene; nothing for an index
    /// without a game. Load answers the new cut-scene agent, or null.
    Handle_Z LoadRtcInWorld(int32_t index, Handle_Z rtc, NameKey_Z agentClass);
    void PlayRtcInWorld(int32_t index, NameKey_Z name, int32_t start);
    void ShutRtcInWorld(int32_t index, NameKey_Z name);

    /// Once per frame, after the game module.
    virtual void Update(float dt);
    /// Marks the games and the per-viewport camera manipulators for the handle check.
    void Mark();
    /// Joins the game manager of gData (read when the check runs) to the handle check's game stage.
    static void JoinHandleCheck(HandleManager_Z& handles);
    void Pause() { pause = 1; }
    void Unpause() { pause = 0; }

    Game_Z* GetGame(int32_t index) const;
    int32_t GetGameCount() const { return static_cast<int32_t>(games.GetCount()); }
    /// The start-point suffix that the level flow appends to the names of start nodes.
    void SetStartSuffix(std::string suffix) { startSuffix = std::move(suffix); }
    const char* GetStartSuffix() const { return startSuffix.c_str(); }

    Handle_Z cameraUsers[kViewports];
    uint8_t cameraUserFlags[kViewports] = {};
    Handle_Z cameraOccluders[kViewports];
    Handle_Z cameraStreams[kViewports];
    uint8_t pause = 0;

private:
    bool ActivateAt(int32_t index, int32_t count, int32_t used);

    DynArray_Z<Handle_Z, 8> games;
    std::string startSuffix;
};

/// Whether viewport (0 to 3) shows its free camera user, by the game manager of gData; false without
/// one or for another number. The debug menu's marks, lent to the platform by the program entry.
bool IsCameraUserOn(int32_t viewport);
