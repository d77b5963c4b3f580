/*
 * Copies skeletons and serves their instances at draw time. CopyTo creates a skeleton of the same
 * name and fills it in steps, bones first, because the copied shapes look up their bones by name
 * in the new tree. PrepareInstance queues the constants and rig links of an instance,
 * BindMaterials records replacement materials per part and slot, and the stream methods walk the
 * shown parts. Part order and material slot numbers are kept in a copy, since other tables index
 * by them.
 */
#include "engine/anim/Skel_Z.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Object_Z.h"

#include <algorithm>
#include <cstring>

void Skel_Z::Clone(Handle_Z& out, Handle_Z)
{
    CopyTo(out);
}

// Without both managers the handle is left untouched. Once the object exists, out refers to it
// even if its bones could not be copied.
void Skel_Z::CopyTo(Handle_Z& out)
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr || gData.animationManager == nullptr)
        return;
    out = classes->NewObject(NameKeyOf("Skel_Z"), GetNameKey());
    auto* copy = dynamic_cast<Skel_Z*>(out.Get());
    if (copy == nullptr)
        return;
    // The qualified call runs the base class's version; a virtual call would come back through
    // Clone into CopyTo without end.
    ObjectDatas_Z::Clone(out, Handle_Z());
    copy->bounds = bounds;
    CopyBonesInto(*copy);
    CopyShapesInto(*copy);
    CopyPartsAndMaterialsInto(*copy);
    copy->partBoneSlots = partBoneSlots;
    copy->morphWeights.Clear();
    for (const MorphWeight& weight : morphWeights)
        copy->morphWeights.Add(weight);
    // The map holds indices into morphWeights, so it stays valid only because the weights were
    // copied in the same order.
    copy->morphSlotMap.Clear();
    for (int16_t index : morphSlotMap)
        copy->morphSlotMap.Add(index);
}

// On any early return the copy has no bones and no skeleton type, and the shapes copied afterwards
// get null bone pointers.
void Skel_Z::CopyBonesInto(Skel_Z& copy) const
{
    const uint32_t count = bones.GetCount();
    // The copies are linked by bone name, as the type's reference pose is: two bones of one name
    // would leave a copy its own parent.
    if (HasRepeatedBoneName()) {
        LogConsoleF(kLogChannel, 0, ">? skeleton %08X: two bones share a name; its copy gets no bones", GetNameKey());
        return;
    }
    BoneBlock block;
    if (count == 0 || !block.Allocate(count)) {
        if (count != 0)
            LogConsoleF(kLogChannel, 0, ">? skeleton %08X: no room to copy %u bones", GetNameKey(), count);
        return;
    }
    BoneNode_Z* cursor = block.Bones();
    DynArray_Z<BoneNode_Z*, 8> copies;
    // Copying by block index rather than by slot also takes in bones that the slot table had to
    // skip.
    for (uint32_t i = 0; i < count; ++i)
        copies.Add(BoneNode_Z::Copy(bones.Bones()[i], cursor, false));
    // Copies keep block order, so the root stays first.
    BoneNode_Z::RelinkCopy(bones.Bones()[0], copies, *copies[0]);
    copy.bones.Swap(block);
    copy.userDefineKeys = userDefineKeys;
    AnimationManager_Z& manager = *gData.animationManager;
    // The copy takes a type use of its own, which its destructor releases. Only the bone slots are
    // computed here; the material and morph tables are copied already in slot order.
    copy.skelTypeIndex = manager.AcquireSkelType(copy.GetNameKey());
    copy.FillSlotArray(manager, *manager.GetSkelType(copy.skelTypeIndex));
}

// Each shape is copied whole and then given the copy's bone of the same name; the old pointer
// would still lead into this skeleton's block.
void Skel_Z::CopyShapesInto(Skel_Z& copy) const
{
    const auto remap = [&copy](const BoneNode_Z* bone) { return bone ? copy.FindBoneByKey(bone->nameKey) : nullptr; };
    const auto copySpheres = [&remap](const DynArray_Z<BoneSphere_Z, 8>& from, DynArray_Z<BoneSphere_Z, 8>& to) {
        to.Clear();
        for (const BoneSphere_Z& sphere : from) {
            BoneSphere_Z moved = sphere;
            moved.bone = remap(sphere.bone);
            to.Add(moved);
        }
    };
    copySpheres(spheresA, copy.spheresA);
    copySpheres(spheresB, copy.spheresB);
    copy.boxes.Clear();
    for (const BoneBox_Z& box : boxes) {
        BoneBox_Z moved = box;
        moved.bone = remap(box.bone);
        copy.boxes.Add(moved);
    }
}

namespace {

/// A new object of the part's own class, not findable by name, holding the part's values.
Handle_Z CopySkelPart(ClassManager_Z& classes, Handle_Z part)
{
    // A handle that is not an Object_Z, or has no entry or class record, ends in a null handle.
    const auto* object = dynamic_cast<const Object_Z*>(part.Get());
    const HandleManager_Z::Entry* entry = object ? classes.FindEntry(part) : nullptr;
    const ClassManager_Z::ClassRecord* record = entry ? classes.GetClass(entry->classIndex) : nullptr;
    if (record == nullptr)
        return Handle_Z();
    // The class key comes from the part's own record, so a part of a derived class is created as
    // that class and not as a plain Object_Z.
    const Handle_Z copy = classes.NewObject(record->classKey, object->GetNameKey());
    object->CopyTo(copy);
    return copy;
}

} // namespace

