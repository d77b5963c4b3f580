#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/agents/LodAgent_Z.h"
#include "engine/agents/PhysAgent_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"
#include "game/agents/AgentKindFlags.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/GameAgentClass.h"
#include "game/items/F14_G.h"
#include "game/items/IT_BIRD_G.h"

#include <cstdint>
#include <functional>
#include <vector>

// The world items' agents in their least form: their class tables and the defaults their
// creators set. Created by the class manager; main thread.

class Node_Z;
class PhysicObj_G;
class IT_DYNCOLLECT_G;

/// The physics item base: flags 0x4480, without BaseAgent_G's mover flag; each item class makes
/// its own rigid body in its Init. The body's keywords are read from the object's user define,
/// then from the node's own text (a keyword there wins), when the item is reset and when it
/// enters a world, where its body joins the world's physics world.
class IT_DYNBASE_G : public GameAgentClass<IT_DYNBASE_G, PhysAgent_Z> {
public:
    static constexpr uint32_t kDefaultFlags = 0x4480;
    /// Items wake within 75 units.
    static constexpr float kItemActivationDistanceSq = 5625.0f;
    /// Agent flags: awake and asleep (manipulators off the manager).
    static constexpr uint32_t kAwakeFlag = 0x20000;
    static constexpr uint32_t kAsleepFlag = 0x40000;
    /// The flag of an agent whose body a physics world holds.
    static constexpr uint32_t kBodyOwnerFlag = 0x20000000;
    /// The node flag an item sets when it enters a world.
    static constexpr uint32_t kItemNodeFlag = 0x20;

    IT_DYNBASE_G();
    /// The thrown agent's Init, without a level-of-detail mover; the hit count cleared.
    void Init() override;
    /// The thrown agent's reset, the keywords read, the body reinitialised, the keywords read
    /// again; the node white and opaque and queryable.
    void Reset() override;
    /// Enters the world, reads the keywords, registers the body (its owner flagged 0x20000000)
    /// and flags the node 0x20.
    void AddToWorld(Handle_Z worldHandle) override;
    /// The body's remove hook, the body unregistered, then the agent leaves the world.
    void RemoveFromWorld() override;

    /// The keyword lines of the object's user define, then of the node's own text, into the body.
    void ReadItemParameters() { ReadParameters(); }
    /// Takes the item out of play through its body's reset hook.
    virtual void ResetMover();
    /// The body's Reinit, then its restart hook.
    virtual void Restart();
    virtual void OnExplode() {}
    virtual int32_t OnDamaged() { return 0; }
    /// Whether the physics world has carried out the body's explosion.
    bool HasExploded() const;
    bool GetAttachPoint(Vec3f& out) const;
    bool GetAttachDirection(Vec3f& out) const;
    int32_t GetHitCount() const { return hitCount; }
    float GetExplodeTime() const { return explodeTime; }
    /// The item's body, or none.
    PhysicObj_G* Body() const;

protected:
    /// The agent flags of a sleeping (asleep) or released (awake) item, with its manipulators.
    void SleepItem();
    void WakeItem();
    /// A stone or debris piece waiting for its launcher: asleep with its node hidden, once
    /// (`hidden` remembers it); released, awake with its node back in the grids.
    void HideUntilReleased(uint8_t& hidden);
    void ReleaseFromHiding(uint8_t& hidden);

    int32_t hitCount = 0;
    float explodeTime = 0.0f;

private:
    bool AttachNodePoint(int32_t index, bool fallBack, Vec3f& out) const;
};

/// A dynamic prop: a rigid body ("IT_DYNOBJMove_G") that the physics world of its world steps.
/// Every prop in a world is listed, so that leaving a race can put every one back.
class IT_DYNOBJ_G : public GameAgentClass<IT_DYNOBJ_G, IT_DYNBASE_G> {
public:
    IT_DYNOBJ_G();
    ~IT_DYNOBJ_G() override;
    /// The item's Init, then its body made by class name and bound to it.
    void Init() override;
    /// Joins the prop list, enters the world, clears agent flag bits 30 and 31.
    void AddToWorld(Handle_Z worldHandle) override;
    /// Leaves the list, the decor meshes forget it, then it leaves the world.
    void RemoveFromWorld() override;

