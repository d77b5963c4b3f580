#include "engine/main/EngineClasses.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/main/EngineHooks.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/Fonts_Z.h"
#include "engine/scene/InGameDatas_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/Road_Z.h"
#include "engine/scene/Spline_Z.h"

namespace {

template <class T>
BaseObject_Z* Construct()
{
    return new T();
}

struct ClassLine {
    const char* parent;
    const char* name;
    ClassManager_Z::Factory factory;
};

// Classes whose own code is not built yet are registered without a factory, keeping their
// record index; their factories come with them.
constexpr ClassLine kResourceClasses[] = {
    {"BaseObject_Z", "ResourceObject_Z", nullptr},
    {"ResourceObject_Z", "World_Z", nullptr},
    {"Object_Z", "GenWorld_Z", nullptr},
    {"ResourceObject_Z", "SubWorld_Z", nullptr},
    {"ResourceObject_Z", "Object_Z", &Construct<Object_Z>},
    {"ResourceObject_Z", "ObjectData_Z", nullptr},
    {"Object_Z", "Points_Z", nullptr},
    {"ResourceObject_Z", "Node_Z", nullptr},
    {"ResourceObject_Z", "Bitmap_Z", nullptr},
    {"Object_Z", "Spline_Z", &Construct<Spline_Z>},
    {"Spline_Z", "Road_Z", &Construct<Road_Z>},
    {"Object_Z", "SplineZone_Z", nullptr},
    {"SplineZone_Z", "Occluder_Z", nullptr},
    {"SplineZone_Z", "CameraZone_Z", nullptr},
    {"Object_Z", "Light_Z", nullptr},
    {"ObjectData_Z", "LightData_Z", nullptr},
    {"Object_Z", "HFog_Z", nullptr},
    {"ObjectData_Z", "HFogData_Z", nullptr},
    {"Object_Z", "Omni_Z", nullptr},
    {"Object_Z", "Emiter_Z", nullptr},
    {"Object_Z", "Tree_Z", nullptr},
    {"Object_Z", "CollisionVol_Z", nullptr},
    {"Object_Z", "Camera_Z", nullptr},
    {"Object_Z", "Game_Z", nullptr},
    {"Object_Z", "GameObj_Z", nullptr},
    {"ResourceObject_Z", "MaterialAnim_Z", nullptr},
    {"ResourceObject_Z", "MaterialObj_Z", nullptr},
    {"ResourceObject_Z", "Fonts_Z", &Construct<Fonts_Z>},
    {"ResourceObject_Z", "AnimFrame_Z", nullptr},
    {"ResourceObject_Z", "Rtc_Z", nullptr},
    {"ResourceObject_Z", "Graph_Z", nullptr},
    {"Spline_Z", "SplineGraph_Z", nullptr},
    {"ResourceObject_Z", "UserDefine_Z", nullptr},
    {"ObjectData_Z", "PointsData_Z", nullptr},
    {"ResourceObject_Z", "Txt_Z", nullptr},
    {"ResourceObject_Z", "Binary_Z", nullptr},
    {"ResourceObject_Z", "Animation_Z", nullptr},
    {"Object_Z", "GenWorldSurface_Z", nullptr},
    {"Object_Z", "WorldRef_Z", nullptr},
    {"ResourceObject_Z", "GwRoad_Z", nullptr},
};

constexpr ClassLine kManipulatorClasses[] = {
    {"BaseObject_Z", "Manipulator_Z", nullptr},
    {"Manipulator_Z", "ManipulatorDraw_Z", nullptr},
    {"BasePlayAnim_Z", "PlayAnim_Z", nullptr},
    {"BasePlayAnim_Z", "PlayBlendAnim_Z", nullptr},
    {"Manipulator_Z", "DynamicAnim_Z", nullptr},
    {"DynamicAnim_Z", "DynamicAnim2_Z", nullptr},
    {"BaseObject_Z", "SequenceAnim_Z", nullptr},
    {"SequenceAnim_Z", "SequenceMixAnim_Z", nullptr},
    {"Manipulator_Z", "CameraOccluder_Z", nullptr},
    {"Manipulator_Z", "CameraStream_Z", nullptr},
    {"Manipulator_Z", "CameraEngine_Z", nullptr},
    {"CameraEngine_Z", "CameraEngineZone_Z", nullptr},
    {"Manipulator_Z", "ObjectMove_Z", nullptr},
    {"ObjectMove_Z", "ObjectThrow_Z", nullptr},
    {"ObjectThrow_Z", "LodMove_Z", nullptr},
    {"LodMove_Z", "VehiculeMove_Z", nullptr},
    {"ObjectGame_Z", "ObjectsGame_Z", nullptr},
    {"LodMove_Z", "PhysicObj_Z", nullptr},
    {"ObjectGame_Z", "PhysicWorld_Z", nullptr},
    {"ObjectGame_Z", "ObjectsGameClip_Z", nullptr},
    {"Manipulator_Z", "RtcPlayer_Z", nullptr},
    {"ManipulatorDraw_Z", "InGameDatas_Z", &Construct<InGameDatas_Z>},
    {"Manipulator_Z", "PlayParticles_Z", nullptr},
    {"PlayParticles_Z", "SuperSpray_Z", nullptr},
    {"Manipulator_Z", "InGameObjectsManipulator_Z", nullptr},
    {"Manipulator_Z", "StreamFile_Z", nullptr},
    {"Manipulator_Z", "ConsoleInterp_Z", &Construct<ConsoleInterp_Z>},
};

void RegisterLines(ClassManager_Z& classes, const ClassLine* lines, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        classes.RegisterClass(lines[i].parent, lines[i].name, lines[i].factory);
}

} // namespace

void RegisterEngineClasses(ClassManager_Z& classes)
{
    RegisterLines(classes, kResourceClasses, std::size(kResourceClasses));
    classes.SetClassFlags("Animation_Z", ClassManager_Z::kClassAnimation);
    const EngineHooks& hooks = GetEngineHooks();
    if (hooks.registerPlatformClasses)
        hooks.registerPlatformClasses(classes);
    RegisterLines(classes, kManipulatorClasses, std::size(kManipulatorClasses));
    if (hooks.registerGameClasses)
        hooks.registerGameClasses(classes);
}
