/*
 * Answers the items' questions about missions, levels, the player, cut-scenes and the camera, and
 * passes their events on to the mission manager. A single static object does this through the
 * script manager it is given at installation. Missions are handled by reference:
 * FindMissionReference makes one from a key, and the open and won queries resolve it again and
 * read the flags for the current launch mode. Managers and agents are looked up on each call, and
 * most lookups that fail give a neutral answer such as 0, false or no action.
 */
#include "game/module/GameItemServices.h"

#include "engine/agents/Agent_Z.h"
#include "engine/agents/MovingAgent_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/ai/MissionStatus_G.h"
#include "game/career/LevelData_G.h"
#include "game/career/UnlockList.h"
#include "game/items/ItemMovers.h"
#include "game/items/ItemServices.h"
#include "game/level/MissionManager_G.h"
#include "game/cutscene/RtcScriptAgent_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/CreaturesMove_G.h"
#include "game/agents/LocalPlayer.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"

#include <cstring>
#include <string_view>

namespace {

class ModuleItemServices : public ItemServices {
public:
    int32_t FindMissionReference(NameKey_Z missionKey) override;
    bool IsMissionOpen(int32_t reference) override;
    bool IsMissionWon(int32_t reference) override;
    int32_t GetListedMissionState(int32_t reference) override;
    int32_t GetLaunchMode() override;
    bool IsDemo() override { return module->GetGameMode() == ScriptManager_G::kModePublicDemo; }
    int32_t GetRaceState() override;
    NameKey_Z GetCurrentMissionKey() override;
    int32_t FindLevelIndex(const char* name) override;
    bool IsLevelOpen(int32_t levelIndex) override;
    NameKey_Z GetPlayerObjectKey() override;
    bool IsCutSceneOfObjectPlaying(NameKey_Z objectKey) override;
    bool IsCutScenePlaying() override { return IsAnyRtcPlaying(); }
    /// A playing cut-scene that freezes the world (every one but "PLAYER_MOVE" ones) hides it.
    bool IsCutSceneHidingWorld() override
    {
        // Looks just for playing cut-scenes whose record has the freezing flag, so
        // IsCutScenePlaying can be true while this is false.
        return FindPlayingRtcWithFlags(RtcScriptAgent_G::kRecordFreezes) != nullptr;
    }
    void RunNext(const char* line) override { GetConsoleInterp().ExecNextF("%s", line); }
    // The queue is searched by the key of the line's text, so the caller must pass the same line
    // that it queued.
    bool IsLineQueued(const char* line) override { return GetConsoleInterp().IsQueued(NameKeyOf(line), nullptr); }
    void BeginScriptedPlacement(Agent_Z& creature) override;
    void EndScriptedPlacement(Agent_Z& creature) override;
    void PlaceCreature(Agent_Z& creature, const Vec3f& position, const Quat& rotation) override;

    // Breakables and collectibles.
    void NotifyBreakableBroke(Agent_Z& breakable) override;
    void NotifyItemCollected(Agent_Z& item) override;
    bool IsGameplaySuspended() override { return IsLocalPlayerGameplaySuspended() != 0; }
    bool GetPlayerPosition(Vec3f& out) override { return GetLocalPlayerOrigin(out); }
    bool GetFirstCameraPosition(Vec3f& out) override;
    uint64_t GetClockMilliseconds() override { return module->ReadSharedClock().Get(); }

