#pragma once

#include "engine/agents/CameraAgent_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "game/agents/AgentKindFlags.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/GameAgentClass.h"
#include "game/vehicles/VehicleClasses.h"

#include <cstdint>
#include <vector>

class CreaturesMove_G;
class Node_Z;

// The creature, player and camera agents in their least form, each with its class-wide
// behaviour table. Created by the class manager; main thread.

class Creatures_G;
class IT_Dyn_VehicleMove_G;

/// The creatures that are in a world, in the order they entered; a creature is in it at most once.
/// Removing closes the gap and an emptied list frees its storage.
class CreatureList {
public:
    static void Add(Creatures_G& creature);
    static void Remove(const Creatures_G& creature);
    static bool Contains(const Creatures_G& creature);
    static const DynArray_Z<Creatures_G*, 32>& Items() { return items; }

private:
    static inline DynArray_Z<Creatures_G*, 32> items;
};

/// The world agent of every living figure: plain creatures, enemies and the player's body. It owns
/// its movement manipulator (made by class name in Init), an optional bone manipulator and trail
/// layer, and its place in CreatureList; it finds its row of the game parameter table by its
/// model's name key, keeps hit points, hides and shows itself when disabled, despawned or
/// respawned, and reacts through twelve message behaviours to what animations, volumes and
/// scripts send it. Created by the class manager; main thread.
class Creatures_G : public GameAgentClass<Creatures_G, BaseAgent_G> {
public:
    static constexpr int32_t kFirstParamRow = 3000;
    static constexpr int32_t kParamEntries = 8192;
    /// Agent flags: asleep (0x20000) and not woken by its owner (0x40000).
    static constexpr uint32_t kAgentAsleep = 0x20000;
    static constexpr uint32_t kAgentDespawned = 0x40000;
    /// Node flag that message 77 sets.
    static constexpr uint32_t kNodeMessage77 = 0x10000000;
    /// The play mode of every creature sound.
    static constexpr uint32_t kSoundPlayMode = 15;
    /// How many handled message keys the creature keeps for the logs and the tools.
    static constexpr size_t kHandledKept = 32;
    static constexpr int32_t kBehaviorCount = 12;

    /// Its mover is its own (Init), not the plain one of a moving agent.
    Creatures_G();
    ~Creatures_G() override;
    /// The agent's initialisation, the message 77 and 123 behaviours, its movement manipulator made
    /// by class name, the bone manipulator when the class has one; 1 hit point.
    void Init() override;
    bool Mark() override;
    void Reset() override;
    /// Joins CreatureList, puts the mover in the creature group, finds the parameter row.
    void AddToWorld(Handle_Z worldHandle) override;
    /// Leaves CreatureList, stops its node's effects and hides its trail.
    void RemoveFromWorld() override;
    int32_t QueryContactMode(int32_t, int32_t, int32_t) override { return 0; }

    // What the movement and state code asks of a creature.
    /// The class of the creature's movement manipulator.
    virtual const char* GetMoveClassName() const { return "CreaturesMove_G"; }
    virtual void Despawn();
    virtual void Respawn();
    virtual void Disable();
    virtual void EndDisable();
    virtual bool IsEnemy() const { return false; }
    virtual float GetRunAnimSpeed() const { return 1.0f; }
    virtual float GetWalkAnimSpeed() const { return 1.0f; }
    virtual float GetCurrentSpeed() const { return 0.0f; }
    /// Height above the creature at which a player's vehicle respawns.
    virtual float GetSnapHeight() const { return 0.0f; }
    /// The creature's walking speed (units per second).
    virtual float GetSpeed() const { return 1.4f; }
    virtual int32_t GetInitialAction() const { return 1; }
    /// Whether the creature is a player's; false here.
    virtual bool IsPlayer() const { return false; }
    /// Entry 103 of the parameter row: the creatures' fall acceleration.
    virtual float GetParamValue103() const { return GetParamEntry(103); }
    /// Subtracts the amount; true while hit points stay above 0.
    virtual bool TakeDamage(int32_t amount);
    virtual int32_t GetStartState() const { return 3; }
    /// What the mover's placement calls once it has turned the creature: the second hook while
    /// the creature's state machine has state 1 requested, the first otherwise; empty here.
    virtual void OnMovedA() {}
    virtual void OnMovedB() {}
    virtual float GetHeight() const { return 0.7f; }
    virtual bool HasBoneManip() const { return false; }
    /// A player's commands reset: its vehicle comes back at the creature; nothing here.
    virtual void ResetCommand() {}

