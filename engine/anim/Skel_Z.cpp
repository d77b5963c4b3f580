/*
 * Turns a stored skeleton into linked bones and builds the tables that let an animation address
 * them by global name slot. Load reads a payload and TakePayload moves it into the members, with
 * materials, parts and user defines still held as name keys. LinkHandles then resolves those keys
 * and runs BuildSlotTables, which enters the names in the animation manager, takes the shared
 * skeleton type and indexes bones, materials and morph weights by slot. Loading has to come before
 * linking, which works on the stored keys. Skeletons of one name share a type entry, filled by the
 * first of them that can copy its pose there.
 */
#include "engine/anim/Skel_Z.h"

#include "engine/scene/UserDefine_Z.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

// Gives back the type use taken in BuildSlotTables or CopyBonesInto. An index of -1 means no type
// was ever taken, so there is nothing to release.
Skel_Z::~Skel_Z()
{
    if (gData.animationManager && skelTypeIndex >= 0)
        gData.animationManager->ReleaseSkelType(skelTypeIndex);
}

// The payload is read and the bone block allocated in locals before any member changes, so both
// failure paths leave the skeleton as it was.
bool Skel_Z::Load(ByteReader& cursor)
{
    SkelPayload payload;
    if (!SkelLoad_Z::Read(cursor, payload))
        return false;
    BoneBlock block;
    if (!block.Allocate(static_cast<uint32_t>(payload.bones.size()))) {
        LogConsoleF(kLogChannel, 0, ">? skeleton: no room for %zu bones (memory or matrix pool)", payload.bones.size());
        return false;
    }
    TakePayload(payload, block);
    return true;
}

namespace {

void CopySkelBoneImage(const SkelPayload::Bone& stored, BoneNode_Z& bone)
{
    bone.localRotation = stored.localRotation;
    bone.localScale = stored.localScale;
    bone.flags = stored.flags;
    bone.localPosition = stored.localPosition;
    for (int row = 0; row < 3; ++row) {
        bone.worldRotation.rows[row] = stored.worldRotation[row];
        bone.secondBlock.rows[row] = stored.secondBlock[row];
    }
    bone.worldQuat = stored.worldQuat;
    bone.nameKey = stored.nameKey;
    // The world matrix is fetched separately from the bone and may be null; the stored matrix is
    // then dropped and the other fields still count.
    if (Mat4x4* world = bone.FetchWorldMatrix())
        *world = stored.world;
}

// Stored links are indices from the block's first bone: 3 gives block + 3, and a negative index
// means no such relative. There is no upper check, so the index must lie within the block.
BoneNode_Z* SkelBoneAt(BoneNode_Z* block, int32_t index)
{
    return index >= 0 ? block + index : nullptr;
}

} // namespace

// Replaces the whole content of the skeleton. The bones go in first because the shapes further
// down find their bone by name in the member block.
void Skel_Z::TakePayload(SkelPayload& payload, BoneBlock& block)
{
    SetFlags(payload.flags);
    bounds = payload.bounds;
    BoneNode_Z* first = block.Bones();
    userDefineKeys.clear();
    for (size_t i = 0; i < payload.bones.size(); ++i) {
        const SkelPayload::Bone& stored = payload.bones[i];
        BoneNode_Z& bone = first[i];
        CopySkelBoneImage(stored, bone);
        bone.firstChild = SkelBoneAt(first, stored.firstChild);
        bone.parent = SkelBoneAt(first, stored.parent);
        bone.nextSibling = SkelBoneAt(first, stored.nextSibling);
        bone.prevSibling = SkelBoneAt(first, stored.prevSibling);
        userDefineKeys.push_back(stored.userDefineKey);
    }
    // The links set above point into the block's storage, so the storage changes hands whole. The
    // caller's block leaves with the previous bones.
    bones.Swap(block);
    bonesBySlot.Clear();
    // Until the skeleton is linked this table is in block order; FillSlotArray later rebuilds it
    // by bone-name slot.
    for (uint32_t i = 0; i < bones.GetCount(); ++i)
        bonesBySlot.Add(bones.Bones() + i);
    materialKeys = payload.materialKeys;
    partKeys = payload.partKeys;
    AnimationManager_Z* manager = gData.animationManager;
    partBoneSlots.clear();
    // Entering the bone names here fixes their slot numbers before the skeleton is linked. Without
    // a manager each entry is -1, which keeps the lists as long as the stored ones.
    for (const std::vector<NameKey_Z>& list : payload.partBoneKeys) {
        std::vector<int16_t>& slots = partBoneSlots.emplace_back();
        for (NameKey_Z key : list)
            slots.push_back(manager ? static_cast<int16_t>(manager->FindOrAddBoneName(key)) : int16_t{-1});
    }
    morphWeights.Clear();
    for (NameKey_Z key : payload.morphKeys)
        morphWeights.Add({key, 0.0f});
    // A shape whose bone name matches no bone could never be placed: it is left out here.
    spheresA.Clear();
    spheresB.Clear();
    boxes.Clear();
    const auto addSpheres = [this](const std::vector<SkelPayload::Sphere>& stored, DynArray_Z<BoneSphere_Z, 8>& out) {
        for (const SkelPayload::Sphere& s : stored)
            if (BoneNode_Z* bone = FindBoneByKey(s.boneKey))
                out.Add({s.centre, s.radius, s.mask, s.nameKey, bone});
    };
    addSpheres(payload.spheresA, spheresA);
    addSpheres(payload.spheresB, spheresB);
    for (const SkelPayload::Box& b : payload.boxes)
        if (BoneNode_Z* bone = FindBoneByKey(b.boneKey))
            boxes.Add({b.box, b.mask, b.nameKey, bone});
}