    /// The props of every world, in the order they entered.
    static const DynArray_Z<IT_DYNOBJ_G*, 8>& Props() { return props; }
    /// Back to the placed state (see ResetAllDynamicProps).
    void PutBack();

protected:
    /// Makes the body of the class (the item's Init done first).
    void InitWithMove(const char* moveClass);

private:
    void LeaveList();
    /// Where the node stood when the prop entered its world.
    Vec3f placedPosition;
    Quat placedRotation;
    static inline DynArray_Z<IT_DYNOBJ_G*, 8> props;
};

/// Puts every listed prop back to its placed state: reset, body reinitialised and placed from its
/// node, shape recomputed, back in play. Leaving a race calls it.
void ResetAllDynamicProps();

/// A prop that is always awake (the wind may push it).
class ROLLING_BUSH_G : public GameAgentClass<ROLLING_BUSH_G, IT_DYNOBJ_G> {
public:
    void Init() override;
    void Reset() override;
};

/// A prop that carries Yurn: touched by a car it is collected (see CollectBarrel). Barrels in a
/// world are listed; their node carries the barrel marker.
class IT_DYNCOLLECT_G : public GameAgentClass<IT_DYNCOLLECT_G, IT_DYNOBJ_G> {
public:
    ~IT_DYNCOLLECT_G() override;
    void Init() override;
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;

    static const DynArray_Z<IT_DYNCOLLECT_G*, 32>& Barrels() { return barrels; }

    float amount = 0.0f;
    uint8_t collected = 0;

private:
    void LeaveList();
    static inline DynArray_Z<IT_DYNCOLLECT_G*, 32> barrels;
};
/// A barrel of 100 Yurn.
class IT_DYNCOLLECT1_G : public GameAgentClass<IT_DYNCOLLECT1_G, IT_DYNCOLLECT_G> {
public:
    IT_DYNCOLLECT1_G() { amount = 100.0f; }
};
/// A barrel of 400 Yurn.
class IT_DYNCOLLECT2_G : public GameAgentClass<IT_DYNCOLLECT2_G, IT_DYNCOLLECT_G> {
public:
    IT_DYNCOLLECT2_G() { amount = 400.0f; }
};

/// Collects the barrel: false when it was collected already. With the reward the truncated
/// amount is credited (the total capped at 99,999,999), the barrel count grows (1 for 100, 4 for
/// 400), the game is saved next, a message of kind 12 shows for 5 s and an unlock notice of kind
/// 6 is queued. Collecting a 400 barrel also marks collected, without reward, every 400 barrel
/// within 5 units of it over x and z.
bool CollectBarrel(IT_DYNCOLLECT_G& barrel, bool reward);

/// BaseAgent_G without the mover flag: the creators of these classes clear it.
template <class Self, class Base = BaseAgent_G>
class NoMoverAgent : public GameAgentClass<Self, Base> {
public:
    NoMoverAgent() { this->flags &= ~BaseAgent_G::kMakesMover; }
};