    // The twelve message behaviours, in their slot order.
    virtual int32_t BehaviorActionState(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorMsg77(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorMsg123(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorMsg116(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorRespawn(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorMarker(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorTrails(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorFootsteps(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorMissionFlags(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorEffects(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorMsg34(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorMsg35(BehaviorCode code, BehaviorInstance* instance);
    /// The entry of behaviour slot 0 to 11.
    static BehaviorEntry BehaviorAt(int32_t slot);
    /// The steps most message behaviours share: one key, always startable, `test` as the state test
    /// and `action` as its action; every other step is the common one of slot `slot`.
    template <typename Test, typename Action>
    int32_t AnswerStateBehavior(int32_t slot, BehaviorCode code, BehaviorInstance* instance, Test test, Action action);
    static void DeclareBehaviors(ABC_Agent& prototype);

    void SetStartPlacement(const Vec3f& position, const Quat& rotation)
    {
        startPosition = position;
        startRotation = rotation;
    }
    /// Where the creature comes back after a fall or a crash (a checkpoint sets it).
    void SetRespawnPlacement(const Vec3f& position, const Quat& rotation)
    {
        respawnPosition = position;
        respawnRotation = rotation;
    }
    /// A player is put on the pose (spawn and respawn placement, teleport, its vehicle after it);
    /// any other creature goes back to its respawn placement.
    void PlaceAtStartOrMarker(const Quat& rotation, const Vec3f& position);
    /// Shows every creature of CreatureList that is neither a player nor kept hidden.
    static void UnhideAll();

    /// Entry n of the creature's parameter row (0 without a parameter table).
    float GetParamEntry(int32_t n) const;
    /// The first index from 3000 whose stored 32 bits are the key's; -1 when none.
    static int32_t FindParamRow(uint32_t key);
    CreaturesMove_G* Mover() const;
    Node_Z* NodePtr() const;

    uint8_t keepHidden = 0;
    Handle_Z trailLayer;
    int32_t paramRow = kFirstParamRow;
    float factor = 1.0f;
    Quat respawnRotation;
    Vec3f respawnPosition;
    uint8_t respawnPlacementSet = 0;
    uint8_t wasAsleep = 0;
    Handle_Z boneManip;
    int32_t hitPoints = 0;
    float tuningA = 5.0f;
    float tuningB = 1.0f;
    int32_t spareWord = 0;
    int32_t inputContextSlot = -1;
    Vec3f startPosition;
    Quat startRotation;
    int32_t playerSlot = 0;
    /// The keys of the last messages handled (oldest first) and the last sound asked for.
    std::vector<int32_t> handled;
    int32_t lastSoundSymbol = -1;
    int32_t soundsPlayed = 0;
    /// How many times the respawn behaviour has started.
    int32_t respawnStarts = 0;

private:
    void NoteHandled(int32_t key);
    /// Removes every pending message of key, noting each.
    void DrainMessages(int32_t key);
    /// Values of every pending message of key, oldest first.
    std::vector<float> PendingValues(int32_t key) const;
    void PlayFootstep(int32_t key, float value);
    void RunTrailMessage(int32_t key, float value);
    void RunMissionFlags(float value);
    void RunEffect(float value);
    void SetPlayerRanges();
};
/// The world agent of a player: a creature that rides a vehicle agent of one of six categories.
/// It owns the player's mover (PlayerMove_G, made by class name), keeps its vehicle agent, its
/// choice in the vehicle catalogue and its input context, and answers the camera's view
/// parameters of the vehicle. Created by the class manager (by its category class); main thread.
class Player_G : public GameAgentClass<Player_G, Creatures_G> {
public:
    /// What a player answers to a trigger volume it enters and leaves.
    static constexpr int32_t kVolumeEnterAnswer = 109;
    static constexpr int32_t kVolumeLeaveAnswer = 110;
    static constexpr int32_t kMaxPlayers = 4;
    /// The creature states a player starts in: a category class's, then a plain player's.
    static constexpr int32_t kStateDynWait = 4;
    static constexpr int32_t kStateWait = 3;
    /// The text that names a vehicle category.
    static constexpr int32_t kCategoryNameText = 5750;
    /// The first and last vehicle parameter ids the camera views read, and the entries a view row holds.
    static constexpr int32_t kFirstViewParam = 406;
    static constexpr int32_t kLastViewParam = 438;
    static constexpr int32_t kViewRowEntries = 33;
    static constexpr int32_t kViewParamGetters = 34;
    /// Frames during which the controls stay blocked after a command to the world's logic agent.
    static constexpr int32_t kCommandBlockFrames = 5;
    /// The height above the player's node where its vehicle respawns.
    static constexpr float kSnapHeight = 0.3f;
    /// Bit of the node's object flags that hides the creature's own mesh while it rides.
    static constexpr uint32_t kObjectRiding = 0x2;
    /// The library object that a player's vehicle is an instance of.
    static constexpr const char* kVehicleObject = "MVehicle_G";

    Player_G();
    ~Player_G() override;
    /// Text 5750 of the loaded text table; empty without it.
    static const char* CategoryNameText();
    bool IsPlayer() const override { return true; }
    bool HasBoneManip() const override { return true; }
    const char* GetMoveClassName() const override { return "PlayerMove_G"; }
    float GetSpeed() const override { return GetParamEntry(107); }
    float GetRunAnimSpeed() const override { return GetParamEntry(108); }
    float GetHeight() const override { return GetParamEntry(40); }
    /// The length of the mover's velocity: a command ends as soon as the player would pass its goal.
    float GetCurrentSpeed() const override;
    float GetSnapHeight() const override { return kSnapHeight; }
    int32_t GetInitialAction() const override { return 1; }
    int32_t GetStartState() const override { return kStateWait; }
    /// The gameplay-suspended flag that the player's mover evaluates every frame.
    bool IsMoverGameplaySuspended() const override;
    /// The creature's initialisation (its PlayerMove_G), the vehicle choice of its category, then
    /// its vehicle: an instance of the library object "MVehicle_G" from the item manager, set up.
    void Init() override;
    /// The creature's entry into the world, the mover in the player group, the player list, the
    /// in-game screen layer (made once by class name, "InGamePlayer_G"), then the commands reset
    /// and the start state.
    void AddToWorld(Handle_Z worldHandle) override;
    /// Gives the vehicle's instance back to the item manager, leaves the player list and frees the
    /// input context.
    void RemoveFromWorld() override;
    /// The mover's sleep; the vehicle's controls come back and the status layer hides.
    void Sleep() override;
    /// The mover's wake-up; unless kept asleep the vehicle's controls are taken until the level
    /// gives them, and the in-game and status layers show on the view slot.
    void WakeUp() override;
    /// The creature's reset, the state bytes cleared, the in-game layer re-initialised, the start
    /// placement taken from the node, then the commands reset.
    void Reset() override;
    /// The start placement becomes where the player's node stands.
    void StoreStartPlacement();
    /// Marks the in-game layer and the vehicle with the player.
    bool Mark() override;
    bool GetActionSymbolA(int32_t& out) const override;
    bool GetActionSymbolB(int32_t& out) const override;
    /// Each vehicle step puts the player's body on the vehicle and hides its own mesh.
    void FollowVehicle(const Quat& rotation, const Vec3f& position) override;
    /// The gauge of the player's movement manipulator; none while it has none.
    BoostGauge* GetBoostGauge() override;
    /// The physics node of the player's vehicle agent; the null handle without one.
    Handle_Z GetVehicleBodyHandle() const;
    /// The dynamics mover of that vehicle; null without one.
    IT_Dyn_VehicleMove_G* GetVehicleMove() const;

    // The category.
    /// -1 for a plain player, 0 buggy, 1 motorbike, 2 muscle car, 3 quad, 4 SUV, 5 truck.
    virtual int32_t GetCategoryCode() const { return -1; }
    /// "NAME" for a plain player; a category's is text 5750 (empty without it).
    virtual const char* GetNameText() const { return "NAME"; }

    // The camera's view parameters of the vehicle.
    /// Entry id + 33 x (min(view, 5) - 1) of the vehicle's parameter block; 0 without a vehicle
    /// or for an entry outside the block.
    float GetVehicleParam(int32_t id, int32_t view) const;
    /// Getter n (0 to 33): ids 406, 406, 407 ... 415, 417 ... 438, then 416.
    static int32_t ViewParamIdOfGetter(int32_t n);
    float GetViewParam(int32_t n, int32_t view) const { return GetVehicleParam(ViewParamIdOfGetter(n), view); }

    // The vehicle.
    /// The vehicle agent the player rides; null while it has none.
    MVehicle_G* VehicleAgent() const;
    /// Keeps the index as the vehicle choice (at or past count 0, negative the last), then
    /// ApplyVehicleChoice.
    void SelectVehicle(int32_t index, int32_t count);
    /// Sets the chosen model up where the vehicle stands; a vehicle that changes model while a
    /// wheel is loaded, or where its placement check fails, comes back at the newest safe position
    /// of its trail instead, and one whose player the level snapped to its respawn point comes
    /// there. Then the player is put back on it, and player 0's vehicle sounds and boost gauge
    /// start again.
    void ApplyVehicleChoice();
    /// The vehicle takes the chosen model, its catalogue colour and livery, its physics body (made
    /// again for a new model) with the player as its rider, and the level snaps the player to its
    /// respawn point when one is pending; true when the snap placed the player.
    bool SetupVehicle();
    /// The vehicle's current body livery; -1 without a vehicle.
    int32_t GetLivery() const;
    /// Asks for a livery the vehicle has (0 to 4): kept and marked pending, true; any other is
    /// refused (the request falls back to the current livery), false. False without a vehicle.
    bool RequestLivery(int32_t index);
    /// The vehicle's body livery: none applied, none asked for, nothing pending; false without a
    /// vehicle.
    bool ResetLivery();
    /// The colour asked of the vehicle; its current one is dropped so that the vehicle applies it.
    void SetColour(int32_t index);
    /// Spawns the vehicle: an instance of kVehicleObject from the item manager, marked as the
    /// player's, with its pilot; none without an item manager or that library object.
    void SpawnVehicle();
    /// Gives the vehicle's instance back to the item manager, which hides and puts it away.
    void GiveBackVehicle();

    // The pilot's looks: eight selections counted from 1, requested here and applied by the
    // vehicle's pilot figure.
    enum class PilotLook : int32_t { Head, Chest, Legs, HeadLivery, ChestLivery, LegsLivery, BodyLivery, BodyColour };
    /// The developer page's labels of the looks, in their order.
    static const char* const kPilotLookLabels[MVehicle_G::kPilotLooks];
    /// The choices the vehicle's pilot offers for the look; 0 without a vehicle.
    int32_t PilotLookCount(PilotLook look) const;
    bool IsValidPilotLook(PilotLook look, int32_t n) const { return n >= 1 && n <= PilotLookCount(look); }
    /// The applied choice; 0 without a vehicle.
    int32_t GetPilotLook(PilotLook look) const;
    /// Asks for choice n (1 to the count); false, nothing asked, for any other.
    bool SetPilotLook(PilotLook look, int32_t n);
    /// The career's saved looks (of the player services) given to the vehicle's pilot once a save
    /// is loaded: a choice below 1 first takes its default in the save (the save's head, head livery
    /// 3 x the head's livery index - 2, chest 4 and legs 3 in the motorbike mode, else 1, every other
    /// 1); then each is asked for in the save's order, those past their count refused.
    void RestorePilotLooks();

    // The odometer.
    /// Adds what the vehicle drove in the frame to the career odometer and raises its top speed
    /// to the speed shown; nothing without a vehicle mover, while play is suspended, or without
    /// an odometer.
    void UpdateOdometer(float dt);
    /// Both pairs of the career odometer in metres; 0 without one.
    double GetTotalDistance() const;
    /// Puts the player back on its vehicle at its node, then asks for DYNWAIT.
    void ResetCommand() override;
    /// Respawns the vehicle at the player's node, raised by the snap height, and holds it there
    /// (IT_Dyn_VehicleMove_G::Hold).
    void SnapToVehicle();
    /// Lets a held vehicle go (IT_Dyn_VehicleMove_G::ReleaseHold); nothing without a vehicle mover.
    void ReleaseVehicle();

    /// Bits of the control word that taking the vehicle's control away sets.
    static constexpr uint32_t kControlHeld = 0x8u | 0x1u | 0x4u;
    void EnableVehicleControl()
    {
        controlWord = 0;
        controlByte = 0;
    }
    void DisableVehicleControl()
    {
        controlWord |= kControlHeld;
        controlByte = 1;
    }
    /// Passes a command to the logic agent of the player's world (through the player services):
    /// only while play runs (the game has an index, nothing pauses it); then the controls are
    /// blocked for five frames and the agent's answer returned. False otherwise.
    bool SendVehicleCommand(int32_t command, const int32_t (&arguments)[MVehicle_G::kCommandArguments]);

    /// Makes the player's input context, a copy of the game's action set (the players' template
    /// of the player services), for its pad (no controller for a player that is not local); the
    /// local player's layer leaves menu navigation. Nothing while the input has no such template.
    void BindInput();
    /// The controller of the player's slot: the slot's own number here.
    int32_t GetPadIndex() const { return playerSlot; }
    /// A player of another machine; its context has no controller.
    virtual bool IsNonLocal() const { return false; }

    /// The player list: the players in the order they joined, player 0 first.
    static const DynArray_Z<Player_G*, 8>& List() { return list; }
    static int32_t AddToList(Player_G& player);
    static void RemoveFromList(const Player_G& player);

    uint32_t controlWord = 0;
    uint8_t controlByte = 0;
    /// Frames to come during which every control of the control record is marked blocked.
    int32_t inputBlockCount = 0;
    /// The index of the player's vehicle in the vehicle catalogue.
    int32_t vehicleChoice = 0;
    /// The index of the player's parameter block ("PP" lines).
    int32_t parameterBase = 3000;
    float unitScale = 1.0f;
    uint8_t stateBytes[3] = {};
    /// The vehicle the player rides (an MVehicle_G); null while it has none.
    Handle_Z vehicle;
    /// The player's in-game screen layer (an InGamePlayer_G); null until the player joins a world.
    Handle_Z inGameLayer;

    /// The player's vehicle pool, in its least form: how many of its slots are taken (a teleport
    /// to a hub takes one for the vehicle that waits there). The vehicles that fill the slots come
    /// with the vehicles.
    static constexpr int32_t kVehiclePoolSlots = 8;
    /// Takes the next slot, the first again after the last; answers its index.
    int32_t TakeVehiclePoolSlot()
    {
        const int32_t slot = nextVehiclePoolSlot;
        nextVehiclePoolSlot = (nextVehiclePoolSlot + 1) % kVehiclePoolSlots;
        ++vehiclePoolTaken;
        return slot;
    }
    int32_t nextVehiclePoolSlot = 0;
    int32_t vehiclePoolTaken = 0;
    /// The last pose its vehicle handed over, and how many it handed.
    Vec3f followPosition;
    Quat followRotation;
    int32_t followCount = 0;

private:
    static inline DynArray_Z<Player_G*, 8> list;
};

/// A vehicle category's player class: its code, its name text and the DYNWAIT start state.
template <class Self, int32_t Code>
class PlayerCategory_G : public GameAgentClass<Self, Player_G> {
public:
    int32_t GetCategoryCode() const override { return Code; }
    const char* GetNameText() const override { return Player_G::CategoryNameText(); }
    int32_t GetStartState() const override { return Player_G::kStateDynWait; }
};
class P_BUGGY : public PlayerCategory_G<P_BUGGY, 0> {};
class P_MOTO : public PlayerCategory_G<P_MOTO, 1> {};
class P_MUSCLE : public PlayerCategory_G<P_MUSCLE, 2> {};
class P_QUAD : public PlayerCategory_G<P_QUAD, 3> {};
class P_SUV : public PlayerCategory_G<P_SUV, 4> {};
class P_TRUCK : public PlayerCategory_G<P_TRUCK, 5> {};

/// The game's camera agent: the engine camera agent without its camera flag, whose camera engine
/// is the game camera (a "CameraMove_G" made by class name at Init). It wakes only while its
/// camera follows a mover, waits on message 101 and passes messages on to its camera. Created by
/// the class manager, one per player slot; main thread.
class CameraAgent_G : public GameAgentClass<CameraAgent_G, CameraAgent_Z> {
public:
    static constexpr int32_t kMsgWait = 101;

    CameraAgent_G() { flags &= ~CameraAgent_Z::kCameraFlag; }

    /// Event key 0 applied, then the game camera made and kept as the camera engine.
    void Init() override;
    /// The engine camera's wake-up, only while the game camera's followed mover resolves.
    void WakeUp() override;
    /// The game camera's OnMessage with the code and the value; nothing without a camera.
    void SendManipulatorMessage(int32_t code, float value);

    virtual int32_t GameCameraBehavior(BehaviorCode code, BehaviorInstance* instance);
    static int32_t GameCameraEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kGameCameraBehavior{&GameCameraEntry};
    static void DeclareBehaviors(ABC_Agent& prototype);

    /// The game camera (a CameraMove_G) that the agent drives; the same object as the camera
    /// engine once Init has run.
    Handle_Z cameraMove;
};
