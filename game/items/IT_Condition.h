#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstdint>
#include <string>

class ItemServices;
class Node_Z;
class UserDefine_Z;

/// The condition of a condition-object line, from the first token found in its first word.
enum class ConditionKind : int32_t {
    None = 0,
    MissionTeleport = 1,
    MissionClosed = 2,
    MissionNotOpen = 3,
    MissionOpen = 4,
    MissionRunning = 5,
    MissionStart = 6,
    MissionEnd = 7,
    MissionWon = 8,
    CutSceneRunning = 9,
    MissionWonClosed = 10,
    LevelOpen = 11,
    Player = 12,
    PlayerDied = 13,
    LaunchedFromStory = 14,
    LaunchedFromMenu = 15,
    OtherPlatform = 16,
    Demo = 19,
};

/// The action of a condition-object line, from the prefix of its first word.
enum class ConditionAction : int32_t {
    None = 0,
    Teleport = 1,
    Hide = 2,
    Unhide = 3,
    Reset = 4,
    StartAnim = 5,
    Stop = 6,
    Stream = 7,
    Unstream = 8,
};

/// One kept line of a condition object: a condition joined to an action.
struct ConditionEntry {
    ConditionKind condition = ConditionKind::None;
    ConditionAction action = ConditionAction::None;
    /// The stable number of the mission record the name names, looked up at each evaluation
    /// (0: none).
    int32_t missionReference = 0;
    NameKey_Z missionKey = 0;
    int32_t levelIndex = -1;
    Handle_Z target;
    NameKey_Z playerKey = 0;
    NameKey_Z cutSceneKey = 0;
};

/// The state of one condition object, identified by its node. A plain value.
struct ConditionRecord {
    static constexpr int32_t kMaxEntries = 4;
    /// The outcome of the record's last evaluation, for the game log.
    enum Outcome : int8_t { kNotEvaluated = -1, kHidden = 0, kShown = 1, kKept = 2, kCutSceneHidden = 3 };

    uint8_t sons = 0;
    Handle_Z node;
    uint8_t keepVisibility = 0;
    uint8_t visibleByDefault = 1;
    uint8_t hideInCutScene = 0;
    uint8_t animationStarted = 0;
    uint8_t animationEndReported = 0;
    uint8_t freezeTransition = 0;
    uint8_t hasCutSceneCondition = 0;
    int32_t entryCount = 0;
    ConditionEntry entries[kMaxEntries];
    int8_t lastOutcome = kNotEvaluated;
    /// Bit n: entry n fired at the last evaluation.
    uint8_t lastFired = 0;
    /// The last evaluation with an event: its kind, the entries fired and the outcome, for the
    /// game log (the evaluations without an event that follow it settle the node again).
    int32_t lastEvent = 0;
    uint8_t eventFired = 0;
    int8_t eventOutcome = kNotEvaluated;
};

/// What an evaluation is told: the event (0 none; 1 teleport, 6 mission start, 7 mission end,
/// 13 player died), the event's mission name key (0 none) and game player 0's object key.
struct ConditionContext {
    int32_t eventKind = 0;
    NameKey_Z missionKey = 0;
    NameKey_Z playerKey = 0;
};

/// The condition switches: collects the condition objects ("CONDITION_OBJECT" nodes) of every
/// loaded world, keeps one record per object and re-evaluates them all whenever the game's state
/// changes, hiding, showing, teleporting, resetting, animating and streaming their nodes; each
/// frame it watches the animations it started and tells the running missions when one ends.
/// Created once by the game module; asks the game through ItemServices. Main thread.
class IT_Condition : public Manipulator_Z {
public:
    /// Bit of a node's marker flag word: showing the node closes the nearest road, hiding it
    /// opens the road again ("IA_BLOCK_ROAD").
    static constexpr uint32_t kRoadBlockingNode = 0x80u;
    /// Agent kind bits that the switches look at.
    static constexpr uint32_t kGameEventAgent = 0x20000000u;
    static constexpr uint32_t kResetAgentA = 0x1000000u;
    static constexpr uint32_t kResetAgentB = 0x800000u;
    static constexpr uint32_t kEventVolumeAgent = 0x10000000u;
    static constexpr uint32_t kAgentHasMover = 0x8000000u;

    void Init() override;
    void Reinit() override;
    /// The animation watch.
    void Update(float dt) override;
    /// Activates the manipulator unless it is active.
    void Start();

    /// Walks the tree under the root, children before the next sibling: with remove, drops the
    /// records of its condition objects; otherwise makes a record for each condition object it
    /// does not know yet and reads its lines. A known node is skipped.
    void Scan(Handle_Z root, bool remove);
    /// Keeps the world and scans its root.
    void ScanWorld(Handle_Z world);
    void Clear();
    /// Evaluates every record without an event.
    void Evaluate(int32_t skipToEnd);
    void EvaluateWith(const ConditionContext& context);
    /// No event, game player 0's object key.
    ConditionContext MakeContext() const;
    /// Appends the node of every record with a "STARTANIM_" entry of that condition and mission
    /// reference, once per such entry, in record order.
    void CollectAnimated(DynArray_Z<Handle_Z, 32>& out, ConditionKind condition, int32_t missionReference) const;
    /// The first record of that node; null when none.
    const ConditionRecord* FindRecord(Handle_Z node) const;

    /// Reads a record's lines from a parameter text (the record's flags and entries).
    static void ReadLines(ConditionRecord& record, UserDefine_Z& text, ItemServices* services);
    /// Evaluates one record.
    void EvaluateRecord(ConditionRecord& record, const ConditionContext& context, int32_t skipToEnd);
    /// The records as the game log lists them, one a line with its entries.
    void AppendLog(std::string& text) const;

    const DynArray_Z<ConditionRecord, 8>& Records() const { return records; }
    Handle_Z GetWorld() const { return world; }

    /// Evaluation passes since start-up, the last skip-to-end given to Evaluate and the last context.
    int32_t evaluations = 0;
    int32_t lastSkipToEnd = -1;
    ConditionContext lastContext;

private:
    void AddRecord(Node_Z& node, UserDefine_Z& text, bool sons);
    void RemoveRecord(Handle_Z node);
    bool IsKnown(Handle_Z node) const;

    DynArray_Z<ConditionRecord, 8> records;
    Handle_Z world;
};
