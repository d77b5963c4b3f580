/*
 * Answers lookups over what the script manager and the engine managers hold: tracked agents,
 * animation banks, object libraries, levels, missions and keyed records. A search that finds
 * nothing says so in its return value, with a null handle, -1, false or a null pointer. The
 * private helpers compare words and turn handles into class keys or live nodes for these searches.
 * Some methods also act: they play menu sounds, register a new dialog group, or build the
 * progression view on which unlocks are applied before the conditions are evaluated again.
 */
#include "game/level/ScriptManager_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/kernel/AsciiText.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"

#include <array>
#include <string>

namespace {

// The vehicle category words; "END" closes the table and is no member of it.
constexpr std::array<const char*, 9> kCategoryWordTable = {"MUSCLE", "SUV",   "QUAD",     "BUGGY", "BIKE",
                                                           "TRUCK",  "HYDRO", "DRAGSTER", "END"};

// Two texts are the same when they have equal length and every pair of characters folds to the
// same value. The length test comes first and keeps b[i] in range, since the loop runs only over
// a.
bool LookupSameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// The class key of a live object; 0 when the handle does not resolve.
NameKey_Z LookupClassKeyOf(Handle_Z handle)
{
    const ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr || handle.Get() == nullptr)
        return 0;
    // Two steps that can each fail: the handle's entry gives a class index, and the index gives
    // the class record. A miss at either one ends in 0, so a failed lookup and a dead handle look
    // alike to the caller.
    const HandleManager_Z::Entry* entry = classes->FindEntry(handle);
    const ClassManager_Z::ClassRecord* record = entry != nullptr ? classes->GetClass(entry->classIndex) : nullptr;
    return record != nullptr ? record->classKey : 0;
}

// The agent's node when it resolves, else the null handle.
Handle_Z LookupLiveNodeOf(const Agent_Z* agent)
{
    // A null agent is accepted, so callers can pass the result of a failed cast straight in.
    if (agent == nullptr)
        return Handle_Z();
    const Handle_Z node = agent->GetNode();
    return node.Get() != nullptr ? node : Handle_Z();
}

} // namespace

// Stricter than FindAgentByOwner, which takes the first live agent of the game: the agent must
// also be an ABC_Agent and carry kOwnedAgentFlag. An agent that fails either test is passed over
// and the search goes on.
Handle_Z ScriptManager_G::FindFlaggedAgentByOwner(Handle_Z game) const
{
    for (const TrackedAgent& entry : agents) {
        const auto* agent = dynamic_cast<const ABC_Agent*>(entry.agent.Get());
        if (entry.owner == game && agent != nullptr && (agent->GetFlags() & kOwnedAgentFlag) != 0)
            return entry.agent;
    }
    return Handle_Z();
}

// Walks the games in order and tests one agent of each, the first live one that FindAgentByOwner
// returns. A logic agent tracked behind another live agent of the same game is therefore not seen
// here.
Handle_Z ScriptManager_G::FindRunningLogicAgent() const
{
    const GameManager_Z* games = gData.gameManager;
    if (games == nullptr)
        return Handle_Z();
    for (int32_t i = 0; i < games->GetGameCount(); ++i) {
        const Game_Z* game = games->GetGame(i);
        const Handle_Z agent = game != nullptr ? FindAgentByOwner(game->GetHandle()) : Handle_Z();
        const auto* logic = dynamic_cast<const LogicAgent_G*>(agent.Get());
        if (logic != nullptr && logic->GetLogicKind() == 1)
            return agent;
    }
    return Handle_Z();
}

// Looks at game 0 only, and within it at the first live tracked agent. The link counts when
// GetLinkA reports success and the handle it filled in still resolves.
Handle_Z ScriptManager_G::GetMainPlayerLink() const
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* first = games != nullptr ? games->GetGame(0) : nullptr;
    const auto* agent = first != nullptr ? dynamic_cast<const Agent_Z*>(FindAgentByOwner(first->GetHandle()).Get())
                                         : nullptr;
    Handle_Z link;
    if (agent == nullptr || !agent->GetLinkA(link) || link.Get() == nullptr)
        return Handle_Z();
    return link;
}

// The banks are matched by objectKey alone. The object handle serves as a precondition: when it no
// longer resolves, the answer is -1 even if a bank has the key.
int32_t ScriptManager_G::FindAnimSlot(NameKey_Z objectKey, Handle_Z object) const
{
    AnimationManager_Z* animations = gData.animationManager;
    if (animations == nullptr || object.Get() == nullptr)
        return -1;
    for (int32_t slot = 0; slot < kAnimSlotCount; ++slot) {
        const AnimationManager_Z::AnimBank* bank = animations->GetBank(slot);
        // The first missing bank ends the search instead of being skipped, so a bank is found only
        // while the slots before it are filled.
        if (bank == nullptr)
            return -1;
        if (bank->objectKey == objectKey)
            return slot;
    }
    return -1;
}

