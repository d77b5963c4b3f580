/*
 * Registers seven classes with the class manager, one call each, passing two names and a Construct
 * instantiation as the factory.
 */
#include "platform/os/PlatformClasses.h"

#include "engine/geometry/MeshData_Z.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/geometry/ParticlesData_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/geometry/SurfaceDatas_Z.h"
#include "engine/geometry/Surface_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/scene/Material_Z.h"

void RegisterPlatformClasses(ClassManager_Z& classes)
{
    // The record order is observable (class indices), so it stays fixed.
    classes.RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
    // The registered name and the built type differ here: the name "Mesh_Z" leads to a MeshPc_Z.
    classes.RegisterClass("Points_Z", "Mesh_Z", &Construct<MeshPc_Z>);
    classes.RegisterClass("ObjectData_Z", "MeshData_Z", &Construct<MeshData_Z>);
    classes.RegisterClass("Points_Z", "Surface_Z", &Construct<Surface_Z>);
    classes.RegisterClass("ObjectData_Z", "SurfaceDatas_Z", &Construct<SurfaceDatas_Z>);
    classes.RegisterClass("Object_Z", "Particles_Z", &Construct<Particles_Z>);
    // A class added after this one leaves the indices above unchanged.
    classes.RegisterClass("ObjectData_Z", "ParticlesData_Z", &Construct<ParticlesData_Z>);
}
