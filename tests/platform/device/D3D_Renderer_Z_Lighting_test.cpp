/*
 * Fills a DrawInfo, hands it to the renderer's lighting calls and reads the outcome back from two
 * places. Light, fog and omni values land in registers of the packets current in the packet
 * template, while bitmaps land in the texture slots of the draw state. Nothing is drawn, so the
 * checks see what the calls prepared. Some inputs come from the draw state itself, such as the
 * layer and the radiosity texture, and must be set before the call that depends on them.
 */
#include "tests/platform/device/NullDeviceRendererTest.h"

#include "engine/render/DrawInfo.h"
#include "engine/scene/Bitmap_Z.h"
#include "tests/support/TestClassManager.h"

#include <cmath>

namespace {

class DeviceLighting : public NullDeviceRendererTest {
protected:
    // The lighting calls need an open frame and a current viewport. If Create fails, the assertion
    // leaves SetUp and GoogleTest skips the test body, so no test goes on without a device.
    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        ASSERT_TRUE(Create());
        renderer->BeginRender();
        renderer->SetCurrentViewport(0);
    }

    // Relies on the omni slots following one another from Omni0, so i must stay between 0 and 2.
    // The cast is unchecked, and an empty slot comes back as null.
    const OmniConstant_Z* Omni(int i) const
    {
        return static_cast<const OmniConstant_Z*>(
            renderer->GetPacketTemplate().Slot(static_cast<PacketType>(PacketIndex(PacketType::Omni0) + i)));
    }

    const LightConstant_Z& Light() const
    {
        return *static_cast<const LightConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::Light));
    }

    const FogConstant_Z& Fog() const
    {
        return *static_cast<const FogConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::Fog));
    }

    // Light i gets x = i and a first range of 10 + i, so a packet filled from the wrong light
    // fails the comparison. count must fit the omni array.
    static DrawInfo WithOmnis(int count)
    {
        DrawInfo info;
        info.omniCount = count;
        for (int i = 0; i < count; ++i) {
            info.omni[i].position = {static_cast<float>(i), 2.0f, 3.0f};
            info.omni[i].ranges[0] = 10.0f + static_cast<float>(i);
            info.omni[i].colour = {0.5f, 0.25f, 1.0f};
        }
        return info;
    }

    // Held by the fixture so that they outlive the test body, as the draw state still refers to
    // them when it ends.
    Bitmap_Z spot[3];
};

void ExpectFloat4(const Float4& v, float x, float y, float z, float w)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
    EXPECT_FLOAT_EQ(v.w, w);
}

} // namespace