/// A spinning marker that draws the stunt challenge's kind the first time game player 0 comes
/// within 2.5 m of any power-job item (its manipulator does). Main thread.
class IT_POWERJOB_G : public GameAgentClass<IT_POWERJOB_G, BaseAgent_G> {
public:
    /// Agent flags: cleared at Init and Reset, set at Init, set at Reset.
    static constexpr uint32_t kClearedFlags = 0x40000;
    static constexpr uint32_t kInitFlags = 0x8020000;
    static constexpr uint32_t kResetFlags = 0x20000;
    void Init() override;
    void Reset() override;
};
/// A pick-up that a discovery point places: it turns once a second about the vertical axis (all
/// items at one angle, from the game clock) and hides when game player 0 comes nearer than
/// 2.5 m. What it gives is the placer's. Each class makes its own manipulator at Init.
class IT_SPINCOLLECT : public GameAgentClass<IT_SPINCOLLECT, BaseAgent_G> {
public:
    /// The base Init, the class's manipulator made and owned, awake (0x8000000 and 0x20000 set,
    /// 0x40000 cleared).
    void Init() override;
    /// The animated agent's reset, links cleared, awake, the manipulator's taken flag cleared; the
    /// node stays as it was (its placer shows it).
    void Reset() override;

protected:
    virtual const char* ManipulatorClass() const { return "IT_SPINCOLLECTManipulator_G"; }
};
class IT_LIVERY : public NoMoverAgent<IT_LIVERY, IT_SPINCOLLECT> {
protected:
    const char* ManipulatorClass() const override { return "IT_LIVERYManipulator_G"; }
};
class IT_YURN : public GameAgentClass<IT_YURN, IT_SPINCOLLECT> {
protected:
    const char* ManipulatorClass() const override { return "IT_YURNManipulator_G"; }
};
class IT_PANORAMAPOINT : public GameAgentClass<IT_PANORAMAPOINT, IT_SPINCOLLECT> {
protected:
    const char* ManipulatorClass() const override { return "IT_PANORAMAPOINTManipulator_G"; }
};
/// A decor mesh whose sound bank plays as an ambient sound: while it is in a world and its
/// bank's first sound exists, its node is one of the game sound manager's ambient emitters
/// (heard from 5 to 50 units). Every sound decor in a world is registered. Asleep from its Init.
class IT_DECORMESH_G : public GameAgentClass<IT_DECORMESH_G, Agent_Z> {
public:
    static constexpr float kEmitterNear = 5.0f;
    static constexpr float kEmitterFar = 50.0f;
    ~IT_DECORMESH_G() override;
    /// Event key 0; awake cleared, asleep and the sound-bank look-up flag set; asleep.
    void Init() override;
    void AddToWorld(Handle_Z worldHandle) override;
    /// Messages and behaviours back to the start; asleep.
    void Reset() override;
    /// Leaves the emitter list (its sound stopped first), then the world.
    void RemoveFromWorld() override;
    /// Joins the current game sound manager's emitters when its bank's first sound exists; once.
    void JoinEmitters();
    /// Every registered sound decor joins: the game module makes a world's sound manager after the
    /// world's agents entered it.
    static void JoinAmbientEmitters();
    static const DynArray_Z<IT_DECORMESH_G*, 8>& Registered() { return registeredMeshes; }

    Handle_Z placedWorld;
    uint8_t registered = 0;

private:
    void LeaveEmitters();
    static inline DynArray_Z<IT_DECORMESH_G*, 8> registeredMeshes;
};

/// A static decor mesh that breaks when a car, a prop or a tornado runs into it: it hides and
/// puts in its place the item-library pieces that its object's keyword lines name (one name a
/// line), at its position and rotation. Every breakable decor in a world is registered. Asleep
/// from its Init; main thread.
class IT_DECORDYNMESH_G : public GameAgentClass<IT_DECORDYNMESH_G, GameAgent_G> {
public:
    static constexpr uint32_t kBreakableKind = 0x800000;
    /// Second-flag bits set at Init: the condition switches call the game-event hook, breakable.
    static constexpr uint32_t kDecorKinds = 0x20800000;
    static constexpr uint32_t kBrokenFlag = 0x40000000;
    /// Agent flag of a decor whose pieces are flagged as spawned props (removed once lost).
    static constexpr uint32_t kSpawnsRemovablePieces = 0x80000000;
    ~IT_DECORDYNMESH_G() override;
    void Init() override;
    /// Messages and behaviours back to the start, intact, its pieces given back.
    void Reset() override;
    void AddToWorld(Handle_Z worldHandle) override;
    /// Gives its pieces back, unregisters, then leaves the world.
    void RemoveFromWorld() override;
    /// Spawns the pieces at the node, hides the node and marks the decor broken; nothing when
    /// broken already.
    void Break();
    /// Starts the breaking emitters over the box of the node (the decor's own when null), then
    /// breaks; nothing when broken already.
    void BreakWithEffects(const Node_Z* node = nullptr);
    /// Breaks every registered intact decor whose visible node lies nearer than radius to centre.
    static void BreakNear(const Vec3f& centre, float radius);
    /// Removes the object from the spawned list of every registered decor.
    static void ForgetSpawned(Handle_Z object);
    /// Resets every registered decor (leaving a mission); the calls are counted for the game log.
    static void ResetAll();
    static const DynArray_Z<IT_DECORDYNMESH_G*, 8>& Registered() { return registered; }
    static inline int32_t resetAllCalls = 0;

