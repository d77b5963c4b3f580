/*
 * Takes the renderer from nothing to a usable Direct3D device. CreateDevice reads the video
 * options, opens Direct3D, reads the capabilities, settles formats, multisampling and vertex
 * processing, and only then fills presentParams and creates the device. Each step narrows what the
 * next may use, so their order matters. A failed step shows a message box and returns false, which
 * ends the set-up. Opening and creating are retried with a wait between attempts, and a device
 * that exists gets its viewport, a first clear and the renderer's own objects.
 */
#include "engine/kernel/ErrorTexts.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/text/TextLanguage.h"
#include "platform/device/AdapterSource.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/DeviceResult.h"
#include "platform/os/Options.h"

#include <cstdarg>

namespace {

constexpr int32_t kTextCannotCreate = 10;
constexpr int32_t kTextNoVideoMode = 11;
constexpr uint32_t kBoxOk = 0;
// The major version is in the high byte and the minor in the low one, so a plain comparison orders
// versions: 0x0101 is below 0x0300.
constexpr uint32_t kShaderModel3 = 0x0300;
constexpr uint32_t kVertexShader11 = 0x0101;
constexpr host::GfxColor kOpaqueBlack = 0xFF000000u;

// A device set-up failure: the text with the result code right behind it, under "Error".
[[gnu::format(printf, 2, 3)]] void ShowDeviceError(uint32_t hr, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    FormatInto(text, 1024, format, args);
    va_end(args);
    MessageBoxF(kBoxOk, "Error", "%s( hr=0x%x )", text, hr);
}

// The text goes in as an argument of "%s", so a percent sign in it is not read as a format.
void ShowDeviceError(host::GfxResult result, const char* text)
{
    ShowDeviceError(DeviceResultCode(result), "%s", text);
}

} // namespace

// Asks the options first, then the registry, then falls back on the default. The default is
// assigned again because a failed lookup may have left something else in the value.
uint32_t D3D_Renderer_Z::ReadVideoOption(const char* name, uint32_t defaultValue) const
{
    uint32_t value = defaultValue;
    if (env.options != nullptr && !env.options->LookupOption(name, value) &&
        !env.options->ReadRegistryDword(name, value))
        value = defaultValue;
    return value;
}

bool D3D_Renderer_Z::CreateDevice(int32_t width, int32_t height, uint32_t adapter, bool allowHardwareVertexProcessing)
{
    SetMultisampleType(ReadVideoOption("VideoMultisample", 0));
    hdrSetting = ReadVideoOption("VideoHDRI", 1) != 0 ? 1 : 0;
    // The present setting serves as the default here, so a missing option leaves it unchanged.
    textureQuality = ReadVideoOption("VideoTextureQuality", textureQuality);
    textureFiltering = static_cast<int32_t>(ReadVideoOption("VideoTextureFiltering",
                                                            static_cast<uint32_t>(textureFiltering)));
    // The screen size, the 4/3 aspect and the blur levels that every other part of the frame uses.
    Init(width, height);
    if (!OpenDirect3D())
        return false;
    if (!ReadDeviceCaps(adapter))
        return false;
    host::GfxAdapterInfo info;
    const host::GfxResult identified = direct3D->GetAdapterInfo(info);
    if (identified != host::GfxResult::Ok) {
        ShowDeviceError(identified, "Cannot identify the adapter.");
        return false;
    }
    adapterIdentifier = AdapterIdentifier::From(info);
    if (!SelectDeviceFormats()) {
        ShowVideoModeError();
        return false;
    }
    // Runs after the formats, which may switch multisampling off, and before FillPresentParams,
    // which copies the result.
    CheckMultisampleType();
    ChooseBehaviourFlags(allowHardwareVertexProcessing);
    capabilities.twoSidedStencil = deviceCaps.twoSidedStencil ? 1 : 0;
    FillPresentParams(width, height);
    // The second call needs the device made by the first; the short circuit keeps it from running
    // without one.
    if (!CreateDeviceWithRetries() || !SetDefaultViewportAndClear())
        return false;
    CreateDeviceObjects();
    // Rounding stays the default mode on this platform, so there is no floating-point mode to restore.
    brightness = 0.0f;
    contrast = 1.0f;
    gammaValue = 1.0f;
    return true;
}

