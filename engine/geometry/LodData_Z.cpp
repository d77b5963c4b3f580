/*
 * Handles the data half of a level-of-detail object: loading it, linking its keys, cloning it per
 * instance, and picking a level that can be drawn while others are still streaming. Load leaves
 * name keys in the handle fields; LinkHandles must then turn them into handles, noting in
 * unresolved the levels that failed, which LevelData reports as unusable. Level choice runs
 * through ChooseLevelOf, RequestLevelOf and LevelStateOf, which find object and data through
 * Lod_Z::LevelPair. Node and streaming calls are spread over the levels by LodDataEachLevel
 * instead.
 */
#include "engine/geometry/LodData_Z.h"

#include "engine/geometry/Lod_Z.h"
#include "engine/io/StoredArray.h"
#include "engine/io/StoredMaths.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/scene/Node_Z.h"

#include <cstring>

namespace {

/// The light word a clone's new light record starts with: the light data's own default.
constexpr uint32_t kLodDataCloneLightWord = 0;
// One of these bits is enough to keep a level out of the fallback in ChooseLevelOf. Unusable
// levels drop out by the same test, since LevelStateOf reports them as kStreamStale.
constexpr uint32_t kLodDataNotResident = BaseObject_Z::kStreamLoading | BaseObject_Z::kStreamQueued |
                                  BaseObject_Z::kStreamAbsent | BaseObject_Z::kStreamStale;

// Tells an empty slot from a broken link: a stored key of 0 does not set failed, while a nonzero
// key that ends as 0 does. Without a class manager each nonzero key therefore counts as failed.
Handle_Z LodDataLinkKey(Handle_Z stored, bool& failed)
{
    const uint32_t key = stored.Value();
    uint32_t word = key;
    if (const ClassManager_Z* classes = gData.classManager)
        classes->KeyToHandle(word);
    else
        word = 0;
    failed = key != 0 && word == 0;
    return Handle_Z(word);
}

bool LodDataReadLight(ByteReader& cursor, LodLightRecord& out)
{
    // The whole record is 92 bytes: 24 for the two vectors, 8 for words, 4 for the light word, 52
    // of parameters and 4 for the key. A shorter rest is refused before the first read.
    if (cursor.Remaining() < LodLightRecord::kStoredBytes)
        return false;
    // Read one after the other: the order of a call's arguments is the compiler's choice.
    out.position = ReadVec3(cursor);
    out.direction = ReadVec3(cursor);
    out.words[0] = cursor.ReadU32();
    out.words[1] = cursor.ReadU32();
    out.lightWord = cursor.ReadU32();
    const uint8_t* parameters = cursor.ReadSpan(LodLightRecord::kParameterBytes);
    if (parameters == nullptr)
        return false;
    std::memcpy(out.parameters, parameters, LodLightRecord::kParameterBytes);
    out.light = Handle_Z(cursor.ReadU32());
    return !cursor.Failed();
}

/// Runs hand on each level's data object with its level object: finest first, or coarsest first
/// with backwards; stops when hand answers true. The level objects are the Lod_Z's when object is
/// one, else object itself stands for every level.
template <class Hand>
void LodDataEachLevel(const LodData_Z& data, BaseObject_Z* object, bool backwards, Hand&& hand)
{
    // A null object gives a null lod and so a null level object for each level, which makes the
    // walk pass over all of them.
    const auto* lod = dynamic_cast<const Lod_Z*>(object);
    const auto count = static_cast<int32_t>(data.levelData.GetCount());
    for (int32_t n = 0; n < count; ++n) {
        // With three levels, backwards turns n = 0, 1, 2 into i = 2, 1, 0.
        const int32_t i = backwards ? count - 1 - n : n;
        bool usable = false;
        ObjectDatas_Z* levelData = data.LevelData(static_cast<uint32_t>(i), usable);
        BaseObject_Z* levelObject = lod != nullptr ? lod->LevelObject(static_cast<uint32_t>(i)) : object;
        // A level that refers back to this same data is skipped: handing it on would call the same
        // method again without end. usable needs no test, because an unresolved level also comes
        // back as null.
        if (levelData == nullptr || levelObject == nullptr || levelData == &data)
            continue;
        if (hand(*levelData, *levelObject))
            return;
    }
}

} // namespace

