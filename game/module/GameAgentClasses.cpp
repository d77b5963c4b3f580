/*
 * Keeps one constant table that ties each game class name to its parent's name, its creator, a
 * pair of behaviour functions and its class table, and applies that table to the engine.
 * RegisterGameAgentClasses walks it to fill the class registry, and ReleaseGameAgentClassTables
 * walks it again to call the unregister function of each class with a script manager.
 * GameAgentClassLines lends the same lines to other code, so all three work from one list. Adding
 * a class means adding a line below the line of its parent and raising the asserted count.
 */
#include "game/module/GameAgentClasses.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/SceneAgents.h"
#include "game/agents/VolumeAgents.h"
#include "game/items/ItemAgents.h"
#include "game/level/GameLogicAgent_G.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/MenuLogicAgent_G.h"
#include "game/level/ModuleClasses.h"
#include "game/cutscene/RtcScriptAgent_G.h"
#include "game/player/Enemies_G.h"
#include "game/player/PlayerAgents.h"
#include "game/vehicles/IT_DynPilot_G.h"
#include "game/vehicles/IT_Dyn_Vehicle_G.h"
#include "game/vehicles/IT_Pilot.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/weather/IT_TornadoPath.h"
#include "game/weather/TornadoAgents.h"

#include <iterator>

