/*
 * Answers lookups by name key over the lists of loaded libraries and marks those libraries and the
 * default resources for the handle check. The constructor makes and sets up the defaults;
 * libraries and world references join and leave the lists later. The searches walk a list front to
 * back, skip entries whose object is gone or of another class, and stop at the first live find, so
 * list order decides between two libraries with the same key. MarkStage spreads the marking over
 * several calls, its answer being the next step to pass.
 */
#include "engine/world/SystemDatas_Z.h"

#include "engine/maths/BoundingSphere.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/GameObj_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/WorldRef_Z.h"

#include <cmath>
#include <string>

namespace {

constexpr uint16_t kAnyType = 0;
constexpr uint16_t kStreamingInterrogationType = 6;

// A handle whose object is gone, or is not a GameObj_Z, makes the cast give null and so counts as
// a library without the key.
Handle_Z FindInGameLibrary(Handle_Z library, NameKey_Z key, uint16_t type)
{
    const auto* objects = dynamic_cast<const GameObj_Z*>(library.Get());
    return objects ? objects->Find(key, type) : Handle_Z();
}

Handle_Z FindInLibraries(const HandleList& list, NameKey_Z key, uint16_t type)
{
    for (const Handle_Z library : list)
        if (const Handle_Z found = FindInGameLibrary(library, key, type); found.Get() != nullptr)
            return found;
    return Handle_Z();
}

Handle_Z FindByOwnKey(const HandleList& list, NameKey_Z key)
{
    for (const Handle_Z entry : list)
        if (const BaseObject_Z* object = entry.Get(); object && object->GetNameKey() == key)
            return entry;
    return Handle_Z();
}

bool Contains(const HandleList& list, Handle_Z handle)
{
    for (const Handle_Z entry : list)
        if (entry == handle)
            return true;
    return false;
}

void MarkOf(Handle_Z handle)
{
    if (ClassManager_Z* classes = gData.classManager)
        classes->MarkObjectOfHandle(handle);
}

// The node of a world reference carrying an object with that key, or null.
Node_Z* FindWorldRefNode(const SystemDatas_Z& data, NameKey_Z key)
{
    return dynamic_cast<Node_Z*>(data.FindInWorldRefs(key, kAnyType).Get());
}

} // namespace

// The objects must exist before the two set-ups run, since these skip a handle that does not
// resolve.
SystemDatas_Z::SystemDatas_Z()
{
    MakeDefaults();
    SetUpDefaultMaterials();
    SetUpDefaultLights();
}

SystemDatas_Z::~SystemDatas_Z()
{
    lookupCache.Clear();
}

// A reference without a live root node is passed over. The found object is checked as well, so a
// dead hit lets the next reference try.
Handle_Z SystemDatas_Z::FindInWorldRefs(NameKey_Z key, uint16_t type) const
{
    for (const Handle_Z entry : worldRefs) {
        const auto* reference = dynamic_cast<const WorldRef_Z*>(entry.Get());
        auto* root = reference ? dynamic_cast<Node_Z*>(reference->resources.root.Get()) : nullptr;
        Handle_Z found;
        if (root && root->FindByObjectKeyShallow(key, found, type, false) && found.Get() != nullptr)
            return found;
    }
    return Handle_Z();
}

Handle_Z SystemDatas_Z::FindLibObject(NameKey_Z key, uint16_t type) const
{
    if (const Handle_Z found = FindInWorldRefs(key, type))
        return found;
    if (const Handle_Z found = FindInLibraries(worldLibraries, key, type))
        return found;
    return FindInLibraries(objectLibraries, key, type);
}

// For a key held by both kinds the object library wins here, the reverse of FindLibObject; world
// references are not searched.
Handle_Z SystemDatas_Z::FindLibObjectAny(NameKey_Z key, uint16_t type) const
{
    if (const Handle_Z found = FindInLibraries(objectLibraries, key, type))
        return found;
    return FindInLibraries(worldLibraries, key, type);
}

Handle_Z SystemDatas_Z::FindInLibrary(Handle_Z library, NameKey_Z key, uint16_t type) const
{
    return FindInGameLibrary(library, key, type);
}