// Searches in block order, so with a repeated name the first bone wins.
BoneNode_Z* Skel_Z::FindBoneByKey(NameKey_Z key)
{
    for (uint32_t i = 0; i < bones.GetCount(); ++i)
        if (bones.Bones()[i].nameKey == key)
            return bones.Bones() + i;
    return nullptr;
}

int32_t Skel_Z::FindBoneSlotByKey(NameKey_Z key) const
{
    for (uint32_t slot = 0; slot < bonesBySlot.GetCount(); ++slot)
        if (bonesBySlot[slot] && bonesBySlot[slot]->nameKey == key)
            return static_cast<int32_t>(slot);
    return -1;
}

// Index is the caller's cursor. With names A, B, A and a search for A from 0, the calls return box
// 0 (index 1), box 2 (index 3), then null. A negative index returns null at once.
BoneBox_Z* Skel_Z::FindBoxByKey(int32_t& index, NameKey_Z key)
{
    for (; index >= 0 && static_cast<uint32_t>(index) < boxes.GetCount(); ++index)
        if (boxes[static_cast<uint32_t>(index)].nameKey == key)
            return &boxes[static_cast<uint32_t>(index++)];
    return nullptr;
}

BoneSphere_Z* Skel_Z::FindPointByKey(int32_t& index, NameKey_Z key)
{
    for (; index >= 0 && static_cast<uint32_t>(index) < spheresB.GetCount(); ++index)
        if (spheresB[static_cast<uint32_t>(index)].nameKey == key)
            return &spheresB[static_cast<uint32_t>(index++)];
    return nullptr;
}

// Handles are rebuilt from the kept name keys, so linking again starts from the same input. A zero
// key, or no class manager, gives a null handle. Materials stand in stored order here until
// BuildMaterialSlots rearranges them.
void Skel_Z::LinkHandles()
{
    ClassManager_Z* classes = gData.classManager;
    const auto handleOf = [classes](NameKey_Z key) { return classes && key ? classes->FindObjectByName(key) : Handle_Z(); };
    materials.Clear();
    for (NameKey_Z key : materialKeys)
        materials.Add(handleOf(key));
    parts.Clear();
    for (NameKey_Z key : partKeys)
        parts.Add(handleOf(key));
    for (uint32_t i = 0; i < bones.GetCount() && i < userDefineKeys.size(); ++i)
        bones.Bones()[i].userDefine = handleOf(userDefineKeys[i]);
    if (AnimationManager_Z* manager = gData.animationManager)
        BuildSlotTables(*manager);
}

bool Skel_Z::Mark()
{
    if (!ObjectDatas_Z::Mark())
        return false;
    if (BoneNode_Z* root = GetRoot())
        BoneNode_Z::MarkTree(*root);
    if (ClassManager_Z* classes = gData.classManager) {
        for (Handle_Z material : materials)
            classes->MarkHandle(material);
        for (Handle_Z part : parts)
            classes->MarkHandle(part);
    }
    return true;
}

