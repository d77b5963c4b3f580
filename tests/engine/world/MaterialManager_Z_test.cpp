/*
 * Checks the manager that keeps a list of animated materials and a list of animations, and that
 * creates user objects by material type. AddAnimation fills the lists, ResetAnimations, Advance
 * and Pause act on the registered animations, and Purge removes entries whose objects are gone.
 * The two lists can differ in length, because a manual animation enters its material only.
 */
#include "engine/scene/MaterialManager_Z.h"

#include "engine/scene/WaterHeightMap_Z.h"
#include "tests/engine/world/MaterialFixture.h"

#include <gtest/gtest.h>

TEST_F(MaterialTest, TheManagerRegistersTheWaterTypesOnce)
{
    ASSERT_EQ(materials.GetUserTypes().GetCount(), 4u);
    // Type 5 is already registered, so this call changes nothing. The null function is not stored
    // either, as CreateUser(5) still works below.
    materials.RegisterUserType(5, nullptr);
    EXPECT_EQ(materials.GetUserTypes().GetCount(), 4u);
    for (int32_t type : {5, 6, 7, 8}) {
        MaterialUser_Z* user = materials.CreateUser(type);
        EXPECT_NE(dynamic_cast<WaterHeightMap_Z*>(user), nullptr);
        // CreateUser passes ownership to the caller.
        delete user;
    }
    // A type without a registration gives null.
    EXPECT_EQ(materials.CreateUser(4), nullptr);
}

TEST_F(MaterialTest, ASecondAnimationOfOneMaterialIsIgnored)
{
    const Handle_Z target = MakeMaterial(1).GetHandle();
    const Handle_Z first = MakeAnimation(10, target, 0).GetHandle();
    const Handle_Z second = MakeAnimation(11, target, 0).GetHandle();
    materials.AddAnimation(first);
    // The target already has an animation, so the first one stays and neither list grows.
    materials.AddAnimation(second);
    EXPECT_EQ(materials.GetAnimatedMaterialCount(), 1u);
    ASSERT_EQ(materials.GetAnimationCount(), 1u);
    EXPECT_EQ(materials.GetAnimation(0), first);

    // Without a live target nothing is registered; a manual one registers only its material.
    materials.AddAnimation(MakeAnimation(12, Handle_Z(), 0).GetHandle());
    const Handle_Z other = MakeMaterial(2).GetHandle();
    materials.AddAnimation(MakeAnimation(13, other, MaterialAnim_Z::kFlagManual).GetHandle());
    EXPECT_EQ(materials.GetAnimatedMaterialCount(), 2u);
    EXPECT_EQ(materials.GetAnimationCount(), 1u);

    Handle_Z found;
    materials.FindAnimation(10, found);
    EXPECT_EQ(found, first);
    // A failed search clears the output: it held the first handle from the search above and must
    // now be null.
    materials.FindAnimation(12, found);
    EXPECT_TRUE(found.IsNull());
    EXPECT_EQ(materials.FindAnimationSlot(target), 0u);
}

TEST_F(MaterialTest, AdvanceAndResetDriveThePlayingAnimations)
{
    // The extra 0x80 bit is there to show that a reset drops it, while auto-start is kept and
    // playing is added.
    MaterialAnim_Z& looping = MakeAnimation(10, MakeMaterial(1).GetHandle(), MaterialAnim_Z::kFlagAutoStart | 0x80);
    looping.length = 2.0f;
    MaterialAnim_Z& still = MakeAnimation(11, MakeMaterial(2).GetHandle(), 0);
    still.length = 2.0f;
    materials.AddAnimation(looping.GetHandle());
    materials.AddAnimation(still.GetHandle());

    materials.ResetAnimations();
    EXPECT_EQ(looping.flags, MaterialAnim_Z::kFlagAutoStart | MaterialAnim_Z::kFlagPlaying);
    EXPECT_EQ(still.flags, 0);
    materials.Advance(2.5f);
    // The 2.5 wraps over the length of 2 to 0.5; the animation without auto-start does not move.
    EXPECT_FLOAT_EQ(looping.time, 0.5f);
    EXPECT_FLOAT_EQ(still.time, 0.0f);
    materials.Pause();
    materials.Advance(1.0f);
    EXPECT_FLOAT_EQ(looping.time, 0.5f);
}

TEST_F(MaterialTest, PurgeDropsTheHandlesOfDeletedObjects)
{
    const Handle_Z keptMaterial = MakeMaterial(1).GetHandle();
    const Handle_Z kept = MakeAnimation(10, keptMaterial, 0).GetHandle();
    const Handle_Z goneMaterial = MakeMaterial(2).GetHandle();
    const Handle_Z gone = MakeAnimation(11, goneMaterial, 0).GetHandle();
    // The doomed animation goes in first, so the purge has to bring the surviving entry down to
    // slot 0.
    materials.AddAnimation(gone);
    materials.AddAnimation(kept);
    // The marker runs during the handle check and names what must survive; the unmarked animation
    // is deleted. It captures the handle by value and is removed again so that teardown can delete
    // everything.
    classes->SetMarker(HandleCheckStage::Material, [kept](HandleManager_Z& h) { h.MarkObjectOfHandle(kept); });
    classes->CheckHandles();
    classes->SetMarker(HandleCheckStage::Material, {});
    ASSERT_EQ(classes->Resolve(gone), nullptr);

    // The marks are rebuilt before the purge. The kept material is not marked directly, yet its
    // entry has to remain along with its animation's.
    classes->ClearMarks();
    classes->MarkObjectOfHandle(kept);
    materials.Purge();
    ASSERT_EQ(materials.GetAnimationCount(), 1u);
    EXPECT_EQ(materials.GetAnimation(0), kept);
    ASSERT_EQ(materials.GetAnimatedMaterialCount(), 1u);
    EXPECT_EQ(materials.GetAnimatedMaterial(0), keptMaterial);
}

TEST_F(MaterialTest, FullListsOverwriteTheirLastEntry)
{
    // Two more than fit: both extra animations land in the last slot, one over the other, so the
    // one with the highest key is left there and the count stays at the maximum.
    for (uint32_t i = 0; i < MaterialManager_Z::kMaxAnimations + 2; ++i) {
        const Handle_Z target = MakeMaterial(1000 + i).GetHandle();
        materials.AddAnimation(MakeAnimation(5000 + i, target, 0).GetHandle());
    }
    EXPECT_EQ(materials.GetAnimationCount(), MaterialManager_Z::kMaxAnimations);
    Handle_Z last;
    materials.FindAnimation(5000 + MaterialManager_Z::kMaxAnimations + 1, last);
    EXPECT_EQ(materials.GetAnimation(MaterialManager_Z::kMaxAnimations - 1), last);
}