    // Set by InstallGameItemServices before the object is offered to the items. The methods use it
    // without a null test, so nothing may call them while it is null.
    ScriptManager_G* module = nullptr;

private:
    const LevelMissionEntry* Mission(int32_t reference) const;
    // Picks which of a mission's flag sets applies: launch mode 0 reads set 0, and any other mode,
    // such as 2, reads set 1.
    int32_t Set() const { return GetLaunchModeOf() != 0 ? 1 : 0; }
    int32_t GetLaunchModeOf() const;
    MissionStatus_G* Status() const;
};

ModuleItemServices itemServices;

// Goes from the agent to its mover in two checked casts. An agent that does not move, or whose
// mover is of another kind, gives null, and the three placement methods then do nothing.
CreaturesMove_G* CreatureMover(Agent_Z& creature)
{
    const auto* moving = dynamic_cast<const MovingAgent_Z*>(&creature);
    return moving != nullptr ? dynamic_cast<CreaturesMove_G*>(moving->GetMove().Get()) : nullptr;
}

// Splits the key into a family and a number, then looks for that pair among the missions of the
// current level. If the current level is at index 2 and its mission at index 4 has the pair, the
// result is MissionReference(2, 4). A zero key, a key that cannot be parsed or a pair not found
// gives 0.
int32_t ModuleItemServices::FindMissionReference(NameKey_Z missionKey)
{
    int32_t family = 0;
    int32_t number = 0;
    const auto& levels = module->Levels();
    const Handle_Z current = module->GetCurrentLevel();
    if (missionKey == 0 || !ParseMissionKey(missionKey, family, number))
        return 0;
    for (uint32_t l = 0; l < levels.GetCount(); ++l) {
        const auto* level = dynamic_cast<const LevelData_G*>(levels[l].Get());
        // Other levels are passed over, so a mission that exists elsewhere is not found. The loop
        // still runs over the whole list because the level's index becomes part of the reference.
        if (level == nullptr || levels[l] != current)
            continue;
        for (uint32_t i = 0; i < level->progress.missions.GetCount(); ++i)
            if (level->progress.missions[i].group == family && level->progress.missions[i].number == number)
                return MissionReference(static_cast<int32_t>(l), static_cast<int32_t>(i));
    }
    return 0;
}

const LevelMissionEntry* ModuleItemServices::Mission(int32_t reference) const
{
    return FindMissionByReference(module->Levels(), reference);
}

int32_t ModuleItemServices::GetLaunchModeOf() const
{
    // Without a mission manager the launch mode counts as 0, which also makes Set choose the first
    // flag set.
    const auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    return missions != nullptr ? missions->launchMode : 0;
}

int32_t ModuleItemServices::GetLaunchMode()
{
    return GetLaunchModeOf();
}

bool ModuleItemServices::IsMissionOpen(int32_t reference)
{
    const LevelMissionEntry* mission = Mission(reference);
    // A reference that resolves to no mission counts as not open, and IsMissionWon likewise treats
    // it as not won.
    return mission != nullptr && mission->sets[Set()].unlocked != 0;
}

bool ModuleItemServices::IsMissionWon(int32_t reference)
{
    const LevelMissionEntry* mission = Mission(reference);
    return mission != nullptr && mission->sets[Set()].done != 0;
}

int32_t ModuleItemServices::GetListedMissionState(int32_t reference)
{
    const auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    // The registry lists no mission objects, so it lists no mission in any state.
    return missions != nullptr && missions->FindMission(reference) != nullptr ? 0 : kNotListed;
}

MissionStatus_G* ModuleItemServices::Status() const
{
    return dynamic_cast<MissionStatus_G*>(module->GetWorldManager(WorldManagerSlot::MissionStatus).Get());
}

int32_t ModuleItemServices::GetRaceState()
{
    const MissionStatus_G* status = Status();
    return status != nullptr ? status->state : 0;
}

NameKey_Z ModuleItemServices::GetCurrentMissionKey()
{
    const MissionStatus_G* status = Status();
    const MissionInfo* mission = status != nullptr ? status->GetCurrentMission() : nullptr;
    if (mission == nullptr)
        return 0;
    // The length is capped at kNameChars because a name that fills its array may have no
    // terminator; a shorter one ends at its zero byte.
    return ComputeNameKey(0, std::string_view(mission->name, strnlen(mission->name, MissionInfo::kNameChars)));
}

int32_t ModuleItemServices::FindLevelIndex(const char* name)
{
    // A null or empty name skips the lookup and leaves an empty handle. The test of the handle in
    // the loop then keeps a failed lookup from matching an empty slot in the list, and the result
    // is -1.
    const Handle_Z level = name != nullptr && name[0] != '\0' ? module->FindLevel(name) : Handle_Z();
    const auto& levels = module->Levels();
    for (uint32_t i = 0; i < levels.GetCount(); ++i)
        if (level && levels[i] == level)
            return static_cast<int32_t>(i);
    return -1;
}

bool ModuleItemServices::IsLevelOpen(int32_t levelIndex)
{
    const auto& levels = module->Levels();
    // The negative test comes before the cast to unsigned, so the -1 that FindLevelIndex gives for
    // an unknown level is simply reported as not open.
    if (levelIndex < 0 || static_cast<uint32_t>(levelIndex) >= levels.GetCount())
        return false;
    const auto* level = dynamic_cast<const LevelData_G*>(levels[static_cast<uint32_t>(levelIndex)].Get());
    return level != nullptr && level->progress.unlocked != 0;
}

NameKey_Z ModuleItemServices::GetPlayerObjectKey()
{
    const auto* player = dynamic_cast<const Agent_Z*>(module->GetGamePlayer(0).Get());
    const auto* node = player != nullptr ? dynamic_cast<const Node_Z*>(player->GetNode().Get()) : nullptr;
    // Gives the key of the object on player 0's node, or 0 when the player, the node or the object
    // is missing.
    return node != nullptr && node->object != nullptr ? node->object->GetNameKey() : 0;
}

bool ModuleItemServices::IsCutSceneOfObjectPlaying(NameKey_Z objectKey)
{
    // Key 0 is refused before the search, so the result of GetPlayerObjectKey can be passed in
    // directly even when there is no player.
    const RtcScriptAgent_G* agent = objectKey != 0 ? FindRtcAgentOfObject(objectKey) : nullptr;
    return agent != nullptr && agent->IsPlaying();
}

void ModuleItemServices::BeginScriptedPlacement(Agent_Z& creature)
{
    if (CreaturesMove_G* mover = CreatureMover(creature))
        mover->BeginScriptedPlacement();
}

void ModuleItemServices::EndScriptedPlacement(Agent_Z& creature)
{
    if (CreaturesMove_G* mover = CreatureMover(creature))
        mover->EndScriptedPlacement();
}

void ModuleItemServices::PlaceCreature(Agent_Z& creature, const Vec3f& position, const Quat& rotation)
{
    // The mover takes the rotation first and the position second, the other way round from this
    // method.
    if (CreaturesMove_G* mover = CreatureMover(creature))
        mover->PlaceByScript(rotation, position);
}

} // namespace

