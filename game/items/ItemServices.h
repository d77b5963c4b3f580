#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class Agent_Z;

/// What the world items ask of the game module, which lives above them: the level's mission
/// records by stable number, the race and mission state, the level list, the cut-scenes, the
/// console lines run next, the running missions' notices and a creature's scripted placement.
/// The module installs its implementation at start-up and takes it out at shutdown; without one
/// every mission is closed and unknown, nothing plays and nothing is queued. Main thread.
class ItemServices {
public:
    /// The mission manager's state of a mission it does not list.
    static constexpr int32_t kNotListed = -1;

    virtual ~ItemServices() = default;

    // Missions and races.
    /// The stable number (level index × 65536 + entry index + 1) of the mission record that the
    /// name with that key names; 0 when none.
    virtual int32_t FindMissionReference(NameKey_Z /*missionKey*/) { return 0; }
    /// The record's open or won flag of the current launch mode; false for an unknown record.
    virtual bool IsMissionOpen(int32_t /*reference*/) { return false; }
    virtual bool IsMissionWon(int32_t /*reference*/) { return false; }
    /// The mission manager's state of the record's mission; kNotListed when it lists none.
    virtual int32_t GetListedMissionState(int32_t /*reference*/) { return kNotListed; }
    /// The mission manager's launch mode: 0 from the story, otherwise from the menu.
    virtual int32_t GetLaunchMode() { return 0; }
    virtual bool IsDemo() { return false; }
    /// The race state machine's state (0 idle, 1 preparing) and the name key of its current
    /// mission's name (0 without one).
    virtual int32_t GetRaceState() { return 0; }
    virtual NameKey_Z GetCurrentMissionKey() { return 0; }
    /// The index of the level of that name in the level list; -1 when none.
    virtual int32_t FindLevelIndex(const char* /*name*/) { return -1; }
    virtual bool IsLevelOpen(int32_t /*levelIndex*/) { return false; }
    /// The name key of the object of game player 0's current player agent; 0 without one.
    virtual NameKey_Z GetPlayerObjectKey() { return 0; }
    /// Tells every running mission, from the last to the first, that the node's animation ended.
    virtual void NotifyAnimationEnded(Handle_Z /*node*/) {}

    // Cut-scenes.
    /// A registered cut-scene agent whose controlled object has that key is playing.
    virtual bool IsCutSceneOfObjectPlaying(NameKey_Z /*objectKey*/) { return false; }
    virtual bool IsCutScenePlaying() { return false; }
    /// A playing cut-scene hides the world's objects.
    virtual bool IsCutSceneHidingWorld() { return false; }

    // Console and creatures.
    /// Queues a console line to run next, after the current script's queued lines and those queued
    /// to run next before it; the line is never a format.
    virtual void RunNext(const char* /*line*/) {}
    /// A console line with that text waits in the queue.
    virtual bool IsLineQueued(const char* /*line*/) { return false; }
    /// The creature's mover is told that a scripted placement begins or ends.
    virtual void BeginScriptedPlacement(Agent_Z& /*creature*/) {}
    virtual void EndScriptedPlacement(Agent_Z& /*creature*/) {}
    /// Places the creature through its mover and flags it as placed by script.
    virtual void PlaceCreature(Agent_Z& /*creature*/, const Vec3f& /*position*/, const Quat& /*rotation*/) {}

    // Breakables and collectibles.
    /// Tells every running mission that the breakable (its agent) broke or the collectible was taken.
    virtual void NotifyBreakableBroke(Agent_Z& /*breakable*/) {}
    virtual void NotifyItemCollected(Agent_Z& /*item*/) {}
    /// Whether game player 0's life is full for a life item of that object key ("IT_LIFE",
    /// "IT_LIFE_PIPE", "IT_LIFEFULL"); false for any other key or without a player.
    virtual bool IsLifeFullForItem(NameKey_Z /*objectKey*/) { return false; }
    /// Gameplay is suspended (loading, fade, cut-scene, console, movie): nothing is picked up.
    virtual bool IsGameplaySuspended() { return false; }
    /// Game player 0's position; false without one.
    virtual bool GetPlayerPosition(Vec3f& /*out*/) { return false; }
    /// The position of the first viewport's camera; false without one.
    virtual bool GetFirstCameraPosition(Vec3f& /*out*/) { return false; }
    /// The game's millisecond clock (the session's during an online game).
    virtual uint64_t GetClockMilliseconds() { return 0; }
    /// Plays the level cut-scene of that name key unless cut-scenes are off.
    virtual void PlayLevelRtc(NameKey_Z /*name*/) {}

    static ItemServices* Current() { return current; }
    /// Installs services (null takes them out).
    static void Install(ItemServices* services) { current = services; }

private:
    static inline ItemServices* current = nullptr;
};
