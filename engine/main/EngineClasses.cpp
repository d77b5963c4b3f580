#include "engine/main/EngineClasses.h"

#include "engine/agents/InGameDatas_Z.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/DynamicAnim2_Z.h"
#include "engine/anim/PlayAnim_Z.h"
#include "engine/anim/PlayBlendAnim_Z.h"
#include "engine/anim/Rtc_Z.h"
#include "engine/anim/SequenceMixAnim_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/geometry/Emiter_Z.h"
#include "engine/geometry/Points_Z.h"
#include "engine/geometry/Road_Z.h"
#include "engine/geometry/Spline_Z.h"
#include "engine/geometry/SuperSpray_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/main/EngineHooks.h"
#include "engine/play/CameraEngineZone_Z.h"
#include "engine/play/CameraEngine_Z.h"
#include "engine/play/CameraOccluder_Z.h"
#include "engine/play/CameraStream_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/play/InGameObjectsManipulator_Z.h"
#include "engine/play/ObjectsGameClip_Z.h"
#include "engine/play/ObjectsGame_Z.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/scene/Binary_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/physics/ObjectThrow_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/StreamFile_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/physics/VehiculeMove_Z.h"
#include "engine/text/Fonts_Z.h"
#include "engine/text/Txt_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/RtcPlayer_Z.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GameObj_Z.h"
#include "engine/world/GenWorldSurface_Z.h"
#include "engine/geometry/SplineGraph_Z.h"
#include "engine/world/Graph_Z.h"
#include "engine/world/HFogData_Z.h"
#include "engine/world/HFog_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/Light_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/Occluder_Z.h"
#include "engine/world/Omni_Z.h"
#include "engine/world/SplineZone_Z.h"
#include "engine/world/SubWorld_Z.h"
#include "engine/world/WorldRef_Z.h"
#include "engine/world/World_Z.h"

