#pragma once

#include "engine/agents/RtcAgent_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/InGameObjectSet.h"
#include "game/agents/GameAgentClass.h"
#include "game/items/ObjectTransition.h"

#include <cstdint>
#include <vector>

class Agent_Z;
class CreaturesMove_G;
class Node_Z;
class RtcScripted_G;
struct LevelRtcEntry;

/// One step of a cut-scene's script. The text of SETTEXT_B and the "CAMERA" word of ORIENTCHAR
/// are kept as native pointers.
struct RtcAction {
    /// -1: run at once, never queued (the handler then posts no completion message).
    int32_t kind = -1;
    Handle_Z a;
    Handle_Z b;
    const char* c = nullptr;
    float f = 0.0f;
    int32_t d = -1;
};

/// A particle effect that an object event of the cut-scene started: the event's node, the
/// library key of the effect and the particle agent playing it.
struct RtcEffectRecord {
    Handle_Z node;
    uint32_t reference = 0;
    Handle_Z agent;
};

/// The game's cut-scene agent: the engine cut-scene agent whose cut-scene carries a script.
/// Commands at the start of the cut-scene become a list of actions run one after another, waiting
/// for fades, timed pauses, dialogue lines and characters walking to marks; later commands run at
/// once. It owns the start sequence (placement, freezing the actors), the end sequence (handing
/// the players back, shutting the cut-scene) and the skip. Every constructed agent is listed for
/// the cut-scene queries. Created by a game's "LoadRtc" through the script manager; main thread.
class RtcScriptAgent_G : public GameAgentClass<RtcScriptAgent_G, RtcAgent_Z> {
public:
    static constexpr int32_t kDefinedObjects = 32;
    // Messages.
    static constexpr int32_t kMsgEffect = 32;
    static constexpr int32_t kMsgResume = 116;
    static constexpr int32_t kMsgSkip = 117;
    static constexpr int32_t kMsgNextText = 118;
    static constexpr int32_t kMsgActorArrived = 121;
    static constexpr int32_t kMsgNotify = 191;
    static constexpr int32_t kMsgStart = 202;
    /// The value of a message posted with no value.
    static constexpr float kNoValue = -1612.0f;
    // Bits of the level record's flag word.
    static constexpr uint32_t kRecordHoldsConsole = 0x1;
    static constexpr uint32_t kRecordFreezes = 0x2;
    static constexpr uint32_t kRecordKeepsCamera = 0x4;
    static constexpr uint32_t kRecordAsyncCheck = 0x8;
    static constexpr uint32_t kRecordShuts = 0x10;
    static constexpr uint32_t kRecordSkipable = 0x20;
    static constexpr uint32_t kRecordBlocksPause = 0x40;
    static constexpr uint32_t kRecordSkipBeforeEnd = 0x80;
    static constexpr uint32_t kRecordOnGround = 0x100;
    // Action kinds that the runner and the skip look at.
    static constexpr int32_t kActionGoto = 15;
    static constexpr int32_t kLastInstantAction = 25;
    static constexpr int32_t kActionTextWait = 31;
    static constexpr int32_t kActionDialogue = 33;
    static constexpr int32_t kActionPlace = 34;
    static constexpr int32_t kActionWaitGoto = 36;
    static constexpr int32_t kActionEnd = 37;
    static constexpr int32_t kEndCode = 150;
    static constexpr int32_t kSkipCode = 146;
    /// Commands at or before this time become actions; later ones run at once.
    static constexpr float kQueuedUntil = 0.001f;
    static constexpr float kDialoguePreloadSeconds = 2.0f;
    static constexpr float kDialogueStartDelay = 0.4f;
    static constexpr float kDefaultDepthOfField = 50.0f;
    /// Leaving a loop jumps this far past its loop-back.
    static constexpr float kLoopLeaveMargin = 0.01f;

    RtcScriptAgent_G();
    ~RtcScriptAgent_G() override;