bool D3D_Renderer_Z::OpenDirect3D()
{
    ENGINE_CHECK(env.adapters != nullptr, "device renderer without an adapter source");
    direct3D.reset();
    // The count is tested after a failure, so there are kCreateRetries + 1 attempts with
    // kRetryWaitMilliseconds between them.
    for (int attempt = 0; env.adapters->Open(direct3D) != host::GfxResult::Ok; ++attempt) {
        if (attempt == kCreateRetries) {
            const int32_t language = GetSystemLanguage();
            MessageBoxF(kBoxOk, "Fatal error", GetErrorText(kTextCannotCreate, language), "Direct3D");
            return false;
        }
        Wait(kRetryWaitMilliseconds);
    }
    return true;
}

// The layer has one capability query; the second try stands for the software device type, which
// is used only when the first cannot be read.
bool D3D_Renderer_Z::ReadDeviceCaps(uint32_t adapter)
{
    deviceType = DeviceType::Hal;
    host::GfxResult r = direct3D->GetCaps(deviceCaps);
    if (r != host::GfxResult::Ok) {
        deviceType = DeviceType::Software;
        r = direct3D->GetCaps(deviceCaps);
    }
    if (r != host::GfxResult::Ok) {
        ShowDeviceError(r, "Cannot get the device caps even in D3DDEVTYPE_SW.");
        return false;
    }
    // The ordinal is just recorded; the capability query above does not take it.
    adapterOrdinal = adapter;
    return true;
}

void D3D_Renderer_Z::ShowVideoModeError()
{
    // Without options there is no user language to ask for, so the default language is used.
    const int32_t language = env.options != nullptr ? env.options->GetUserLanguage() : Options::kDefaultLanguage;
    MessageBoxF(kBoxOk, env.applicationTitle, "%s", GetErrorText(kTextNoVideoMode, language));
}

bool D3D_Renderer_Z::SelectDeviceFormats()
{
    using host::GfxFormat;
    using host::GfxResult;
    using host::GfxResourceType;
    // The mode only shows that the display can be queried; the formats below are fixed and do not
    // depend on it.
    host::GfxDisplayMode mode;
    if (direct3D->GetDisplayMode(mode) != GfxResult::Ok)
        return false;
    displayFormat = GfxFormat::X8R8G8B8;
    backBufferFormat = GfxFormat::A8R8G8B8;
    // With the setting off both flags are false, whatever an earlier device of this renderer had.
    capabilities.highDynamicRange = 0;
    capabilities.multipleRenderTargets = 0;
    if (hdrSetting != 0) {
        // Both half-float formats must work as render target textures; one alone leaves high
        // dynamic range off.
        const bool halfFloat =
            direct3D->CheckDeviceFormat(host::kGfxUsageRenderTarget, GfxResourceType::Texture,
                                        GfxFormat::A16B16G16R16F) == GfxResult::Ok &&
            direct3D->CheckDeviceFormat(host::kGfxUsageRenderTarget, GfxResourceType::Texture, GfxFormat::G16R16F) ==
                GfxResult::Ok;
        capabilities.highDynamicRange = halfFloat ? 1 : 0;
        capabilities.multipleRenderTargets = deviceCaps.simultaneousRenderTargets > 1 ? 1 : 0;
        // High dynamic range rules multisampling out, whatever the VideoMultisample option asked
        // for.
        if (halfFloat)
            SetMultisampleType(0);
    }
    SelectDepthFormat();
    // Post-processing depends on the device converting the back buffer's format to itself.
    capabilities.postProcessing =
        direct3D->CheckFormatConversion(backBufferFormat, backBufferFormat) == GfxResult::Ok ? 1 : 0;
    // Both program kinds must reach 3.0. No device call failed here, so the message carries the
    // code 0.
    if (deviceCaps.pixelShaderVersion < kShaderModel3 || deviceCaps.vertexShaderVersion < kShaderModel3) {
        ShowDeviceError(0u, "%s", "Shader model 3.0 required.");
        return false;
    }
    pixelProfiles.Add(ShaderProfile::Named("ps_3_0"));
    vertexProfiles.Add(ShaderProfile::Named("vs_3_0"));
    return true;
}

// D24S8 when possible, else D32, else D16: a later candidate that passes both checks wins.
void D3D_Renderer_Z::SelectDepthFormat()
{
    using host::GfxFormat;
    depthStencilFormat = GfxFormat::D16;
    capabilities.stencilShadows = 0;
    // The order is the ranking, from worse to better. If both pass, D24S8 is kept with stencil
    // shadows; if only D32 passes, depth is D32 without them; if neither does, D16 stays.
    for (GfxFormat candidate : {GfxFormat::D32, GfxFormat::D24S8}) {
        if (direct3D->CheckDeviceFormat(host::kGfxUsageDepthStencil, host::GfxResourceType::Surface, candidate) !=
                host::GfxResult::Ok ||
            direct3D->CheckDepthStencilMatch(backBufferFormat, candidate) != host::GfxResult::Ok)
            continue;
        depthStencilFormat = candidate;
        capabilities.stencilShadows = candidate == GfxFormat::D24S8 ? 1 : 0;
    }
}