Handle_Z SystemDatas_Z::FindLibResource(NameKey_Z key, uint32_t value) const
{
    for (const HandleList* list : {&worldLibraries, &objectLibraries})
        for (const Handle_Z library : *list)
            if (const auto* objects = dynamic_cast<const GameObj_Z*>(library.Get()))
                if (const Handle_Z found = objects->FindVariant(key, value); found.Get() != nullptr)
                    return found;
    return Handle_Z();
}

Handle_Z SystemDatas_Z::FindMaterial(NameKey_Z key) const
{
    for (const Handle_Z library : materialLibraries)
        if (const auto* materials = dynamic_cast<const MaterialObj_Z*>(library.Get()))
            if (const Handle_Z found = materials->Find(key); found.Get() != nullptr)
                return found;
    Handle_Z animation;
    if (const MaterialManager_Z* manager = gData.materialManager)
        manager->FindAnimation(key, animation);
    return animation;
}

Handle_Z SystemDatas_Z::FindMaterialInGroups(uint32_t groupKey, NameKey_Z key) const
{
    for (const Handle_Z library : materialLibraries)
        if (const auto* materials = dynamic_cast<const MaterialObj_Z*>(library.Get()))
            if (const Handle_Z found = materials->FindInGroups(groupKey, key); found.Get() != nullptr)
                return found;
    return Handle_Z();
}

Handle_Z SystemDatas_Z::FindMaterialLib(NameKey_Z key) const
{
    return FindByOwnKey(materialLibraries, key);
}

bool SystemDatas_Z::IsMaterialLibLoaded(std::string_view name) const
{
    std::string path = "DB:>";
    path += name;
    for (char& c : path)
        if (c == '>')
            c = '\\';
    return FindByOwnKey(materialLibraries, ComputeNameKey(0, path)).Get() != nullptr;
}

Handle_Z SystemDatas_Z::FindRtcLib(NameKey_Z key) const
{
    return FindByOwnKey(rtcLibraries, key);
}

// The answer is a position in fonts: entries that no longer resolve are skipped but still counted.
int32_t SystemDatas_Z::FindFont(NameKey_Z key) const
{
    for (uint32_t i = 0; i < fonts.GetCount(); ++i)
        if (const BaseObject_Z* font = fonts[i].Get(); font && font->GetNameKey() == key)
            return static_cast<int32_t>(i);
    return -1;
}

// A world reference's node wins over a library object with the same key. Its sphere is merged with
// those of the nodes collected below it, while a library object answers with its own fourth bounds
// value. -1 means that neither was found.
float SystemDatas_Z::GetLibObjectRadius(NameKey_Z key) const
{
    if (Node_Z* node = FindWorldRefNode(*this, key)) {
        Sphere merged = node->bounds;
        HandleList subtree;
        if (node->firstChild)
            node->firstChild->CollectHandles(subtree, true);
        for (const Handle_Z handle : subtree)
            if (const auto* below = dynamic_cast<Node_Z*>(handle.Get()))
                MergeBoundingSphere(below->bounds, merged);
        return merged.radius;
    }
    if (const auto* object = dynamic_cast<const Object_Z*>(FindLibObject(key, kAnyType).Get()))
        return object->bounds[3];
    return -1.0f;
}

// With horizontal at 90 degrees, vertical 0 and a default of 60 degrees, the ratio is tan(45) /
// tan(30) = 1 / 0.577 = 1.73. The default must itself be above 0, as its tangent is then the
// divisor.
float ComputeFovRatio(float defaultAngle, float horizontal, float vertical)
{
    const float v = vertical * 0.5f > 0.0f ? vertical : defaultAngle;
    return std::tan(horizontal * 0.5f) / std::tan(v * 0.5f);
}

float SystemDatas_Z::GetLibObjectViewDistance(NameKey_Z key, float fovRatio) const
{
    const auto* object = dynamic_cast<const Object_Z*>(FindLibObject(key, kAnyType).Get());
    // A ratio of 0 or less is refused before it can divide. A fade distance of 100 gives 50 at
    // ratio 2 and 200 at ratio 0.5.
    if (object == nullptr || object->fadeDistance <= 0.0f || fovRatio <= 0.0f)
        return -1.0f;
    return object->fadeDistance / fovRatio;
}

