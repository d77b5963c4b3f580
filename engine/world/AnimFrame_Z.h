#pragma once

#include "engine/anim/EventTrack.h"
#include "engine/kernel/KeyTrack.h"
#include "engine/maths/Mat4x4.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>
#include <vector>

class ByteWriter;
class Node_Z;
class World_Z;

/// A spline that the animated node follows from its start time on.
struct NodeAnimPathRecord {
    float startTime = 0.0f;     ///< not stored: 0 after loading
    NameKey_Z splineKey = 0;
    Handle_Z splineNode;        ///< a node whose object is a spline
    float lock[3] = {0.0f, 0.0f, 0.0f};
    float lookAhead = 0.0f;     ///< seconds of path time
    uint32_t orient = 0;        ///< non-zero: the node also turns along the path
};

/// Other node animations started (1), stopped (0) or paused (2) when the time passes a trigger.
struct NodeAnimLink {
    struct Target {
        NameKey_Z key = 0;
        Handle_Z animation;
        uint32_t action = 0;
    };
    float time = 0.0f;
    std::vector<Target> targets;
};

/// A key-frame animation of one scene node of a world (a door, a light, a fog volume): its tracks
/// and its own play state. The world advances and evaluates its node animations once per frame.
/// Owned by the class manager; main thread; times in seconds.
class AnimFrame_Z : public ResourceObject_Z {
public:
    static constexpr uint16_t kRunning = 0x001;
    static constexpr uint16_t kPlaying = 0x002;
    static constexpr uint16_t kLinksOn = 0x004;
    static constexpr uint16_t kPlayOnce = 0x008;
    static constexpr uint16_t kNoRestart = 0x010;
    static constexpr uint16_t kEnded = 0x020;
    static constexpr uint16_t kAutoStart = 0x040;
    static constexpr uint16_t kAdvanced = 0x080;
    static constexpr uint16_t kPaused = 0x100;
    static constexpr uint16_t kDisabled = 0x200;
    static constexpr uint16_t kRewindKeep = 0xFE58;

    static constexpr int32_t kLinkStop = 0;
    static constexpr int32_t kLinkStart = 1;
    static constexpr int32_t kLinkPause = 2;

    /// The stored animation, names as keys.
    struct Payload {
        NameKey_Z targetKey = 0;
        float duration = 0.0f;
        KeyTrack<FloatVectorKey> position;
        DynArray_Z<PackedRotationKey, 8> rotation;
        KeyTrack<FixedVectorKey> vector;
        KeyTrack<FixedScalarKey> pathFraction;
        KeyTrack<LinearVectorKey> colour;
        KeyTrack<LinearVectorKey> colour2;
        EventTrack events;
        std::vector<NodeAnimPathRecord> paths;
        std::vector<NodeAnimLink> links;
        float time = 0.0f;
        float delay = 0.0f;
        float previousTime = 0.0f;
        uint16_t flags = 0;
    };

    /// Reads the payload; false (logged, animation unchanged) on short data or a count past the
    /// bytes left.
    bool Load(ByteReader& cursor) override;
    /// Target, spline nodes, link targets and event objects to handles.
    void LinkHandles() override;
    /// Empties every track and list and clears the flags as a rewind does.
    void Minimize() override;
    bool Mark() override;

    static bool ReadPayload(ByteReader& cursor, Payload& out);
    static void WritePayload(ByteWriter& out, const Payload& payload);

    Node_Z* GetTargetNode() const;

    Payload data;
    Handle_Z target;
};

/// Starts (delay 0 runs at once) or resumes a paused animation; a running one, or an ended
/// play-once one with kNoRestart, is left alone. A negative previousTime keeps the stored one.
void StartNodeAnim(AnimFrame_Z& animation, float delay, float startTime, float previousTime);
/// Advances the time, runs the link triggers over the step and fires its events.
void AdvanceNodeAnim(AnimFrame_Z& animation, float dt);
/// Writes the sampled tracks into the target (or into its light or fog).
void EvaluateNodeAnim(AnimFrame_Z& animation);
/// Puts the target into the animation's start state and rewinds; auto-start animations run.
void RewindNodeAnim(AnimFrame_Z& animation);
/// Shows the state at x and replays links and events up to x without sounds.
void JumpNodeAnim(AnimFrame_Z& animation, float x);
/// The world matrix that the evaluation would give a plain target node at x (the node's own
/// transform where a track is missing), without writing the node; a frozen node's current world
/// matrix. A paused or ended play-once animation answers at its stored time. False without a target.
bool NodeAnimMatrixAt(const AnimFrame_Z& animation, float x, Mat4x4& out);

/// The world's node animations (World_Z::nodeAnims).
void World_AdvanceNodeAnims(World_Z& world, float dt);
void World_RewindNodeAnims(World_Z& world);
/// Starts the world's animation of that node; false when none.
bool World_StartNodeAnimOf(World_Z& world, Handle_Z node);
/// Plays the world's node and material animations up to x in steps of 1/30 s without sounds.
void World_FastForwardNodeAnims(World_Z& world, float x, bool rewind);
void World_AddNodeAnim(World_Z& world, Handle_Z animation);
bool World_RemoveNodeAnim(World_Z& world, Handle_Z animation);
bool World_FindNodeAnim(const World_Z& world, Handle_Z animation);