    Handle_Z placedWorld;
    uint8_t broken = 0;
    DynArray_Z<Handle_Z, 8> spawned;

private:
    /// Hides and gives back every piece that still resolves, last first, and empties the list.
    void ReleaseSpawned();
    static inline DynArray_Z<IT_DECORDYNMESH_G*, 8> registered;
};

/// A point that draws the big tornadoes to it: a tornado nearer than 200 units (over x and z)
/// heads for it, and one within 10 units is held there for 2 s, after which the magnet lets it
/// go until it has been farther than 250 units. Every magnet in a world is registered.
class IT_MAGNET : public GameAgentClass<IT_MAGNET, Agent_Z> {
public:
    static constexpr float kAttractReach = 200.0f;
    static constexpr float kReleaseReach = 250.0f;
    static constexpr float kHoldReach = 10.0f;
    static constexpr float kHoldTime = 2.0f;
    ~IT_MAGNET() override;
    void Init() override;
    /// Messages and behaviours back to the start; asleep.
    void Reset() override;
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;

    /// The registered magnet whose node is nearest over x and z; at equal distance the one
    /// registered later. Null when no magnet node resolves.
    static IT_MAGNET* FindNearest(const Vec3f& point);
    /// Whether a tornado at point heads for the nearest magnet (target: the magnet's position).
    static bool Attract(const Vec3f& point, Vec3f& target, float dt);
    static const DynArray_Z<IT_MAGNET*, 8>& Registered() { return registered; }

    Handle_Z placedWorld;
    float holdClock = 0.0f;
    uint8_t released = 0;

private:
    void Unregister();
    static inline DynArray_Z<IT_MAGNET*, 8> registered;
};

/// A decor that plays its animation (key 334) once when a tornado comes within 50 units, when an
/// event volume starts it or when the game triggers it; Reset makes it triggerable again. It
/// takes messages 32, 34 and 35 off its queue. Every animated item in a world is registered.
class IT_ANIMATED : public GameAgentClass<IT_ANIMATED, AnimatedAgent_Z> {
public:
    static constexpr int32_t kTriggerAnim = 334;
    static constexpr float kTriggerReach = 50.0f;
    static constexpr int32_t kMessages[3] = {32, 34, 35};

    IT_ANIMATED();
    ~IT_ANIMATED() override;
    /// Event key 0, no animation link, the animated-item kind, asleep, not triggered.
    void Init() override;
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;
    void Reset() override;
    /// Wakes the item and plays its animation; nothing when triggered already.
    void Trigger();
    /// Its animation put at its end without playing (a breakable restored broken): triggered.
    void SetToEnd();
    /// Triggers every registered item whose node is at most 50 units from the point, unless an
    /// online race runs.
    static void TriggerNear(const Vec3f& point);
    static const DynArray_Z<IT_ANIMATED*, 8>& Registered() { return registered; }

    static int32_t MessageEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance, int32_t slot);
    template <int32_t Slot>
    static int32_t MessageEntryOf(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
    {
        return MessageEntry(self, code, instance, Slot);
    }
    static constexpr BehaviorEntry kMessageBehaviors[3] = {
        BehaviorEntry{&MessageEntryOf<0>}, BehaviorEntry{&MessageEntryOf<1>}, BehaviorEntry{&MessageEntryOf<2>}};
    static void DeclareBehaviors(ABC_Agent& prototype);

    uint8_t triggered = 0;
    /// Put at its end by SetToEnd.
    uint8_t atEnd = 0;

private:
    void Unregister();
    static inline DynArray_Z<IT_ANIMATED*, 8> registered;
};

/// Registered under LodAgent_Z: the LodAgent_Z defaults without flags 0x19.
/// A helicopter prop: joins the script manager's active agents when its node is set and keeps
/// its engine sound playing (its mover asks for it every frame); it does not move by itself.
class IT_Helico : public GameAgentClass<IT_Helico, LodAgent_Z> {
public:
    /// The node's sound distances while the helicopter stands in a world.
    static constexpr float kSoundNear = 50.0f;
    static constexpr float kSoundFar = 400.0f;
    static constexpr uint32_t kMoverFlag = 0x8000000;
    IT_Helico();
    void Init() override;
    void SetNode(Handle_Z nodeHandle) override;
};