namespace {

// Gives each class a plain function whose address fits ClassManager_Z::Factory. The return
// converts T* to BaseObject_Z*, so a type that does not derive from BaseObject_Z fails to compile.
// The object comes from new and nothing here keeps a pointer to it, so it is the caller's to
// manage.
template <class T>
BaseObject_Z* Construct()
{
    return new T();
}

// The parent comes first, then the class itself. Both are plain text, so the compiler checks
// neither the spelling nor that the parent matches the C++ base, nor that the name matches the
// type given to Construct. A null factory still makes a record, which other rows can name as their
// parent.
struct ClassLine {
    const char* parent;
    const char* name;
    ClassManager_Z::Factory factory;
};

// Classes whose own code is not built yet are registered without a factory, keeping their
// record index; their factories come with them.
constexpr ClassLine kResourceClasses[] = {
    {"BaseObject_Z", "ResourceObject_Z", nullptr},
    {"ResourceObject_Z", "World_Z", &Construct<World_Z>},
    {"Object_Z", "GenWorld_Z", nullptr},
    {"ResourceObject_Z", "SubWorld_Z", &Construct<SubWorld_Z>},
    {"ResourceObject_Z", "Object_Z", &Construct<Object_Z>},
    {"ResourceObject_Z", "ObjectData_Z", nullptr},
    {"Object_Z", "Points_Z", &Construct<Points_Z>},
    {"ResourceObject_Z", "Node_Z", &Construct<Node_Z>},
    {"ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>},
    {"Object_Z", "Spline_Z", &Construct<Spline_Z>},
    {"Spline_Z", "Road_Z", &Construct<Road_Z>},
    {"Object_Z", "SplineZone_Z", &Construct<SplineZone_Z>},
    {"SplineZone_Z", "Occluder_Z", &Construct<Occluder_Z>},
    {"SplineZone_Z", "CameraZone_Z", &Construct<CameraZone_Z>},
    {"Object_Z", "Light_Z", &Construct<Light_Z>},
    {"ObjectData_Z", "LightData_Z", &Construct<LightData_Z>},
    {"Object_Z", "HFog_Z", &Construct<HFog_Z>},
    {"ObjectData_Z", "HFogData_Z", &Construct<HFogData_Z>},
    {"Object_Z", "Omni_Z", &Construct<Omni_Z>},
    {"Object_Z", "Emiter_Z", &Construct<Emiter_Z>},
    {"Object_Z", "Tree_Z", nullptr},
    {"Object_Z", "CollisionVol_Z", &Construct<CollisionVol_Z>},
    {"Object_Z", "Camera_Z", &Construct<Camera_Z>},
    {"Object_Z", "Game_Z", &Construct<Game_Z>},
    {"Object_Z", "GameObj_Z", &Construct<GameObj_Z>},
    {"ResourceObject_Z", "MaterialAnim_Z", &Construct<MaterialAnim_Z>},
    {"ResourceObject_Z", "MaterialObj_Z", &Construct<MaterialObj_Z>},
    {"ResourceObject_Z", "Fonts_Z", &Construct<Fonts_Z>},
    {"ResourceObject_Z", "AnimFrame_Z", &Construct<AnimFrame_Z>},
    {"ResourceObject_Z", "Rtc_Z", &Construct<Rtc_Z>},
    {"ResourceObject_Z", "Graph_Z", &Construct<Graph_Z>},
    {"Spline_Z", "SplineGraph_Z", &Construct<SplineGraph_Z>},
    {"ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>},
    {"ObjectData_Z", "PointsData_Z", nullptr},
    {"ResourceObject_Z", "Txt_Z", &Construct<Txt_Z>},
    {"ResourceObject_Z", "Binary_Z", &Construct<Binary_Z>},
    {"ResourceObject_Z", "Animation_Z", &Construct<Animation_Z>},
    {"Object_Z", "GenWorldSurface_Z", &Construct<GenWorldSurface_Z>},
    {"Object_Z", "WorldRef_Z", &Construct<WorldRef_Z>},
    {"ResourceObject_Z", "GwRoad_Z", nullptr},
};

constexpr ClassLine kManipulatorClasses[] = {
    {"BaseObject_Z", "Manipulator_Z", nullptr},
    {"Manipulator_Z", "ManipulatorDraw_Z", nullptr},
    {"BasePlayAnim_Z", "PlayAnim_Z", &Construct<PlayAnim_Z>},
    {"BasePlayAnim_Z", "PlayBlendAnim_Z", &Construct<PlayBlendAnim_Z>},
    {"Manipulator_Z", "DynamicAnim_Z", nullptr},
    {"DynamicAnim_Z", "DynamicAnim2_Z", &Construct<DynamicAnim2_Z>},
    {"BaseObject_Z", "SequenceAnim_Z", &Construct<SequenceAnim_Z>},
    {"SequenceAnim_Z", "SequenceMixAnim_Z", &Construct<SequenceMixAnim_Z>},
    {"Manipulator_Z", "CameraOccluder_Z", &Construct<CameraOccluder_Z>},
    {"Manipulator_Z", "CameraStream_Z", &Construct<CameraStream_Z>},
    {"Manipulator_Z", "CameraEngine_Z", &Construct<CameraEngine_Z>},
    {"CameraEngine_Z", "CameraEngineZone_Z", &Construct<CameraEngineZone_Z>},
    {"Manipulator_Z", "ObjectMove_Z", &Construct<ObjectMove_Z>},
    {"ObjectMove_Z", "ObjectThrow_Z", &Construct<ObjectThrow_Z>},
    {"ObjectThrow_Z", "LodMove_Z", &Construct<LodMove_Z>},
    {"LodMove_Z", "VehiculeMove_Z", &Construct<VehiculeMove_Z>},
    {"ObjectGame_Z", "ObjectsGame_Z", &Construct<ObjectsGame_Z>},
    {"LodMove_Z", "PhysicObj_Z", &Construct<PhysicObj_Z>},
    {"ObjectGame_Z", "PhysicWorld_Z", &Construct<PhysicWorld_Z>},
    {"ObjectGame_Z", "ObjectsGameClip_Z", &Construct<ObjectsGameClip_Z>},
    {"ManipulatorDraw_Z", "RtcPlayer_Z", &Construct<RtcPlayer_Z>},
    {"ManipulatorDraw_Z", "InGameDatas_Z", &Construct<InGameDatas_Z>},
    {"Manipulator_Z", "PlayParticles_Z", nullptr},
    {"PlayParticles_Z", "SuperSpray_Z", &Construct<SuperSpray_Z>},
    {"Manipulator_Z", "InGameObjectsManipulator_Z", &Construct<InGameObjectsManipulator_Z>},
    {"Manipulator_Z", "StreamFile_Z", &Construct<StreamFile_Z>},
    {"Manipulator_Z", "ConsoleInterp_Z", &Construct<ConsoleInterp_Z>},
};

// Takes a pointer and a count so that tables of different lengths share one loop; the callers pass
// std::size, so an added row is picked up without further change.
void RegisterLines(ClassManager_Z& classes, const ClassLine* lines, size_t count)
{
    // Runs from first to last because the position of a row decides its record index.
    for (size_t i = 0; i < count; ++i)
        classes.RegisterClass(lines[i].parent, lines[i].name, lines[i].factory);
}

} // namespace

void RegisterEngineClasses(ClassManager_Z& classes)
{
    RegisterLines(classes, kResourceClasses, std::size(kResourceClasses));
    // The class is looked up by name, so this has to follow the resource table, which holds the
    // Animation_Z row.
    classes.SetClassFlags("Animation_Z", ClassManager_Z::kClassAnimation);
    // Before any hooks are installed this refers to a set whose members are all null, and both
    // registration hooks below are then skipped.
    const EngineHooks& hooks = GetEngineHooks();
    if (hooks.registerPlatformClasses)
        hooks.registerPlatformClasses(classes);
    // Without the platform's material and skeleton classes (a run with "-I", or no platform) the
    // engine's own stand in, so that materials, skeletons and the default resources exist.
    if (classes.FindClassIndex(NameKeyOf("Material_Z")) < 0)
        classes.RegisterClass("ResourceObject_Z", "Material_Z", &::Construct<Material_Z>);
    // Tested separately from Material_Z, so a platform that registers only one of the two still
    // gets the engine's class for the other. Both tests must stay after the platform hook: run
    // earlier, they would find neither class and register the engine's versions ahead of the
    // platform's.
    if (classes.FindClassIndex(NameKeyOf("Skel_Z")) < 0)
        classes.RegisterClass("ObjectData_Z", "Skel_Z", &::Construct<Skel_Z>);
    // These indices depend on what was registered in between. With no platform hook, the 40
    // resource rows are followed by Material_Z and Skel_Z, so Manipulator_Z is the 43rd class
    // registered here; each further class that a platform adds moves it one place on.
    RegisterLines(classes, kManipulatorClasses, std::size(kManipulatorClasses));
    // Coming last lets the game's classes name any engine class as parent, and keeps the engine's
    // indices the same whatever the game adds.
    if (hooks.registerGameClasses)
        hooks.registerGameClasses(classes);
}
