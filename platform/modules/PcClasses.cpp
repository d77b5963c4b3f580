/*
 * Fills the class manager with the names that resource files use, each tied to a Construct factory
 * for the type built on this platform. Callers see only the generic name, so "Mesh_Z" yields a
 * MeshPc_Z and "Skin_Z" a SkinPc_Z. Registration comes first and the streamable flags are set
 * last, by the same names.
 */
#include "platform/modules/PcClasses.h"

#include "engine/anim/SkelPc_Z.h"
#include "engine/anim/SkinPc_Z.h"
#include "engine/geometry/FlareDataPc_Z.h"
#include "engine/geometry/FlarePc_Z.h"
#include "engine/geometry/HFieldPc_Z.h"
#include "engine/geometry/LodData_Z.h"
#include "engine/geometry/Lod_Z.h"
#include "engine/geometry/MeshPcData_Z.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/geometry/ParticlesDataPC_Z.h"
#include "engine/geometry/RotShapeData_Z.h"
#include "engine/geometry/RotShapePc_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/geometry/SurfaceDatas_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/play/InGameObjectsPc_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/WarpPc_Z.h"
#include "platform/modules/WinMovieManipulator_Z.h"
#include "platform/resources/Sound_Z.h"
#include "platform/resources/SurfacePc_Z.h"

void RegisterPcClasses(ClassManager_Z& classes)
{
    // The record order is observable (class indices), so it stays fixed.
    classes.RegisterClass("BaseObject_Z", "Material_Z", &Construct<Material_Z>);
    // The name stays generic while the factory makes the PC type, so data that names "Skin_Z"
    // needs no platform-specific class name.
    classes.RegisterClass("Points_Z", "Skin_Z", &Construct<SkinPc_Z>);
    classes.RegisterClass("ObjectData_Z", "Skel_Z", &Construct<SkelPc_Z>);
    classes.RegisterClass("Points_Z", "Mesh_Z", &Construct<MeshPc_Z>);
    classes.RegisterClass("PointsData_Z", "MeshData_Z", &Construct<MeshPcData_Z>);
    // Here the factory builds the type of the registered name itself, unlike the neighbours whose
    // factories build a Pc type.
    classes.RegisterClass("Object_Z", "Lod_Z", &Construct<Lod_Z>);
    classes.RegisterClass("ObjectData_Z", "LodData_Z", &Construct<LodData_Z>);
    classes.RegisterClass("Points_Z", "RotShape_Z", &Construct<RotShapePc_Z>);
    // The constructed type has its own spelling, RotShapePcData_Z, while the registered name keeps
    // the generic form.
    classes.RegisterClass("ObjectData_Z", "RotShapeData_Z", &Construct<RotShapePcData_Z>);
    classes.RegisterClass("ResourceObject_Z", "Sound_Z", &Construct<Sound_Z>);
    classes.RegisterClass("Points_Z", "Surface_Z", &Construct<SurfacePc_Z>);
    classes.RegisterClass("PointsData_Z", "SurfaceDatas_Z", &Construct<SurfaceDatas_Z>);
    classes.RegisterClass("Object_Z", "Particles_Z", &Construct<Particles_Z>);
    classes.RegisterClass("ObjectData_Z", "ParticlesData_Z", &Construct<ParticlesDataPC_Z>);
    classes.RegisterClass("Object_Z", "Warp_Z", &Construct<WarpPc_Z>);
    classes.RegisterClass("Object_Z", "HField_Z", &Construct<HFieldPc_Z>);
    classes.RegisterClass("Object_Z", "Flare_Z", &Construct<FlarePc_Z>);
    classes.RegisterClass("ObjectData_Z", "FlareData_Z", &Construct<FlareDataPc_Z>);
    classes.RegisterClass("Manipulator_Z", "InGameObjects_Z", &Construct<InGameObjectsPc_Z>);
    classes.RegisterClass("ManipulatorDraw_Z", "MovieManipulator_Z", &Construct<WinMovieManipulator_Z>);

    // Flags are addressed by registered name, not by C++ type: MeshPc_Z is flagged as "Mesh_Z".
    // "Bitmap_Z" is flagged here although it is not registered in this function.
    classes.SetClassFlags("Mesh_Z", ClassManager_Z::kClassStreamable);
    classes.SetClassFlags("Bitmap_Z", ClassManager_Z::kClassStreamable);
    classes.SetClassFlags("Sound_Z", ClassManager_Z::kClassStreamable);
}