    /// The engine init with the game's player ("RtcScripted_G") bound to the agent.
    void Init() override;
    bool Mark() override;
    void AddToWorld(Handle_Z gameHandle) override;
    void RemoveFromWorld() override;
    void Play(int32_t viewport) override;
    /// The end sequence (no hand-over, release).
    void Stop() override;
    void Shut() override;
    void OnCommand(const FiredEventRecord& record, bool skipping) override;
    void OnObjectCommand(const FiredEventRecord& record, bool skipping) override;

    static void DeclareBehaviors(ABC_Agent& prototype);

    /// The start: placement, freezing, the player started and the action list run.
    void Start();
    /// Runs the action list on from the next action (every remaining one with runToEnd).
    void RunActions(bool runToEnd);
    /// The skip (message 117): the player to its end, the walkers on their marks, the rest of the
    /// list in fast mode, then the stop.
    void Skip();
    /// The end sequence; nothing past the first step when it already ran.
    void End(bool handOver, bool release);
    /// Message 118: a SETTEXT_B wait ends now.
    void SkipTextWait();
    /// Message 121 for walker index: the WAITGOTO_B action that waits for it goes on.
    void OnActorArrived(int32_t walker);
    /// Seeks past the next loop-back (command 270's end).
    void LeaveLoop();
    /// Appends the action, or, when the event's time is past kQueuedUntil and the command is not
    /// always queued, runs its handler at once as kind -1 (no completion message).
    void AddAction(float eventTime, bool alwaysQueued, const RtcAction& action);
    /// Runs one action's handler as the handler of kind (the action's own kind when queued); true
    /// when it is done.
    bool RunAction(const RtcAction& action, bool fastMode);
    bool RunHandler(int32_t kind, const RtcAction& action, bool fastMode);

    RtcScripted_G* Scripted() const;
    uint32_t RecordFlags() const;
    const LevelRtcEntry* GetLevelRecord() const { return levelRecord; }
    void SetLevelRecord(const LevelRtcEntry* record) { levelRecord = record; }
    const std::vector<RtcAction>& Actions() const { return actions; }
    int32_t GetCurrentAction() const { return currentAction; }
    Handle_Z GetDefined(int32_t slot) const;
    /// The object a name key stands for: an agent of that class, a cut-scene object, a player.
    Handle_Z ResolveObjectKey(uint32_t key, bool agentsFirst) const;
    Handle_Z GetAnchor() const { return anchor; }
    bool IsEnded() const { return ended != 0; }
    bool IsPlaying() const { return playing != 0; }
    bool IsActiveRtc() const { return active != 0; }
    bool IsFast() const { return fast != 0; }
    bool AllowsSkip() const { return skipAllowed != 0; }
    bool StartsMission() const { return startMission != 0; }
    bool HasFinalPlacement() const { return finalPlacement != 0; }
    /// The final placement (object command 253) as a teleport target: its position and
    /// rotation, once; false while none is held.
    bool TakeFinalPlacement(Vec3f& position, Quat& rotation);
    /// The transition that brought the player onto its mark, and whether one did since the start.
    const ObjectTransition& GetPlayerTransition() const { return playerTransition; }
    bool HasPlacedPlayer() const { return playerPlaced != 0; }
    int32_t GetLoopCounter() const { return loopCounter; }
    float GetAnimationBlend() const { return animationBlend; }
    /// Agents sent message 191 at the end.
    void AddNotified(Handle_Z agentHandle) { notifyList.push_back(agentHandle); }
    /// Whether the cut-scene holds a global event of that code (anywhere, or from the player's
    /// time on).
    bool HoldsEvent(int32_t code, bool fromNow) const;
    bool IsLeaveLoopPending() const;

