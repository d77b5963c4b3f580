/*
 * Finds the nodes whose own parameter text carries CONDITION_OBJECT and turns that text into the
 * records that evaluation later works on. ScanWorld hands a world's root to Scan, which walks the
 * tree and either drops a node's record or has AddRecord build one. ReadLines takes the text line
 * by line: a keyword line sets a flag of the record, and a line with both a condition and an
 * action becomes an entry through FillEntry. The records array is the shared state, and a node has
 * at most one record in it, because Scan asks IsKnown before adding.
 */
#include "game/items/IT_Condition.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/AsciiText.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/AgentParam.h"
#include "game/items/ItemServices.h"

#include <cstring>
#include <vector>

namespace {

constexpr const char* kConditionKeyword = "CONDITION_OBJECT";

// Pairs a piece of text with the condition it selects; the text may stand anywhere in the word.
struct ConditionToken {
    const char* token;
    ConditionKind kind;
};

// Searched in this order anywhere in the first word, so "M_WONCLOSED" is found before "M_WON".
constexpr ConditionToken kConditionTokens[] = {
    {"M_CLOSED", ConditionKind::MissionClosed},
    {"M_TELEPORT", ConditionKind::MissionTeleport},
    {"M_START", ConditionKind::MissionStart},
    {"M_END", ConditionKind::MissionEnd},
    {"M_OPEN", ConditionKind::MissionOpen},
    {"M_NOTOPEN", ConditionKind::MissionNotOpen},
    {"M_RUNNING", ConditionKind::MissionRunning},
    {"M_WONCLOSED", ConditionKind::MissionWonClosed},
    {"M_WON", ConditionKind::MissionWon},
    {"R_RUNNING", ConditionKind::CutSceneRunning},
    {"L_OPEN", ConditionKind::LevelOpen},
    {"P_PLAYER", ConditionKind::Player},
    {"P_DIED", ConditionKind::PlayerDied},
    {"PLATEFORM_WII", ConditionKind::OtherPlatform},
    {"G_DEMO", ConditionKind::Demo},
    {"LAUNCHED_FROM_STORY", ConditionKind::LaunchedFromStory},
    {"LAUNCHED_FROM_MENU", ConditionKind::LaunchedFromMenu},
};

// Pairs a piece of text with the action it selects; unlike a condition token, it must open the
// word.
struct ActionPrefix {
    const char* prefix;
    ConditionAction action;
};

// The order does not matter here: the match is anchored at the start of the word, so
// "UNHIDE_M_WON" cannot be taken for "HIDE_", nor "UNSTREAM_" for "STREAM_".
constexpr ActionPrefix kActionPrefixes[] = {
    {"TELEP_", ConditionAction::Teleport},   {"HIDE_", ConditionAction::Hide},
    {"UNHIDE_", ConditionAction::Unhide},    {"RESET_", ConditionAction::Reset},
    {"STARTANIM_", ConditionAction::StartAnim}, {"STOP_", ConditionAction::Stop},
    {"STREAM_", ConditionAction::Stream},    {"UNSTREAM_", ConditionAction::Unstream},
};

// The first table row found in the word wins, and the search is case-sensitive. "HIDE_M_WONCLOSED"
// gives MissionWonClosed because that row stands before M_WON, which the word also contains.
ConditionKind FindConditionKind(const char* word)
{
    for (const ConditionToken& token : kConditionTokens)
        if (std::strstr(word, token.token) != nullptr)
            return token.kind;
    return ConditionKind::None;
}

ConditionAction FindAction(const char* word)
{
    for (const ActionPrefix& prefix : kActionPrefixes)
        if (std::strncmp(word, prefix.prefix, std::strlen(prefix.prefix)) == 0)
            return prefix.action;
    return ConditionAction::None;
}

// An empty word gives key 0 rather than a hashed name; EvaluateRecord takes mission key 0 to mean
// that there is no mission to look up.
NameKey_Z KeyOfWord(const char* word)
{
    return word[0] != '\0' ? NameKeyOf(word) : 0;
}

// Gives an empty handle when there is no class manager, when the name is empty, or when the object
// of that name is not a node, so callers need just one test.
Handle_Z FindSceneNode(const char* name)
{
    const ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr || name[0] == '\0')
        return Handle_Z();
    const Handle_Z found = classes->FindObjectByName(NameKeyOf(name));
    return dynamic_cast<Node_Z*>(found.Get()) != nullptr ? found : Handle_Z();
}