class IT_SOUND : public GameAgentClass<IT_SOUND, Agent_Z> {};
/// The base of the collectibles: it makes their mover ("IT_COLLECTMove_G") and says how it
/// waits (spin, pulse) and what it carries (halo, effect).
class ObjectAgent_G : public NoMoverAgent<ObjectAgent_G> {
public:
    /// The base Init, then the mover made and bound.
    void Init() override;
    /// The moving agent's entry, then with the halo flag a "Halo" library object spawned in the
    /// world as an "Agent_Z" (its handle kept; none when the world cannot spawn it; one only).
    void AddToWorld(Handle_Z worldHandle) override;
    /// Hides the node and posts message 113 to itself.
    void HideForever();

    uint8_t pulse = 1;
    uint8_t spin = 1;
    uint8_t halo = 0;
    NameKey_Z effectKey = 0;
    Handle_Z haloHandle;
};

/// A placed object that breaks on message 188: it starts the animations of named objects, hides
/// its children, swaps its node for a replacement spawned from the item library, plays an
/// explosion effect and, with an "OBJECT" line, posts itself message 189 "NUMBER" times, "DELAY"
/// seconds apart. Reset shows the node again and gives the replacement back. Its keyword lines are
/// its node's parameter text. Every base in a world is registered. Main thread; seconds.
class IT_BREAKBASE_G : public GameAgentClass<IT_BREAKBASE_G, Agent_Z> {
public:
    static constexpr int32_t kMsgBreak = 188;
    static constexpr int32_t kMsgCountdown = 189;

    IT_BREAKBASE_G();
    ~IT_BREAKBASE_G() override;
    /// Event key 0, then the explode behaviour waits for message 188.
    void Init() override;
    void Reset() override;
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;

    static int32_t ExplodeEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static int32_t SonsEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kExplodeBehavior{&ExplodeEntry};
    static constexpr BehaviorEntry kSonsBehavior{&SonsEntry};
    static void DeclareBehaviors(ABC_Agent& prototype);
    static const DynArray_Z<IT_BREAKBASE_G*, 8>& Registered() { return registered; }

    int32_t number = 1;
    float delay = 0.2f;
    float lifetime = 3.0f;
    NameKey_Z objectKey = 0;
    Handle_Z replacement;
    int32_t spareWord = 0;
    /// Countdown messages 189 taken so far (the game log shows them).
    int32_t countdownSteps = 0;

private:
    int32_t BehaviorExplode(BehaviorCode code, BehaviorInstance* instance);
    int32_t BehaviorSons(BehaviorCode code, BehaviorInstance* instance);
    /// Reads the keyword lines and breaks: animations, children, replacement, countdown.
    void BreakSetUp();
    void PlaceReplacement(Node_Z& own);
    void PlayExplosion(const Node_Z& own, NameKey_Z effect) const;
    void RemoveReplacement();
    void Unregister();
    static inline DynArray_Z<IT_BREAKBASE_G*, 8> registered;
};

class IT_COLLECTMove_G;

/// A collectible: a small object that the player picks up by driving through it, or that flies to
/// player 0 after it hopped out of a broken breakable. Every item in a world is registered; its
/// save index (given at registration, equal to its registry position while no item has left) is
/// its bit in the saved collected set. Main thread.
class IT_COLLECT_G : public GameAgentClass<IT_COLLECT_G, ObjectAgent_G> {
public:
    static constexpr uint32_t kCollectibleKind = 0x40;
    static constexpr uint32_t kAwakeFlag = 0x20000;

    IT_COLLECT_G();
    ~IT_COLLECT_G() override;
    /// Visible again (in the grids), not collected.
    void Reset() override;
    /// Registers, reads the keyword lines, takes its rest pose, remembers its home position.
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;

    /// The pick-up by a collector (player 0 when null): hidden, collected, missions told, action
    /// lines run; nothing when refused or while gameplay is suspended.
    void Collect(Agent_Z* collector);
    /// False unless enabled, not collected and ready; a life item at full life is refused (and
    /// blinks when asked).
    bool CanCollect(bool blinkIfRefused, Agent_Z* collector);
    /// The pick-up without the test (restoring a save: quiet).
    void MarkCollected(bool quiet);
    /// Pops the hidden item out at the position (it hops home, then flies to player 0); false
    /// when it is collected, visible, or saved-only asks for a saved item and it is not.
    bool ReleaseFromBreakable(const Vec3f& position, bool savedOnly);
    /// Enabled items can be taken; a disabled one shows at alpha 0.2.
    void SetEnabled(bool on);