// Searches in two passes. The listed agents come first, in list order; only when none of them
// gives a live node does the class manager collect the objects of the class.
Handle_Z ScriptManager_G::FindNodeOfAgentClass(NameKey_Z classKey) const
{
    DynArray_Z<Handle_Z, 32> listed;
    ListAgents(listed);
    for (const Handle_Z& handle : listed)
        if (LookupClassKeyOf(handle) == classKey)
            if (const Handle_Z node = LookupLiveNodeOf(dynamic_cast<const Agent_Z*>(handle.Get())); node.Get())
                return node;
    // None listed has a live node: an agent of the class may still sit in the first agent's world.
    const auto* firstAgent = listed.GetCount() > 0 ? dynamic_cast<const Agent_Z*>(listed[0].Get()) : nullptr;
    // The second pass needs listed[0] to be a live agent, because its world decides which
    // collected objects count. With an empty list there is no such world and the result is null.
    const ClassManager_Z* classes = gData.classManager;
    DynArray_Z<Handle_Z, 32> ofClass;
    if (firstAgent == nullptr || classes == nullptr || !classes->CollectObjectsOfClass(classKey, ofClass))
        return Handle_Z();
    for (const Handle_Z& handle : ofClass) {
        const auto* agent = dynamic_cast<const Agent_Z*>(handle.Get());
        // The class manager collects without regard to worlds, so this comparison keeps out agents
        // that belong to another one.
        if (agent != nullptr && agent->GetWorld() == firstAgent->GetWorld())
            if (const Handle_Z node = LookupLiveNodeOf(agent); node.Get() != nullptr)
                return node;
    }
    return Handle_Z();
}

bool ScriptManager_G::IsObjectLibLoaded(std::string_view name) const
{
    const SystemDatas_Z* systems = gData.systemDatas;
    if (systems == nullptr)
        return false;
    // A string_view need not end in a zero byte, while NameKeyOf is given a C string here, hence
    // the copy. The libraries are then compared by key, not by text.
    const NameKey_Z key = NameKeyOf(std::string(name).c_str());
    for (const Handle_Z library : systems->objectLibraries)
        if (const BaseObject_Z* object = library.Get(); object != nullptr && object->GetNameKey() == key)
            return true;
    return false;
}

// Gives the position of the first entry whose level name matches, so a later entry with the same
// name is not reached.
int32_t ScriptManager_G::FindMultiGame(std::string_view levelName) const
{
    for (size_t i = 0; i < multiGames.size(); ++i)
        if (LookupSameText(multiGames[i].levelName, levelName))
            return static_cast<int32_t>(i);
    return -1;
}

// The lists are searched in order and the first match wins. The pointer leads into the list
// itself, so it should not be kept across a change to that list.
const ScriptManager_G::KeyedRecord* ScriptManager_G::FindKeyedRecord(int32_t key) const
{
    for (const DynArray_Z<KeyedRecord>& list : keyedRecords)
        for (const KeyedRecord& record : list)
            if (record.key == key)
                return &record;
    return nullptr;
}

int32_t ScriptManager_G::PlayMenuSound(int32_t index)
{
    const auto* front = dynamic_cast<const FrontGlobalInGameData_G*>(frontLayer.Get());
    SoundManager_Z* sounds = gData.soundManager;
    // The order of these tests matters: front is checked before its sounds are counted, and a
    // negative index is refused before the cast to unsigned, where -1 would become 4294967295.
    if (front == nullptr || sounds == nullptr || index < 0 ||
        static_cast<uint32_t>(index) >= front->interfaceSounds.GetCount())
        return -1;
    return sounds->PlaySound(front->interfaceSounds[static_cast<uint32_t>(index)], 0, Handle_Z(), nullptr);
}

// Starts the sound only if it is not already playing without a node. It repeats the checks of
// PlayMenuSound because it reads the sound's handle itself before handing over.
int32_t ScriptManager_G::PlayMenuSoundOnce(int32_t index)
{
    const auto* front = dynamic_cast<const FrontGlobalInGameData_G*>(frontLayer.Get());
    const SoundManager_Z* sounds = gData.soundManager;
    if (front == nullptr || sounds == nullptr || index < 0 ||
        static_cast<uint32_t>(index) >= front->interfaceSounds.GetCount())
        return -1;
    const Handle_Z sound = front->interfaceSounds[static_cast<uint32_t>(index)];
    for (int track = 0; track < SoundManager_Z::kTrackCount; ++track) {
        const SoundTrack& playing = sounds->Track(track);
        // A track that plays the same sound for a node does not block the menu sound; only one
        // with the null handle as its node does.
        if (playing.inUse != 0 && playing.sound == sound && playing.node == Handle_Z())
            return -1;
    }
    return PlayMenuSound(index);
}

