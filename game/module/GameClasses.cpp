/*
 * Registers the game's plain classes with the engine's class manager and ties in the world
 * generator's classes, decor and road resource. One constant table holds the parent, name and
 * creator of each plain class; RegisterGameClasses walks it after giving four classes their pools,
 * and GameClassLines hands out the same table. Once the rows are in, the class log receives a
 * lookup that turns a parent's key back into text by searching this table and the agent classes'
 * table. The generator's steps come last. Order matters throughout, because a class's record index
 * depends on when it was registered.
 */
#include "game/module/GameClasses.h"
#include "game/commands/ClassLog.h"
#include "game/module/GameAgentClasses.h"
#include "game/agents/GameDebugFlags.h"
#include "game/agents/GameParticleMgr_G.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/decor/Tree_Z.h"

#include "engine/agents/InGameDatas_Z.h"
#include "game/agents/SceneAgents.h"
#include "game/agents/StatesMachine_G.h"
#include "game/ai/AiClasses.h"
#include "game/career/CareerClasses.h"
#include "game/career/PaddleChecker_G.h"
#include "game/gps/GPSMgr_G.h"
#include "game/gps/ProGroundMgr_G.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/items/F14_G.h"
#include "game/items/IT_BIRD_G.h"
#include "game/items/LiquidFlow_G.h"
#include "game/gui/GuiSheetDraw_G.h"
#include "game/level/FadeManager_G.h"
#include "game/level/GamePools.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/LoadingDraw_C.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "game/cutscene/RtcScripted_G.h"
#include "game/player/Enemies_G.h"
#include "game/player/PlayerClasses.h"
#include "game/vehicles/IT_DynPilotMove_G.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/IT_PilotMove.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/weather/WeatherClasses.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/roads/GwRoad_Z.h"

#include <iterator>

