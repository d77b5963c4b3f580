/*
 * Finds the game object entry named as the rig node's object and answers the rig's lookups by key
 * and type from it. The constructor searches once and keeps the library with the entry's index;
 * later lookups go through Find, and the clone methods hand its result to CloneTree. Only
 * materials have a second source, the livery library.
 */
#include "game/vehicles/VehicleRigLibrary.h"

#include "engine/kernel/Globals.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/GameObj_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/SystemDatas_Z.h"

namespace {

// A node reports the type of the object it carries, a bare object its own; anything else gives 0.
uint16_t TypeOf(const BaseObject_Z* object)
{
    if (const auto* node = dynamic_cast<const Node_Z*>(object))
        return node->object != nullptr ? node->object->type : 0;
    const auto* placed = dynamic_cast<const Object_Z*>(object);
    return placed != nullptr ? placed->type : 0;
}

// Returns null when the source does not resolve to a node, so a key that names a bare object
// passes HasObject but yields no clone.
Node_Z* CloneTree(Handle_Z source, Node_Z* rigNode)
{
    auto* node = dynamic_cast<Node_Z*>(source.Get());
    if (node == nullptr)
        return nullptr;
    Handle_Z clone;
    node->Clone(clone, true, true);
    auto* copy = dynamic_cast<Node_Z*>(clone.Get());
    if (copy == nullptr)
        return nullptr;
    if (rigNode != nullptr)
        copy->SetOwner(rigNode->ownerHandle);
    copy->Invalidate();
    copy->Update();
    return copy;
}

} // namespace

VehicleRigLibrary::VehicleRigLibrary(const Node_Z* rigNode, Handle_Z liveryLibrary) : liveries(liveryLibrary)
{
    const SystemDatas_Z* datas = gData.systemDatas;
    if (datas == nullptr || rigNode == nullptr || rigNode->object == nullptr)
        return;
    const NameKey_Z name = rigNode->object->GetNameKey();
    for (Handle_Z handle : datas->objectLibraries) {
        const auto* candidate = dynamic_cast<const GameObj_Z*>(handle.Get());
        if (candidate == nullptr)
            continue;
        const auto& entries = candidate->GetEntries();
        for (uint32_t i = 0; i < entries.GetCount(); ++i)
            if (NameKeyOf(entries[i].name) == name) {
                // Both members are set together, so a non-null library means that entry is a valid
                // index. The first match in library order wins.
                library = candidate;
                entry = static_cast<int32_t>(i);
                return;
            }
    }
}

Handle_Z VehicleRigLibrary::Find(NameKey_Z key, uint16_t type) const
{
    if (library == nullptr)
        return Handle_Z();
    const GameObj_Z::Entry& found = library->GetEntries()[static_cast<uint32_t>(entry)];
    for (uint32_t i = 0; i < found.count; ++i)
        if (const BaseObject_Z* object = found.objects[i].Get();
            object != nullptr && object->GetNameKey() == key && (type == kAnyType || TypeOf(object) == type))
            return found.objects[i];
    return Handle_Z();
}

bool VehicleRigLibrary::HasObject(NameKey_Z key, uint16_t type) const
{
    return Find(key, type).Get() != nullptr;
}

Node_Z* VehicleRigLibrary::CloneObjectNode(NameKey_Z key, Node_Z* rigNode)
{
    return CloneTree(Find(key, kAnyType), rigNode);
}

Node_Z* VehicleRigLibrary::CloneLightNode(NameKey_Z key, Node_Z* rigNode)
{
    // The headlight switch hides the cloned node, so the light object itself is shared.
    return CloneTree(Find(key, kOmniLightType), rigNode);
}

Handle_Z VehicleRigLibrary::FindMaterial(NameKey_Z key) const
{
    Handle_Z found = Find(key, kAnyType);
    // The livery library is asked only when Find gives nothing, which includes the case that no
    // entry was found. An entry object of that key that is no material ends as a null handle.
    if (found.Get() == nullptr)
        if (const auto* materials = dynamic_cast<const MaterialObj_Z*>(liveries.Get()))
            found = materials->Find(key);
    return dynamic_cast<const Material_Z*>(found.Get()) != nullptr ? found : Handle_Z();
}