LodData_Z::~LodData_Z() = default;

bool LodData_Z::Load(ByteReader& cursor)
{
    // Everything is read into locals first and the members are assigned after the last read that
    // can fail, so a refused chunk leaves the old contents in place.
    const uint32_t readFlags = cursor.ReadU32();
    HandleList readLevels;
    if (cursor.Failed() || !ReadStoredWords(cursor, readLevels)) {
        LogReadFailure("level-of-detail data levels", cursor);
        return false;
    }
    const uint32_t extraKey = cursor.ReadU32();
    const uint8_t present = cursor.ReadU8();
    if (cursor.Failed()) {
        LogReadFailure("level-of-detail data extra", cursor);
        return false;
    }
    std::unique_ptr<LodLightRecord> readLight;
    if (present != 0) {
        readLight = std::make_unique<LodLightRecord>();
        if (!LodDataReadLight(cursor, *readLight)) {
            LogReadFailure("level-of-detail data light", cursor);
            return false;
        }
    }
    SetFlags(readFlags);
    levelData = std::move(readLevels);
    // Kept as long as levelData, as LevelData uses one index for both; the entries stay 0 until
    // LinkHandles knows which keys fail.
    unresolved.assign(levelData.GetCount(), 0);
    extraData = Handle_Z(extraKey);
    lightRecord = std::move(readLight);
    return true;
}

void LodData_Z::LinkHandles()
{
    ObjectDatas_Z::LinkHandles();
    // The slots must still hold name keys at this point; a second run without a Load in between
    // would look handles up as if they were keys.
    unresolved.assign(levelData.GetCount(), 0);
    for (uint32_t i = 0; i < levelData.GetCount(); ++i) {
        bool failed = false;
        levelData[i] = LodDataLinkKey(levelData[i], failed);
        unresolved[i] = failed ? 1 : 0;
    }
    // Only levels remember a failed key. The extra data and the light just end up with a null
    // handle.
    bool ignored = false;
    extraData = LodDataLinkKey(extraData, ignored);
    if (lightRecord)
        lightRecord->light = LodDataLinkKey(lightRecord->light, ignored);
}

bool LodData_Z::Mark()
{
    if (!ObjectDatas_Z::Mark())
        return false;
    MarkHandleList(levelData);
    if (BaseObject_Z* object = extraData.Get())
        object->Mark();
    return true;
}

