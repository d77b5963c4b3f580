#pragma once

#include "engine/kernel/HashTable_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/HandleList.h"

#include <cstdint>
#include <string_view>

class ClassManager_Z;
class HandleManager_Z;
class MaterialManager_Z;

/// Holds the engine's default resources (fallback materials, textures and lights, made by the
/// constructor) and the lists of loaded resource libraries that name lookups search in a fixed
/// order. The lists hold handles only: a library taken out is deleted by the next handle check.
/// One object, created near the end of start-up in gData.systemDatas. Main thread.
/// tan(h / 2) / tan(v / 2) for the angles h and v (radians); the default angle stands for v when
/// v / 2 is not above 0.
float ComputeFovRatio(float defaultAngle, float horizontal, float vertical);

class SystemDatas_Z {
public:
    /// Makes the default resources through the class manager (and registers the default material
    /// animation with the material manager); a class that is not registered leaves its handle null.
    SystemDatas_Z();
    /// Empties the lookup cache and frees the lists.
    virtual ~SystemDatas_Z();
    SystemDatas_Z(const SystemDatas_Z&) = delete;
    SystemDatas_Z& operator=(const SystemDatas_Z&) = delete;

    // Searches: the null handle (or -1) when nothing is found; the first live result wins.
    Handle_Z FindInWorldRefs(NameKey_Z key, uint16_t type) const;
    /// World references, then the world libraries, then the object libraries.
    Handle_Z FindLibObject(NameKey_Z key, uint16_t type) const;
    /// Object libraries, then world libraries.
    Handle_Z FindLibObjectAny(NameKey_Z key, uint16_t type) const;
    Handle_Z FindInLibrary(Handle_Z library, NameKey_Z key, uint16_t type) const;
    /// The libraries' second lookup: world libraries, then object libraries.
    Handle_Z FindLibResource(NameKey_Z key, uint32_t value) const;
    /// The material libraries in order, then the material animations.
    Handle_Z FindMaterial(NameKey_Z key) const;
    Handle_Z FindMaterialInGroups(uint32_t groupKey, NameKey_Z key) const;
    Handle_Z FindMaterialLib(NameKey_Z key) const;
    /// True when a material library is listed under "DB:>" + name ("\" for every ">").
    bool IsMaterialLibLoaded(std::string_view name) const;
    Handle_Z FindRtcLib(NameKey_Z key) const;
    int32_t FindFont(NameKey_Z key) const;

    // Library-object queries of decor placement.
    float GetLibObjectRadius(NameKey_Z key) const;
    uint32_t GetLibObjectFlags(NameKey_Z key) const;
    /// The distance from which the library object is drawn when the view's field-of-view ratio is
    /// fovRatio: its fade distance over the ratio (a narrower view shows it from farther); -1 when
    /// no loaded library holds it or it never fades.
    float GetLibObjectViewDistance(NameKey_Z key, float fovRatio) const;

    // Library loading by resource path ("DB:>..." names of libraries already read).
    bool LoadObjectLib(std::string_view path);
    bool RemoveObjectLib(std::string_view path);
    bool LoadMaterialLib(std::string_view path);
    bool RemoveMaterialLib(std::string_view path);
    bool LoadSysRtc(std::string_view path);
    bool RemoveSysRtc(std::string_view path);
    void AddWorldLibrary(Handle_Z library);
    void RemoveWorldLibrary(Handle_Z library);
    void AddWorldRef(Handle_Z reference);

    /// One step of the handle-check mark (-1: all at once); answers the next step or -1 when the
    /// marking has ended.
    int32_t MarkStage(int32_t step);
    /// Trims the spare capacity of the world, object and material library lists.
    void Minimize();

    HandleList worldLibraries;
    HandleList objectLibraries;
    HandleList materialLibraries;
    HandleList fonts;
    HandleList rtcLibraries;
    HandleList worldRefs;
    Handle_Z shadowHandle;
    Handle_Z BloomMaterial;
    Handle_Z StencilMaterial;
    Handle_Z SonarMaterial;
    Handle_Z DefaultMaterial;
    Handle_Z DefaultMaterialAnim;
    Handle_Z DefaultAdditiveMaterial;
    Handle_Z WhiteTexture;
    Handle_Z BlackMaterial;
    Handle_Z BlackTexture;
    Handle_Z BloomTexture;
    Handle_Z RadialMBlurMaterial;
    Handle_Z OverdrawMaterial;
    /// The override material of the mesh draw (the draw context's mode bit 9 on nodes that accept
    /// it); the world draw hands it to its contexts. Never set here.
    Handle_Z optionalMaterial;
    Handle_Z FlashMaterial;
    Handle_Z spareHandles[3];       ///< never set by the engine; marked when they resolve
    /// The placeholder node, whose object a mesh without its payload draws in its place under the
    /// placeholder display flag; the world draw hands it to its contexts.
    Handle_Z streamingInterrogation;
    Handle_Z DefaultSunLight;
    Handle_Z DefaultSkyLight;
    /// The additive material that the deferred omni lights draw with.
    Handle_Z LightMaterial;

private:
    void MakeDefaults();
    void SetUpDefaultMaterials();
    void SetUpDefaultTextures();
    void SetUpDefaultLights();
    void LookUpStreamingInterrogation(Handle_Z library);
    /// Marks worldRefs and every single handle.
    void MarkSingles();
    /// Appends the library of path to list (once); false when the path names no live object.
    bool AddLibraryOfPath(HandleList& list, std::string_view path, bool& added);
    bool RemoveLibraryOfPath(HandleList& list, std::string_view path);

    HashTable_Z lookupCache;
};
