#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Bitmap_Z.h"
#include "platform/device/D3D_Renderer_Z.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr uint32_t kDisplayWireframe = 0x2;            ///< bit of gData.debugFlags[0]
constexpr uint8_t kPostKindFirst = 21;
constexpr uint8_t kPostKindLast = 23;
constexpr uint8_t kStencilShadowKind = 14;
constexpr uint8_t kQueryFlareKind = 20;
constexpr uint8_t kListEndKind = 1;
constexpr char kCaptureNameFormat[] = "CAPTURE\\CAPTURE_%05d.TGA";

// A colour channel of the clear colour: x 255 truncated toward zero, its low byte kept. Values
// out of the integer range pack as 0 instead of overflowing the conversion.
uint32_t FrameClearChannel(float value, int shift)
{
    const float scaled = std::trunc(value * 255.0f);
    if (!(std::fabs(scaled) < 2147483648.0f))
        return 0;
    return (static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu) << shift;
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

void D3D_Renderer_Z::BeginRender()
{
    CheckLostDevice();
    OpenFrame(1);
}

void D3D_Renderer_Z::FlushFrame()
{
    OpenFrame(0);
    OpenFrame(0);
}

void D3D_Renderer_Z::Draw(float dt)
{
    if (deviceLost == 0 && sceneBegun != 0)
        Renderer_Z::Draw(dt);
}

void D3D_Renderer_Z::EndRender(float dt)
{
    Renderer_Z::EndRender(dt);
    StepCompilationOnMainThread();
    bankIndex ^= 1;
    RenderFrame();
    bankIndex ^= 1;
}

void D3D_Renderer_Z::CheckLostDevice()
{
    if (deviceLost == 0 || !device)
        return;
    switch (device->TestCooperativeLevel()) {
    case host::GfxResult::Ok:
        deviceLost = 0;
        return;
    case host::GfxResult::DeviceLost:
        return;
    case host::GfxResult::DeviceNotReset:
        // A window's back buffer takes the display's format.
        if (presentParams.windowed)
            presentParams.backBufferFormat = displayFormat;
        ReleaseForReset();
        if (device->Reset(presentParams) != host::GfxResult::Ok)
            return;
        RestoreDeviceObjects();
        ResumeCompilationAfterReset();
        deviceLost = 0;
        return;
    default:
        deviceLost = 0;
        return;
    }
}

void D3D_Renderer_Z::OpenFrame(uint8_t flag)
{
    const std::lock_guard<std::mutex> lock(rendererLock);
    OpenImmediateRings();
    ResetDrawState(drawState);
    drawState.lightingMode = 0;
    drawState.previousRecord = 0;
    drawState.nextRecord = 0;
    packetManager.ResetFrame(drawState.packets, appliedPackets, gData.frameTime, gData.totalTime);
    for (auto& banks : recordLists)
        banks[bankIndex].Empty();
    for (auto& banks : primitiveBlocks)
        banks[bankIndex].Empty();
    ForgetExecutorBindings();
    frameOpen = flag;
}

void D3D_Renderer_Z::ForgetExecutorBindings()
{
    lastShaderKey = 0xFFFFFFFFu;
    lastShaderSet = nullptr;
    currentSet = nullptr;
    boundPixelShader = nullptr;
    boundVertexShader = nullptr;
    boundDeclaration = nullptr;
    featureFlags = 0;
    currentMaterial = nullptr;
    boundMaterial = nullptr;
    executing = nullptr;
}

void D3D_Renderer_Z::RenderFrame()
{
    if (deviceLost != 0 || !device)
        return;
    host::GfxDevice& d = *device;
    executedRecords = 0;
    // Only the frame right after a kept picture may show it as the motion blur's trail: a frame
    // without motion blur breaks the trail.
    screenTargets.motionBlurTrailHeld = screenTargets.motionBlurTrailKept;
    screenTargets.motionBlurTrailKept = 0;
    sceneBegun = d.BeginScene() == host::GfxResult::Ok ? 1 : 0;
    if (sceneBegun != 0) {
        const bool wireframe = (gData.debugFlags[0] & kDisplayWireframe) != 0;
        d.SetRenderState(host::GfxRenderState::FillMode,
                         host::GfxValue(wireframe ? host::GfxFill::Wireframe : host::GfxFill::Solid));
        const host::GfxRect whole{0, 0, screenWidth, screenHeight};
        const uint32_t clearFlags = host::kGfxClearZBuffer | host::kGfxClearStencil |
                                    ((flags & kFlagClearColour) != 0 ? host::kGfxClearTarget : 0u);
        d.Clear({&whole, 1}, clearFlags, FrameClearColour(), 1.0f, 0);
        // EndRender switched the bank: the lists to run are those of the bank recorded into.
        const uint8_t recordedBank = bankIndex ^ 1;
        for (int32_t v = 0; v < kViewportCount; ++v) {
            DrawRecordList& list = recordLists[v][recordedBank];
            if (list.Count() > 0)
                ExecuteList(v, list);
        }
        screenTargets.viewportTarget = -1;
        d.SetRenderTarget(0, d.GetBackBuffer());
        d.SetRenderTarget(1, nullptr);
        RenderLiveService();
        d.EndScene();
    }
    WriteCapture();
    RecordAviFrame();
    if (d.Present() == host::GfxResult::DeviceLost)
        deviceLost = 1;
}

host::GfxColor D3D_Renderer_Z::FrameClearColour() const
{
    return 0xFF000000u | FrameClearChannel(globalColour.x, 16) | FrameClearChannel(globalColour.y, 8) |
           FrameClearChannel(globalColour.z, 0);
}

void D3D_Renderer_Z::BuildPassEnables(int32_t viewport)
{
    for (uint8_t& enabled : passEnabled)
        enabled = 1;
    const bool wireframe = (gData.debugFlags[0] & kDisplayWireframe) != 0;
    const bool split = viewport < kFullViewport;
    const bool post = split && capabilities.postProcessing != 0 && !wireframe;
    for (uint8_t kind = kPostKindFirst; kind <= kPostKindLast; ++kind)
        passEnabled[kind] = post ? 1 : 0;
    passEnabled[kStencilShadowKind] = split && capabilities.stencilShadows != 0 ? 1 : 0;
    passEnabled[kQueryFlareKind] = capabilities.occlusionQueries != 0 ? 1 : 0;
}

void D3D_Renderer_Z::ExecuteList(int32_t viewport, DrawRecordList& list)
{
    screenTargets.overrideTarget = -1;
    screenTargets.viewportTarget = -1;
    BindDefaultTargets();
    BuildPassEnables(viewport);
    // The scene colour target takes the split viewports' drawing when the post-processing turns
    // it into the final picture.
    if (viewport != kFullViewport && capabilities.highDynamicRange != 0 &&
        passEnabled[kPostKindLast] != 0) {
        screenTargets.overrideTarget = screenTargets.sceneColour;
        BindDefaultTargets();
        // The frame's clear reached the back buffer only: the scene colour target still holds
        // the last frame where this one draws nothing (the sky), which the tone mapping would
        // show again. Each viewport's picture left it before the next viewport starts.
        if ((flags & kFlagClearColour) != 0)
            device->Clear({}, host::kGfxClearTarget, FrameClearColour(), 1.0f, 0);
    }
    const FrameContext context = MakeFrameContext(viewport, list);
    // Every record is sorted and executed: a list of any length draws whole.
    const std::span<const uint32_t> sorted = sorter.Sort(&list[0], static_cast<uint32_t>(list.Count()));
    uint8_t trackedLayer = 0;
    uint8_t trackedOrder = 0;
    for (const uint32_t index : sorted) {
        const DrawRecord& head = list[static_cast<int32_t>(index)];
        if (head.previousRecord >= 0 || passEnabled[head.drawKind % kPassKinds] == 0)
            continue;
        if (head.subKind != trackedLayer)
            trackedOrder = head.passValue;
        else if (head.passValue != trackedOrder)
            appliedPackets = PacketStateBlock{};
        trackedLayer = head.subKind;
        trackedOrder = head.passValue;
        PassTransition(head.drawKind, context);
        if (passEnabled[head.drawKind % kPassKinds] == 0)
            continue;
        const DrawRecord* record = &head;
        ++executedRecords;
        while (ExecuteDrawRecord(*record) && record->nextRecord >= 0 && record->nextRecord < list.Count()) {
            record = &list[record->nextRecord];
            if (passEnabled[record->drawKind % kPassKinds] == 0)
                break;
            ++executedRecords;
        }
    }
    // The list's last pass ends here (the shadow darkening belongs to this viewport), and the
    // next list starts from the default kind, so that each list runs its own pass starts even
    // when it holds nothing but the post-processing triggers.
    PassTransition(kListEndKind, context);
}

void D3D_Renderer_Z::RequestCapture(const char* fileName)
{
    captureName = fileName != nullptr ? fileName : "";
    ChangeFlags(kFlagFrameCapture, true);
}

void D3D_Renderer_Z::WriteCapture()
{
    if ((flags & kFlagFrameCapture) == 0)
        return;
    ChangeFlags(kFlagFrameCapture, false);
    std::string path = captureName;
    captureName.clear();
    if (path.empty()) {
        do {
            char name[sizeof kCaptureNameFormat + 16];
            std::snprintf(name, sizeof name, kCaptureNameFormat, captureCounter++);
            if (!DbPath::MakeOutputPath(name, gData.paths[kPathOutput], path))
                return;
        } while (FileExists(path));
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    uint8_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t depth = 0;
    if (!GrabBackBuffer(&pixels, width, height, depth, false))
        return;
    Bitmap_Z::WriteTgaFile(path.c_str(), pixels, width, height, depth);
    std::free(pixels);
}
