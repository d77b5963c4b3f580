#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/SceneObjectLink.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/ViewportSetup.h"

#include <algorithm>

namespace {

// The viewport's post-processing block read as the words the packet copies: bloom (4), high
// dynamic range (4), tint (4), tone mapping (4), blue shift (4), wetness. The viewport's
// motion-blur value is the speed blur's amount, which the game camera keeps beside the block.
constexpr int kHdrBloom = 0;
constexpr int kHdrTint = 8;
constexpr int kHdrToneMapping = 12;
constexpr int kHdrBlueShift = 16;
constexpr int kHdrWetness = 20;
constexpr int kHdrWords = sizeof(Viewport_Z::Hdr) / sizeof(float);
static_assert(kHdrWords > kHdrWetness, "the post-processing block holds every word the packet copies");

void CopyHdrWords(const float* words, int first, Float4& out)
{
    out = Float4{words[first], words[first + 1], words[first + 2], words[first + 3]};
}

bool RectsOverlap(const Viewport_Z& a, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t left = std::max(a.x, x);
    const int32_t top = std::max(a.y, y);
    const int32_t right = std::min(a.x + a.width, x + width);
    const int32_t bottom = std::min(a.y + a.height, y + height);
    return right - left > 0 && bottom - top > 0;
}

} // namespace

void D3D_Renderer_Z::BuildRecordViewportPacket(int32_t x, int32_t y, int32_t width, int32_t height)
{
    auto& packet = AllocPacketAs<ViewportConstant_Z>(PacketType::Viewport);
    packet.SetScreenMapping({static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(width),
                             static_cast<uint16_t>(height)},
                            screenWidth, screenHeight);
}

void D3D_Renderer_Z::SetViewportRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const auto* current = static_cast<const ViewportConstant_Z*>(drawState.packets.Slot(PacketType::Viewport));
    Float4 camera[3] = {};
    if (current != nullptr)
        std::copy(current->reg + 2, current->reg + 5, camera);
    BuildRecordViewportPacket(x, y, width, height);
    if (auto* packet = static_cast<ViewportConstant_Z*>(drawState.packets.Slot(PacketType::Viewport)))
        std::copy(camera, camera + 3, packet->reg + 2);
}

void D3D_Renderer_Z::DrawViewport(int32_t index, float dt)
{
    const Viewport_Z& v = viewports[index];
    int32_t x = v.x;
    int32_t y = v.y;
    const bool cameraResolves = gData.classManager != nullptr && gData.classManager->Resolve(v.camera) != nullptr;
    if ((v.flags & Viewport_Z::kFlagRenderToTexture) != 0 && cameraResolves)
        x = y = 0;
    SetCurrentViewport(index);
    BuildRecordViewportPacket(x, y, v.width, v.height);
    // A clear queued for an earlier viewport that recorded nothing (the full-screen one) must not
    // reach this viewport's first record.
    drawState.packets.Set(PacketType::Clear, nullptr);
    // The overlay (statistics, console lines, debug menu) is drawn over the game: clearing where it
    // overlaps the split viewports would leave its text on black. The full-screen viewport (the
    // interface's pages) is drawn over the game too, with the depth cleared alone, so that its
    // shapes order among themselves and not against the scene's depths. A split viewport over
    // another one (a picture in the picture) clears its picture.
    const uint32_t overlapClear = index == kFullViewport ? 0x1 | 0x4 : 0x2 | 0x4;
    for (int32_t u = 0; u < index && index != kOverlayViewport; ++u) {
        if (RectsOverlap(viewports[u], x, y, v.width, v.height)) {
            const Float4 black{0.0f, 0.0f, 0.0f, 1.0f};
            QueueClear(x, y, v.width, v.height, &black, 1.0f, 0, overlapClear);
            break;
        }
    }
    FillThreadViewportPacket(v, dt);
    SetUpViewportCamera(index, v);
    SetLinearFilters();
    // The sky and the fog read the daylight model's constants for the viewport's eye.
    Vec3f eye;
    if (const auto* camera = static_cast<const ViewportConstant_Z*>(drawState.packets.Slot(PacketType::Viewport)))
        eye = {camera->reg[2].x, camera->reg[2].y, camera->reg[2].z};
    ScatteringParams daylight = v.daylight;
    daylight.BuildSkyConstants(eye);
    auto& scatter = AllocPacketAs<ScatterConstant_Z>(PacketType::Scatter);
    static_assert(std::size(decltype(scatter.reg){}) == ScatteringParams::kSkyGroups, "one register a sky group");
    for (int32_t i = 0; i < ScatteringParams::kSkyGroups; ++i)
        scatter.reg[i] = daylight.skyConstants[i];
    Renderer_Z::DrawViewport(index, dt);
}