// The order matters: all bone names are entered before the slot array is sized from the name
// table, and that array must be filled before the type copies its bones from it.
void Skel_Z::BuildSlotTables(AnimationManager_Z& manager)
{
    BoneNode_Z* root = GetRoot();
    if (root == nullptr)
        return;
    // World states are brought up to date first, so that a reference pose copied below holds
    // current ones.
    BoneNode_Z::UpdateWorldRecursive(*root);
    for (uint32_t i = 0; i < bones.GetCount(); ++i)
        manager.FindOrAddBoneName(bones.Bones()[i].nameKey);
    // Taken only once, so linking again does not raise the use count beyond the destructor's
    // single release.
    if (skelTypeIndex < 0)
        skelTypeIndex = manager.AcquireSkelType(GetNameKey());
    SkelTypeEntry& entry = *manager.GetSkelType(skelTypeIndex);
    FillSlotArray(manager, entry);
    if (!entry.HasReferences())
        CopyToSkelType(entry);
    MarkDynamicBones(manager);
    BuildMaterialSlots(manager);
    BuildMorphSlots(manager);
}

// Sizes the table from the type's reference bones, or from the whole name table while there are
// none. With 40 reference slots, a bone whose name has slot 42 is logged and left out.
void Skel_Z::FillSlotArray(AnimationManager_Z& manager, const SkelTypeEntry& entry)
{
    const uint32_t slotCount = entry.HasReferences() ? entry.referenceBones.GetCount() : manager.BoneNames().GetCount();
    bonesBySlot.SetCount(0, false);
    bonesBySlot.SetCount(slotCount, false, nullptr);
    for (uint32_t i = 0; i < bones.GetCount(); ++i) {
        BoneNode_Z& bone = bones.Bones()[i];
        const int32_t slot = manager.BoneNames().Find(bone.nameKey);
        // A type made by an earlier skeleton of this name fixes the table's length; a bone named
        // after it was made has no place there.
        if (slot < 0 || static_cast<uint32_t>(slot) >= slotCount) {
            LogConsoleF(kLogChannel, 0, ">? skeleton %08X: bone %08X has slot %d beyond its type's %u; skipped",
                        GetNameKey(), bone.nameKey, slot, slotCount);
            continue;
        }
        bonesBySlot[static_cast<uint32_t>(slot)] = &bone;
    }
}

