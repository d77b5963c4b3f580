/*
 * Implements an object that stands for several level objects, finest first, and has collision
 * volumes and resource table sets of its own. Load replaces the contents once the whole chunk has
 * been read, and LinkHandles then turns the keys into handles. LevelPair joins a level object with
 * its data for the streaming and level choice in LodData_Z, while material, patch, hold and vertex
 * buffer calls go to level 0. The sets registered by Load belong to this object, and RemoveTables
 * gives them back on the next successful Load or on destruction.
 */
#include "engine/geometry/Lod_Z.h"

#include "engine/geometry/LodData_Z.h"
#include "engine/geometry/ResourceTableChunk.h"
#include "engine/io/StoredArray.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/ClassNameResManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/render/FrustumTests.h"
#include "engine/scene/Node_Z.h"

#include <utility>

namespace {

// Without a class manager the result is a null handle, since a name key left in the slot would
// later be taken for a handle.
Handle_Z LinkLodKey(Handle_Z stored)
{
    uint32_t word = stored.Value();
    if (const ClassManager_Z* classes = gData.classManager)
        classes->KeyToHandle(word);
    else
        word = 0;
    return Handle_Z(word);
}

void MarkLodHandle(Handle_Z handle)
{
    if (BaseObject_Z* object = handle.Get())
        object->Mark();
}

ClassNameResManager_Z* LodSoundTables()
{
    return gData.soundManager != nullptr ? &gData.soundManager->GetBankTable() : nullptr;
}

// At least one include bit must be set and no exclude bit may be. Mask 6 with include 2 passes for
// exclude 8 but fails for exclude 4, and include 0 lets nothing through.
bool LodPasses(uint32_t mask, uint32_t include, uint32_t exclude)
{
    return (mask & include) != 0 && (mask & exclude) == 0;
}

} // namespace

Lod_Z::Lod_Z()
{
    // LevelObject compares this type to refuse a level that is itself a level-of-detail object.
    type = static_cast<uint16_t>(ObjectType::Lod);
    flags |= kFlagLod;
    Minimize();
}

Lod_Z::~Lod_Z()
{
    RemoveTables();
}

// A set is released only when its flag is set and its index is not negative. Both are reset at the
// end, so calling this again does nothing.
void Lod_Z::RemoveTables()
{
    if ((flags & kFlagAnimationTable) != 0 && animationTable >= 0 && gData.animationTables != nullptr)
        gData.animationTables->RemoveSet(animationTable);
    if ((flags & kFlagSoundTable) != 0 && soundTable >= 0)
        if (ClassNameResManager_Z* sounds = LodSoundTables())
            sounds->RemoveSet(soundTable);
    animationTable = soundTable = -1;
    flags &= ~(kFlagAnimationTable | kFlagSoundTable);
}

bool Lod_Z::Load(ByteReader& cursor)
{
    DynArray_Z<CollisionSphere, 8> readSpheres;
    DynArray_Z<CollisionBox, 8> readBoxes;
    HandleList readLevels;
    if (!ReadStreamArray(cursor, readSpheres, sizeof(CollisionSphere), ReadCollisionSphere) ||
        !ReadStreamArray(cursor, readBoxes, sizeof(CollisionBox), ReadCollisionBox)) {
        LogReadFailure("level-of-detail volumes", cursor);
        return false;
    }
    const float readNearFade = cursor.ReadF32();
    const float readCull = cursor.ReadF32();
    const float readLevelDistance = cursor.ReadF32();
    if (cursor.Failed() || !ReadStoredWords(cursor, readLevels)) {
        LogReadFailure("level-of-detail levels", cursor);
        return false;
    }
    const uint32_t extraKey = cursor.ReadU32();
    ResourceTableChunk animations;
    ResourceTableChunk sounds;
    if (cursor.Failed() || !animations.Read(cursor) || !sounds.Read(cursor)) {
        LogReadFailure("level-of-detail tables", cursor);
        return false;
    }
    const uint32_t attachedKey = cursor.ReadU32();
    if (cursor.Failed()) {
        LogReadFailure("level-of-detail attached object", cursor);
        return false;
    }
    // The old sets go only after the chunk has proved readable, and before new ones are
    // registered: there is one index per table, so registering first would overwrite the index
    // needed to release the old set.
    RemoveTables();
    spheres = std::move(readSpheres);
    boxes = std::move(readBoxes);
    nearFade = readNearFade;
    cullFactor = readCull;
    levelDistance = readLevelDistance;
    levels = std::move(readLevels);
    extra = Handle_Z(extraKey);
    attached = Handle_Z(attachedKey);
    const uint32_t key = GetNameKey();
    // Index and flag are set together because RemoveTables asks for both. If the chunk has no
    // table or the manager is missing, the index stays at the -1 that RemoveTables left.
    if (animations.present && gData.animationTables != nullptr) {
        animationTable = animations.Register(*gData.animationTables, key, key);
        flags |= kFlagAnimationTable;
    }
    if (ClassNameResManager_Z* tables = LodSoundTables(); sounds.present && tables != nullptr) {
        soundTable = sounds.Register(*tables, key, key);
        flags |= kFlagSoundTable;
    }
    return true;
}