    IT_COLLECTMove_G* Mover() const;
    /// Its node is a collectible's (the collectible kind bit of its agent).
    static bool IsCollectibleNode(const Node_Z* node);
    static IT_COLLECT_G* FindByNode(const Node_Z* node);
    /// The registered items, in order of registration.
    static const DynArray_Z<IT_COLLECT_G*, 8>& Registered() { return registered; }
    /// One bit per save index of the collected items that need saving.
    static std::vector<uint8_t> CollectedBits();
    /// Every registered item that needs saving and whose save-index bit is set is marked collected
    /// (quiet).
    static void RestoreCollected(const std::vector<uint8_t>& bits);
    /// Releases every item flying to player 0 (its node back home).
    static void ReleaseAttractions();

    uint8_t animate = 0;
    Handle_Z placedWorld;
    uint8_t regenerate = 0;
    uint8_t collected = 0;
    uint8_t enabled = 1;
    uint8_t ready = 1;
    uint8_t needsSave = 0;
    float collectRadius = -1.0f;
    Vec3f home;
    /// The bit of this item in the saved collected set; -1 while unregistered.
    int32_t saveIndex = -1;

private:
    void Unregister();
    void HideAndMark();
    void ReadKeywords(const Node_Z& own);
    static inline DynArray_Z<IT_COLLECT_G*, 8> registered;
    static inline int32_t nextSaveIndex = 0;
};

/// A stone a creature throws: it waits hidden and asleep until it is released (Restart) and
/// launched through its mover ("ThrownMove_G"); hit hard enough it trails two effects.
class IT_Stone_G : public GameAgentClass<IT_Stone_G, IT_DYNBASE_G> {
public:
    static constexpr float kImpactFxSpeed = 20.0f;
    void Init() override;
    void Reset() override;
    void AddToWorld(Handle_Z worldHandle) override;
    /// Hide: asleep, hidden. Release: awake, back in the grids.
    void ResetMover() override;
    void Restart() override;
    /// Above 20 both impact effects run (started once, kept alive after); else they stop.
    void OnImpactSpeed(float speed);
    void StopImpactFx();
    float GetImpactScale() const { return 10000.0f; }
    float GetMaxImpact() const { return 50000.0f; }
    float GetImpactScale2() const { return 10000.0f; }
    float GetFxCount() const { return 2.0f; }

    uint8_t hidden = 0;
};

/// A placed object that counts hits against its lives: each hit that is not an empty life
/// releases one collectible hidden under its node; with no lives left it runs its action lines
/// (effect, sound, hide, animations, text, cut-scene) and sleeps. It glows (IT_BreakMove) while it
/// can be hit. Every breakable is registered; its save index (as the collectibles') is its bit in
/// the saved broken set. Main thread.
class IT_Break : public GameAgentClass<IT_Break, Agent_Z> {
public:
    static constexpr uint32_t kAwakeFlag = 0x20000;
    static constexpr uint32_t kAsleepFlag = 0x40000;

    IT_Break();
    ~IT_Break() override;
    /// Makes and starts the glow mover.
    void Init() override;
    /// Back in the grids, its collectibles counted and hidden, lives at least their count.
    void Reset() override;
    /// Registers and reads the keyword lines (once), then the collision sphere.
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;

    /// Runs the action lines, shows the hidden children (popping out collectibles unless quiet),
    /// and sleeps broken; unless quiet the missions are told.
    void BreakAll(bool quiet);
    /// The hits of a body at that squared speed: empty lives first, then one collectible a hit;
    /// at 0 lives the actions run.
    void ConsumeHits(float speedSq, const Vec3f& bodyPosition, bool quiet);
    void NotifyMissions();
    /// A body ran into it at that squared speed: an active breakable of the "ONESHOT" / "CUBE"
    /// kind takes its hits (not quiet). One touch deals its hits once: the contacts of a body that
    /// touched it this frame or the frame before deal none.
    void HitByBody(Handle_Z body, float speedSq, const Vec3f& bodyPosition);
    /// The glow at full colour, the glow mover stopped.
    void StopGlow();