namespace {

// The order is observable (record indices), so it is the start-up order. "BaseInGameDatas_G"
// makes a plain InGameDatas_Z; "CameraUser_Z" makes the game's CameraUser_C.
constexpr GameClassLine kGameClasses[] = {
    {"PhysicObj_Z", "PhysicObj_G", &Construct<PhysicObj_G>},
    {"PhysicObj_G", "IT_DYNOBJMove_G", &Construct<IT_DYNOBJMove_G>},
    {"IT_DYNOBJMove_G", "IT_DYNCOLLECTMove_G", &Construct<IT_DYNCOLLECTMove_G>},
    {"Manipulator_Z", "CameraUser_Z", &Construct<CameraUser_C>},
    {"LodMove_Z", "TornadoManipulator_G", &Construct<TornadoManipulator_G>},
    {"TornadoManipulator_G", "SmallTornadoManipulator_G", &Construct<SmallTornadoManipulator_G>},
    {"TornadoManipulator_G", "MotherTornadoManipulator_G", &Construct<MotherTornadoManipulator_G>},
    {"LodMove_Z", "IT_HelicoMove", &Construct<IT_HelicoMove>},
    {"LodMove_Z", "IT_PilotMove", &Construct<IT_PilotMove>},
    {"LodMove_Z", "IT_DynPilotMove_G", &Construct<IT_DynPilotMove_G>},
    {"LodMove_Z", "IT_SPINCOLLECTManipulator_G", &Construct<IT_SPINCOLLECTManipulator_G>},
    {"IT_SPINCOLLECTManipulator_G", "IT_LIVERYManipulator_G", &Construct<IT_LIVERYManipulator_G>},
    {"IT_SPINCOLLECTManipulator_G", "IT_PANORAMAPOINTManipulator_G", &Construct<IT_PANORAMAPOINTManipulator_G>},
    {"IT_SPINCOLLECTManipulator_G", "IT_YURNManipulator_G", &Construct<IT_YURNManipulator_G>},
    {"Manipulator_Z", "F14Move_G", &Construct<F14Move_G>},
    {"Manipulator_Z", "IT_BirdMove_G", &Construct<IT_BirdMove_G>},
    {"LodMove_Z", "RollingBushMove_G", &Construct<RollingBushMove_G>},
    {"LodMove_Z", "IT_TornadoPathMove", &Construct<IT_TornadoPathMove>},
    {"LodMove_Z", "IT_TornadoDebrisManipulator", &Construct<IT_TornadoDebrisManipulator>},
    {"LodMove_Z", "IT_POWERJOBManipulator_G", &Construct<IT_POWERJOBManipulator_G>},
    {"ObjectGame_Z", "DaylightManipulator_G", &Construct<DaylightManipulator_G>},
    {"ObjectGame_Z", "TrafficManipulator_G", &Construct<TrafficManipulator_G>},
    {"ObjectGame_Z", "IAManipulator_G", &Construct<IAManipulator_G>},
    {"ObjectGame_Z", "PATH_ATV_MANAGER", &Construct<PATH_ATV_MANAGER>},
    {"ObjectGame_Z", "IAPathBlockManager", &Construct<IAPathBlockManager>},
    {"ObjectGame_Z", "WeatherManager_G", &Construct<WeatherManager_G>},
    {"ManipulatorSceneDraw_Z", "SpecialEffectsManager_G", &Construct<SpecialEffectsManager_G>},
    {"LodMove_Z", "CreaturesMove_G", &Construct<CreaturesMove_G>},
    {"CreaturesMove_G", "PlayerMove_G", &Construct<PlayerMove_G>},
    {"CreaturesMove_G", "EnemiesMove_G", &Construct<EnemiesMove_G>},
    {"CameraEngineZone_Z", "CameraMove_G", &Construct<CameraMove_G>},
    {"ObjectGame_Z", "MVehicle_Manager_G", &Construct<MVehicle_Manager_G>},
    {"ObjectGame_Z", "ProGroundMgr_G", &Construct<ProGroundMgr_G>},
    {"ObjectGame_Z", "Game_SoundMgr", &Construct<Game_SoundMgr>},
    {"ObjectGame_Z", "GameParticleMgr_G", &Construct<GameParticleMgr_G>},
    {"InGameDatas_Z", "BaseInGameDatas_G", &Construct<InGameDatas_Z>},
    {"BaseInGameDatas_G", "FrontGlobalInGameData_G", &Construct<FrontGlobalInGameData_G>},
    {"BaseInGameDatas_G", "InGamePlayer_G", &Construct<InGamePlayer_G>},
    {"InGameDatas_Z", "InGameCreatures_G", &Construct<InGameCreatures_G>},
    {"BaseInGameDatas_G", "MenuManager_G", &Construct<MenuManager_G>},
    {"BaseInGameDatas_G", "BackGlobalInGameData_G", &Construct<BackGlobalInGameData_G>},
    {"ManipulatorDraw_Z", "FlashScreenFxManipulator_G", &Construct<FlashScreenFxManipulator_G>},
    {"ObjectGame_Z", "CareerModeManager_G", &Construct<CareerModeManager_G>},
    {"ManipulatorDraw_Z", "LoadingDraw_C", &Construct<LoadingDraw_C>},
    {"ManipulatorDraw_Z", "PermanentDraw", &Construct<PermanentDraw>},
    {"ManipulatorSceneDraw_Z", "TextGameDraw_G", &Construct<TextGameDraw_G>},
    {"ManipulatorSceneDraw_Z", "FXParticlesDraw_G", &Construct<FXParticlesDraw_G>},
    {"ManipulatorSceneDraw_Z", "ActionHelper_G", &Construct<ActionHelper_G>},
    {"ManipulatorSceneDraw_Z", "FakeShadows_G", &Construct<FakeShadows_G>},
    {"Manipulator_Z", "IT_Condition", &Construct<IT_Condition>},
    {"ManipulatorSceneDraw_Z", "LiquidFlow_G", &Construct<LiquidFlow_G>},
    {"Manipulator_Z", "PaddleChecker_G", &Construct<PaddleChecker_G>},
    {"ObjectMove_Z", "IT_COLLECTMove_G", &Construct<IT_COLLECTMove_G>},
    {"ObjectMove_Z", "IT_SOURCEENERGYMove_G", &Construct<IT_SOURCEENERGYMove_G>},
    {"RtcPlayer_Z", "RtcScripted_G", &Construct<RtcScripted_G>},
    {"Manipulator_Z", "MemoryCardManager_C", &Construct<MemoryCardManager_C>},
    {"Manipulator_Z", "VibrationManager_C", &Construct<VibrationManager_C>},
    {"Manipulator_Z", "MusicManager_G", &Construct<MusicManager_G>},
    {"PhysicObj_G", "IT_DebrisMove", &Construct<IT_DebrisMove>},
    {"IT_DebrisMove", "IT_SmallDebrisMove", &Construct<IT_SmallDebrisMove>},
    {"PhysicObj_G", "ThrownMove_G", &Construct<ThrownMove_G>},
    {"ThrownMove_G", "LinkedThrownMove_G", &Construct<LinkedThrownMove_G>},
    {"PhysicObj_G", "IT_Dyn_VehicleMove_G", &Construct<IT_Dyn_VehicleMove_G>},
    {"ObjectGame_Z", "ItemMgr_G", &Construct<ItemMgr_G>},
    {"ObjectGame_Z", "GPSMgr_G", &Construct<GPSMgr_G>},
    {"ObjectGame_Z", "EnemyGenerator_G", &Construct<EnemyGenerator_G>},
    {"BaseObject_Z", "LevelData_G", &Construct<LevelData_G>},
    {"BaseObject_Z", "CharsData_G", &Construct<CharsData_G>},
    {"BaseObject_Z", "LevelAdvancement_G", &Construct<LevelAdvancement_G>},
    {"Manipulator_Z", "VolumeDelayedStartMove_G", &Construct<VolumeDelayedStartMove_G>},
    {"Manipulator_Z", "VolumeRTCMove_G", &Construct<VolumeRTCMove_G>},
    {"ManipulatorSceneDraw_Z", "InGameFX_G", &Construct<InGameFX_G>},
    {"Manipulator_Z", "CreaturesBoneManip", &Construct<CreaturesBoneManip>},
    {"Manipulator_Z", "IT_BreakMove", &Construct<IT_BreakMove>},
    {"Manipulator_Z", "MissionManager_G", &Construct<MissionManager_G>},
    {"Manipulator_Z", "LevelManipulator_G", &Construct<LevelManipulator_G>},
    {"Manipulator_Z", "FadeManager_G", &Construct<FadeManager_G>},
    {"BaseObject_Z", "DialogGroup_G", &Construct<DialogGroup_G>},
    {"BaseObject_Z", "StatesMachine_G", &Construct<StatesMachine_G>},
    {"StatesMachine_G", "CreaturesStatesMachine_G", &Construct<CreaturesStatesMachine_G>},
    {"StatesMachine_G", "CommandStatesMachine_G", &Construct<CommandStatesMachine_G>},
    {"ObjectGame_Z", "VisibleObjectMgr_G", &Construct<VisibleObjectMgr_G>},
    {"ObjectGame_Z", "MissionStatus_G", &Construct<MissionStatus_G>},
    {"ObjectGame_Z", "StyleStatus_G", &Construct<StyleStatus_G>},
};

// Adding or removing a row means changing this number, or the build stops. The position counts
// too: a row inserted at index 10 moves the old rows 10 to 83 to 11 to 84, and their record
// indices with them. A parent that has its own row stands above its children, as PhysicObj_G at
// index 0 does for IT_DYNOBJMove_G at index 1, and new rows must keep to that.
static_assert(std::size(kGameClasses) == 84, "the game registers 84 plain classes");

// The parents that the registration tables name without registering them, for the class log.
const char* UnregisteredTableParent(NameKey_Z parentKey)
{
    // One variable serves both tables. Each accessor overwrites it with the length of its own
    // table, so the first loop has to be finished before the second accessor is called.
    size_t count = 0;
    const GameClassLine* plain = GameClassLines(count);
    for (size_t i = 0; i < count; ++i) {
        // The caller has just the key, so each row's parent is hashed and compared with it.
        // Whether the parent is registered is not tested here: the key of LodMove_Z stops at index
        // 4, and the key of PhysicObj_G, which row 0 registers, stops at index 1. The returned
        // text is a literal of the table, so nobody has to free it.
        if (NameKeyOf(plain[i].parent) == parentKey)
            return plain[i].parent;
    }
    // The agent classes are searched second, so a parent named in both tables is answered from the
    // plain one.
    const GameAgentClassLine* agents = GameAgentClassLines(count);
    for (size_t i = 0; i < count; ++i) {
        if (NameKeyOf(agents[i].parent) == parentKey)
            return agents[i].parent;
    }
    // Being registered is not enough to be found: a class that no row uses as a parent ends here
    // as well, and whoever calls the lookup must accept null.
    return nullptr;
}

} // namespace

