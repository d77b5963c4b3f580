/*
 * Holds the user-object factories by material type and two lists of handles: targets that have an
 * animation, and the animations to advance. The lists are not parallel, since a manual animation
 * enters only the first, so an index into one says nothing about the other. Objects may vanish
 * between calls; each loop resolves its handles anew, and Purge removes the dead ones.
 */
#include "engine/scene/MaterialManager_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/WaterHeightMap_Z.h"

namespace {

constexpr int32_t kFirstWaterType = 5;
constexpr int32_t kLastWaterType = 8;

MaterialAnim_Z* AnimationOf(Handle_Z handle)
{
    return dynamic_cast<MaterialAnim_Z*>(handle.Get());
}

} // namespace

MaterialManager_Z::MaterialManager_Z()
{
    for (int32_t type = kFirstWaterType; type <= kLastWaterType; ++type)
        RegisterUserType(type, &WaterHeightMap_Z::Create);
}

MaterialManager_Z::~MaterialManager_Z() = default;

void MaterialManager_Z::RegisterUserType(int32_t type, UserFactory factory)
{
    // The first registration of a type wins, so the constructor's entries for 5 to 8 cannot be
    // replaced later.
    for (const UserType& entry : userTypes)
        if (entry.type == type)
            return;
    userTypes.Add({type, factory});
}

MaterialUser_Z* MaterialManager_Z::CreateUser(int32_t type) const
{
    for (const UserType& entry : userTypes)
        if (entry.type == type)
            return entry.factory ? entry.factory() : nullptr;
    return nullptr;
}

void MaterialManager_Z::Append(Handle_Z* list, uint32_t& count, Handle_Z handle)
{
    // A full list keeps its length: the newest handle takes the last place.
    if (count < kMaxAnimations)
        list[count++] = handle;
    else
        list[kMaxAnimations - 1] = handle;
}

void MaterialManager_Z::AddAnimation(Handle_Z animation)
{
    const MaterialAnim_Z* anim = AnimationOf(animation);
    if (anim == nullptr || anim->target.Get() == nullptr)
        return;
    // The check runs over the targets rather than the animations, so a manual animation also
    // blocks a second one on its material.
    for (uint32_t i = 0; i < animatedCount; ++i)
        if (animatedMaterials[i] == anim->target)
            return;
    Append(animatedMaterials, animatedCount, anim->target);
    // Flags 0x10 keep an animation out of the advanced list; 0x11 let it in.
    const bool manual = (anim->flags & MaterialAnim_Z::kFlagManual) && !(anim->flags & MaterialAnim_Z::kFlagStart);
    if (!manual)
        Append(animations, animationCount, animation);
}

void MaterialManager_Z::Advance(float dt)
{
    if (pause)
        return;
    for (uint32_t i = 0; i < animationCount; ++i)
        if (MaterialAnim_Z* anim = AnimationOf(animations[i]))
            AdvanceMaterialAnim(*anim, dt);
}

void MaterialManager_Z::ResetAnimations()
{
    // Runs even while paused, unlike Advance.
    for (uint32_t i = 0; i < animationCount; ++i)
        if (MaterialAnim_Z* anim = AnimationOf(animations[i]))
            anim->Reset();
}

void MaterialManager_Z::Purge()
{
    const ClassManager_Z* classes = gData.classManager;
    const auto keep = [classes](Handle_Z handle) {
        // The marks decide what stays, so this belongs after a mark pass and before its marks are
        // cleared. Without a class manager, nothing is kept.
        const HandleManager_Z::Entry* entry = classes ? classes->FindEntry(handle) : nullptr;
        return entry != nullptr && entry->mark != HandleManager_Z::kMarkNone;
    };
    for (Handle_Z* list : {animatedMaterials, animations}) {
        uint32_t& count = list == animations ? animationCount : animatedCount;
        // Compacts in place and keeps the order: a, b, c with b unmarked becomes a, c with a count
        // of 2. Slots found earlier may therefore shift.
        uint32_t kept = 0;
        for (uint32_t i = 0; i < count; ++i)
            if (keep(list[i]))
                list[kept++] = list[i];
        count = kept;
    }
}

void MaterialManager_Z::FindAnimation(NameKey_Z key, Handle_Z& out) const
{
    // Cleared first, so a miss yields the null handle. Manual animations are not in the list
    // searched.
    out = Handle_Z();
    for (uint32_t i = 0; i < animationCount; ++i)
        if (const MaterialAnim_Z* anim = AnimationOf(animations[i]); anim && anim->GetNameKey() == key) {
            out = animations[i];
            return;
        }
}

uint32_t MaterialManager_Z::FindAnimationSlot(Handle_Z material) const
{
    for (uint32_t i = 0; i < animationCount; ++i)
        if (const MaterialAnim_Z* anim = AnimationOf(animations[i]); anim && anim->target == material)
            return i;
    // The first slot is 0 as well; a caller that must tell the cases apart has to compare that
    // slot's target.
    return 0;
}