// A multisample count the device does not offer would make every creation attempt fail and end
// the program after a minute of retries; the device is made without multisampling instead.
void D3D_Renderer_Z::CheckMultisampleType()
{
    const uint32_t type = GetMultisampleType();
    // An excessive count drops to none, not to the highest offered: 8 on a device with at most 4
    // gives 0.
    if (type == 0 || type <= deviceCaps.maxMultisamples)
        return;
    LogF(kLogChannel, 0, ">? VideoMultisample %u is not offered by the device (at most %u): no multisampling", type,
         deviceCaps.maxMultisamples);
    SetMultisampleType(0);
}

void D3D_Renderer_Z::ChooseBehaviourFlags(bool allowHardwareVertexProcessing)
{
    // Hardware processing needs the device's transform support, the caller's consent and vertex
    // shaders of at least 1.1; if one is absent, vertices are processed in software.
    const bool hardware =
        deviceCaps.hardwareTransform && allowHardwareVertexProcessing && deviceCaps.vertexShaderVersion >= kVertexShader11;
    behaviourFlags = (hardware ? kCreateHardwareVertexProcessing : kCreateSoftwareVertexProcessing) | kCreateMultithreaded;
    capabilities.hardwareVertexProcessing = hardware ? 1 : 0;
}

void D3D_Renderer_Z::FillPresentParams(int32_t width, int32_t height)
{
    presentParams = host::GfxPresentParams{};
    presentParams.width = static_cast<uint32_t>(width);
    presentParams.height = static_cast<uint32_t>(height);
    presentParams.backBufferFormat = backBufferFormat;
    presentParams.multisample = GetMultisampleType();
    presentParams.windowed = true;
    presentParams.autoDepthStencil = true;
    presentParams.depthStencilFormat = depthStencilFormat;
    // A window is the exception: without the -W argument the display flag is set and the device is
    // created full screen.
    if (!gData.FindArgument("-W")) {
        gData.debugFlags[0] |= kDisplayFullScreen;
        presentParams.windowed = false;
    }
}

bool D3D_Renderer_Z::CreateDeviceWithRetries()
{
    // The old device goes before the new one is requested.
    device.reset();
    host::GfxResult r = direct3D->CreateDevice(presentParams, device);
    // The loop goes by the pointer, not the result code; r keeps the last attempt's code for the
    // message.
    for (int retry = 0; !device && retry < kCreateRetries; ++retry) {
        Wait(kRetryWaitMilliseconds);
        r = direct3D->CreateDevice(presentParams, device);
    }
    if (!device) {
        ShowDeviceError(r, "Cannot create the Direct3D device.");
        return false;
    }
    return true;
}

bool D3D_Renderer_Z::SetDefaultViewportAndClear()
{
    // Covers the whole screen with the full depth range from 0 to 1.
    const host::GfxViewport viewport{0, 0, static_cast<uint32_t>(screenWidth), static_cast<uint32_t>(screenHeight),
                                     0.0f, 1.0f};
    host::GfxResult r = device->SetViewport(viewport);
    if (r != host::GfxResult::Ok) {
        ShowDeviceError(r, "Cannot set default viewport.");
        return false;
    }
    // Colour, depth and stencil are cleared together: opaque black, the far depth 1 and a stencil
    // count of 0.
    r = device->Clear({}, host::kGfxClearTarget | host::kGfxClearZBuffer | host::kGfxClearStencil, kOpaqueBlack, 1.0f,
                      0);
    if (r != host::GfxResult::Ok) {
        ShowDeviceError(r, "Failed to clear frame buffer.");
        return false;
    }
    return true;
}

// The order matters: the states need the screen targets bound, the rings and quad buffers come
// before the primitives that draw from them, and the window takes its mode last.
void D3D_Renderer_Z::CreateDeviceObjects()
{
    CreateScreenTargets();
    SetDefaultDeviceStates();
    CreateScreenFont();
    CreateImmediateRings();
    CreateRingBuffers();
    CreateParticleRingBuffers();
    BuildBuiltinPrimitives();
    InitShaderVariantTable();
    ApplyWindowMode();
}