    // Particle effects of object events (RtcScriptAgent_G_Effects.cpp).
    /// Starts (or, with restart, resets) the effect of the event's node: the record of that node
    /// and reference, made from the game's library when missing (reference 0: an existing record
    /// of the node only).
    void StartEffect(Handle_Z eventNode, uint32_t reference, bool restart);
    /// Stops the effect of the event's node.
    void StopEffect(Handle_Z eventNode);
    /// Stops every effect and hands its agent back to the game.
    void ReleaseEffects();
    const std::vector<RtcEffectRecord>& Effects() const { return effects; }
    /// The cut-scene's own 3D set, made at the start when it holds an event of code 234.
    const InGameObjectSet& GetObjectSet() const { return objectSet; }
    bool IsObjectSetShown() const { return objectSetShown != 0; }

    // Posed animations of object events (RtcScriptAgent_G_Poses.cpp).
    /// The animation (and its speed) that the cut-scene plays on its bound object of that node;
    /// null when none.
    Handle_Z BoundAnimationOf(Handle_Z eventNode, float& speed) const;
    /// Object event 239: the target creature takes the pose of the event node's animation.
    void PoseCreature(Handle_Z eventNode, uint32_t target);
    /// Object event 249: the nearest marker plays the event node's animation.
    void PoseMarker(Handle_Z eventNode, uint32_t marker);
    /// Object event 250: the nearest marker plays the animation its bank holds under the null key.
    void PlayMarkerDefault(uint32_t marker);
    const std::vector<Handle_Z>& PosedCreatures() const { return posedCreatures; }
    /// The end gives the posed creatures back: their flag cleared, their posed animation stopped
    /// and, unless hidden, their own control resumed; the list is emptied.
    void ReleasePosedCreatures();
    /// Object event 259: bone slot number + 73 of the event node's skeleton follows the object
    /// named after the first player's vehicle and the number.
    void FollowBone(Handle_Z eventNode, int32_t number);
    static constexpr int32_t kFollowedBoneSlots = 73;

private:
    static int32_t ResumeEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static int32_t SkipEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static int32_t NextTextEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static int32_t ArrivedEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static int32_t StartEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static int32_t EffectEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kResumeBehavior{&ResumeEntry};
    static constexpr BehaviorEntry kSkipBehavior{&SkipEntry};
    static constexpr BehaviorEntry kNextTextBehavior{&NextTextEntry};
    static constexpr BehaviorEntry kArrivedBehavior{&ArrivedEntry};
    static constexpr BehaviorEntry kStartBehavior{&StartEntry};
    static constexpr BehaviorEntry kEffectBehavior{&EffectEntry};
    int32_t OnMessageBehavior(BehaviorEntry entry, int32_t key, BehaviorCode code, BehaviorInstance* instance);

    bool RunEffect(const RtcAction& action);
    void PlayDialogue(const RtcAction& action);
    void OnFade(const FiredEventRecord& record);
    void OnCameraCut(const FiredEventRecord& record);
    void OnMissionCommand(const FiredEventRecord& record, bool skipping);
    void OnCameraHold(int32_t code);
    void SwitchOmniLights(bool on);
    void BuildPlacement();
    /// SETDOF: negative turns depth of field off, 0 sets it at the default distance.
    void SetDepthOfField(float distance);
    /// The end with the actors frozen: hidden creatures shown, depth of field back to its default
    /// and off unless the record keeps the camera.
    void ReleaseScreenAtEnd();
    /// POSPERSO_B: the character (given an agent when it has none) on the mark, on the ground.
    void PlaceCharacter(const RtcAction& action);
    /// The object set of code 234 with the anchor under its root.
    void BuildObjectSet();
    void MoveAnchorToEvent(int32_t code);
    void FreezeActors(bool freeze);
    void HandPlayersBack();
    bool ActionsRemain() const;
    int32_t CountPreloadedDialogue();

