#include "tests/platform/device/FixedCameraLink.h"
#include "tests/platform/device/NullDeviceRendererTest.h"

#include "engine/render/SceneObjectLink.h"

#include <cmath>

namespace {

class DeviceViewport : public NullDeviceRendererTest {
protected:
    FixedCameraLink link;

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        ASSERT_TRUE(Create(64, 48));
        renderer->SetSceneObjectLink(&link);
        for (int v = 0; v < Renderer_Z::kViewportCount; ++v) {
            renderer->GetViewport(v).projection[Viewport_Z::kScreenScaleX] = 1.0f;
            renderer->GetViewport(v).projection[Viewport_Z::kScreenScaleY] = 0.75f;
        }
        renderer->BeginRender();
    }

    const ClearConstant_Z* TemplateClear() const
    {
        return static_cast<const ClearConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::Clear));
    }
};

} // namespace

TEST_F(DeviceViewport, TheNearPlaneGlobalFollowsTheCamerasNearPlane)
{
    link.camera.nearPlane = 0.01f;
    renderer->DrawViewport(0, 0.0f);
    EXPECT_FLOAT_EQ(renderer->GetNearPlaneGlobal(), 0.05f);
    link.camera.nearPlane = 0.5f;
    renderer->DrawViewport(0, 0.0f);
    EXPECT_FLOAT_EQ(renderer->GetNearPlaneGlobal(), 0.5f);
}

TEST_F(DeviceViewport, APictureInPictureViewportClearsItsPictureAndTheFullScreenOneItsDepthAlone)
{
    renderer->GetViewport(0).SetRect(0, 0, 31, 48);
    renderer->GetViewport(1).SetRect(33, 0, 31, 48);
    const ClearConstant_Z* before = TemplateClear();
    renderer->DrawViewport(1, 0.0f);
    EXPECT_EQ(TemplateClear(), before);
    renderer->GetViewport(1).SetRect(4, 4, 16, 12);
    renderer->DrawViewport(1, 0.0f);
    const ClearConstant_Z* clear = TemplateClear();
    ASSERT_NE(clear, before);
    EXPECT_EQ(clear->flags, ClearConstant_Z::kTarget | ClearConstant_Z::kStencil);
    EXPECT_EQ(clear->x, 4);
    EXPECT_EQ(clear->width, 16);
    EXPECT_EQ(clear->colour.w, 1.0f);
    // The full-screen viewport covers viewport 0 too and is drawn over the game: it clears the
    // depth alone. The overlay is drawn over the game without a clear, and the clear queued for an
    // earlier viewport does not reach it.
    renderer->DrawViewport(Renderer_Z::kFullViewport, 0.0f);
    ASSERT_NE(TemplateClear(), nullptr);
    EXPECT_EQ(TemplateClear()->flags, ClearConstant_Z::kZBuffer | ClearConstant_Z::kStencil);
    EXPECT_EQ(TemplateClear()->width, 64);
    renderer->DrawViewport(Renderer_Z::kOverlayViewport, 0.0f);
    EXPECT_EQ(TemplateClear(), nullptr);
}

TEST_F(DeviceViewport, MotionBlurSettingsComeFromViewportZeroOnly)
{
    renderer->GetViewport(0).blurAmount = 0.5f;     // the speed blur of viewport 0
    renderer->DrawViewport(0, 0.0f);
    const Float4 s0 = renderer->GetPacketManager().motionBlurSettings[0];
    EXPECT_EQ(s0.x, 1.0f);
    EXPECT_EQ(s0.y, 0.0f);
    EXPECT_EQ(s0.z, 6.0f);
    EXPECT_EQ(s0.w, 0.5f);
    EXPECT_EQ(renderer->GetPacketManager().motionBlurSettings[1].x, 0.95f);
    renderer->motionBlurFallOff = 2.0f;
    renderer->DrawViewport(1, 0.0f);
    EXPECT_EQ(renderer->GetPacketManager().motionBlurSettings[0].z, 6.0f);
}

TEST_F(DeviceViewport, TheFadeWordAndTheCameraBasisOfALookStraightDownAreFinite)
{
    Mat4x4& world = link.camera.worldMatrix;
    world = Mat4x4::Identity();
    world.m[1][1] = 0.0f;
    world.m[2][2] = 0.0f;
    world.m[1][2] = -1.0f;
    world.m[2][1] = 1.0f;
    renderer->DrawViewport(0, 1.0f / 30.0f);
    const auto* viewport = static_cast<const ViewportConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::Viewport));
    ASSERT_NE(viewport, nullptr);
    for (int r = 2; r <= 4; ++r)
        for (float value : {viewport->reg[r].x, viewport->reg[r].y, viewport->reg[r].z, viewport->reg[r].w})
            EXPECT_TRUE(std::isfinite(value)) << r;
    const auto* post =
        static_cast<const ThreadViewportConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::ThreadViewport));
    ASSERT_NE(post, nullptr);
    EXPECT_NEAR(post->reg[3].x, 0.94f, 1e-6f);
}