void Lod_Z::LinkHandles()
{
    NodeObject_Z::LinkHandles();
    LinkHandleList(levels);
    extra = LinkLodKey(extra);
    attached = LinkLodKey(attached);
    if (ClassManager_Z* classes = gData.classManager) {
        // An index of -1 means no set was registered, so there are no members to link.
        if (animationTable >= 0 && gData.animationTables != nullptr)
            gData.animationTables->LinkMembers(animationTable, *classes);
        if (ClassNameResManager_Z* sounds = LodSoundTables(); soundTable >= 0 && sounds != nullptr)
            sounds->LinkMembers(soundTable, *classes);
    }
}

// Resets the contents but leaves the table indices and their flags alone, so sets still registered
// can be released by RemoveTables later. levelDistance goes back to 1 where the other two numbers
// go to 0.
void Lod_Z::Minimize()
{
    spheres.SetCount(0, true);
    boxes.SetCount(0, true);
    levels.SetCount(0, true);
    nearFade = 0.0f;
    cullFactor = 0.0f;
    levelDistance = 1.0f;
    extra = Handle_Z();
    attached = Handle_Z();
}

bool Lod_Z::Mark()
{
    if (!NodeObject_Z::Mark())
        return false;
    MarkHandleList(levels);
    MarkLodHandle(extra);
    MarkLodHandle(attached);
    // The members of the sets are held by the tables and not by handles in this object, so they
    // need a marking pass of their own.
    if (ClassManager_Z* classes = gData.classManager) {
        if (animationTable >= 0 && gData.animationTables != nullptr)
            gData.animationTables->MarkMembers(animationTable, *classes);
        if (ClassNameResManager_Z* sounds = LodSoundTables(); soundTable >= 0 && sounds != nullptr)
            sounds->MarkMembers(soundTable, *classes);
    }
    return true;
}

// Null covers an index past the end, a handle without an object and an object of another class as
// well as a refused level, so callers need just one test.
Object_Z* Lod_Z::LevelObject(uint32_t i) const
{
    // A level that is itself a level-of-detail object is refused: a loop of them would never end.
    auto* object = i < levels.GetCount() ? dynamic_cast<Object_Z*>(levels[i].Get()) : nullptr;
    return object != nullptr && object->type != static_cast<uint16_t>(ObjectType::Lod) ? object : nullptr;
}

// False means the level must not be used; object may still be set then, if only the data key
// failed to link. True with a null levelData means the level has no data object, and callers turn
// to the object itself.
bool Lod_Z::LevelPair(const LodData_Z* data, uint32_t i, Object_Z*& object, ObjectDatas_Z*& levelData) const
{
    object = LevelObject(i);
    levelData = nullptr;
    if (object == nullptr)
        return false;
    if (data == nullptr) {
        levelData = dynamic_cast<ObjectDatas_Z*>(object->datas.Get());
        return true;
    }
    bool usable = true;
    levelData = data->LevelData(i, usable);
    // Data with fewer levels than this object falls back on the level object's own data: with two
    // data levels and three objects, level 2 uses its object's datas. An entry that exists but
    // holds no data object does not fall back.
    if (usable && levelData == nullptr && i >= data->levelData.GetCount())
        levelData = dynamic_cast<ObjectDatas_Z*>(object->datas.Get());
    return usable;
}

// The data passed in wins over the object's own. Null or data of another class leads to the
// object's own, which may also not be a LodData_Z, so the result can be null.
LodData_Z* Lod_Z::DataOf(ObjectDatas_Z* datas) const
{
    if (auto* data = dynamic_cast<LodData_Z*>(datas))
        return data;
    return dynamic_cast<LodData_Z*>(this->datas.Get());
}

NodeObject_Z* Lod_Z::Level0() const
{
    return dynamic_cast<NodeObject_Z*>(LevelObject(0));
}

