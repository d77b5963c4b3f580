/*
 * Runs one collision volume's animation lists through their start and pause calls and checks what
 * these do to the listed animations. The fixture links the volume to an animation that drives a
 * material's colour, so a test can read progress from the animation's time and from the colour.
 * Each list used here also holds a null handle, which the calls have to pass over.
 */
#include "engine/scene/CollisionVol_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/VolumeAnimLists.h"
#include "tests/engine/world/MaterialFixture.h"

namespace {

class VolumeAnimListsTest : public MaterialTest {
protected:
    VolumeAnimListsTest()
    {
        classes->RegisterClass("ResourceObject_Z", "AnimFrame_Z", &Construct<AnimFrame_Z>);
        volume.materialAnims.push_back(anim.GetHandle());
        volume.materialAnims.push_back(Handle_Z());   // a name that resolved to nothing
        // The keys run from black at 0 to white at 1, so the colour equals the time: at 0.5 each
        // channel is 0.5.
        anim.tracks.colour.keys.Add({0.0f, {0.0f, 0.0f, 0.0f}});
        anim.tracks.colour.keys.Add({1.0f, {1.0f, 1.0f, 1.0f}});
        anim.length = 1.0f;
    }

    // Declared before anim, whose initializer takes this material's handle.
    Material_Z& material = MakeMaterial(NameKeyOf("DOOR_GLASS"));
    MaterialAnim_Z& anim = MakeAnimation(NameKeyOf("DOOR_SHINE"), material.GetHandle(), 0);
    CollisionVol_Z volume;
};

TEST_F(VolumeAnimListsTest, ActivatingTwiceDoesNotRestartAPlayingMaterialAnimation)
{
    StartVolumeMaterialAnims(volume);
    EXPECT_NE(anim.flags & MaterialAnim_Z::kFlagPlaying, 0);
    AdvanceMaterialAnim(anim, 0.5f);
    StartVolumeMaterialAnims(volume);
    EXPECT_FLOAT_EQ(anim.time, 0.5f);
    EXPECT_FLOAT_EQ(material.colour[0], 0.5f);
}

TEST_F(VolumeAnimListsTest, AnEndedPlayOnceMaterialAnimationRestartsUnlessItMayNot)
{
    for (const bool noRestart : {false, true}) {
        // Assigning the whole word also clears the ended and playing flags left by the previous
        // round.
        anim.flags = MaterialAnim_Z::kFlagPlayOnce | (noRestart ? MaterialAnim_Z::kFlagNoRestart : 0);
        StartVolumeMaterialAnims(volume);
        // A step of 2.0 overshoots the length of 1.0, so the animation ends with its time held at
        // 1.0.
        AdvanceMaterialAnim(anim, 2.0f);
        ASSERT_NE(anim.flags & MaterialAnim_Z::kFlagEnded, 0);
        StartVolumeMaterialAnims(volume);
        EXPECT_FLOAT_EQ(anim.time, noRestart ? 1.0f : 0.0f) << noRestart;
        EXPECT_EQ(anim.flags & MaterialAnim_Z::kFlagEnded, noRestart ? MaterialAnim_Z::kFlagEnded : 0) << noRestart;
        EXPECT_FLOAT_EQ(material.colour[0], noRestart ? 1.0f : 0.0f) << "evaluated at the restart";
    }
}

TEST_F(VolumeAnimListsTest, PausingHoldsTheMaterialAnimationWhereItStands)
{
    StartVolumeMaterialAnims(volume);
    AdvanceMaterialAnim(anim, 0.25f);
    PauseVolumeMaterialAnims(volume);
    AdvanceMaterialAnim(anim, 0.25f);
    EXPECT_FLOAT_EQ(anim.time, 0.25f);
    EXPECT_EQ(anim.flags & MaterialAnim_Z::kFlagPlaying, 0);
}

TEST_F(VolumeAnimListsTest, NodeAnimationsStartWithTheVolumesDelayAtTimeZero)
{
    auto& door = Make<AnimFrame_Z>("AnimFrame_Z", NameKeyOf("DOOR_OPEN"));
    door.data.time = 3.0f;
    door.data.previousTime = 2.0f;
    volume.nodeAnims = {door.GetHandle(), Handle_Z()};
    volume.GetData().startDelay = 0.75f;
    StartVolumeNodeAnims(volume);
    EXPECT_FLOAT_EQ(door.data.time, 0.0f);
    EXPECT_FLOAT_EQ(door.data.delay, 0.75f);
    EXPECT_FLOAT_EQ(door.data.previousTime, 2.0f) << "no previous time handed over";
    // The mask covers both flags but only kPlaying may be set: a start leaves kRunning clear.
    EXPECT_EQ(door.data.flags & (AnimFrame_Z::kPlaying | AnimFrame_Z::kRunning), AnimFrame_Z::kPlaying);
}

} // namespace