// Hands out the table itself, not a copy, so the pointer stays valid for the whole run and the
// rows cannot be changed through it. The count is purely an output; its former value is ignored.
// GuiSheetDraw_G is registered separately and is not among the rows.
const GameClassLine* GameClassLines(size_t& count)
{
    count = std::size(kGameClasses);
    return kGameClasses;
}

// The engine's own classes must be in the manager first: the rows name parents such as
// Manipulator_Z that have no row of their own, and the last call sets the creator of a class whose
// place the engine has already fixed.
void RegisterGameClasses(ClassManager_Z& classes)
{
    // These four calls take the class first and its parent second, the reverse of RegisterClass
    // below. Both arguments are strings, so the compiler would not notice a swap when a line is
    // moved from one form to the other.
    classes.RegisterPooledClass("Node_Z", "ResourceObject_Z", PooledNodes::Hooks());
    classes.RegisterPooledClass("Bitmap_Z", "ResourceObject_Z", PooledBitmaps::Hooks());
    classes.RegisterPooledClass("Material_Z", "ResourceObject_Z", PooledMaterials::Hooks());
    classes.RegisterPooledClass("SuperSpray_Z", "PlayParticles_Z", PooledSprays::Hooks());
    // Rows go in from index 0 to 83, so PhysicObj_G is the first of the batch and StyleStatus_G
    // the last. GuiSheetDraw_G follows the loop and therefore shifts none of them.
    for (const GameClassLine& line : kGameClasses)
        classes.RegisterClass(line.parent, line.name, line.factory);
    // Our sheet of the interface's primitives, outside the system's table.
    classes.RegisterClass("ManipulatorDraw_Z", "GuiSheetDraw_G", &Construct<GuiSheetDraw_G>);
    // The function is handed over, not a result, so the tables are searched when the log asks for
    // a name and not at this point.
    SetClassLogParentNames(&UnregisteredTableParent);
    // Whatever the generator and the trees register comes after the game's rows, so one more row
    // in the table moves their records back by one.
    RegisterGenWorldClasses(classes);
    RegisterTreeClasses(classes);
    // Generated worlds made from now on take their decor and sky from the decor library, with
    // the detail preset once "SetGenWorldDetailMPEG" has run.
    InstallDecorMaker([] { return gGameDebugFlags.worldDetailForMovies != 0; });
    // The engine keeps the road resource's place in the class order; its code is the world generator's.
    classes.SetClassFactory("GwRoad_Z", &Construct<GwRoad_Z>);
}