void Lod_Z::bind(Node_Z& node, ObjectDatas_Z* datas)
{
    // The four bounds values are the centre and the radius in object space; the node receives them
    // as a sphere moved by its world matrix.
    const Sphere local{Vec3f(bounds[0], bounds[1], bounds[2]), bounds[3]};
    TransformSphere(node.GetWorldMatrix(), local, node.bounds);
    const Object_Z* level0 = LevelObject(0);
    if (level0 == nullptr || level0->type != static_cast<uint16_t>(ObjectType::Skin))
        return;
    bool usable = true;
    // The flags go onto the level's data object itself, so whatever else shares that object sees
    // them too. An unresolved level returns null and is skipped, which is why usable is not read.
    if (const LodData_Z* data = DataOf(datas))
        if (ObjectDatas_Z* skeleton = data->LevelData(0, usable))
            skeleton->AddFlags(kSkinLevelDataFlags);
}

Handle_Z Lod_Z::FindMaterial(NameKey_Z key) const
{
    NodeObject_Z* level0 = Level0();
    // With kFlagCollideLevel0 set the answer is a null handle, whether or not level 0 knows the
    // key.
    return (flags & kFlagCollideLevel0) == 0 && level0 != nullptr ? level0->FindMaterial(key) : Handle_Z();
}

bool Lod_Z::BindMaterial(ObjectDatas_Z* datas, NameKey_Z key, Handle_Z replacement)
{
    NodeObject_Z* level0 = Level0();
    return level0 != nullptr && level0->BindMaterial(datas, key, replacement);
}

bool Lod_Z::GetPatchPoint(int32_t face, float u, float v, Vec3f& out)
{
    NodeObject_Z* level0 = Level0();
    return level0 != nullptr && level0->GetPatchPoint(face, u, v, out);
}

void Lod_Z::GetHoldInfo(const Mat4x4& world, float t, const Vec3f& hitPoint, HoldInfo& out)
{
    // Unlike the other calls passed to level 0, this one has no result to report failure with, so
    // the base class answers when there is no level 0.
    if (NodeObject_Z* level0 = Level0())
        level0->GetHoldInfo(world, t, hitPoint, out);
    else
        NodeObject_Z::GetHoldInfo(world, t, hitPoint, out);
}

void Lod_Z::ReleaseVertexBuffers(Renderer_Z& renderer)
{
    if (NodeObject_Z* level0 = Level0())
        level0->ReleaseVertexBuffers(renderer);
}

bool Lod_Z::FindNamedSphere(uint32_t key, Sphere& out) const
{
    // The first sphere with the key wins if an id occurs twice, and out is left untouched when
    // none matches.
    for (const CollisionSphere& named : spheres)
        if (named.id == key) {
            out = named.sphere;
            return true;
        }
    return false;
}

bool Lod_Z::NextCollisionSphere(uint32_t& cursor, uint32_t include, uint32_t exclude, Sphere& out) const
{
    return NextCollisionSphereOf(spheres, cursor, include, exclude, out);
}

bool Lod_Z::NextCollisionBox(uint32_t& cursor, uint32_t include, uint32_t exclude, OrientedBox& out) const
{
    return NextCollisionBoxOf(boxes, cursor, include, exclude, out);
}

// The cursor ends one past the hit, so repeating the call walks through spheres that share an id.
// For ids 5, 7, 5 and id 5, a cursor of 0 finds entry 0 and becomes 1, then finds entry 2 and
// becomes 3, then null is returned. The pointer leads into the array and lasts only until Load or
// Minimize changes it.
const CollisionSphere* Lod_Z::FindSphere(uint32_t& cursor, uint32_t id) const
{
    for (; cursor < spheres.GetCount(); ++cursor)
        if (spheres[cursor].id == id)
            return &spheres[cursor++];
    return nullptr;
}

// Steps like FindSphere, but the cursor counts boxes, so the two searches need a cursor each.
const CollisionBox* Lod_Z::FindBox(uint32_t& cursor, uint32_t id) const
{
    for (; cursor < boxes.GetCount(); ++cursor)
        if (boxes[cursor].id == id)
            return &boxes[cursor++];
    return nullptr;
}

// Counts without a cursor, so it does not disturb a walk in progress.
uint32_t Lod_Z::CountSpheres(uint32_t include, uint32_t exclude) const
{
    uint32_t n = 0;
    for (const CollisionSphere& s : spheres)
        n += LodPasses(s.mask, include, exclude) ? 1 : 0;
    return n;
}

uint32_t Lod_Z::CountBoxes(uint32_t include, uint32_t exclude) const
{
    uint32_t n = 0;
    for (const CollisionBox& b : boxes)
        n += LodPasses(b.mask, include, exclude) ? 1 : 0;
    return n;
}
