#pragma once

#include "engine/agents/InGameDatas_Z.h"
#include "engine/play/CameraEngineZone_Z.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/agents/ControlRecord.h"
#include "game/agents/CreatureVolumeMover.h"
#include "game/agents/LocalPlayer.h"
#include "game/agents/StatesMachine_G.h"

// The creatures' movers, state machines and interface data and the user camera in their least
// form. Created by the class manager; main thread.

/// The game's user camera; registered under the class name "CameraUser_Z", whose engine class
/// is not built yet, so its C++ base is Manipulator_Z.
class CameraUser_C : public Manipulator_Z {
public:
    void Update(float) override {}
};

/// A creature's mover; in its least form what the trigger volumes read and write on it: its
/// velocity, movement flags, two motion accumulators and the volume bytes.
class CreaturesMove_G : public LodMove_Z, public CreatureVolumeMover {
public:
    Vec3f& MoverVelocity() override { return velocity; }
    const Vec3f& MoverVelocity() const override { return velocity; }
    void ClearMotionAccumulators() override
    {
        accumulated[0] = Vec3f{};
        accumulated[1] = Vec3f{};
    }
    uint32_t& MovementFlags() override { return moveFlags; }
    /// The two accumulated motion vectors.
    Vec3f accumulated[2];

    // What cut-scenes ask of a creature's movement, in its least form: each call is recorded
    // (counts, the last values) and walking ends at once with the arrived command kind.
    static constexpr int32_t kArrivedCommand = 3;
    void ShowModelNode() { ++modelShows; }
    void StopAnimation() { ++animationStops; }
    /// Plays an animation of a cut-scene's list with a blend time; the least movement keeps the
    /// last index and blend.
    void PlayAnimation(int32_t index, float blend)
    {
        playedAnimation = index;
        animationBlend = blend;
    }
    int32_t playedAnimation = -1;
    float animationBlend = 0.0f;
    /// Poses the creature with an animation record that a cut-scene object plays, at its speed.
    void PlayAnimationRecord(Handle_Z animation, float speed)
    {
        posedAnimation = animation;
        posedSpeed = speed;
    }
    Handle_Z posedAnimation;
    float posedSpeed = 0.0f;
    /// Rebuilds the creature's mesh where its node now stands.
    void RefreshMesh() { ++meshRefreshes; }
    int32_t meshRefreshes = 0;
    /// Hands the creature back to its own control.
    void Resume() { ++resumes; }
    using LodMove_Z::PlaceAt;
    void PlaceAt(const Vec3f& position, const Quat& rotation)
    {
        placedPosition = position;
        placedRotation = rotation;
        ++placements;
    }
    /// Sends the creature walking to mark at speed; the least movement arrives at once.
    void WalkTo(Handle_Z mark, float speed)
    {
        walkMark = mark;
        walkSpeed = speed;
        commandKind = kArrivedCommand;
    }
    void DropCommands() { ++commandDrops; }
    /// Queues a command of that kind on an object with two values; the least movement keeps the
    /// last one.
    void AddCommand(int32_t kind, Handle_Z object, float first, float second)
    {
        queuedKind = kind;
        queuedObject = object;
        queuedValues[0] = first;
        queuedValues[1] = second;
    }
    int32_t queuedKind = -1;
    Handle_Z queuedObject;
    float queuedValues[2] = {0.0f, 0.0f};
    void SetCommandState(int32_t state) { commandState = state; }
    void SetCarried(bool carried) { carriedByLink = carried ? 1 : 0; }
    void RunGroundQuery() { ++groundQueries; }
    /// The creature's hide and show operations.
    void Hide() { hidden = 1; }
    void Show() { hidden = 0; }
    void FaceTowards(const Vec3f& point) { facing = point; }
    int32_t modelShows = 0;
    int32_t animationStops = 0;
    int32_t resumes = 0;
    int32_t placements = 0;
    int32_t commandDrops = 0;
    int32_t groundQueries = 0;
    int32_t commandKind = 0;
    int32_t commandState = -1;
    Vec3f placedPosition;
    Quat placedRotation;
    Vec3f facing;
    Handle_Z walkMark;
    float walkSpeed = 0.0f;
    /// The object that a cut-scene's command 244 hands the movement (245 clears it).
    Handle_Z heldObject;
    uint8_t carriedByLink = 0;
    uint8_t hidden = 0;
};
/// The player's creature mover, in its least form: its creature's movement, then the end of the
/// viewports' first adaptation, which lasts until the player first moves. It keeps what the
/// player's vehicle reads of it: the control record filled from the pad each frame, the freeze
/// byte (the vehicle drives without controls while it is set) and the local player's boost gauge.
class PlayerMove_G : public CreaturesMove_G {
public:
    void Update(float dt) override;

    ControlRecord controls;
    uint8_t controlsFrozen = 0;
    BoostGauge boostGauge;
};
/// The game camera. In its least form it records what cut-scenes ask of it: the two holds (its
/// first and second vectors kept at their current values), the mode with its objects and view,
/// the last request (5 cut, 6 smooth), the shake values and the viewport it is told of.
class CameraMove_G : public CameraEngineZone_Z {
public:
    static constexpr int32_t kRequestCut = 5;
    static constexpr int32_t kRequestSmooth = 6;
    static constexpr int32_t kGameMode = 0;
    void SetHold(int32_t which, bool held) { holds[which & 1] = held ? 1 : 0; }
    void Request(int32_t request) { lastRequest = request; }
    /// Scripted modes 1 to 4 with their objects and distance; kGameMode with an object and a view.
    void SetMode(int32_t value, Handle_Z first, Handle_Z second, int32_t distance)
    {
        mode = value;
        modeObjects[0] = first;
        modeObjects[1] = second;
        modeDistance = distance;
    }
    void SetShake(float amount, float duration)
    {
        shake[0] = amount;
        shake[1] = duration;
    }
    void ResetBlend() { ++blendResets; }
    void SetViewportNumber(int32_t number) { viewportNumber = number; }
    uint8_t holds[2] = {0, 0};
    int32_t lastRequest = -1;
    int32_t mode = -1;
    Handle_Z modeObjects[2];
    int32_t modeDistance = 0;
    float shake[2] = {0.0f, 0.0f};
    int32_t blendResets = 0;
    int32_t viewportNumber = -1;
};
class InGameCreatures_G : public InGameDatas_Z {};

/// Moves the creatures' bones; its bone list starts empty.
class CreaturesBoneManip : public Manipulator_Z {
public:
    void Update(float) override {}
};

class CreaturesStatesMachine_G : public StatesMachine_G {};
class CommandStatesMachine_G : public StatesMachine_G {};
