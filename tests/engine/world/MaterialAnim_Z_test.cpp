/*
 * Checks material animations: key tracks are sampled at a time and the results written straight
 * into the target material. Play, AdvanceMaterialAnim and StepAndPause move the time and the state
 * flags, while Evaluate samples at a given time without them. The payload test follows the order
 * load, link, reset, since the stored form names its material and bitmaps by key and those become
 * handles only on linking. The tests share one material and one animation aimed at it, made afresh
 * for each test.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tests/engine/world/MaterialFixture.h"

#include <vector>

namespace {

class MaterialAnimTest : public MaterialTest {
protected:
    // Declared before the animation because members are initialised in this order and the
    // animation takes this material's handle. The base constructor has registered both classes by
    // then.
    Material_Z& material = MakeMaterial(NameKeyOf("GLASS"));
    MaterialAnim_Z& anim = MakeAnimation(NameKeyOf("SHINE"), material.GetHandle(), 0);

    void AddColourKeys()
    {
        // Black at 0 and (1, 0.5, 0.25) at 1, so an interpolated sample at time t gives red t and
        // green t / 2.
        anim.tracks.colour.keys.Add({0.0f, {0.0f, 0.0f, 0.0f}});
        anim.tracks.colour.keys.Add({1.0f, {1.0f, 0.5f, 0.25f}});
    }
};

TEST_F(MaterialAnimTest, APlayOnceAnimationStaysEndedUntilPlayedAgain)
{
    AddColourKeys();
    anim.length = 1.0f;
    anim.flags = MaterialAnim_Z::kFlagPlayOnce;
    anim.Play(0.25f);
    EXPECT_FLOAT_EQ(material.colour[0], 0.25f) << "play samples at once";
    // 0.25 + 2 passes the length of 1; a play-once animation is held at its end, swaps the playing
    // flag for the ended one and ignores later advances.
    AdvanceMaterialAnim(anim, 2.0f);
    EXPECT_FLOAT_EQ(anim.time, 1.0f);
    EXPECT_EQ(anim.flags & (MaterialAnim_Z::kFlagEnded | MaterialAnim_Z::kFlagPlaying), MaterialAnim_Z::kFlagEnded);
    AdvanceMaterialAnim(anim, 0.5f);
    EXPECT_FLOAT_EQ(anim.time, 1.0f) << "not advanced any more";
    anim.Play(0.5f);
    EXPECT_FLOAT_EQ(anim.time, 0.5f);
    EXPECT_EQ(anim.flags & MaterialAnim_Z::kFlagEnded, 0);

    // Runs to the end again first, because the no-restart flag is tested on an animation that has
    // already ended.
    AdvanceMaterialAnim(anim, 2.0f);
    anim.flags |= MaterialAnim_Z::kFlagNoRestart;
    anim.Play(0.0f);
    EXPECT_FLOAT_EQ(anim.time, 1.0f) << "no restart once ended";
    EXPECT_EQ(anim.flags & MaterialAnim_Z::kFlagPlaying, 0);
}

TEST_F(MaterialAnimTest, ALoopWrapsAsOftenAsNeededButNeverOverNoLength)
{
    anim.length = 1.0f;
    anim.flags = MaterialAnim_Z::kFlagPlaying;
    // Two whole lengths are taken off in one step: 2.25 becomes 0.25.
    AdvanceMaterialAnim(anim, 2.25f);
    EXPECT_FLOAT_EQ(anim.time, 0.25f);
    // With no length there is nothing to wrap by; the time goes to 0 and the animation still
    // counts as playing.
    anim.length = 0.0f;
    AdvanceMaterialAnim(anim, 1.0f);
    EXPECT_FLOAT_EQ(anim.time, 0.0f);
    EXPECT_NE(anim.flags & MaterialAnim_Z::kFlagPlaying, 0);
    anim.StepAndPause(0.5f);
    EXPECT_EQ(anim.flags & MaterialAnim_Z::kFlagPlaying, 0);
}

TEST_F(MaterialAnimTest, StepTracksHoldTheEarlierKey)
{
    anim.tracks.mode.Add({0.0f, 3u});
    anim.tracks.mode.Add({1.0f, 9u});
    struct Case {
        float t;
        int32_t mode;
    };
    // Between keys the earlier value holds without blending, and past the last key the last value
    // holds. Going back from 4 to 0 shows that the result does not depend on the time sampled
    // before.
    for (const Case& c : {Case{0.5f, 3}, Case{1.0f, 9}, Case{4.0f, 9}, Case{0.0f, 3}}) {
        anim.Evaluate(c.t);
        EXPECT_EQ(material.param56, c.mode) << c.t;
    }
}

TEST_F(MaterialAnimTest, ColourTracksRefreshTheTextureMatrixButNotTheLayers)
{
    AddColourKeys();
    material.layers[0] = MakeBitmap(NameKeyOf("TEX"), 0).GetHandle();
    // Layer 0 has a bitmap while its mask bit is cleared by hand, so the bit returns only if the
    // layers are recomputed.
    material.layerMask = 0;
    material.scaleU = 2.0f;
    material.scaleV = 1.0f;
    anim.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(material.colour[1], 0.25f);
    EXPECT_FLOAT_EQ(material.uvM00, 2.0f) << "texture matrix recomputed";
    EXPECT_EQ(material.layerMask, 0) << "layers not recomputed";
    // Opacity keys hold fixed-point values, hence the conversion. Opacity also decides the
    // material's transparency class, which is worked out together with the layer mask.
    anim.tracks.opacity.keys.Add({0.0f, KeyTrack_ToFixed(0.5f), 0});
    anim.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(material.opacity, 0.5f);
    EXPECT_EQ(material.layerMask, 1) << "an opacity track recomputes them";
}

TEST_F(MaterialAnimTest, SecondParametersScaleTheirThirdComponent)
{
    anim.tracks.params2.keys.Add({0.0f, {1.0f, 2.0f, 50.0f, 4.0f}});
    anim.tracks.offset.keys.Add({0.0f, {0.25f, 0.75f}});
    anim.Evaluate(3.0f);
    // The third component is stored a hundred times larger: 50 becomes 0.5. The fourth passes
    // through unchanged.
    EXPECT_FLOAT_EQ(material.factor3, 0.5f);
    EXPECT_FLOAT_EQ(material.factor4, 4.0f);
    EXPECT_FLOAT_EQ(material.scrollV, 0.75f);
}

TEST_F(MaterialAnimTest, APayloadLoadsLinksAndClones)
{
    MaterialAnim_Z::Payload payload;
    // Before linking, the handle carries the bitmap's name key rather than a live object.
    payload.tracks.bitmaps.Add({0.5f, Handle_Z(NameKeyOf("TEX"))});
    payload.tracks.colour.flags = kKeyTrackStep;
    payload.tracks.colour.keys.Add({0.0f, {0.1f, 0.2f, 0.3f}});
    payload.tracks.renderFlags.Add({0.0f, 0x10u});
    payload.materialKey = NameKeyOf("GLASS");
    payload.length = 2.0f;
    payload.flags = MaterialAnim_Z::kFlagAutoStart;
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    MaterialAnim_Z::WritePayload(writer, payload);

    MaterialAnim_Z& loaded = MakeAnimation(NameKeyOf("LOADED"), Handle_Z(), 0);
    std::vector<uint8_t> shortBytes(bytes.begin(), bytes.end() - 1);
    ByteReader shortCursor(shortBytes.data(), shortBytes.size());
    // A payload one byte short is refused, and the tracks stay as they were.
    EXPECT_FALSE(loaded.Load(shortCursor));
    EXPECT_EQ(loaded.tracks.bitmaps.GetCount(), 0u) << "unchanged";
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.Load(cursor));
    // The bitmap is made after loading but before linking, which is early enough because its key
    // is looked up by LinkHandles.
    const Bitmap_Z& bitmap = MakeBitmap(NameKeyOf("TEX"), 0);
    loaded.LinkHandles();
    EXPECT_EQ(loaded.target, material.GetHandle());
    EXPECT_EQ(loaded.tracks.bitmaps[0].bitmap, bitmap.GetHandle());
    EXPECT_EQ(loaded.tracks.colour.flags, kKeyTrackStep);
    // Reset starts an auto-start animation and samples it at the beginning, ahead of the only
    // bitmap key at 0.5.
    loaded.Reset();
    EXPECT_NE(loaded.flags & MaterialAnim_Z::kFlagPlaying, 0) << "auto-start";
    EXPECT_EQ(material.layers[0], bitmap.GetHandle()) << "before the first key: the last key's bitmap";

    Handle_Z copyHandle;
    loaded.Clone(copyHandle);
    auto* copy = classes.Get<MaterialAnim_Z>(copyHandle);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNameKey(), loaded.GetNameKey());
    // The clone gets a live material of its own, so playing the copy does not alter the source's
    // material.
    EXPECT_NE(copy->target, loaded.target);
    ASSERT_NE(classes.Get<Material_Z>(copy->target), nullptr);
    EXPECT_EQ(copy->tracks.bitmaps.GetCount(), 0u) << "the bitmap track is not copied";
    EXPECT_EQ(copy->tracks.colour.keys.GetCount(), 1u);
    EXPECT_FLOAT_EQ(copy->length, 2.0f);
    EXPECT_EQ(copy->flags, loaded.flags);
}

TEST_F(MaterialAnimTest, QueriesSeeTheMaterialAndTheStepKeys)
{
    EXPECT_EQ(anim.GetRenderFlagUnion(), 0u) << "no render-flag keys";
    material.flags = 0x1;
    anim.tracks.renderFlags.Add({0.0f, 0x4u});
    anim.tracks.mode.Add({0.0f, 0x100u});
    // The union joins the material's own flags with those of the keys: 0x1 | 0x4 = 0x5. Without
    // keys it was 0.
    EXPECT_EQ(anim.GetRenderFlagUnion(), 0x5u);
    EXPECT_TRUE(anim.TestRenderFlags(0x4));
    EXPECT_FALSE(anim.TestRenderFlags(0x8));
    EXPECT_TRUE(anim.TestModeFlags(0x100));
    material.scaleU = material.scaleV = 1.0f;
    material.rotation = 0.0f;
    EXPECT_TRUE(anim.HasIdentityTransform());
    // One rotation key is enough to end the identity, even though the material's own rotation is
    // still 0.
    anim.tracks.rotation.keys.Add({0.0f, KeyTrack_ToFixed(0.5f), 0});
    EXPECT_FALSE(anim.HasIdentityTransform());
    AddColourKeys();
    // Freezing empties the colour and rotation tracks but keeps the step keys, adding bits to
    // their values: 0x4 becomes 0x84 and 0x100 becomes 0x900.
    anim.FreezeToSteps();
    EXPECT_EQ(anim.tracks.colour.keys.GetCount(), 0u);
    EXPECT_EQ(anim.tracks.rotation.keys.GetCount(), 0u);
    EXPECT_EQ(material.flags & MaterialAnim_Z::kFrozenRenderFlag, MaterialAnim_Z::kFrozenRenderFlag);
    EXPECT_EQ(anim.tracks.renderFlags[0].value, 0x84u);
    EXPECT_EQ(anim.tracks.mode[0].value, 0x900u);
}

} // namespace