void InstallGameItemServices(ScriptManager_G* module)
{
    // The items get a pointer to a static object, so it stays valid after this call. Passing null
    // takes the services out, which has to happen before the script manager goes away because its
    // address is held here.
    itemServices.module = module;
    ItemServices::Install(module != nullptr ? &itemServices : nullptr);
}

void ModuleItemServices::NotifyBreakableBroke(Agent_Z& breakable)
{
    // The mission manager receives the agent's handle, not the agent itself. Without a manager the
    // event is lost; it is not kept for later.
    if (auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission))
        missions->NotifyBreakableBroken(breakable.GetHandle());
}

void ModuleItemServices::NotifyItemCollected(Agent_Z& item)
{
    if (auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission))
        missions->NotifyCollected(item.GetHandle());
}

// Reads the position from the camera node of viewport 0. On failure the output is left as the
// caller had it, so the returned flag must be tested before the position is used.
bool ModuleItemServices::GetFirstCameraPosition(Vec3f& out)
{
    const Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return false;
    const auto* camera = dynamic_cast<const Node_Z*>(renderer->GetViewport(0).camera.Get());
    // The matrix pointer is tested as well as the node, since a camera may exist before it has a
    // world matrix to read.
    if (camera == nullptr || camera->worldMatrix == nullptr)
        return false;
    out = camera->GetWorldMatrix().Translation();
    return true;
}
