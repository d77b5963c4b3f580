#include "tests/engine/anim/SkinFixture.h"

namespace {

/// The 4x3 and 3x3 columns a palette half holds for bind pose B and current pose W.
void ExpectHalfOf(const float* half, const Mat4x4& bind, const Mat4x4& current)
{
    const Mat4x4 f = Mat4x4::Mul(Mat4x4::Invert(bind), current);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(half[column * 4 + row], f.m[row][column], 1e-5f) << "column " << column << " row " << row;
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(half[12 + column * 4 + row], f.m[row][column], 1e-5f) << "normal column " << column;
    }
}

TEST_F(SkinTest, PaletteHoldsInverseBindTimesCurrentInTheFrameIndexHalfOncePerFrame)
{
    const int32_t tete = Slot("TETE");
    const int16_t slot = skel->SlotOfBone(tete);
    ASSERT_GE(slot, 0);
    const Mat4x4 bind = skel->BindBoneOf(tete)->WorldMatrix();
    const Mat4x4 posed = Posed(0.5f, {1.0f, 2.0f, 3.0f});
    Pose(*skel->GetBoneBySlot(tete), posed);
    ++gData.frameCounter;
    context.packetFrameIndex = 1;
    skel->PrepareInstance(context);
    ExpectHalfOf(skel->PaletteHalfOfBone(tete, 1), bind, posed);
    for (int i = 0; i < SkelPc_Z::kFloatsPerHalf; ++i)
        EXPECT_EQ(skel->PaletteHalfOfBone(tete, 0)[i], 0.0f) << "the other frame's half is left alone";

    // A second skin on the skeleton in the same frame finds the palette filled.
    Pose(*skel->GetBoneBySlot(tete), Mat4x4::Identity());
    skel->PrepareInstance(context);
    ExpectHalfOf(skel->PaletteHalfOfBone(tete, 1), bind, posed);
    ++gData.frameCounter;
    context.packetFrameIndex = 0;
    skel->PrepareInstance(context);
    ExpectHalfOf(skel->PaletteHalfOfBone(tete, 0), bind, Mat4x4::Identity());
}

TEST_F(SkinTest, BindPoseInverseIsRebuiltOnlyWhileMarkedStale)
{
    const int32_t tete = Slot("TETE");
    BoneNode_Z* bind = skel->BindBoneOf(tete);
    const Mat4x4 original = bind->WorldMatrix();
    ++gData.frameCounter;
    skel->PrepareInstance(context);
    EXPECT_EQ(bind->flags & BoneNode_Z::kFlagInverseStale, 0u);
    // Moving the bind pose without the mark keeps the old inverse.
    *bind->FetchWorldMatrix() = Posed(0.0f, {5.0f, 0.0f, 0.0f});
    ++gData.frameCounter;
    skel->PrepareInstance(context);
    ExpectHalfOf(skel->PaletteHalfOfBone(tete, 0), original, skel->GetBoneBySlot(tete)->WorldMatrix());
    bind->flags |= BoneNode_Z::kFlagInverseStale;
    ++gData.frameCounter;
    skel->PrepareInstance(context);
    const Mat4x4 moved = Posed(0.0f, {5.0f, 0.0f, 0.0f});
    const float* half = skel->PaletteHalfOfBone(tete, 0);
    const Mat4x4 expected = Mat4x4::Mul(Mat4x4::Invert(moved), skel->GetBoneBySlot(tete)->WorldMatrix());
    EXPECT_NEAR(half[3], expected.m[3][0], 1e-5f);
}

TEST_F(SkinTest, BoneWithoutBindPoseHasNoSlot)
{
    // The type's bind pose comes from the first skeleton of the name: a later one with one
    // bone more has no bind pose for it.
    SkelPc_Z* larger = MakeSkeleton("RIDER", {"HIPS", "TETE", "COU", "POIDRO"});
    EXPECT_GE(larger->SlotOfBone(Slot("COU")), 0);
    EXPECT_EQ(larger->SlotOfBone(Slot("POIDRO")), -1);
    EXPECT_EQ(larger->SlotOfBone(Slot("LEFTHAND")), -1) << "a name the skeleton lacks";
    EXPECT_EQ(larger->PaletteHalfOfBone(Slot("POIDRO"), 0), nullptr);
    EXPECT_EQ(larger->BonePalette.size(), 3u);
}

TEST_F(SkinTest, SkeletonThatHidesItsSkinsMakesThemTransparentOutsideShadowPasses)
{
    skel->AddFlags(Skel_Z::kFlagHidesSkins);
    context.drawAlpha = 1.0f;
    skel->PrepareInstance(context);
    EXPECT_FLOAT_EQ(context.drawAlpha, -0.99f);
    context.drawAlpha = 1.0f;
    context.passFlags = DrawContext::kPassShadow;
    skel->PrepareInstance(context);
    EXPECT_FLOAT_EQ(context.drawAlpha, 1.0f);
}

} // namespace