TEST_F(DeviceViewport, TheViewportPacketMapsPixelsForTheScreenPrograms)
{
    renderer->GetViewport(1).SetRect(4, 4, 16, 12);
    renderer->DrawViewport(1, 0.0f);
    const auto* packet =
        static_cast<const ViewportConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::Viewport));
    ASSERT_NE(packet, nullptr);
    EXPECT_FLOAT_EQ(packet->reg[0].x, 8.0f);
    EXPECT_FLOAT_EQ(packet->reg[0].y, -6.0f);
    EXPECT_FLOAT_EQ(packet->reg[0].z, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(packet->reg[0].w, 1.0f / 48.0f);
    EXPECT_FLOAT_EQ(packet->reg[1].x, 12.0f + 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(packet->reg[1].y, 10.0f + 1.0f / 48.0f);
    const PacketRect16 rect = packet->Rectangle();
    EXPECT_EQ(rect.x, 4);
    EXPECT_EQ(rect.y, 4);
    EXPECT_EQ(rect.width, 16);
    EXPECT_EQ(rect.height, 12);
    // The pixel at the rectangle's corner lands on the clip-space corner, as the 2D programs compute it.
    const float clipX = (4.0f - packet->reg[1].x + packet->reg[0].z) / packet->reg[0].x;
    const float clipY = (4.0f - packet->reg[1].y + packet->reg[0].w) / packet->reg[0].y;
    EXPECT_FLOAT_EQ(clipX, -1.0f);
    EXPECT_FLOAT_EQ(clipY, 1.0f);
}

TEST_F(DeviceViewport, EachSplitViewportRecordsThePostProcessingAndShadowVolumeTriggers)
{
    renderer->capabilities.postProcessing = 1;
    renderer->capabilities.stencilShadows = 1;
    const DrawRecordList& list = renderer->GetRecordList(0, renderer->GetBankIndex());
    const int32_t before = list.Count();
    renderer->DrawViewport(0, 0.0f);
    ASSERT_EQ(list.Count(), before + 2);
    EXPECT_EQ(list[before].drawKind, 23);
    EXPECT_EQ(list[before + 1].drawKind, 14);
    EXPECT_EQ(list[before + 1].depthKey, 0.0f);

    // The full-screen viewport runs neither pass.
    const DrawRecordList& full = renderer->GetRecordList(4, renderer->GetBankIndex());
    const int32_t fullBefore = full.Count();
    renderer->DrawViewport(4, 0.0f);
    EXPECT_EQ(full.Count(), fullBefore);
}

TEST_F(DeviceViewport, AWorldMatrixWithASecondMatrixTakesTheViewportsEyeThroughIt)
{
    link.camera.eye = {1.0f, 2.0f, 3.0f};
    renderer->DrawViewport(0, 0.0f);
    Mat4x4 second = Mat4x4::Identity();
    second.m[3][0] = 10.0f;
    renderer->SetWorldMatrix(Mat4x4::Identity(), &second);
    const auto* packet =
        static_cast<const MatPosConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::ObjectMatrix));
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->reg[4].x, 11.0f);
    EXPECT_EQ(packet->reg[4].y, 2.0f);
    EXPECT_EQ(packet->reg[4].z, 3.0f);
}

TEST_F(DeviceViewport, AnObjectMatrixWithoutANodeIsTheObjectPacketRelativeToTheEye)
{
    // The generated world's layer items (trees, the sky dome) place themselves through it: a
    // packet that is never written leaves their programs with another object's matrix.
    renderer->SetViewMatrix(Mat4x4::Identity(), {1.0f, 2.0f, 3.0f});
    Mat4x4 world = Mat4x4::Identity();
    world.SetTranslation({201.0f, 2.0f, 203.0f});
    renderer->SetObjectMatrix(world, nullptr);
    const auto* packet =
        static_cast<const MatPosConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::ObjectMatrix));
    ASSERT_NE(packet, nullptr);
    // Transposed: the translation is the last column of the three rows.
    EXPECT_EQ(packet->reg[0].w, 200.0f);
    EXPECT_EQ(packet->reg[1].w, 0.0f);
    EXPECT_EQ(packet->reg[2].w, 200.0f);
}

TEST_F(DeviceViewport, TheScatterPacketHoldsTheSkyConstantsOfTheViewportsDaylightForItsEye)
{
    Viewport_Z& viewport = renderer->GetViewport(0);
    viewport.daylight.sunPoint = {100.0f, 5000.0f, -200.0f};
    viewport.daylight.Set(6, 2.0f);
    link.camera.eye = {10.0f, 20.0f, 30.0f};
    renderer->DrawViewport(0, 0.0f);
    const auto* scatter = static_cast<const ScatterConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::Scatter));
    ASSERT_NE(scatter, nullptr);
    ScatteringParams expected = viewport.daylight;
    expected.BuildSkyConstants(link.camera.eye);
    for (int i = 0; i < ScatteringParams::kSkyGroups; ++i) {
        const Float4& want = expected.skyConstants[i];
        const Float4& got = scatter->reg[i];
        EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z && got.w == want.w) << "group " << i;
    }
    // The groups the sky reads: the sun intensity, the Rayleigh extinction and the way to the sun.
    EXPECT_GT(scatter->reg[0].z, 0.0f);
    EXPECT_GT(scatter->reg[3].z, scatter->reg[3].x) << "blue scatters more than red";
    EXPECT_NEAR(scatter->reg[10].y, 4980.0f / Vec3f(90.0f, 4980.0f, -230.0f).Length(), 1e-6f);
}