// The group is filled before it is listed. Its place in dialogGroups is the index that
// PickDialogLine expects, so the order of creation matters.
Handle_Z ScriptManager_G::CreateDialogGroup(const DynArray_Z<int32_t>& lines, float timeA, float timeB, float chance,
                                            bool flag)
{
    ClassManager_Z* classes = gData.classManager;
    auto* group = classes != nullptr ? dynamic_cast<DialogGroup_G*>(classes->NewObjectAutoName("DialogGroup_G").Get())
                                     : nullptr;
    if (group == nullptr)
        return Handle_Z();
    for (const int32_t line : lines)
        group->lines.Add(line);
    group->valueA = timeA;
    group->valueB = timeB;
    group->valueD = chance;
    group->flag = flag ? 1 : 0;
    // Being in this list also keeps the group marked as referenced, since MarkReferenced walks
    // dialogGroups, and lets its cooldown run down there.
    dialogGroups.Add(group->GetHandle());
    return group->GetHandle();
}

bool ScriptManager_G::IsWordInTable(std::string_view word)
{
    for (const char* entry : kCategoryWordTable) {
        // Tested before the comparison, so the word END itself gets false. TRUCKS has the length
        // of MUSCLE but differs in its first letter, matches nothing after that and gets false
        // here.
        if (std::string_view(entry) == "END")
            return false;
        if (LookupSameText(entry, word))
            return true;
    }
    return false;
}

// The view points at this manager's own lists and does not copy them, so it must not outlive the
// manager. Parts whose manager is absent keep the defaults of ProgressionView.
ProgressionView ScriptManager_G::MakeProgressionView()
{
    // The tenth byte of a family's options says whether its missions count toward "every mission".
    constexpr int kCountsFlag = 9;
    ProgressionView view;
    view.levels = &levels;
    view.vehicles = &vehicles;
    view.shop = &extrasShop;
    if (auto* visible = dynamic_cast<VisibleObjectMgr_G*>(GetWorldManager(WorldManagerSlot::VisibleObjects).Get()))
        view.races = visible->RaceList();
    if (const auto* missions = Manager<MissionManager_G>(GameManagerSlot::Mission)) {
        // Folds the launch mode to 0 or 1, the same choice of set that the completion figures
        // make: a launch mode of 3 gives set 1.
        view.set = missions->launchMode != 0 ? 1 : 0;
        for (int kind = 0; kind < MissionManager_G::kKindCount; ++kind)
            view.familyCounts[kind] = missions->kindOptions[kind].flags[kCountsFlag];
    }
    progression.BindView(view);
    return view;
}

LevelMissionEntry* ScriptManager_G::FindMissionByReference(int32_t reference)
{
    // The leading colons pick the free function; without them name lookup would stop at this
    // member, which takes one argument.
    return ::FindMissionByReference(levels, reference);
}

void ScriptManager_G::ApplyUnlocks(int32_t flag)
{
    // The view is built anew for each call, so managers bound since the last one are taken in. The
    // conditions follow the unlocks so that they judge the new state.
    progression.ApplyUnlocks(flag, MakeProgressionView());
    if (auto* conditions = Manager<IT_Condition>(GameManagerSlot::Condition))
        conditions->Evaluate(0);
}

const LevelMissionEntry* ScriptManager_G::FindConditionMission(const char* condition, std::string_view name) const
{
    std::string_view text;
    // A condition that is given wins over the current level; the level's world name stands in only
    // for a null pointer.
    if (condition != nullptr) {
        text = condition;
    } else if (const auto* current = dynamic_cast<const LevelData_G*>(currentLevel.Get())) {
        text = current->worldName;
    }
    // The view only reads the level list here.
    ProgressionView view;
    // The cast is needed because this method is const while the view holds a pointer to a mutable
    // list.
    view.levels = const_cast<DynArray_Z<Handle_Z, 32>*>(&levels);
    UnlockCondition parsed;
    // Mission is asked only after a successful parse, since the parsed condition is what it
    // resolves against the view.
    if (!parsed.Parse(view, "MISSION", text, name))
        return nullptr;
    return parsed.Mission(view);
}