void LodData_Z::Clone(Handle_Z& out, Handle_Z owner)
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    // The copy is made before the base Clone runs, which then receives it through out. If the new
    // object is not a LodData_Z, the work stops with out already written.
    out = classes->NewObject(NameKeyOf("LodData_Z"), GetNameKey());
    auto* copy = dynamic_cast<LodData_Z*>(out.Get());
    if (copy == nullptr)
        return;
    ObjectDatas_Z::Clone(out, owner);
    const auto* lod = dynamic_cast<const Lod_Z*>(owner.Get());
    const uint32_t count = levelData.GetCount();
    copy->levelData.SetCount(count, false);
    copy->unresolved = unresolved;
    for (uint32_t i = 0; i < count; ++i) {
        copy->levelData[i] = Handle_Z();
        // Only the level just before is compared. Handles A, A, B, A give the clones a, a, b and a
        // second, separate clone of A.
        if (i > 0 && levelData[i] == levelData[i - 1]) {
            copy->levelData[i] = copy->levelData[i - 1];
            continue;
        }
        auto* source = dynamic_cast<ObjectDatas_Z*>(levelData[i].Get());
        if (source == nullptr)
            continue;
        const Handle_Z levelOwner = lod != nullptr && i < lod->levels.GetCount() ? lod->levels[i] : owner;
        source->Clone(copy->levelData[i], levelOwner);
    }
    copy->extraData = Handle_Z();
    // Takes the clone of the first level holding the same handle, so the copy's extra data and
    // level stay one object as in the source. If no level supplies one, the extra data is cloned
    // on its own below.
    for (uint32_t i = 0; i < count && copy->extraData.IsNull(); ++i)
        if (!extraData.IsNull() && levelData[i] == extraData)
            copy->extraData = copy->levelData[i];
    if (copy->extraData.IsNull())
        if (auto* extraSource = dynamic_cast<ObjectDatas_Z*>(extraData.Get()))
            extraSource->Clone(copy->extraData, owner);
    // An owner that is not a Lod_Z counts as having no flags, so its copy gets neither the light
    // flag nor a record.
    const uint32_t ownerFlags = lod != nullptr ? lod->flags : 0;
    if ((ownerFlags & Lod_Z::kFlagCloneLight) != 0) {
        copy->AddFlags(kFlagOwnLight);
        if ((ownerFlags & Lod_Z::kFlagSharedLight) == 0) {
            copy->lightRecord = std::make_unique<LodLightRecord>();
            copy->lightRecord->words[0] = ownerFlags;
            copy->lightRecord->lightWord = kLodDataCloneLightWord;
        }
    }
}

// Null has two meanings here, told apart by usable: past the end, or an object of another class,
// leaves it true, and a key that failed to link makes it false. Lod_Z::LevelPair relies on this
// difference.
ObjectDatas_Z* LodData_Z::LevelData(uint32_t i, bool& usable) const
{
    usable = true;
    if (i >= levelData.GetCount())
        return nullptr;
    if (i < unresolved.size() && unresolved[i] != 0) {
        usable = false;
        return nullptr;
    }
    return dynamic_cast<ObjectDatas_Z*>(levelData[i].Get());
}

bool LodData_Z::RequestLevelOf(const Lod_Z& lod, const LodData_Z* data, int32_t i, float priority)
{
    Object_Z* object = nullptr;
    ObjectDatas_Z* levelData = nullptr;
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (i < 0 || !lod.LevelPair(data, static_cast<uint32_t>(i), object, levelData))
        return false;
    if (levelData != nullptr)
        return levelData->RequestStreamOf(*object, priority);
    return object->RequestStream(priority) != nullptr;
}

uint32_t LodData_Z::LevelStateOf(const Lod_Z& lod, const LodData_Z* data, int32_t i)
{
    Object_Z* object = nullptr;
    ObjectDatas_Z* levelData = nullptr;
    if (i < 0 || !lod.LevelPair(data, static_cast<uint32_t>(i), object, levelData))
        return kStreamStale;
    return levelData != nullptr ? levelData->GetStreamStateOf(*object) : object->GetStreamState();
}

int32_t LodData_Z::ChooseLevelOf(const Lod_Z& lod, const LodData_Z* data, int32_t wanted, int32_t first,
                                 int32_t last, float d)
{
    // This request is made even when a fallback is drawn in the end, so the wanted level is asked
    // for on each call.
    if (RequestLevelOf(lod, data, wanted, d))
        return wanted;
    // The finest level of each kind wins: streamed in first, then resident by other means.
    int32_t streamed = -1;
    int32_t other = -1;
    // Going from last down to first lets a finer level overwrite a coarser one. With wanted 1
    // still loading, levels 3 and 0 resident by other means and level 2 streamed in, other ends as
    // 0 and streamed as 2, and 2 is chosen.
    for (int32_t i = last; i >= first; --i) {
        const uint32_t state = LevelStateOf(lod, data, i);
        if ((state & kLodDataNotResident) != 0)
            continue;
        if ((state & kStreamPresent) != 0)
            streamed = i;
        else
            other = i;
    }
    const int32_t choice = streamed >= 0 ? streamed : other;
    // The wanted level was already refused above, so finding it again is no fallback; -1 tells the
    // caller there is no level to use.
    if (choice < 0 || choice == wanted)
        return -1;
    return RequestLevelOf(lod, data, choice, d) ? choice : -1;
}