    const LevelRtcEntry* levelRecord = nullptr;
    std::vector<RtcAction> actions;
    Handle_Z defined[kDefinedObjects];
    std::vector<Handle_Z> releasedNodes;
    std::vector<Handle_Z> posedCreatures;
    std::vector<Handle_Z> followers;
    int32_t currentAction = -1;
    uint8_t fast = 0;
    uint8_t ended = 0;
    uint8_t startMission = 0;
    uint8_t skipAllowed = 1;
    uint8_t gameActive = 1;
    std::vector<Handle_Z> notifyList;
    float animationBlend = 0.75f;
    uint8_t active = 0;
    uint8_t playing = 0;
    Handle_Z fatherDummy;
    Handle_Z anchor;
    InGameObjectSet objectSet;
    uint8_t objectSetShown = 0;
    uint8_t cameraRestored = 0;
    uint8_t firstCameraPending = 1;
    uint8_t cameraState = 0;
    float firstCutTime = 0.0f;
    uint8_t cameraOverride = 0;
    int32_t loopCounter = -1;
    uint8_t finalPlacement = 0;
    Vec3f finalPosition;
    Quat finalRotation;
    std::vector<RtcEffectRecord> effects;
    ObjectTransition playerTransition;
    uint8_t playerPlaced = 0;
};

/// The loaded-cut-scene entry of the agent's cut-scene: its record's name key is the short name,
/// while the loaded resource is named by its path ("DB:>" folder name "_RTC.TRTC"); either matches.
struct RtcLoadedEntry;
RtcLoadedEntry* FindRtcEntryOfAgent(uint32_t rtcName);

/// The agent of a script object: the object itself when it is an agent, else its node's owner.
Agent_Z* RtcAgentOfObject(Handle_Z object);
/// The movement of the creature (or player) a script object stands for; null for others.
CreaturesMove_G* RtcCreatureMove(Handle_Z object);
/// The world position of a node.
Vec3f RtcNodePosition(const Node_Z& node);

/// The marker (a node carrying a level-of-detail object of that key) nearest to player 0 in the
/// game's world; hidden markers only when allowed, and never those kept out of the grids.
Node_Z* FindNearestMarkerNode(Handle_Z gameHandle, uint32_t key, bool hiddenAllowed);

/// The creature or player a cut-scene command names: 0 or "P0" player 0, "P1" player 1, "DUMMY"
/// nothing, else the creature whose node has that name key, the nearest to player 0.
Handle_Z ResolveRtcTarget(uint32_t key);

/// Lets the creatures advance the first cut-scene agent and ask whether a playing one holds the
/// players still.
void InstallRtcCreatureHooks();

// The list of every constructed game cut-scene agent and its queries.
void UnregisterRtcAgent(RtcScriptAgent_G* agent);
const std::vector<RtcScriptAgent_G*>& RtcAgentList();
RtcScriptAgent_G* FindPlayingRtcWithFlags(uint32_t bits);
bool IsAnyRtcPlaying();
bool IsAnyRtcStarted();
RtcScriptAgent_G* FindRtcAgentOfObject(uint32_t nameKey);
bool IsRtcEndAhead();
bool IsRtcSkipAhead(const RtcScriptAgent_G& agent);
RtcScriptAgent_G* FindRtcWithFinalPlacement();
bool IsRtcLeaveLoopPending();
bool IsRtcBlockingPause();
bool IsRtcFreezingPlayers();
/// The pose that the playing cut-scene holding the players gives player 0: the current position
/// and rotation of its object transition; false when none holds them or none placed the player.
bool FindRtcHoldingPlayer(Vec3f& position, Quat& rotation);
/// The link of a playing agent's player that carries the object; null when none.
bool IsObjectInRtc(Handle_Z object, const struct RtcActorLink** out);
/// The teleport target that a playing agent holds for the player (its final placement), taken
/// from the first that holds one; false when none does.
bool TakeRtcTeleportForPlayer(Vec3f& position, Quat& rotation);
/// Where a playing agent's link carries the object now; false when no link carries it.
bool FindRtcCarriedPose(Handle_Z object, Vec3f& position, Quat& rotation);