// A part that cannot be copied still adds a null handle: with three parts and a failing second,
// the list is copy, null, copy. The per-part lists such as partBoneSlots therefore still line up.
void Skel_Z::CopyPartsAndMaterialsInto(Skel_Z& copy) const
{
    ClassManager_Z& classes = *gData.classManager;
    copy.parts.Clear();
    for (Handle_Z part : parts)
        copy.parts.Add(CopySkelPart(classes, part));
    copy.materials.Clear();
    // Sized with null handles first, so that slots without a material stay null and each clone
    // lands at its original slot number.
    copy.materials.SetCount(materials.GetCount(), false, Handle_Z());
    for (uint32_t slot = 0; slot < materials.GetCount(); ++slot)
        if (auto* material = dynamic_cast<Material_Z*>(materials[slot].Get()))
            material->Clone(copy.materials[slot]);
}

// The assignment destroys the previous template, so a pointer got earlier from GetAttachedObject
// must not be used after this.
void Skel_Z::SetAttachedObject(std::unique_ptr<SkelRenderTemplate> renderTemplate)
{
    attached = std::move(renderTemplate);
}

void Skel_Z::HookA(DrawContext& context)
{
    PrepareInstance(context);
}

void Skel_Z::PrepareInstance(DrawContext& context)
{
    if (attached && gData.renderer) {
        auto& packet = gData.renderer->AllocPacketAs<UserConstant_Z>(PacketType::User);
        // The user packet holds 32 words: the template's last three have no room there.
        std::memcpy(packet.reg, attached->words, std::min(sizeof(packet.reg), sizeof(attached->words)));
    }
    // The rig's parts are drawn as nodes of their own; the skin's drawing goes on with its node.
    Node_Z* drawnNode = context.currentNode;
    SetupLocalLinks(context, true, false);
    context.currentNode = drawnNode;
    // The shadow pass keeps its alpha, so a skeleton with hidden skins can still cast a shadow. In
    // other passes the value is left in the context for the drawing that follows.
    if ((context.passFlags & DrawContext::kPassShadow) == 0 && (GetFlags() & kFlagHidesSkins) != 0)
        context.drawAlpha = kHiddenSkinAlpha;
}

// With a null replacement this is a pure lookup. Parts without a material of that name are passed
// over, and the result comes from the last part that matched a slot.
BaseObject_Z* Skel_Z::BindMaterials(const std::vector<const HandleList*>& partHandles, NameKey_Z materialKey,
                                    Handle_Z replacement)
{
    BaseObject_Z* found = nullptr;
    for (size_t part = 0; part < partHandles.size(); ++part) {
        const HandleList* handles = partHandles[part];
        const Material_Z* named = nullptr;
        // Counts down so that the last match wins: three handles are tried as 2, 1, 0. A null list
        // counts as empty.
        for (uint32_t i = handles ? handles->GetCount() : 0; i-- > 0 && named == nullptr;)
            if (auto* material = dynamic_cast<const Material_Z*>((*handles)[i].Get()); material && material->GetNameKey() == materialKey)
                named = material;
        if (named == nullptr)
            continue;
        for (uint32_t slot = 0; slot < materials.GetCount(); ++slot) {
            BaseObject_Z* slotMaterial = materials[slot].Get();
            // Compared by name and not by handle, so a part's own clone of a material still finds
            // its slot.
            if (slotMaterial == nullptr || slotMaterial->GetNameKey() != named->GetNameKey())
                continue;
            found = slotMaterial;
            if (replacement) {
                // Both levels grow on demand. The first replacement for part 2 at slot 4 makes
                // three lists, the third with five entries, null except the last.
                if (partOverrides.size() <= part)
                    partOverrides.resize(part + 1);
                HandleList& overrides = partOverrides[part];
                if (overrides.GetCount() <= slot)
                    overrides.SetCount(slot + 1, false, Handle_Z());
                overrides[slot] = replacement;
            }
            // Only the first slot of that name is used for each part.
            break;
        }
    }
    return found;
}

bool Skel_Z::RequestStreams(const std::vector<Handle_Z>& instanceParts, int32_t rigRow, float priority)
{
    bool loaded = true;
    const auto request = [&loaded, priority](Handle_Z handle) {
        // The request stands before "&& loaded" on purpose: the other way round, one object still
        // loading would stop the requests for all that follow.
        if (BaseObject_Z* object = handle.Get())
            loaded = object->RequestStream(priority) != nullptr && loaded;
    };
    for (uint32_t i = 0; i < parts.GetCount(); ++i) {
        const auto* part = dynamic_cast<const Object_Z*>(parts[i].Get());
        // Hidden parts neither ask for data nor hold back the result; with no part shown the
        // answer is true.
        if (part == nullptr || (part->flags & kPartHidden) != 0)
            continue;
        request(parts[i]);
        // The instance's list may be shorter than the skeleton's; parts beyond its end ask only
        // for their own object.
        if (i < instanceParts.size())
            request(instanceParts[i]);
    }
    // The rig row's wheels, livery and links stream with the rig once it has rows.
    (void)rigRow;
    return loaded;
}

// Picks the same objects as RequestStreams and ORs their states, so a bit is set when at least one
// object reports it. The result is 0 when nothing is shown.
uint32_t Skel_Z::GetStreamState(const std::vector<Handle_Z>& instanceParts, int32_t rigRow)
{
    uint32_t state = 0;
    const auto gather = [&state](Handle_Z handle) {
        if (BaseObject_Z* object = handle.Get())
            state |= object->GetStreamState();
    };
    for (uint32_t i = 0; i < parts.GetCount(); ++i) {
        const auto* part = dynamic_cast<const Object_Z*>(parts[i].Get());
        if (part == nullptr || (part->flags & kPartHidden) != 0)
            continue;
        gather(parts[i]);
        if (i < instanceParts.size())
            gather(instanceParts[i]);
    }
    (void)rigRow;
    return state;
}