    /// What a creature's attack did to the breakable.
    enum class AttackOutcome : uint8_t { Missed, Broken, BrokenByBlow };
    /// A creature's attack of those hit type bits with its sphere (world space) reaches the
    /// breakable when a bit is shared, its node is shown and the sphere touches the collision
    /// sphere: an active breakable then breaks (not quiet). A "TESTCOL" breakable breaks only
    /// when a ray from the attacker (from, null without one) to its collision sphere's centre
    /// meets nothing else first. BrokenByBlow: a "BATON" or "PUNCH" attack broke it; the
    /// attacker's follow-up (followBlow, when given) runs before the breakable breaks, so what its
    /// actions start comes after it.
    AttackOutcome HitByAttack(uint32_t attackType, const Sphere& attack, const Vec3f* from,
                              const std::function<void()>& followBlow = {});
    /// The collision sphere in the world: its centre carried by the node's world matrix, its
    /// radius times the radius factor and the node's scale.
    Sphere WorldCollisionSphere() const;

    static const DynArray_Z<IT_Break*, 8>& Registered() { return registered; }
    static IT_Break* FindBreakable(const Node_Z* node);
    static void ResetAllBreakables();
    /// One bit per save index of the broken breakables that need saving.
    static std::vector<uint8_t> BrokenBits();
    /// Every registered breakable whose save-index bit is set breaks quietly.
    static void RestoreBrokenBreakables(const std::vector<uint8_t>& bits);
    /// Activates or deactivates (shown / hidden) the breakable.
    void SetActive(bool on);

    uint8_t needsSave = 0;
    uint8_t active = 0;
    uint8_t hidden = 0;
    uint8_t needsActivation = 0;
    uint32_t hitTypes = 0;
    int32_t collectiblesInside = 0;
    int32_t lives = 0;
    float radiusFactor = 1.0f;
    Vec3f sphereCentre;
    float sphereRadius = 0.0f;
    Handle_Z glowMover;
    /// Broken since its last Reset (the saved state).
    uint8_t broken = 0;
    int32_t saveIndex = -1;
    /// The body that touched it last and the frame of that touch (gData's frame counter).
    Handle_Z lastToucher;
    uint32_t lastTouchFrame = 0;

private:
    void Unregister();
    void SetGlowColour(float value);
    static inline DynArray_Z<IT_Break*, 8> registered;
    static inline int32_t nextSaveIndex = 0;
};

/// Runs a breakable's or a collectible's action lines on the node: quiet plays no effect, sound,
/// text or cut-scene, but still hides and puts animations at their end.
void RunBreakActions(Node_Z& node, bool quiet);

/// A debris piece: it waits hidden and asleep until a launcher releases (Restart) and launches it
/// through its mover ("IT_DebrisMove", "IT_SmallDebrisMove" for the small kind).
class IT_Debris : public GameAgentClass<IT_Debris, IT_DYNBASE_G> {
public:
    void Init() override;
    void Reset() override;
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;
    void ResetMover() override;
    void Restart() override;

    uint8_t hidden = 0;

protected:
    virtual const char* MoveClass() const { return "IT_DebrisMove"; }
};
class IT_SmallDebris : public GameAgentClass<IT_SmallDebris, IT_Debris> {
protected:
    const char* MoveClass() const override { return "IT_SmallDebrisMove"; }
};

class IT_DebrisMove;
class ItemMgr_G;

/// The body of a spawned item, made ready for its launcher: a stone or a debris piece, which
/// waits hidden and asleep, is released first (Restart). Null when the instance is no physics item.
PhysicObj_G* ReleaseForLaunch(Handle_Z instance);
/// A debris piece of the library key spawned through the item manager, released and launched from
/// the point (IT_DebrisMove::Launch); its mover, or null when the key gives no debris piece.
IT_DebrisMove* LaunchDebrisPiece(ItemMgr_G& items, NameKey_Z key, const Vec3f& at, const Vec3f& velocity,
                                 const Vec3f& spin);