namespace {

// The order is observable (record indices), so it is the start-up order. The course markers
// name BaseSharingPlayAnimAgent_G as their parent; it is registered, without a creator, just
// before them so that their ancestry reaches Agent_Z and NewAgent gives them a handle.
constexpr GameAgentClassLine kGameAgentClasses[] = {
    {"LodAgent_Z", "BaseAgent_G", &Construct<BaseAgent_G>, &BaseAgent_G::RegisterBehaviors, &BaseAgent_G::UnregisterBehaviors, &BaseAgent_G::ClassTable},
    {"Agent_Z", "GameAgent_G", &Construct<GameAgent_G>, &GameAgent_G::RegisterBehaviors, &GameAgent_G::UnregisterBehaviors, &GameAgent_G::ClassTable},
    {"BaseAgent_G", "MVehicle_G", &Construct<MVehicle_G>, &MVehicle_G::RegisterBehaviors, &MVehicle_G::UnregisterBehaviors, &MVehicle_G::ClassTable},
    {"PhysAgent_Z", "IT_DYNBASE_G", &Construct<IT_DYNBASE_G>, &IT_DYNBASE_G::RegisterBehaviors, &IT_DYNBASE_G::UnregisterBehaviors, &IT_DYNBASE_G::ClassTable},
    {"IT_DYNBASE_G", "IT_Dyn_Vehicle_G", &Construct<IT_Dyn_Vehicle_G>, &IT_Dyn_Vehicle_G::RegisterBehaviors, &IT_Dyn_Vehicle_G::UnregisterBehaviors, &IT_Dyn_Vehicle_G::ClassTable},
    {"IT_DYNBASE_G", "IT_DYNOBJ_G", &Construct<IT_DYNOBJ_G>, &IT_DYNOBJ_G::RegisterBehaviors, &IT_DYNOBJ_G::UnregisterBehaviors, &IT_DYNOBJ_G::ClassTable},
    {"IT_DYNOBJ_G", "IT_DYNCOLLECT_G", &Construct<IT_DYNCOLLECT_G>, &IT_DYNCOLLECT_G::RegisterBehaviors, &IT_DYNCOLLECT_G::UnregisterBehaviors, &IT_DYNCOLLECT_G::ClassTable},
    {"IT_DYNCOLLECT_G", "IT_DYNCOLLECT1_G", &Construct<IT_DYNCOLLECT1_G>, &IT_DYNCOLLECT1_G::RegisterBehaviors, &IT_DYNCOLLECT1_G::UnregisterBehaviors, &IT_DYNCOLLECT1_G::ClassTable},
    {"IT_DYNCOLLECT_G", "IT_DYNCOLLECT2_G", &Construct<IT_DYNCOLLECT2_G>, &IT_DYNCOLLECT2_G::RegisterBehaviors, &IT_DYNCOLLECT2_G::UnregisterBehaviors, &IT_DYNCOLLECT2_G::ClassTable},
    {"BaseAgent_G", "Creatures_G", &Construct<Creatures_G>, &Creatures_G::RegisterBehaviors, &Creatures_G::UnregisterBehaviors, &Creatures_G::ClassTable},
    {"Creatures_G", "Enemies_G", &Construct<Enemies_G>, &Enemies_G::RegisterBehaviors, &Enemies_G::UnregisterBehaviors, &Enemies_G::ClassTable},
    {"Creatures_G", "Player_G", &Construct<Player_G>, &Player_G::RegisterBehaviors, &Player_G::UnregisterBehaviors, &Player_G::ClassTable},
    {"Player_G", "P_BUGGY", &Construct<P_BUGGY>, &P_BUGGY::RegisterBehaviors, &P_BUGGY::UnregisterBehaviors, &P_BUGGY::ClassTable},
    {"Player_G", "P_QUAD", &Construct<P_QUAD>, &P_QUAD::RegisterBehaviors, &P_QUAD::UnregisterBehaviors, &P_QUAD::ClassTable},
    {"Player_G", "P_MOTO", &Construct<P_MOTO>, &P_MOTO::RegisterBehaviors, &P_MOTO::UnregisterBehaviors, &P_MOTO::ClassTable},
    {"Player_G", "P_MUSCLE", &Construct<P_MUSCLE>, &P_MUSCLE::RegisterBehaviors, &P_MUSCLE::UnregisterBehaviors, &P_MUSCLE::ClassTable},
    {"Player_G", "P_SUV", &Construct<P_SUV>, &P_SUV::RegisterBehaviors, &P_SUV::UnregisterBehaviors, &P_SUV::ClassTable},
    {"Player_G", "P_TRUCK", &Construct<P_TRUCK>, &P_TRUCK::RegisterBehaviors, &P_TRUCK::UnregisterBehaviors, &P_TRUCK::ClassTable},
    {"BaseAgent_G", "TornadoAgent_G", &Construct<TornadoAgent_G>, &TornadoAgent_G::RegisterBehaviors, &TornadoAgent_G::UnregisterBehaviors, &TornadoAgent_G::ClassTable},
    {"TornadoAgent_G", "MotherTornadoAgent_G", &Construct<MotherTornadoAgent_G>, &MotherTornadoAgent_G::RegisterBehaviors, &MotherTornadoAgent_G::UnregisterBehaviors, &MotherTornadoAgent_G::ClassTable},
    {"MotherTornadoAgent_G", "Tornade", &Construct<Tornade>, &Tornade::RegisterBehaviors, &Tornade::UnregisterBehaviors, &Tornade::ClassTable},
    {"TornadoAgent_G", "SmallTornadoAgent_G", &Construct<SmallTornadoAgent_G>, &SmallTornadoAgent_G::RegisterBehaviors, &SmallTornadoAgent_G::UnregisterBehaviors, &SmallTornadoAgent_G::ClassTable},
    {"BaseAgent_G", "IT_Pilot", &Construct<IT_Pilot>, &IT_Pilot::RegisterBehaviors, &IT_Pilot::UnregisterBehaviors, &IT_Pilot::ClassTable},
    {"IT_DYNBASE_G", "IT_DynPilot_G", &Construct<IT_DynPilot_G>, &IT_DynPilot_G::RegisterBehaviors, &IT_DynPilot_G::UnregisterBehaviors, &IT_DynPilot_G::ClassTable},
    {"Agent_Z", "MISSION_START_MIDDLE_G", &Construct<MISSION_START_MIDDLE_G>, &MISSION_START_MIDDLE_G::RegisterBehaviors, &MISSION_START_MIDDLE_G::UnregisterBehaviors, &MISSION_START_MIDDLE_G::ClassTable},
    {"Agent_Z", "F14_G", &Construct<F14_G>, &F14_G::RegisterBehaviors, &F14_G::UnregisterBehaviors, &F14_G::ClassTable},
    {"Agent_Z", "IT_BIRD_G", &Construct<IT_BIRD_G>, &IT_BIRD_G::RegisterBehaviors, &IT_BIRD_G::UnregisterBehaviors, &IT_BIRD_G::ClassTable},
    {"IT_DYNOBJ_G", "ROLLING_BUSH_G", &Construct<ROLLING_BUSH_G>, &ROLLING_BUSH_G::RegisterBehaviors, &ROLLING_BUSH_G::UnregisterBehaviors, &ROLLING_BUSH_G::ClassTable},
    {"BaseAgent_G", "IT_POWERJOB_G", &Construct<IT_POWERJOB_G>, &IT_POWERJOB_G::RegisterBehaviors, &IT_POWERJOB_G::UnregisterBehaviors, &IT_POWERJOB_G::ClassTable},
    {"BaseAgent_G", "IT_SPINCOLLECT", &Construct<IT_SPINCOLLECT>, &IT_SPINCOLLECT::RegisterBehaviors, &IT_SPINCOLLECT::UnregisterBehaviors, &IT_SPINCOLLECT::ClassTable},
    {"IT_SPINCOLLECT", "IT_LIVERY", &Construct<IT_LIVERY>, &IT_LIVERY::RegisterBehaviors, &IT_LIVERY::UnregisterBehaviors, &IT_LIVERY::ClassTable},
    {"IT_SPINCOLLECT", "IT_YURN", &Construct<IT_YURN>, &IT_YURN::RegisterBehaviors, &IT_YURN::UnregisterBehaviors, &IT_YURN::ClassTable},
    {"IT_SPINCOLLECT", "IT_PANORAMAPOINT", &Construct<IT_PANORAMAPOINT>, &IT_PANORAMAPOINT::RegisterBehaviors, &IT_PANORAMAPOINT::UnregisterBehaviors, &IT_PANORAMAPOINT::ClassTable},
    {"Agent_Z", "IT_DECORMESH_G", &Construct<IT_DECORMESH_G>, &IT_DECORMESH_G::RegisterBehaviors, &IT_DECORMESH_G::UnregisterBehaviors, &IT_DECORMESH_G::ClassTable},
    {"GameAgent_G", "IT_DECORDYNMESH_G", &Construct<IT_DECORDYNMESH_G>, &IT_DECORDYNMESH_G::RegisterBehaviors, &IT_DECORDYNMESH_G::UnregisterBehaviors, &IT_DECORDYNMESH_G::ClassTable},
    {"Agent_Z", "IT_MAGNET", &Construct<IT_MAGNET>, &IT_MAGNET::RegisterBehaviors, &IT_MAGNET::UnregisterBehaviors, &IT_MAGNET::ClassTable},
    {"BaseAgent_G", "IT_TornadoPath", &Construct<IT_TornadoPath>, &IT_TornadoPath::RegisterBehaviors, &IT_TornadoPath::UnregisterBehaviors, &IT_TornadoPath::ClassTable},
    {"BaseAgent_G", "IT_TornadoDebrisAgent", &Construct<IT_TornadoDebrisAgent>, &IT_TornadoDebrisAgent::RegisterBehaviors, &IT_TornadoDebrisAgent::UnregisterBehaviors, &IT_TornadoDebrisAgent::ClassTable},
    {"AnimatedAgent_Z", "IT_ANIMATED", &Construct<IT_ANIMATED>, &IT_ANIMATED::RegisterBehaviors, &IT_ANIMATED::UnregisterBehaviors, &IT_ANIMATED::ClassTable},
    {"LodAgent_Z", "IT_Helico", &Construct<IT_Helico>, &IT_Helico::RegisterBehaviors, &IT_Helico::UnregisterBehaviors, &IT_Helico::ClassTable},
    {"Agent_Z", "IT_SOUND", &Construct<IT_SOUND>, &IT_SOUND::RegisterBehaviors, &IT_SOUND::UnregisterBehaviors, &IT_SOUND::ClassTable},
    {"BaseAgent_G", "ObjectAgent_G", &Construct<ObjectAgent_G>, &ObjectAgent_G::RegisterBehaviors, &ObjectAgent_G::UnregisterBehaviors, &ObjectAgent_G::ClassTable},
    {"Agent_Z", "IT_BREAKBASE_G", &Construct<IT_BREAKBASE_G>, &IT_BREAKBASE_G::RegisterBehaviors, &IT_BREAKBASE_G::UnregisterBehaviors, &IT_BREAKBASE_G::ClassTable},
    {"ObjectAgent_G", "IT_COLLECT_G", &Construct<IT_COLLECT_G>, &IT_COLLECT_G::RegisterBehaviors, &IT_COLLECT_G::UnregisterBehaviors, &IT_COLLECT_G::ClassTable},
    {"CameraAgent_Z", "CameraAgent_G", &Construct<CameraAgent_G>, &CameraAgent_G::RegisterBehaviors, &CameraAgent_G::UnregisterBehaviors, &CameraAgent_G::ClassTable},
    {"RtcAgent_Z", "RtcScriptAgent_G", &Construct<RtcScriptAgent_G>, &RtcScriptAgent_G::RegisterBehaviors, &RtcScriptAgent_G::UnregisterBehaviors, &RtcScriptAgent_G::ClassTable},
    {"Agent_Z", "LogicAgent_G", &Construct<LogicAgent_G>, &LogicAgent_G::RegisterBehaviors, &LogicAgent_G::UnregisterBehaviors, &LogicAgent_G::ClassTable},
    {"LogicAgent_G", "MenuLogicAgent_G", &Construct<MenuLogicAgent_G>, &MenuLogicAgent_G::RegisterBehaviors, &MenuLogicAgent_G::UnregisterBehaviors, &MenuLogicAgent_G::ClassTable},
    {"LogicAgent_G", "GameLogicAgent_G", &Construct<GameLogicAgent_G>, &GameLogicAgent_G::RegisterBehaviors, &GameLogicAgent_G::UnregisterBehaviors, &GameLogicAgent_G::ClassTable},
    {"Agent_Z", "LevelAgent_G", &Construct<LevelAgent_G>, &LevelAgent_G::RegisterBehaviors, &LevelAgent_G::UnregisterBehaviors, &LevelAgent_G::ClassTable},
    {"VolumeAgent_Z", "VolumeDelayedStart_G", &Construct<VolumeDelayedStart_G>, &VolumeDelayedStart_G::RegisterBehaviors, &VolumeDelayedStart_G::UnregisterBehaviors, &VolumeDelayedStart_G::ClassTable},
    {"VolumeAgent_Z", "VolumeRTC_G", &Construct<VolumeRTC_G>, &VolumeRTC_G::RegisterBehaviors, &VolumeRTC_G::UnregisterBehaviors, &VolumeRTC_G::ClassTable},
    {"VolumeAgent_Z", "FXVolumeAgent_G", &Construct<FXVolumeAgent_G>, &FXVolumeAgent_G::RegisterBehaviors, &FXVolumeAgent_G::UnregisterBehaviors, &FXVolumeAgent_G::ClassTable},
    {"VolumeDelayedStart_G", "EndMissionVolumeAgent_G", &Construct<EndMissionVolumeAgent_G>, &EndMissionVolumeAgent_G::RegisterBehaviors, &EndMissionVolumeAgent_G::UnregisterBehaviors, &EndMissionVolumeAgent_G::ClassTable},
    {"VolumeDelayedStart_G", "EvenementVolAgent_G", &Construct<EvenementVolAgent_G>, &EvenementVolAgent_G::RegisterBehaviors, &EvenementVolAgent_G::UnregisterBehaviors, &EvenementVolAgent_G::ClassTable},
    {"VolumeDelayedStart_G", "SaveVolumeAgent_G", &Construct<SaveVolumeAgent_G>, &SaveVolumeAgent_G::RegisterBehaviors, &SaveVolumeAgent_G::UnregisterBehaviors, &SaveVolumeAgent_G::ClassTable},
    {"VolumeDelayedStart_G", "CheckpointVolAgent_G", &Construct<CheckpointVolAgent_G>, &CheckpointVolAgent_G::RegisterBehaviors, &CheckpointVolAgent_G::UnregisterBehaviors, &CheckpointVolAgent_G::ClassTable},
    {"VolumeDelayedStart_G", "OfflineMissionVolumeAgent_G", &Construct<OfflineMissionVolumeAgent_G>, &OfflineMissionVolumeAgent_G::RegisterBehaviors, &OfflineMissionVolumeAgent_G::UnregisterBehaviors, &OfflineMissionVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "ChangeLevelVolumeAgent_G", &Construct<ChangeLevelVolumeAgent_G>, &ChangeLevelVolumeAgent_G::RegisterBehaviors, &ChangeLevelVolumeAgent_G::UnregisterBehaviors, &ChangeLevelVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "ImpactVolumeAgent_G", &Construct<ImpactVolumeAgent_G>, &ImpactVolumeAgent_G::RegisterBehaviors, &ImpactVolumeAgent_G::UnregisterBehaviors, &ImpactVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "NodeVolumeAgent_G", &Construct<NodeVolumeAgent_G>, &NodeVolumeAgent_G::RegisterBehaviors, &NodeVolumeAgent_G::UnregisterBehaviors, &NodeVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "NoGeneratedObjectVolumeAgent_G", &Construct<NoGeneratedObjectVolumeAgent_G>, &NoGeneratedObjectVolumeAgent_G::RegisterBehaviors, &NoGeneratedObjectVolumeAgent_G::UnregisterBehaviors, &NoGeneratedObjectVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "TornadoEventVolumeAgent_G", &Construct<TornadoEventVolumeAgent_G>, &TornadoEventVolumeAgent_G::RegisterBehaviors, &TornadoEventVolumeAgent_G::UnregisterBehaviors, &TornadoEventVolumeAgent_G::ClassTable},
    {"VolumeDelayedStart_G", "HubVolumeAgent_G", &Construct<HubVolumeAgent_G>, &HubVolumeAgent_G::RegisterBehaviors, &HubVolumeAgent_G::UnregisterBehaviors, &HubVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "MapVolumeAgent_G", &Construct<MapVolumeAgent_G>, &MapVolumeAgent_G::RegisterBehaviors, &MapVolumeAgent_G::UnregisterBehaviors, &MapVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "LightVolumeAgent_G", &Construct<LightVolumeAgent_G>, &LightVolumeAgent_G::RegisterBehaviors, &LightVolumeAgent_G::UnregisterBehaviors, &LightVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "SASVolumeAgent_G", &Construct<SASVolumeAgent_G>, &SASVolumeAgent_G::RegisterBehaviors, &SASVolumeAgent_G::UnregisterBehaviors, &SASVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "PlatformCameraAgent_G", &Construct<PlatformCameraAgent_G>, &PlatformCameraAgent_G::RegisterBehaviors, &PlatformCameraAgent_G::UnregisterBehaviors, &PlatformCameraAgent_G::ClassTable},
    {"VolumeAgent_Z", "BehindCameraAgent_G", &Construct<BehindCameraAgent_G>, &BehindCameraAgent_G::RegisterBehaviors, &BehindCameraAgent_G::UnregisterBehaviors, &BehindCameraAgent_G::ClassTable},
    {"VolumeAgent_Z", "WakeUpDynVolAgent_G", &Construct<WakeUpDynVolAgent_G>, &WakeUpDynVolAgent_G::RegisterBehaviors, &WakeUpDynVolAgent_G::UnregisterBehaviors, &WakeUpDynVolAgent_G::ClassTable},
    {"VolumeAgent_Z", "CameraFxVolumeAgent_G", &Construct<CameraFxVolumeAgent_G>, &CameraFxVolumeAgent_G::RegisterBehaviors, &CameraFxVolumeAgent_G::UnregisterBehaviors, &CameraFxVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "FallVolumeAgent_G", &Construct<FallVolumeAgent_G>, &FallVolumeAgent_G::RegisterBehaviors, &FallVolumeAgent_G::UnregisterBehaviors, &FallVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "DetectVolumeAgent_G", &Construct<DetectVolumeAgent_G>, &DetectVolumeAgent_G::RegisterBehaviors, &DetectVolumeAgent_G::UnregisterBehaviors, &DetectVolumeAgent_G::ClassTable},
    {"VolumeAgent_Z", "TeleportVolumeAgent_G", &Construct<TeleportVolumeAgent_G>, &TeleportVolumeAgent_G::RegisterBehaviors, &TeleportVolumeAgent_G::UnregisterBehaviors, &TeleportVolumeAgent_G::ClassTable},
    {"Agent_Z", "BaseSharingPlayAnimAgent_G", nullptr, &BaseSharingPlayAnimAgent_G::RegisterBehaviors, &BaseSharingPlayAnimAgent_G::UnregisterBehaviors, &BaseSharingPlayAnimAgent_G::ClassTable},
    {"BaseSharingPlayAnimAgent_G", "CHECKPOINT_FLAG_LEFT", &Construct<CHECKPOINT_FLAG_LEFT>, &CHECKPOINT_FLAG_LEFT::RegisterBehaviors, &CHECKPOINT_FLAG_LEFT::UnregisterBehaviors, &CHECKPOINT_FLAG_LEFT::ClassTable},
    {"BaseSharingPlayAnimAgent_G", "CHECKPOINT_FLAG_RIGHT", &Construct<CHECKPOINT_FLAG_RIGHT>, &CHECKPOINT_FLAG_RIGHT::RegisterBehaviors, &CHECKPOINT_FLAG_RIGHT::UnregisterBehaviors, &CHECKPOINT_FLAG_RIGHT::ClassTable},
    {"BaseSharingPlayAnimAgent_G", "CHECKPOINT_FLAG_LEFT02", &Construct<CHECKPOINT_FLAG_LEFT02>, &CHECKPOINT_FLAG_LEFT02::RegisterBehaviors, &CHECKPOINT_FLAG_LEFT02::UnregisterBehaviors, &CHECKPOINT_FLAG_LEFT02::ClassTable},
    {"BaseSharingPlayAnimAgent_G", "CHECKPOINT_FLAG_RIGHT02", &Construct<CHECKPOINT_FLAG_RIGHT02>, &CHECKPOINT_FLAG_RIGHT02::RegisterBehaviors, &CHECKPOINT_FLAG_RIGHT02::UnregisterBehaviors, &CHECKPOINT_FLAG_RIGHT02::ClassTable},
    {"BaseSharingPlayAnimAgent_G", "DRAPEAU_SKIN", &Construct<DRAPEAU_SKIN>, &DRAPEAU_SKIN::RegisterBehaviors, &DRAPEAU_SKIN::UnregisterBehaviors, &DRAPEAU_SKIN::ClassTable},
    {"BaseSharingPlayAnimAgent_G", "FLOTTE_SPOTLIGHT", &Construct<FLOTTE_SPOTLIGHT>, &FLOTTE_SPOTLIGHT::RegisterBehaviors, &FLOTTE_SPOTLIGHT::UnregisterBehaviors, &FLOTTE_SPOTLIGHT::ClassTable},
    {"IT_DYNBASE_G", "IT_Stone_G", &Construct<IT_Stone_G>, &IT_Stone_G::RegisterBehaviors, &IT_Stone_G::UnregisterBehaviors, &IT_Stone_G::ClassTable},
    {"Agent_Z", "IT_Break", &Construct<IT_Break>, &IT_Break::RegisterBehaviors, &IT_Break::UnregisterBehaviors, &IT_Break::ClassTable},
    {"IT_DYNBASE_G", "IT_Debris", &Construct<IT_Debris>, &IT_Debris::RegisterBehaviors, &IT_Debris::UnregisterBehaviors, &IT_Debris::ClassTable},
    {"IT_Debris", "IT_SmallDebris", &Construct<IT_SmallDebris>, &IT_SmallDebris::RegisterBehaviors, &IT_SmallDebris::UnregisterBehaviors, &IT_SmallDebris::ClassTable},
    {"VolumeAgent_Z", "KillVolume_G", &Construct<KillVolume_G>, &KillVolume_G::RegisterBehaviors, &KillVolume_G::UnregisterBehaviors, &KillVolume_G::ClassTable},
};

// The array takes its size from its lines, so a line added or dropped by accident stops the build
// here. The 86 includes BaseSharingPlayAnimAgent_G, the one line with a null factory. Only the
// number is checked: two swapped lines still compile, although they change the registration order.
// A line inserted in the middle also moves everything after it. With positions counted from 0,
// IT_DYNOBJ_G is at 5 and KillVolume_G at 85; a new line just above IT_DYNOBJ_G would put them at
// 6 and 86, so a new class disturbs the least at the end of the table.
static_assert(std::size(kGameAgentClasses) == 86, "85 game agent classes and the markers' parent");

} // namespace