bool LodData_Z::RequestLevel(const Lod_Z& lod, int32_t i, float priority)
{
    return RequestLevelOf(lod, this, i, priority);
}

uint32_t LodData_Z::LevelState(const Lod_Z& lod, int32_t i)
{
    return LevelStateOf(lod, this, i);
}

int32_t LodData_Z::ChooseLevel(const Lod_Z& lod, int32_t wanted, int32_t first, int32_t last, float d)
{
    return ChooseLevelOf(lod, this, wanted, first, last, d);
}

int32_t LodData_Z::QueryA(Object_Z* object, int32_t levelWord, int32_t level, float second, float distance)
{
    const auto* lod = dynamic_cast<const Lod_Z*>(object);
    if (lod == nullptr)
        return -1;
    // second carries a level index as a float, and the cast drops any fraction.
    return ChooseLevel(*lod, levelWord, level, static_cast<int32_t>(second), distance);
}

void LodData_Z::SetLightFrame(const Vec3f& position, const Vec3f& direction)
{
    if (!lightRecord)
        return;
    lightRecord->position = position;
    lightRecord->direction = direction;
}

void LodData_Z::AttachToNode(Node_Z* node, Object_Z* object, int32_t index)
{
    LodDataEachLevel(*this, object, false, [&](ObjectDatas_Z& levelData, BaseObject_Z& levelObject) {
        levelData.AttachToNode(node, dynamic_cast<Object_Z*>(&levelObject), index);
        // False keeps the walk going, so no level cuts off the ones after it.
        return false;
    });
}

void LodData_Z::SetOwner(Object_Z* object, uint32_t value)
{
    LodDataEachLevel(*this, object, true, [&](ObjectDatas_Z& levelData, BaseObject_Z& levelObject) {
        levelData.SetOwner(dynamic_cast<Object_Z*>(&levelObject), value);
        return false;
    });
}

bool LodData_Z::RequestStreamOf(BaseObject_Z& object, float priority)
{
    bool resident = true;
    LodDataEachLevel(*this, &object, false, [&](ObjectDatas_Z& levelData, BaseObject_Z& levelObject) {
        // The request stands left of the && on purpose: the other way round, the first level not
        // resident would keep the later ones from being asked for. With no levels to ask, the
        // answer stays true.
        resident = levelData.RequestStreamOf(levelObject, priority) && resident;
        return false;
    });
    return resident;
}

uint32_t LodData_Z::GetStreamStateOf(BaseObject_Z& object)
{
    // Plainly resident is kStreamReady here: the walk stops at the first level that says more.
    uint32_t state = kStreamReady;
    LodDataEachLevel(*this, &object, false, [&](ObjectDatas_Z& levelData, BaseObject_Z& levelObject) {
        // Levels answering ready, loading, absent give loading: the second answer ends the walk
        // and the third level is not asked.
        state = levelData.GetStreamStateOf(levelObject);
        return state != kStreamReady;
    });
    return state;
}

void LodData_Z::HandExtraToAgent(DrawContext& context) const
{
    const Node_Z* node = context.currentNode;
    MoverAgentLink* agents = ObjectMove_Z::agentLink;
    // Each part is needed: the node supplies the owner handle, agentLink does the hand-off, and an
    // extra handle without an object leaves nothing to pass on.
    if ((GetFlags() & kFlagKeepExtra) != 0 || node == nullptr || agents == nullptr || extraData.Get() == nullptr)
        return;
    agents->HandDrawExtra(node->ownerHandle, context, extraData);
}
