/*
 * Checks the tweak variables that a renderer registers with the global variable manager while it
 * is built and removes when it is destroyed. A table of names, ranges and defaults is the
 * reference, and lookups go by full path. The fixture fills the manager's global slot before a
 * test body creates its renderer, an order the registration depends on. The tests then compare the
 * descriptors with the table, write through them to reach the renderer's own fields, and confirm
 * that the renderer's end leaves other variables in place.
 */
#include "engine/render/RenderTweaks.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/GlobalVarMgr_Z.h"
#include "engine/kernel/TweakVarDescriptor.h"
#include "engine/render/Renderer_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One expected tweak: its path, the two ends of its range and the value it must have in a fresh
// renderer.
struct TweakRow {
    const char* name;
    float minimum;
    float maximum;
    float value;
};

// Every tweak the renderer exposes, in registration order, with its default.
constexpr TweakRow kRendererTweaks[] = {
    {"Tweak/Misc/MipmapLodBias", -10, 10, 0},
    {"Tweak/Misc/PixelRatio", 0.1f, 2, 1},
    {"Tweak/HDR/Bloom/Luminance Scale", 0.1f, 10, 1.500385f},
    {"Tweak/HDR/Bloom/Bias", 0, 10, 5.000063f},
    {"Tweak/HDR/Bloom/Scale", 0, 1, 0.2f},
    {"Tweak/HDR/Bloom/Star", 0, 1, 0.200004f},
    {"Tweak/HDR/Tone Mapping/Average Gray Level", -1, 4, 0.9f},
    {"Tweak/HDR/Tone Mapping/White Level", 0, 100, 25},
    {"Tweak/HDR/Tone Mapping/Tint Red", 0, 1, 1},
    {"Tweak/HDR/Tone Mapping/Tint Green", 0, 1, 1},
    {"Tweak/HDR/Tone Mapping/Tint Blue", 0, 1, 1},
    {"Tweak/HDR/Tone Mapping/Tint Lerp", 0, 1, 0},
    {"Tweak/HDR/ScreenLuminance", 0, 5, 0.4f},
    {"Tweak/HDR/Fake HDR", 0, 60, 2},
    {"Tweak/MotionBlur/MinRadius", 0, 2, 0},
    {"Tweak/MotionBlur/MaxRadius", 0, 2, 1},
    {"Tweak/MotionBlur/FallOff", 0, 20, 6},
    {"Tweak/MotionBlur/WeightDecrease", 0, 1, 0.95f},
    {"Tweak/Water/Water color boost", 0, 20, 0.4f},
    {"Tweak/Water/Normal scale", 0, 30, 20},
    {"Tweak/Water/Refraction perturbation", 0, 10, 0.015f},
    {"Tweak/Water/Reflection multiplier", 0, 2, 0.25f},
    {"Tweak/Water/Depth multiplier", 0, 1000, 100},
    {"Tweak/Water/Fresnel term", 0, 1, 0.2f},
    {"Tweak/Water/Border softening", 0, 10, 1},
    {"Tweak/Water/Fresnel max reflectance", 0, 1, 0.31f},
    {"Tweak/Water/Fog exp", 0, 5, 0.69f},
    {"Tweak/Water/Spec. Normal scale", 0, 10, 0.65f},
    {"Tweak/Water/Spec. pow", 1, 80, 70},
    {"Tweak/Water/Spec. intensity", 0, 100, 3},
    {"Tweak/Shadow/ZExtent", 1, 10000, 10000},
    {"Tweak/Shadow/Global ZBias", -3, 3.01f, 0},
    {"Tweak/Shadow/Global ZBiasAdd", 0, 0.3f, 0.03f},
    {"Tweak/Shadow/Enable Persp. Projec.", 0, 1.000001f, 0.5f},
    {"Tweak/Shadow/ZBias (slice0)", 0, 2, 0.078125f},
    {"Tweak/Shadow/ZBias (slice1)", 0, 2, 0.078125f},
    {"Tweak/Shadow/ZBias (slice2)", 0, 2, 0.078125f},
    {"Tweak/Shadow/ZBias (slice3)", 0, 2, 0.078125f},
    {"Tweak/Shadow/Slice0 dist", 0, 1000, 17.5f},
    {"Tweak/Shadow/Slice1 dist", 0, 1000, 77.5f},
    {"Tweak/Shadow/Slice2 dist", 0, 1000, 315},
    {"Tweak/Shadow/Slice3 dist", 0, 10000, 1600},
};

class RenderTweaksTest : public ::testing::Test {
protected:
    GlobalVarMgr_Z manager;
    // Must follow manager, whose address it takes. The renderer is no fixture member, so each test
    // decides when registration and removal happen.
    ScopedSlot<GlobalVarMgr_Z> slot{gData.globalVarMgr, &manager};
};

} // namespace

TEST_F(RenderTweaksTest, TheRendererExposesEveryTweakOnceWithItsRangeAndDefault)
{
    // Adding or dropping a row means changing this number too, so the table can't shrink
    // unnoticed.
    static_assert(std::size(kRendererTweaks) == 42);
    Renderer_Z renderer;
    for (const TweakRow& row : kRendererTweaks) {
        SCOPED_TRACE(row.name);
        const TweakVarDescriptor* tweak = manager.Find(row.name);
        // Stops at the first missing name, because the lines below read through the pointer.
        ASSERT_NE(tweak, nullptr);
        EXPECT_EQ(tweak->typeName, "Float");
        EXPECT_FLOAT_EQ(tweak->minimum, row.minimum);
        EXPECT_FLOAT_EQ(tweak->maximum, row.maximum);
        // The descriptor holds a pointer to the variable, not a copy, so this reads the renderer's
        // current value.
        EXPECT_FLOAT_EQ(*tweak->value, row.value);
    }
    // The retired name must not come back among the registered ones.
    EXPECT_EQ(manager.Find(RenderTweaks::kRetiredMotionBlurScale), nullptr);
}

TEST_F(RenderTweaksTest, TweaksReachTheRenderersOwnValues)
{
    Renderer_Z renderer;
    *manager.Find("Tweak/HDR/Fake HDR")->value = 7.0f;
    *manager.Find("Tweak/Water/Spec. pow")->value = 12.0f;
    *manager.Find("Tweak/Misc/PixelRatio")->value = 0.5f;
    // The write went through the descriptor's pointer straight into the field, with no update call
    // between. Exact comparison works because 7, 12 and 0.5 are stored without rounding.
    EXPECT_EQ(renderer.GetViewport(0).hdr.fakeHdrLevel, 7.0f);
    EXPECT_EQ(renderer.waterSettings.specularPower, 12.0f);
    EXPECT_EQ(renderer.pixelRatio, 0.5f);
}

TEST_F(RenderTweaksTest, TheRenderersEndRemovesEveryTweakAndNothingElse)
{
    float kept = 1.0f;
    auto other = std::make_unique<TweakVarDescriptor>();
    // Set before the move below, which hands the descriptor over and leaves this pointer empty.
    other->value = &kept;
    manager.Register("Tweak/Other/Kept", std::move(other), nullptr);
    {
        // Lives only within these braces: construction registers the tweaks and destruction
        // removes them before the lookups below.
        Renderer_Z renderer;
    }
    for (const TweakRow& row : kRendererTweaks)
        EXPECT_EQ(manager.Find(row.name), nullptr) << row.name;
    // Shows that removal picks out the renderer's own entries and does not empty the manager.
    EXPECT_NE(manager.Find("Tweak/Other/Kept"), nullptr);
}
