#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstddef>
#include <cstdint>

class Game_Z;
class Node_Z;
class ScriptManager_G;

/// A teleport asked of the level manipulator (copied whole). Camera vectors are used when they
/// are not the zero vector; radians about the vertical axis; world units.
struct TeleportRequest {
    float targetX = 0.0f;
    float targetZ = 0.0f;
    float heading = 0.0f;
    Vec3f cameraPosition{0.0f, 0.0f, 0.0f};
    Vec3f cameraTarget{0.0f, 0.0f, 0.0f};
    uint8_t fullTeleport = 0;
    uint8_t useAltitude = 0;
    float altitude = 0.0f;
    /// Non-zero: while a "CloseBF" line is queued the sequence waits.
    uint8_t wait = 0;
};

/// A world reference of the game's world whose load script runs when the player comes near.
struct ProximityScript {
    Handle_Z node;
    /// Horizontal distance to player 0 (world units).
    float distance = 0.0f;
    uint8_t ran = 0;
};

/// The level's per-frame chores, owned by the level agent and run every frame, paused or not
/// (update group 0): the teleport sequence across the generated world, the world references that
/// load by script when the player comes near, the end of movies, the queue of save requests and
/// the game clock. Created by the class manager; main thread; seconds and world units.
class LevelManipulator_G : public Manipulator_Z {
public:
    static constexpr float kDefaultHeading = 3.1415927f;
    /// The music level while a teleport runs and once it ends.
    static constexpr float kTeleportMusicLevel = 0.5f;
    /// Teleport states.
    enum TeleportState : int32_t { kIdle = 0, kClosing = 1, kGenerating = 2, kEnding = 3 };
    /// Frames waited in the closing and generating states: a first teleport of a level, a near
    /// one and an ordinary one; none ends before kMinimumFrames have passed.
    static constexpr int32_t kQuickCloseFrames = 1;
    static constexpr int32_t kQuickGenerateFrames = 2;
    static constexpr int32_t kCloseFrames = 60;
    static constexpr int32_t kGenerateFrames = 150;
    static constexpr int32_t kNearGenerateFrames = 61;
    static constexpr int32_t kMinimumFrames = 155;
    /// Within this horizontal distance of the player the ground around the target exists already.
    static constexpr float kNearDistance = 400.0f;
    static constexpr float kReadySeconds = 1.0f;
    static constexpr float kEndExtension = 0.25f;
    /// The front layer's fade to black and its fade from black each take this long.
    static constexpr float kEndFadeSeconds = 0.2f;
    /// A reference's load script runs when the player comes within this horizontal distance.
    static constexpr float kLoadDistance = 5000.0f;
    /// The nearest references stay loaded.
    static constexpr uint32_t kKeptReferences = 2;
    /// Save requests.
    static constexpr int32_t kSaveProgress = 1;
    static constexpr int32_t kSaveGame = 2;
    static constexpr int32_t kTeleportVolume = 64;
    static constexpr int32_t kMaxTeleportLines = 4;
    static constexpr size_t kTeleportLineChars = 256;

    LevelManipulator_G();
    void Init() override;
    void Update(float dt) override;
    /// As Manipulator_Z, then the owner and the references' nodes.
    bool Mark() override;

    // Teleports.
    /// Starts the teleport to the request's target; while the game is paused the request waits
    /// for the end of the pause.
    void StartTeleport(const TeleportRequest& request);
    /// Adds a line run when the teleport ends: appended while fewer than four are kept, else the
    /// fourth is replaced. A line longer than a slot is cut to fit.
    void QueueTeleportLine(const char* line);
    bool IsTeleportBusy() const { return teleportState != kIdle; }
    /// The teleport has found its ground and puts player 0 on the target (its ending state):
    /// the player's vehicle is held there until it ends.
    bool IsPlacingPlayer() const { return teleportState == kEnding; }
    /// While the teleport ends, its remaining fade becomes the front layer's fade out and in plus
    /// extra seconds; in any other state nothing.
    void ExtendFade(float extra);
    /// Ends the running teleport: state 0, the game's direct placement off, the fade's volume
    /// factor back to full and the music back at its teleport level with the music manager reset.
    void EndTeleport();

    // World references.
    /// Appends every node of the game's world that carries a world reference whose object has
    /// the proximity flag.
    void CollectProximityScripts(Game_Z& game);
    const DynArray_Z<ProximityScript, 32>& ProximityScripts() const { return proximityScripts; }

    // Saves.
    /// Appends a request unless the last queued request is the same "save the progress" request.
    void QueueSaveRequest(int32_t request);
    int32_t GetCurrentSave() const { return currentSave; }
    const DynArray_Z<int32_t, 8>& SaveQueue() const { return saveQueue; }

    int32_t GetTeleportFrames() const { return teleportFrames; }
    const Vec3f& GetTarget() const { return target; }
    const Quat& GetTargetOrientation() const { return targetOrientation; }
    int32_t GetTeleportLineCount() const { return teleportLineCount; }
    const char* GetTeleportLine(int32_t index) const { return teleportLines[index & 3]; }

    /// The level agent.
    Handle_Z owner;
    uint8_t movieSeen = 0;
    uint8_t waitForConsole = 0;
    /// Set by Init and cleared when a teleport ends: the first teleport of a level waits less.
    uint8_t quickTeleport = 1;
    uint8_t nearTeleport = 0;
    uint8_t requestPending = 0;
    uint8_t voicePlayed = 0;
    int32_t teleportState = kIdle;
    float teleportTime = 0.0f;
    float endCountdown = -1.0f;
    float readyTime = 0.0f;
    Quat targetOrientation;
    Vec3f cameraPosition{0.0f, 0.0f, 0.0f};
    Vec3f cameraTarget{0.0f, 0.0f, 0.0f};
    /// The current or pending request; its creator sets heading π and the wait byte.
    TeleportRequest ownRequest;

private:
    void BeginTeleport();
    void UpdateTeleport(float dt);
    void UpdateWorldEvents();
    void UpdateWorldReferences();
    void UpdateMovieEnd();
    void UpdateSaves();
    void RequestTeleportGeneration();
    void PlaceTeleportView(Node_Z& vehicle);
    void HoldTeleportView();
    void FinishTeleportGeneration();
    void ExtendTeleportEnd(float seconds);
    void PostTeleportLines();
    bool IsCloseBigFileWaiting() const;

    DynArray_Z<ProximityScript, 32> proximityScripts;
    int32_t currentSave = 0;
    DynArray_Z<int32_t, 8> saveQueue;
    int32_t teleportFrames = 0;
    Vec3f target{0.0f, 0.0f, 0.0f};
    char teleportLines[kMaxTeleportLines][kTeleportLineChars] = {};
    int32_t teleportLineCount = 0;
};
