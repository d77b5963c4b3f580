/*
 * Builds a skin from its byte chunk, registers the tables it carries with the shared managers, and
 * passes streaming, marking and material requests on to its meshes or skeleton. Load parses into a
 * temporary Chunk and hands it to TakeChunk once everything was read, so a bad chunk leaves the
 * skin as it was. What TakeChunk stores are still keys; LinkHandles must run afterwards to turn
 * them into handles and bone-name slots, overwriting them in place. The table flags and the two
 * table indices together record what is registered, and RemoveTables gives it back on reload or
 * destruction.
 */
#include "engine/anim/Skin_Z.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/geometry/Mesh_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"

namespace {

constexpr size_t kInfluenceBytes = 8;
constexpr size_t kExtraBytes = 8;

/// A u32 count followed by count records of recordBytes; false when they cannot all be there.
bool ReadCount(ByteReader& cursor, size_t recordBytes, uint32_t& count)
{
    count = cursor.ReadU32();
    // Dividing the remaining bytes avoids the overflow that count * recordBytes could have. With
    // 20 bytes left and 8-byte records, 2 passes and 3 is refused.
    return !cursor.Failed() && count <= cursor.Remaining() / recordBytes;
}

bool ReadInfluences(ByteReader& cursor, std::vector<SkinInfluence>& out)
{
    uint32_t count = 0;
    if (!ReadCount(cursor, kInfluenceBytes, count))
        return false;
    // The count has been checked against the bytes left, so a corrupt one cannot cause a huge
    // allocation here.
    out.resize(count);
    for (SkinInfluence& influence : out) {
        influence.vertex = cursor.ReadU32();
        influence.weight = cursor.ReadF32();
    }
    return !cursor.Failed();
}

bool ReadBoneGroup(ByteReader& cursor, SkinBoneGroup& group)
{
    group.bone = cursor.ReadU32();
    uint32_t lists = 0;
    // The smallest list is its sub-mesh number and two empty counts.
    if (!ReadCount(cursor, 10, lists))
        return false;
    group.influences.resize(lists);
    for (SkinInfluenceList& list : group.influences) {
        list.subMesh = static_cast<int16_t>(cursor.ReadU16());
        if (!ReadInfluences(cursor, list.positions) || !ReadInfluences(cursor, list.seconds))
            return false;
    }
    return true;
}

// Rewrites the key in place. Without a class manager nothing can be looked up, so the word becomes
// 0 rather than staying a key that would be mistaken for a handle.
void ResolveKey(uint32_t& word)
{
    if (const ClassManager_Z* classes = gData.classManager)
        classes->KeyToHandle(word);
    else
        word = 0;
}

} // namespace

Skin_Z::Skin_Z()
{
    type = static_cast<uint16_t>(ObjectType::Skin);
    flags |= kFlagSkin;
}

Skin_Z::~Skin_Z()
{
    RemoveTables();
}

// A set is removed when its flag is set, its index is not negative and its manager still exists.
// Indices and flags are reset in every case, so a second call does nothing.
void Skin_Z::RemoveTables()
{
    if ((flags & kFlagAnimationTable) != 0 && animationTable >= 0 && gData.animationManager != nullptr)
        gData.animationManager->RemoveSet(animationTable);
    if ((flags & kFlagSoundTable) != 0 && soundTable >= 0 && gData.soundManager != nullptr)
        gData.soundManager->GetBankTable().RemoveSet(soundTable);
    animationTable = soundTable = -1;
    flags &= ~(kFlagAnimationTable | kFlagSoundTable);
}

bool Skin_Z::ReadChunk(ByteReader& cursor, Chunk& out)
{
    uint32_t count = 0;
    // The lists are read in stored order, each with its count checked before its vector is sized:
    // sub-mesh keys, extra records, bone groups, then the two tables and the volume factor.
    if (!ReadCount(cursor, 4, count))
        return false;
    out.subMeshKeys.resize(count);
    for (uint32_t& key : out.subMeshKeys)
        key = cursor.ReadU32();
    if (!ReadCount(cursor, kExtraBytes, count))
        return false;
    out.extras.resize(count);
    // Braced initialisers are evaluated left to right, so the first word read is words[0].
    for (ExtraRecord& extra : out.extras)
        extra = {{cursor.ReadU32(), cursor.ReadU32()}};
    // The smallest group is its bone key and an empty list count.
    if (!ReadCount(cursor, 8, count))
        return false;
    out.groups.resize(count);
    for (SkinBoneGroup& group : out.groups)
        if (!ReadBoneGroup(cursor, group))
            return false;
    if (!out.animations.Read(cursor) || !out.sounds.Read(cursor))
        return false;
    out.volumeFactor = cursor.ReadF32();
    return !cursor.Failed();
}

void Skin_Z::TakeChunk(Chunk& chunk)
{
    // Must come before the registrations below, which overwrite the indices needed to remove the
    // old sets.
    RemoveTables();
    subMeshes.Clear();
    for (const uint32_t key : chunk.subMeshKeys)
        subMeshes.Add(Handle_Z(key));
    extraRecords.Clear();
    for (const ExtraRecord& extra : chunk.extras)
        extraRecords.Add(extra);
    boneGroups = std::move(chunk.groups);
    volumeFactor = chunk.volumeFactor;
    const uint32_t key = GetNameKey();
    animationKeys.clear();
    if (chunk.animations.present) {
        // A second reader walks the stored pairs to keep the first word of each and skip the
        // other: a count of 2 followed by a, b, c, d leaves a and c. The keys are kept even when
        // there is no animation manager to register the table.
        ByteReader pairs(chunk.animations.pairs, chunk.animations.size);
        for (uint32_t n = pairs.ReadU32(); n > 0; --n) {
            animationKeys.push_back(pairs.ReadU32());
            pairs.ReadU32();
        }
    }
    if (chunk.animations.present && gData.animationManager != nullptr) {
        animationTable = chunk.animations.Register(*gData.animationManager, key, key);
        flags |= kFlagAnimationTable;
    }
    if (chunk.sounds.present && gData.soundManager != nullptr) {
        soundTable = chunk.sounds.Register(gData.soundManager->GetBankTable(), key, key);
        flags |= kFlagSoundTable;
    }
}

