/*
 * Adds and removes object, material and rtc libraries by path. Adding turns the path into the
 * handle of a live object and lists that handle once; removing works by the registered name key
 * instead. The kinds differ in what follows an add: a new object library is asked for the
 * placeholder node, and a material library load looks up the shadow material again.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ResourcePath.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/SystemDatas_Z.h"

#include <string>

namespace {

bool LibraryContains(const HandleList& list, Handle_Z handle)
{
    for (const Handle_Z entry : list)
        if (entry == handle)
            return true;
    return false;
}

Handle_Z HandleOfPath(std::string_view path)
{
    const ClassManager_Z* classes = gData.classManager;
    return classes ? ResourcePath::HandleOfPath(*classes, path, gData.paths[kPathDbRoot]) : Handle_Z();
}

// The key under which a library of this path was registered: the path resolved against the data
// root, then written back as a "DB:" name with ">" separators.
NameKey_Z RegisteredKeyOfPath(std::string_view path)
{
    const char* root = gData.paths[kPathDbRoot];
    std::string relative;
    DbPath::MakeDBRelative(DbPath::ResolveDBPath(path, root), true, root, relative);
    return ComputeNameKey(0, relative);
}

} // namespace

// Success and added are separate: a library already listed answers true with added false.
bool SystemDatas_Z::AddLibraryOfPath(HandleList& list, std::string_view path, bool& added)
{
    added = false;
    const Handle_Z library = HandleOfPath(path);
    if (library.Get() == nullptr)
        return false;
    if (!LibraryContains(list, library)) {
        list.Add(library);
        added = true;
    }
    return true;
}

// Compares the keys kept in the class manager's handle entries. It stops at the first match, since
// AddLibraryOfPath lists a library once.
bool SystemDatas_Z::RemoveLibraryOfPath(HandleList& list, std::string_view path)
{
    const ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return false;
    const NameKey_Z key = RegisteredKeyOfPath(path);
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        const HandleManager_Z::Entry* entry = classes->FindEntry(list[i]);
        if (entry != nullptr && entry->nameKey == key) {
            list.RemoveAt(i);
            return true;
        }
    }
    return false;
}

bool SystemDatas_Z::LoadObjectLib(std::string_view path)
{
    bool added = false;
    if (!AddLibraryOfPath(objectLibraries, path, added))
        return false;
    // A repeated load skips this, so the cache is not cleared for an unchanged list. The new
    // library is the last entry.
    if (added)
        LookUpStreamingInterrogation(objectLibraries[objectLibraries.GetCount() - 1]);
    return true;
}

bool SystemDatas_Z::RemoveObjectLib(std::string_view path)
{
    return RemoveLibraryOfPath(objectLibraries, path);
}

// The shadow lookup runs on each call, whether or not the library was added, and goes through the
// material libraries in order. If SHADOW is not found, shadowHandle keeps its former value.
bool SystemDatas_Z::LoadMaterialLib(std::string_view path)
{
    bool added = false;
    const bool loaded = AddLibraryOfPath(materialLibraries, path, added);
    // The shadow material is kept alive through shadowHandle. A material animation gives its
    // target; a plain material has no target word and keeps itself.
    const Handle_Z shadow = FindMaterial(NameKeyOf("SHADOW"));
    if (const auto* anim = dynamic_cast<const MaterialAnim_Z*>(shadow.Get()))
        shadowHandle = anim->target;
    else if (dynamic_cast<const Material_Z*>(shadow.Get()) != nullptr)
        shadowHandle = shadow;
    return loaded;
}

bool SystemDatas_Z::RemoveMaterialLib(std::string_view path)
{
    return RemoveLibraryOfPath(materialLibraries, path);
}

// True just when this call added the library: a repeat answers false, as an unknown path does.
bool SystemDatas_Z::LoadSysRtc(std::string_view path)
{
    bool added = false;
    return AddLibraryOfPath(rtcLibraries, path, added) && added;
}

bool SystemDatas_Z::RemoveSysRtc(std::string_view path)
{
    return RemoveLibraryOfPath(rtcLibraries, path);
}