// The table has internal linkage, so this is the way for other source files to read it, including
// the class table column, which neither loop below uses. The caller gets a pointer to the table
// itself and not a copy: it must not free it, and it may keep it, because the array lives as long
// as the program. The lines are const and cannot be changed through the pointer. Reading them
// registers nothing and does not depend on RegisterGameAgentClasses having run.
const GameAgentClassLine* GameAgentClassLines(size_t& count)
{
    // The returned pointer carries no length, so the count is the caller's only bound. Whatever
    // the variable held before is overwritten with 86, and valid indices run from 0 to 85.
    count = std::size(kGameAgentClasses);
    // The array converts to a pointer to its first line, BaseAgent_G. The other lines follow
    // without gaps and in registration order, so index 1 is GameAgent_G and index 2 is MVehicle_G.
    // There is no closing null line to stop at.
    return kGameAgentClasses;
}

// Adds every line of the table to the given registry. Seven parent names have no line of their own
// here: LodAgent_Z, Agent_Z, PhysAgent_Z, AnimatedAgent_Z, CameraAgent_Z, RtcAgent_Z and
// VolumeAgent_Z. Their records have to come from elsewhere for the ancestry of these classes to be
// complete. Nothing here remembers that the function has run, so a second call goes through all
// the lines again, behaviour functions included. No result is returned, and the loop does not stop
// early for a class that could not be registered.
void RegisterGameAgentClasses(ClassManager_Z& classes)
{
    // Goes from the first line to the last, and the table is laid out so that a parent listed in
    // it comes before its children. Tornade shows why this matters: BaseAgent_G is at position 0,
    // TornadoAgent_G at 18, MotherTornadoAgent_G at 19 and Tornade at 20, so each parent name has
    // already been passed to the registry when the next class refers to it. Sorting the table by
    // name or grouping it by folder would lose this, and would change the record indices as well.
    for (const GameAgentClassLine& line : kGameAgentClasses) {
        // Runs before the class is passed to the registry, so the class does not get its record
        // while its behaviours are still unregistered. The pointer is called without a null check,
        // which means each line must supply this function, even a class without a creator:
        // BaseSharingPlayAnimAgent_G has a null factory but still registers its behaviours here.
        // The call takes no argument, so it is independent of the registry being filled.
        line.registerBehaviors();
        // The parent goes first and the class's own name second, the same order as in the table;
        // both are texts, so take care not to swap them. The link is made by name, which must
        // match the parent's registered spelling exactly. For IT_DYNCOLLECT1_G the names lead
        // through IT_DYNCOLLECT_G, IT_DYNOBJ_G and IT_DYNBASE_G to PhysAgent_Z. The factory is
        // handed over and not called, so registering creates no agent. It is null for
        // BaseSharingPlayAnimAgent_G, which serves only as a parent for the six marker classes
        // after it.
        classes.RegisterClass(line.parent, line.name, line.factory);
    }
}

// The counterpart of the behaviour half of RegisterGameAgentClasses. It receives a script manager
// and no class registry, so the class records added at start-up are not removed here. Unlike the
// register functions, the unregister functions need the manager as an argument, so it must still
// be alive when this is called. Nothing checks whether registration took place first; the
// unregister functions are called in any case.
void ReleaseGameAgentClassTables(ABC_ScriptManager& manager)
{
    // Uses the same forward order as registration, so BaseAgent_G is handled before the classes
    // derived from it, not after them as in a usual teardown. An unregister function therefore
    // must not count on its parent's behaviours still being registered. As with registration, the
    // pointer is called unchecked and must be set on each line, including the one without a
    // factory.
    for (const GameAgentClassLine& line : kGameAgentClasses)
        line.unregisterBehaviors(manager);
}