TEST_F(DeviceLighting, ObjectLightingFillsTheLightPacketRegisters)
{
    renderer->lightCameraPosition = {1.0f, 2.0f, 3.0f};
    renderer->sunScale = 2.0f;
    renderer->ambientScale = 0.5f;
    // In order: direction, colour and four values that reach register 6 unchanged. The colour
    // equals the scaled ambient, so registers 3 and 5 expect the same numbers from different
    // sources.
    SecondaryLight secondary{{0.0f, 0.0f, 1.0f}, {0.1f, 0.2f, 0.3f}, {4.0f, 5.0f, 6.0f, 7.0f}};
    DrawInfo info;
    info.hasNode = true;
    // A quarter turn about y: the world's +x is the node's +z.
    info.nodeRotation = Quat{0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)};
    info.nodeScale = 3.0f;
    info.environment.sunDirection = {1.0f, 0.0f, 0.0f};
    info.environment.sunColour = {1.0f, 0.5f, 0.25f};
    info.environment.ambientColour = {0.2f, 0.4f, 0.6f};
    info.environment.extra = 9.0f;
    info.secondary = &secondary;
    info.alpha = 0.75f;
    EXPECT_TRUE(renderer->SetObjectLighting(info));

    const Float4* r = Light().reg;
    ExpectFloat4(r[0], 1.0f, 2.0f, 3.0f, 0.75f);
    EXPECT_NEAR(r[1].x, 0.0f, 1e-6f);
    // The sun direction is turned into the node's space, while the camera position in register 0
    // stays as given. The absolute value accepts either sense of the quarter turn.
    EXPECT_NEAR(std::fabs(r[1].z), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(r[1].w, 3.0f);
    // Sun colour times sunScale: 1, 0.5 and 0.25 become 2, 1 and 0.5. Register 3 does the same for
    // the ambient colour, where 0.2 * 0.5 = 0.1 and 0.6 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(r[2].x, 2.0f);
    EXPECT_FLOAT_EQ(r[2].y, 1.0f);
    EXPECT_FLOAT_EQ(r[2].z, 0.5f);
    EXPECT_FLOAT_EQ(r[3].x, 0.1f);
    EXPECT_FLOAT_EQ(r[3].z, 0.3f);
    EXPECT_NEAR(std::fabs(r[4].x), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(r[5].x, 0.1f);
    EXPECT_FLOAT_EQ(r[5].w, 9.0f);
    ExpectFloat4(r[6], 4.0f, 5.0f, 6.0f, 7.0f);
    // No fog volume: zero values, enable 1.
    ExpectFloat4(Fog().reg[0], 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectFloat4(Fog().reg[1], 0.0f, 0.0f, 0.0f, 1.0f);
}

TEST_F(DeviceLighting, OverriddenObjectsTakeTheOverrideColoursAndNoExtraValue)
{
    renderer->overrideColours[0] = {0.9f, 0.8f, 0.7f};
    renderer->overrideColours[1] = {0.1f, 0.1f, 0.1f};
    DrawInfo info;
    info.environment.flags = LightEnvironment::kFlagOverrideColours;
    info.environment.extra = 9.0f;
    struct Case {
        uint32_t objectFlags;
        uint8_t layer;
        bool overridden;
    };
    // The environment's flag is set throughout, so the object decides. Bit 0x80 is enough in layer
    // 2, bit 0x200 counts in layer 0 but not in layer 2, and with neither bit the environment's
    // own colours stay.
    for (const Case& c : {Case{0x80, 2, true}, Case{0x200, 0, true}, Case{0x200, 2, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.objectFlags);
        info.objectFlags = c.objectFlags;
        renderer->GetDrawState().subKind = c.layer;
        EXPECT_FALSE(renderer->SetObjectLighting(info));
        EXPECT_FLOAT_EQ(Light().reg[2].x, c.overridden ? 0.9f : 1.0f);
        if (!c.overridden) {
            EXPECT_FLOAT_EQ(Light().reg[5].w, 9.0f);
        }
    }
}

TEST_F(DeviceLighting, WithoutASecondaryLightItsRegistersAreZero)
{
    DrawInfo info;
    info.environment.extra = 2.0f;
    renderer->SetObjectLighting(info);
    // The w component is compared with itself, which leaves its value open.
    ExpectFloat4(Light().reg[4], 0.0f, 0.0f, 0.0f, Light().reg[4].w);
    ExpectFloat4(Light().reg[5], 0.0f, 0.0f, 0.0f, 2.0f);
    ExpectFloat4(Light().reg[6], 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(DeviceLighting, AnEnabledFogVolumeGivesItsWorldPlaneAndColour)
{
    FogVolume volume{true, {0.0f, 5.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {0.3f, 0.4f, 0.5f, 1.0f}};
    DrawInfo info;
    info.fog = &volume;
    renderer->SetObjectLighting(info);
    // The normal (0, 2, 0) is brought to unit length before the distance is taken: -(1 * 5) = -5.
    // Without that step it would be -10.
    ExpectFloat4(Fog().reg[0], 0.0f, 1.0f, 0.0f, -5.0f);
    ExpectFloat4(Fog().reg[1], 0.3f, 0.4f, 0.5f, 1.0f);
}

TEST_F(DeviceLighting, OmniLightsFillTheirPacketsAndSpotMapReferences)
{
    DrawInfo info = WithOmnis(3);
    for (int i = 0; i < 3; ++i)
        info.omni[i].projectedBitmap = &spot[i];
    renderer->SetOmniLights(info);
    EXPECT_EQ(renderer->GetPacketTemplate().lightCount, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Omni(i), nullptr);
        EXPECT_NE(Omni(i), &renderer->GetPacketManager().GetNullOmni());
        ExpectFloat4(Omni(i)->reg[0], static_cast<float>(i), 2.0f, 3.0f, 10.0f + static_cast<float>(i));
        ExpectFloat4(Omni(i)->reg[2], 0.5f, 0.25f, 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(Omni(i)->reg[1].w, 1.0f);
        EXPECT_EQ(renderer->GetDrawState().textures[10 + i], &spot[i]);
    }
}

TEST_F(DeviceLighting, EmptyOmniSlotsTakeTheNullOmniByLightingType)
{
    const OmniConstant_Z* null = &renderer->GetPacketManager().GetNullOmni();
    struct Case {
        uint8_t lightingType;
        int lights;
        bool filled;
    };
    // With one light, types 0 and 1 leave the spare slots without the null omni and type 2 fills
    // them. With two lights, type 0 fills the last slot as well.
    for (const Case& c : {Case{0, 1, false}, Case{1, 1, false}, Case{0, 2, true}, Case{2, 1, true}}) {
        // The braces turn the type into an int, because a uint8_t would be printed as a character.
        SCOPED_TRACE(testing::Message() << int{c.lightingType} << " " << c.lights);
        renderer->BeginRender();
        renderer->SetCurrentViewport(0);
        renderer->lightingType = c.lightingType;
        renderer->SetOmniLights(WithOmnis(c.lights));
        EXPECT_EQ(renderer->GetPacketTemplate().lightCount, c.lights);
        for (int i = c.lights; i < 3; ++i)
            EXPECT_EQ(Omni(i) == null, c.filled);
        renderer->EndRender(0.02f);
    }
}

TEST_F(DeviceLighting, NoOmniLightLeavesTheSlotsAndCountsNone)
{
    const ObjConstant_Z* before = renderer->GetPacketTemplate().Slot(PacketType::Omni0);
    renderer->SetOmniLights(DrawInfo{});
    EXPECT_EQ(renderer->GetPacketTemplate().lightCount, 0);
    EXPECT_EQ(renderer->GetPacketTemplate().Slot(PacketType::Omni0), before);
}

TEST_F(DeviceLighting, RadiosityLitObjectsTakeOmniLightsOnlyWhereTheLightAllowsIt)
{
    Bitmap_Z radiosity;
    // A radiosity texture in slot 2 changes how omni lights are written, so it must be there
    // before SetOmniLights runs. Register 1's w then drops to 0 unless the light has the flag, and
    // register 2's w drops to 0 for both lights.
    renderer->GetDrawState().textures[2] = &radiosity;
    DrawInfo info = WithOmnis(2);
    info.omni[1].flags = OmniLightInstance::kFlagDiffuseOverRadiosity;
    renderer->SetOmniLights(info);
    EXPECT_FLOAT_EQ(Omni(0)->reg[1].w, 0.0f);
    EXPECT_FLOAT_EQ(Omni(0)->reg[2].w, 0.0f);
    EXPECT_FLOAT_EQ(Omni(1)->reg[1].w, 1.0f);
    EXPECT_FLOAT_EQ(Omni(1)->reg[2].w, 0.0f);
}

TEST_F(DeviceLighting, ObjectLightingSetsTheRadiosityReferences)
{
    Bitmap_Z maps[2];
    DrawInfo info;
    info.radiosity[0] = &maps[0];
    info.radiosity[1] = &maps[1];
    renderer->SetObjectLighting(info);
    EXPECT_EQ(renderer->GetDrawState().textures[2], &maps[0]);
    EXPECT_EQ(renderer->GetDrawState().textures[3], &maps[1]);
    renderer->SetObjectLighting(DrawInfo{});
    EXPECT_EQ(renderer->GetDrawState().textures[2], nullptr);
}

namespace {

BaseObject_Z* ConstructOverrideBitmap()
{
    return new Bitmap_Z();
}

} // namespace

TEST_F(DeviceLighting, ATextureOverrideHoldsOnlyABitmapWhosePayloadIsPresent)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "Bitmap_Z", &ConstructOverrideBitmap);
    Bitmap_Z& present = classes.Make<Bitmap_Z>("Bitmap_Z", "ADVERT");
    Bitmap_Z loose;
    renderer->SetTextureOverride(&present, 1);
    EXPECT_EQ(renderer->GetDrawState().textures[1], &present);
    // A bitmap built outside the class manager has no payload. It is refused, and the slot is
    // emptied rather than left with the previous override.
    renderer->SetTextureOverride(&loose, 1);
    EXPECT_EQ(renderer->GetDrawState().textures[1], nullptr);
    // Fills the slot again, so that the null call after it has something to clear.
    renderer->SetTextureOverride(&present, 1);
    renderer->SetTextureOverride(nullptr, 1);
    EXPECT_EQ(renderer->GetDrawState().textures[1], nullptr);
    classes.DeleteAll();
}