// Joins the flags of the node and of those collected below it: 0x1 on the node and 0x4 on a child
// answer 0x5. An unknown key answers 0, just as clear flags do.
uint32_t SystemDatas_Z::GetLibObjectFlags(NameKey_Z key) const
{
    if (Node_Z* node = FindWorldRefNode(*this, key)) {
        uint32_t flags = node->flags;
        HandleList subtree;
        if (node->firstChild)
            node->firstChild->CollectHandles(subtree, true);
        for (const Handle_Z handle : subtree)
            if (const auto* below = dynamic_cast<Node_Z*>(handle.Get()))
                flags |= below->flags;
        return flags;
    }
    if (const auto* object = dynamic_cast<const Object_Z*>(FindLibObject(key, kAnyType).Get()))
        return object->flags;
    return 0;
}

// Called when a library joins the lists; asks this one library for the placeholder. While the
// present placeholder resolves it is kept, so a later library cannot replace it; once it is gone,
// the next library added is asked.
void SystemDatas_Z::LookUpStreamingInterrogation(Handle_Z library)
{
    lookupCache.Clear();
    if (streamingInterrogation.Get() == nullptr)
        streamingInterrogation =
            FindInGameLibrary(library, NameKeyOf("STREAMING_INTERROGATION"), kStreamingInterrogationType);
}

void SystemDatas_Z::AddWorldLibrary(Handle_Z library)
{
    worldLibraries.Add(library);
    LookUpStreamingInterrogation(library);
}

// Takes out the first equal entry and returns at once, as count and positions have changed.
// AddWorldLibrary does not look for duplicates, so a library added twice needs two removals.
void SystemDatas_Z::RemoveWorldLibrary(Handle_Z library)
{
    lookupCache.Clear();
    for (uint32_t i = 0; i < worldLibraries.GetCount(); ++i)
        if (worldLibraries[i] == library) {
            worldLibraries.RemoveAt(i);
            return;
        }
}

void SystemDatas_Z::AddWorldRef(Handle_Z reference)
{
    if (reference.Get() != nullptr && !Contains(worldRefs, reference))
        worldRefs.Add(reference);
}

// The marks keep these objects through the handle check, so a new handle member of the class has
// to be added to this list.
void SystemDatas_Z::MarkSingles()
{
    for (const Handle_Z reference : worldRefs)
        MarkOf(reference);
    for (const Handle_Z handle :
         {shadowHandle, BloomMaterial, StencilMaterial, SonarMaterial, DefaultMaterial, DefaultMaterialAnim,
          DefaultAdditiveMaterial, WhiteTexture, BlackMaterial, BlackTexture, BloomTexture, RadialMBlurMaterial,
          OverdrawMaterial, optionalMaterial, FlashMaterial, spareHandles[0], spareHandles[1], spareHandles[2],
          streamingInterrogation, DefaultSunLight, DefaultSkyLight, LightMaterial})
        MarkOf(handle);
}

// Steps number the entries of the five lists in heads one after another, then add one for each
// world reference. With 3 entries and 2 references the total is 5: steps 0 to 2 mark one entry
// each, step 3 marks the single handles and the references, step 4 marks those again and answers
// -1. Without references, step 2 marks the last entry and the single handles together.
int32_t SystemDatas_Z::MarkStage(int32_t step)
{
    const HandleList* heads[] = {&worldLibraries, &objectLibraries, &materialLibraries, &fonts, &rtcLibraries};
    int32_t headCount = 0;
    for (const HandleList* list : heads)
        headCount += static_cast<int32_t>(list->GetCount());
    const int32_t total = headCount + static_cast<int32_t>(worldRefs.GetCount());

    int32_t number = 0;
    for (const HandleList* list : heads)
        for (const Handle_Z entry : *list) {
            if (step == -1 || step == number)
                MarkOf(entry);
            ++number;
        }
    // The single handles are marked at the head count's step and, so that a staged pass always
    // marks the defaults and always ends, at its last step too (also when the lists have shrunk
    // since the pass began).
    const bool last = step != -1 && step + 1 >= total;
    if (step == -1 || step == headCount || last)
        MarkSingles();
    if (last || step + 1 == total)
        return -1;
    return step + 1;
}

void SystemDatas_Z::Minimize()
{
    worldLibraries.ShrinkToFit();
    objectLibraries.ShrinkToFit();
    materialLibraries.ShrinkToFit();
}