// Reads the second word according to the condition and the third according to the action. For
// "TELEP_M_WON RACE SPOT", missionKey becomes the key of RACE and target the node SPOT.
// missionReference stays 0 here, since EvaluateRecord looks it up from the key.
void FillEntry(ConditionEntry& entry, const ParamLine& line, ItemServices* services, ConditionRecord& record)
{
    const char* name = line.words[1];
    switch (entry.condition) {
    case ConditionKind::CutSceneRunning:
        entry.cutSceneKey = KeyOfWord(name);
        // With this flag set, EvaluateRecord goes on to the record's lines even when HIDEBYRTC is
        // present; without it, such a record returns before its lines are tested.
        record.hasCutSceneCondition = 1;
        break;
    case ConditionKind::LevelOpen:
        // Looked up once, while the text is read, so the services must be there by then for the
        // line to get its index.
        entry.levelIndex = services != nullptr ? services->FindLevelIndex(name) : -1;
        break;
    case ConditionKind::Player:
        entry.playerKey = KeyOfWord(name);
        break;
    // Conditions that need no name, such as G_DEMO, also come here; a key is stored for them, but
    // their test does not read it.
    default:
        entry.missionKey = KeyOfWord(name);
        break;
    }
    const char* argument = line.words[2];
    if (entry.action == ConditionAction::Teleport) {
        // The target must exist when the text is read. An entry whose target is not found is still
        // kept: it can fire and set its bit, but it moves nothing.
        entry.target = FindSceneNode(argument);
        if (!entry.target)
            LogF(kLogChannel, 0, "Node inconnu dans un IT_Condition : %s", argument);
    } else if (entry.action == ConditionAction::StartAnim && std::strcmp(argument, "TRANSITIONFREEZEDWHILEANIM") == 0) {
        record.freezeTransition = 1;
    }
}

const char* OutcomeName(int8_t outcome)
{
    switch (outcome) {
    case ConditionRecord::kHidden:
        return "hidden";
    case ConditionRecord::kShown:
        return "shown";
    case ConditionRecord::kKept:
        return "kept";
    case ConditionRecord::kCutSceneHidden:
        return "cut-scene-hidden";
    default:
        return "none";
    }
}

} // namespace

void IT_Condition::Init()
{
    Manipulator_Z::Init();
}

// Drops the records without touching their nodes, which stay hidden or shown as they are. The next
// scan treats the condition objects as new, so their animations may start again.
void IT_Condition::Reinit()
{
    records.Clear();
}

void IT_Condition::Start()
{
    if (!IsActive())
        Activate();
}

void IT_Condition::Clear()
{
    records.Clear();
}

// Earlier records stay, so scanning several worlds one after the other gathers the objects of them
// all. The handle is stored even when it does not lead to a world with a root, in which case
// nothing is scanned.
void IT_Condition::ScanWorld(Handle_Z worldHandle)
{
    world = worldHandle;
    const auto* scanned = dynamic_cast<const World_Z*>(worldHandle.Get());
    Node_Z* root = scanned != nullptr ? scanned->GetRoot() : nullptr;
    if (root != nullptr)
        Scan(root->GetHandle(), false);
}

// The stack grows with the tree: a tree with any number of pending branches is walked whole.
void IT_Condition::Scan(Handle_Z rootHandle, bool remove)
{
    auto* root = dynamic_cast<Node_Z*>(rootHandle.Get());
    if (root == nullptr)
        return;
    // The sibling is pushed before the child, so the child is popped first. With children A and B
    // under the root and a1 under A, the order is root, A, a1, B.
    std::vector<Node_Z*> pending{root};
    while (!pending.empty()) {
        Node_Z* node = pending.back();
        pending.pop_back();
        // The root's own sibling is left out, which keeps the walk inside the tree that was asked
        // for.
        if (node != root && node->nextSibling != nullptr)
            pending.push_back(node->nextSibling);
        if (node->firstChild != nullptr)
            pending.push_back(node->firstChild);
        UserDefine_Z* text = OwnParamText(*node);
        char value[kParamWordBytes];
        // Both links are already on the stack, so skipping a node that is no condition object does
        // not cut off what hangs below it.
        if (text == nullptr || !GetAgentParam(text, nullptr, kConditionKeyword, value, -1, nullptr, nullptr))
            continue;
        if (remove)
            RemoveRecord(node->GetHandle());
        else if (!IsKnown(node->GetHandle()))
            AddRecord(*node, *text, EqualsIgnoringCase(value, "SONS"));
    }
}

bool IT_Condition::IsKnown(Handle_Z node) const
{
    return FindRecord(node) != nullptr;
}

// The pointer leads into the records array, so it must not be held across a Scan, Clear or Reinit.
const ConditionRecord* IT_Condition::FindRecord(Handle_Z node) const
{
    for (const ConditionRecord& record : records)
        if (record.node == node)
            return &record;
    return nullptr;
}

// Stopping at the first match is enough, since a node has one record at most. The node's
// visibility is left as it is.
void IT_Condition::RemoveRecord(Handle_Z node)
{
    for (uint32_t i = 0; i < records.GetCount(); ++i) {
        if (records[i].node == node) {
            records.RemoveAt(i);
            return;
        }
    }
}