// Sorting puts equal keys side by side, so one pass finds them: 5, 9, 5 becomes 5, 5, 9.
bool Skel_Z::HasRepeatedBoneName() const
{
    std::vector<uint32_t> keys;
    keys.reserve(bones.GetCount());
    for (uint32_t i = 0; i < bones.GetCount(); ++i)
        keys.push_back(bones.Bones()[i].nameKey);
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// Everything is built in locals and moved into the entry at the end, so an early return leaves the
// type without references and a later skeleton of that name tries again. Needs a root and a filled
// slot array, as BuildSlotTables provides.
void Skel_Z::CopyToSkelType(SkelTypeEntry& entry)
{
    // The copies are linked to each other by bone name: with two bones of one name a copy could
    // become its own parent, or a loop of parents with no root.
    if (HasRepeatedBoneName()) {
        LogConsoleF(kLogChannel, 0, ">? skeleton %08X: two bones share a name; its type keeps no reference pose",
                    GetNameKey());
        return;
    }
    BoneNode_Z* root = GetRoot();
    auto block = std::make_unique<BoneBlock>();
    if (!block->Allocate(static_cast<uint32_t>(BoneNode_Z::CountTree(*root))))
        return;
    BoneNode_Z* cursor = block->Bones();
    DynArray_Z<BoneNode_Z*, 8> copies;
    copies.SetCount(bonesBySlot.GetCount(), false, nullptr);
    for (uint32_t slot = 0; slot < bonesBySlot.GetCount(); ++slot)
        if (bonesBySlot[slot])
            copies[slot] = BoneNode_Z::Copy(*bonesBySlot[slot], cursor, false);
    // Each copy advances the cursor; if it has not moved, no slot held a bone and there is no root
    // to look for.
    if (cursor == block->Bones())
        return;
    // A second pass, because a bone's parent may sit in a later slot and its copy must exist
    // before it can be linked.
    for (uint32_t slot = 0; slot < bonesBySlot.GetCount(); ++slot)
        if (bonesBySlot[slot])
            BoneNode_Z::RelinkCopy(*bonesBySlot[slot], copies, *copies[slot]);
    // Copies lie in slot order, so the first one need not be the root. Climbing parents from it
    // ends only because repeated names were refused above.
    BoneNode_Z* copyRoot = block->Bones();
    while (copyRoot->parent)
        copyRoot = copyRoot->parent;
    entry.referenceBones = std::move(copies);
    entry.referenceBlock = std::move(block);
    entry.referenceRoot = copyRoot;
}

namespace {

// Matches the keyword only at the start of a line, and whatever follows it is ignored. In
// "A\nDYNAMICON" the newline is at 1, so the second comparison starts at 2 and succeeds.
bool UserDefineHasDynamicLine(const UserDefine_Z& define)
{
    constexpr std::string_view kKeyword = "DYNAMICON";
    const std::string& text = define.GetText().bytes;
    for (size_t start = 0; start < text.size();) {
        if (text.compare(start, kKeyword.size(), kKeyword) == 0)
            return true;
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

} // namespace

// A bone is dynamic by its slot range or by a line in its user define. Flags are only added here,
// never cleared. On a first link the type's reference copy is made earlier and so lacks flags
// added here.
void Skel_Z::MarkDynamicBones(AnimationManager_Z& manager)
{
    (void)manager;
    ClassManager_Z* classes = gData.classManager;
    for (uint32_t slot = 0; slot < bonesBySlot.GetCount(); ++slot) {
        BoneNode_Z* bone = bonesBySlot[slot];
        if (bone == nullptr)
            continue;
        const auto n = static_cast<int32_t>(slot);
        bool dynamic = n >= AnimationManager_Z::kFirstDynamicSlot &&
                       n < AnimationManager_Z::kFirstDynamicSlot + AnimationManager_Z::kDynamicSlotCount;
        if (!dynamic && classes)
            if (auto* define = dynamic_cast<UserDefine_Z*>(classes->Resolve(bone->userDefine)))
                dynamic = UserDefineHasDynamicLine(*define);
        if (dynamic)
            bone->flags |= BoneNode_Z::kFlagDynamic | BoneNode_Z::kFlagDynamicPair;
    }
}

// Handles are collected before the table is emptied, and all names entered before it is sized, so
// every slot fits. Unresolved materials drop out, and of two with one name the later stays.
void Skel_Z::BuildMaterialSlots(AnimationManager_Z& manager)
{
    ClassManager_Z* classes = gData.classManager;
    std::vector<std::pair<int32_t, Handle_Z>> resolved;
    for (Handle_Z material : materials)
        if (BaseObject_Z* object = classes ? classes->Resolve(material) : nullptr)
            resolved.emplace_back(manager.FindOrAddPartName(object->GetNameKey()), material);
    materials.SetCount(0, false);
    materials.SetCount(manager.PartNames().GetCount(), false, Handle_Z());
    for (const auto& [slot, handle] : resolved)
        materials[static_cast<uint32_t>(slot)] = handle;
}

// Maps a morph-name slot to an index in morphWeights, -1 where the skeleton has none. Names are
// entered first, so Find succeeds for each. With weights at slots 2 and 5 of 9 names, the map is
// cut from 9 entries to 6.
void Skel_Z::BuildMorphSlots(AnimationManager_Z& manager)
{
    morphSlotMap.SetCount(0, false);
    if (morphWeights.GetCount() == 0)
        return;
    for (const MorphWeight& weight : morphWeights)
        manager.FindOrAddMorphName(weight.nameKey);
    morphSlotMap.SetCount(manager.MorphNames().GetCount(), false, int16_t{-1});
    for (uint32_t i = 0; i < morphWeights.GetCount(); ++i)
        morphSlotMap[static_cast<uint32_t>(manager.MorphNames().Find(morphWeights[i].nameKey))] = static_cast<int16_t>(i);
    uint32_t used = morphSlotMap.GetCount();
    while (used > 0 && morphSlotMap[used - 1] < 0)
        --used;
    morphSlotMap.SetCount(used, false);
}

// The slot must lie within this skeleton's own table as well as the type's, since the two can
// differ in length.
BoneNode_Z* Skel_Z::GetReferenceBone(int32_t slot) const
{
    AnimationManager_Z* manager = gData.animationManager;
    SkelTypeEntry* entry = manager ? manager->GetSkelType(skelTypeIndex) : nullptr;
    if (entry == nullptr || slot < 0 || static_cast<uint32_t>(slot) >= bonesBySlot.GetCount())
        return nullptr;
    return entry->referenceBones.GetAtOrNull(slot);
}

// Starts at the root's first child, so the root's own world state serves as input. An empty
// skeleton or a lone root needs no work.
void Skel_Z::UpdateBonesBelowRoot()
{
    if (BoneNode_Z* root = GetRoot(); root && root->firstChild)
        BoneNode_Z::UpdateWorldTree(*root->firstChild, true);
}