bool Skin_Z::Load(ByteReader& cursor)
{
    Chunk chunk;
    if (!ReadChunk(cursor, chunk)) {
        LogReadFailure("skin chunk", cursor);
        return false;
    }
    TakeChunk(chunk);
    return true;
}

// Runs after Load, on values that are still keys. Each step replaces what it reads, so running it
// again would look up handles and slots as if they were keys.
void Skin_Z::LinkHandles()
{
    NodeObject_Z::LinkHandles();
    for (Handle_Z& mesh : subMeshes) {
        uint32_t word = mesh.Value();
        ResolveKey(word);
        mesh = Handle_Z(word);
    }
    if (const ClassManager_Z* classes = gData.classManager) {
        if (animationTable >= 0 && gData.animationManager != nullptr)
            LinkAnimationBank(*gData.animationManager, *classes);
        if (soundTable >= 0 && gData.soundManager != nullptr)
            gData.soundManager->GetBankTable().LinkMembers(soundTable, *classes);
    }
    // Needs only the animation manager, so bone names are linked even without a class manager.
    // With no animation manager the groups keep their keys.
    if (AnimationManager_Z* manager = gData.animationManager)
        for (SkinBoneGroup& group : boneGroups)
            group.bone = static_cast<uint32_t>(manager->FindOrAddBoneName(group.bone));
}

// Links the table's members first, then enters each one under its key in the bank named after this
// skin. Keys are stored signed, so 0xFFFFFFFF is entered as -1, and lookups must convert the same
// way.
void Skin_Z::LinkAnimationBank(AnimationManager_Z& manager, const ClassManager_Z& classes)
{
    manager.LinkMembers(animationTable, classes);
    AnimationManager_Z::AnimBank* bank = manager.GetBank(manager.AddBank(GetNameKey()));
    if (bank == nullptr)
        return;
    for (const uint32_t key : animationKeys)
        bank->animations[static_cast<int32_t>(key)] = Handle_Z(manager.FindMember(animationTable, key));
}

Mesh_Z* Skin_Z::SubMesh(uint32_t i) const
{
    // The cast also gives null for a handle that resolves to nothing or to an object that is not a
    // mesh, so callers test one result.
    return i < subMeshes.GetCount() ? dynamic_cast<Mesh_Z*>(subMeshes[i].Get()) : nullptr;
}

BaseObject_Z* Skin_Z::RequestStream(float priority)
{
    // The loop does not stop at the first failure, so every sub-mesh that resolves gets its
    // request. An unresolved one makes the result null; a skin with no sub-meshes returns itself.
    bool all = true;
    for (uint32_t i = 0; i < subMeshes.GetCount(); ++i)
        if (Mesh_Z* mesh = SubMesh(i); mesh == nullptr || mesh->RequestStream(priority) == nullptr)
            all = false;
    return all ? this : nullptr;
}

// Unresolved sub-meshes are skipped and leave no trace in the state. Sub-mesh states 2 and 4 give
// 1 | 2 | 4 = 7.
uint32_t Skin_Z::GetStreamState()
{
    uint32_t state = 1;
    for (uint32_t i = 0; i < subMeshes.GetCount(); ++i)
        if (Mesh_Z* mesh = SubMesh(i))
            state |= mesh->GetStreamState();
    return state;
}

// The registered tables and animationKeys stay, so the destructor still has sets to remove.
void Skin_Z::Minimize()
{
    boneGroups.clear();
    subMeshes.Clear();
    extraRecords.Clear();
}

bool Skin_Z::Mark()
{
    // A false result ends the walk here, so the sub-meshes and tables are not marked again through
    // this skin.
    if (!NodeObject_Z::Mark())
        return false;
    for (uint32_t i = 0; i < subMeshes.GetCount(); ++i)
        if (Mesh_Z* mesh = SubMesh(i))
            mesh->Mark();
    if (ClassManager_Z* classes = gData.classManager) {
        if (animationTable >= 0 && gData.animationManager != nullptr)
            gData.animationManager->MarkMembers(animationTable, *classes);
        if (soundTable >= 0 && gData.soundManager != nullptr)
            gData.soundManager->GetBankTable().MarkMembers(soundTable, *classes);
    }
    return true;
}

void Skin_Z::UpdateSkinnedBounds(Handle_Z) {}

bool Skin_Z::BindMaterial(ObjectDatas_Z* datas, NameKey_Z key, Handle_Z replacement)
{
    auto* skeleton = dynamic_cast<Skel_Z*>(datas);
    if (skeleton == nullptr)
        return false;
    // Every part may draw any of the skeleton's material slots.
    HandleList slots;
    for (uint32_t i = 0; i < skeleton->materials.GetCount(); ++i)
        slots.Add(skeleton->materials[i]);
    // Each part gets a pointer to the same local list, so these pointers are good only until this
    // call returns. A skeleton with 3 parts gives three equal pointers.
    const std::vector<const HandleList*> partHandles(skeleton->parts.GetCount(), &slots);
    return skeleton->BindMaterials(partHandles, key, replacement) != nullptr;
}