void IT_Condition::AddRecord(Node_Z& node, UserDefine_Z& text, bool sons)
{
    ConditionRecord record;
    record.sons = sons ? 1 : 0;
    record.node = node.GetHandle();
    ReadLines(record, text, ItemServices::Current());
    records.Add(record);
    // An object that is hidden by default disappears as soon as it is scanned, before a first
    // evaluation. This hides the nodes directly; the road and agent effects of HideOne come with
    // an evaluation.
    if (record.visibleByDefault == 0 && record.keepVisibility == 0) {
        node.Hide(false);
        if (record.sons != 0)
            node.HideChildren();
    }
}

// Expects a fresh record: entryCount is not set back here, so new entries go after those already
// present.
void IT_Condition::ReadLines(ConditionRecord& record, UserDefine_Z& text, ItemServices* services)
{
    record.animationStarted = 0;
    record.freezeTransition = 0;
    text.Rewind();
    const char* end = text.GetLineEnd();
    while (const char* start = text.NextLine()) {
        ParamLine line;
        SplitParamLine(std::string_view(start, static_cast<size_t>(end - start)), line);
        const char* keyword = line.words[0];
        if (EqualsIgnoringCase(keyword, "HIDEBYRTC")) {
            record.hideInCutScene = 1;
            continue;
        }
        if (EqualsIgnoringCase(keyword, "DEFAULTHIDE")) {
            record.visibleByDefault = 0;
            continue;
        }
        if (EqualsIgnoringCase(keyword, "DONTHIDEUNHIDE")) {
            record.keepVisibility = 1;
            continue;
        }
        ConditionEntry entry;
        entry.condition = FindConditionKind(keyword);
        entry.action = FindAction(keyword);
        // A line needs both halves to count. The CONDITION_OBJECT line itself has neither and is
        // passed over here, as is a lower-case action word.
        if (entry.condition == ConditionKind::None || entry.action == ConditionAction::None)
            continue;
        // A record keeps four lines; a fifth is dropped rather than written past the entries.
        if (record.entryCount >= ConditionRecord::kMaxEntries) {
            LogF(kLogChannel, 0, ">? IT_Condition: a condition object keeps %d lines, \"%s\" is dropped",
                 ConditionRecord::kMaxEntries, keyword);
            continue;
        }
        FillEntry(entry, line, services, record);
        // Entries keep the order of the text, on which evaluation depends: a later Hide or Unhide
        // overrides an earlier one, and Stop cuts off what follows. The index is also the entry's
        // bit in lastFired.
        record.entries[record.entryCount++] = entry;
    }
    // Leaves the text at its start for the next reader.
    text.Rewind();
}

// The reference compared is the one that the latest evaluation stored in the entry; until an entry
// has been evaluated it is 0.
void IT_Condition::CollectAnimated(DynArray_Z<Handle_Z, 32>& out, ConditionKind condition, int32_t missionReference) const
{
    for (const ConditionRecord& record : records)
        for (int32_t i = 0; i < record.entryCount; ++i) {
            const ConditionEntry& entry = record.entries[i];
            if (entry.action == ConditionAction::StartAnim && entry.condition == condition &&
                entry.missionReference == missionReference)
                out.Add(record.node);
        }
}

void IT_Condition::AppendLog(std::string& text) const
{
    AppendFormat(text, "conditions %u evaluations %d last event %d\n", records.GetCount(), evaluations,
                 lastContext.eventKind);
    for (const ConditionRecord& record : records) {
        const auto* node = dynamic_cast<const Node_Z*>(record.node.Get());
        // A record whose node is gone is still listed, at position 0 0 0 with name key 0.
        const Vec3f at = node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f{0.0f, 0.0f, 0.0f};
        AppendFormat(text,
                     "  condition #%08X at %.2f %.2f %.2f sons %u default %u keep %u rtc %u anim %u/%u entries %d outcome %s"
                     " hidden %u event %d fired %u outcome %s\n",
                     node != nullptr ? node->GetNameKey() : 0u, static_cast<double>(at.x), static_cast<double>(at.y),
                     static_cast<double>(at.z), record.sons, record.visibleByDefault,
                     record.keepVisibility, record.hideInCutScene, record.animationStarted,
                     record.animationEndReported, record.entryCount, OutcomeName(record.lastOutcome),
                     node != nullptr && (node->flags & Node_Z::kHidden) != 0 ? 1u : 0u, record.lastEvent,
                     record.eventFired, OutcomeName(record.eventOutcome));
        for (int32_t i = 0; i < record.entryCount; ++i) {
            const ConditionEntry& entry = record.entries[i];
            // Bit i of lastFired belongs to entry i: a value of 5 prints fired 1 for entries 0 and
            // 2, and 0 for the others.
            AppendFormat(text, "    entry %d condition %d action %d mission #%08X reference %d fired %u\n", i,
                         static_cast<int32_t>(entry.condition), static_cast<int32_t>(entry.action), entry.missionKey,
                         entry.missionReference, (record.lastFired >> i) & 1u);
        }
    }
}