void D3D_Renderer_Z::FillThreadViewportPacket(const Viewport_Z& v, float time)
{
    auto& packet = AllocPacketAs<ThreadViewportConstant_Z>(PacketType::ThreadViewport);
    const float* words = &v.hdr.bloomLuminanceScale;
    for (Float4& r : packet.reg)
        r = Float4{};
    packet.x = v.x;
    packet.y = v.y;
    packet.width = v.width;
    packet.height = v.height;
    packet.viewportFlags = v.flags;
    CopyHdrWords(words, kHdrBloom, packet.reg[2]);
    CopyHdrWords(words, kHdrBloom + 4, packet.reg[3]);
    packet.reg[3].x = ViewportSetup::FadeWord(time);
    CopyHdrWords(words, kHdrTint, packet.reg[4]);
    packet.renderTarget = v.renderedMaterial;
    CopyHdrWords(words, kHdrToneMapping, packet.reg[0]);
    CopyHdrWords(words, kHdrBlueShift, packet.reg[1]);
    packet.reg[5].x = words[kHdrWetness];
    // The passes' own copy of the speed blur: the motion-blur settings hold viewport 0's only.
    packet.reg[5].y = v.blurAmount;
}

void D3D_Renderer_Z::SetUpViewportCamera(int32_t index, const Viewport_Z& v)
{
    float nearPlane = ViewportSetup::kDefaultNearPlane;
    ViewportCamera camera;
    if (sceneObjects == nullptr || !sceneObjects->ViewportCameraOf(v, camera)) {
        SetProjection(ViewportSetup::DefaultProjection());
        nearPlaneGlobal = nearPlane + ViewportSetup::kNearPlaneMargin;
        return;
    }
    nearPlane = ViewportSetup::EffectiveNearPlane(camera.nearPlane);
    SetProjection(ViewportSetup::CameraProjection(v.projection[Viewport_Z::kScreenScaleX],
                                                  v.projection[Viewport_Z::kScreenScaleY], nearPlane, camera.farPlane));
    SetViewPosition(camera.cameraMatrix);
    // A camera looking straight up or down has no up vector of its own: the last basis stays.
    ViewportSetup::CameraBasis(camera.worldMatrix, cameraRight, cameraUp);
    if (auto* packet = static_cast<ViewportConstant_Z*>(drawState.packets.Slot(PacketType::Viewport))) {
        packet->reg[2] = {camera.eye.x, camera.eye.y, camera.eye.z, 1.0f};
        packet->reg[3] = {cameraUp.x, cameraUp.y, cameraUp.z, 1.0f};
        packet->reg[4] = {-cameraRight.x, -cameraRight.y, -cameraRight.z, 1.0f};
    }
    if (index == 0)
        ViewportSetup::MotionBlurSettings(motionBlurMinRadius, motionBlurMaxRadius, motionBlurFallOff,
                                          motionBlurWeightDecrease, v.blurAmount,
                                          packetManager.motionBlurSettings[0], packetManager.motionBlurSettings[1]);
    nearPlaneGlobal = nearPlane + ViewportSetup::kNearPlaneMargin;
}
