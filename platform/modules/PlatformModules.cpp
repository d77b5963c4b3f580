/*
 * Builds the platform's services at start-up, puts them into the gData slots, and serves the
 * kernel's per-frame, flush and shutdown hooks. The free hook functions forward to the one
 * installed object, whose Init runs the creation steps in a fixed order. The renderer comes first,
 * because the caches are built on it. A slot that is already filled is left alone, so another part
 * of the program can supply its own object beforehand. The choice between the GL and the null back
 * end is kept in the object for the log and the trace command.
 */
#include "platform/modules/PlatformModules.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/FrameClock.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/EngineStartup.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/RenderFeatureMasks.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/DeviceEnvironment.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/modules/ComDBodbc_Z.h"
#include "platform/modules/HFieldSlotCache.h"
#include "platform/resources/PatchSlotCache.h"
#include "platform/modules/PlatformModuleCommands.h"
#include "platform/modules/RadialBlurSettings.h"
#include "platform/modules/VideoSettings.h"
#include "platform/host/audio/SdlAudio.h"
#include "platform/host/audio/WavSink.h"
#include "platform/os/InputCommands.h"
#include "platform/os/LocalLiveService.h"
#include "platform/os/TitleUpdate.h"
#include "platform/os/SaveGamePc_Z.h"
#include "platform/os/DisplayModeCommands.h"
#include "platform/os/FreeMemory.h"
#include "platform/os/WinGlobals.h"
#include "platform/modules/WinMovie_Z.h"
#include "platform/os/WinInput_Z.h"
#include "platform/os/WinSound_Z.h"
#include "platform/os/WinXRamManager_Z.h"

namespace {

// A plain pointer without ownership: installing or replacing an object deletes nothing, so the
// owner must keep it alive while it is installed.
PlatformModules* gInstalledModules = nullptr;

} // namespace

// The default factory can be replaced until Init runs, since CreateRenderer calls it only there.
PlatformModules::PlatformModules(WinGlobals& globals)
    : makeRenderer([] { return new D3D_Renderer_Z(); }), globals(globals)
{
}

// Defined here and not in the header because the unique_ptr members hold types that the header
// only forward-declares; deleting them needs the complete types.
PlatformModules::~PlatformModules() = default;

void PlatformModules::Install(PlatformModules* modules)
{
    gInstalledModules = modules;
}

PlatformModules* PlatformModules::Installed()
{
    return gInstalledModules;
}

void PlatformModules::Init()
{
    // Critical-error boxes do not exist here: a file that cannot be opened is reported by its reader.
    const VideoSettings settings = ReadVideoSettings(globals.options);
    // Feature bits are added to those already set, while the texture mask is overwritten, with 0
    // when the option is absent.
    gRenderFeatureMasks.featureMask |= settings.featureMask;
    gRenderFeatureMasks.textureMask = settings.textureMask;
    if (!gData.renderer)
        CreateRenderer(settings);
    // The overlay's free-memory line reads the system's memory status.
    if (gData.renderer)
        gData.renderer->frameStats.sources.freeMemory = &GetFreeMemory;
    // Must follow the renderer: both caches take a reference to it, and without one none is made.
    CreateCaches();
    CreateSound();
    CreateMovies();
    CreateInput();
    // Sound memory is ordinary memory here; its first-fit pool is made with the manager.
    if (!gData.xramManager)
        gData.xramManager = new WinXRamManager_Z();
    CreateSave();
    // Without a console the services still exist, but none of these commands is registered.
    if (gData.console) {
        RegisterPlatformModuleCommands(*gData.console);
        RegisterInputCommands(*gData.console);
        RegisterDisplayModeCommands(*gData.console);
    }
}

void PlatformModules::CreateMovies()
{
    if (gData.movieManager)
        return;
    auto* movies = new WinMovie_Z();
    gData.movieManager = movies;
    if (!movies->Init())
        FatalStartupError("Movie_Z");
}

void PlatformModules::CreateInput()
{
    if (gData.inputManager)
        return;
    auto* input = new WinInput_Z();
    gData.inputManager = input;
    if (!input->Init())
        FatalStartupError("WinInput_Z");
    // The control settings are loaded only after Init has succeeded.
    input->LoadSettings(globals.options);
}

// Creates the live service, the title update and the save device, in that order, because the
// latter two receive a reference to the service. If the save slot is already filled, none of the
// three is made, and PrepareTitleUpdate then reports failure.
void PlatformModules::CreateSave()
{
    if (gData.saveManager)
        return;
    live = std::make_unique<LocalLiveService>(globals.folders.config, LocalLiveService::FindGamerName(globals.options));
    live->SetTitleUpdateFolder(LocalLiveService::FindTitleUpdateFolder(globals.options));
    // The program started again after an update is the game itself.
    titleUpdate = std::make_unique<TitleUpdate>(*live, TitleUpdate::ThisProcess(globals.commandLine),
                                                WideText::FromUtf8(globals.executableName));
    auto* save = new SaveGamePc_Z(globals.folders.data, *live);
    gData.saveManager = save;
    if (!save->Open())
        FatalStartupError("SaveGame_Z");
}

namespace {

// Gives null when there is no class manager, when the handle resolves to nothing, or when the
// object is of another type than T.
template <class T>
T* ResolveSystemObject(Handle_Z handle)
{
    return gData.classManager ? dynamic_cast<T*>(gData.classManager->Resolve(handle)) : nullptr;
}

// The system data's objects of the render passes, looked up each time a pass asks: libraries come
// and go. The radial blur of the motion-blur flag takes its settings from "RadialMBlurMaterial", the
// wavy one from "SonarMaterial".
ScreenEffectData FindScreenEffectData()
{
    ScreenEffectData data;
    const SystemDatas_Z* system = gData.systemDatas;
    if (system == nullptr)
        return data;
    data.defaultMaterial = ResolveSystemObject<Material_Z>(system->DefaultMaterial);
    data.stencilMaterial = ResolveSystemObject<Material_Z>(system->StencilMaterial);
    data.bloomMaterial = ResolveSystemObject<Material_Z>(system->BloomMaterial);
    data.whiteTexture = ResolveSystemObject<Bitmap_Z>(system->WhiteTexture);
    // This material is found by the key of its name, whereas the others come from handle fields of
    // the system data.
    data.noiseHdr = ResolveSystemObject<Material_Z>(system->FindMaterial(NameKeyOf("NOISE_HDR")));
    // A material that does not resolve is passed on as null, which RadialBlurOfMaterial turns into
    // default parameters.
    data.radialBlur = RadialBlurOfMaterial(ResolveSystemObject<Material_Z>(system->RadialMBlurMaterial));
    data.wavyRadialBlur = RadialBlurOfMaterial(ResolveSystemObject<Material_Z>(system->SonarMaterial));
    return data;
}

} // namespace

void PlatformModules::CreateRenderer(const VideoSettings& settings)
{
    // This path returns before an adapter source is chosen, so nullBackEnd stays false and
    // "WriteDeviceTrace" refuses to run. "-NullDevice" is the switch that keeps the device
    // renderer and records its calls.
    if (gData.FindArgument("-NullRender")) {
        NullRenderer_Z::Install(settings.width, settings.height);
        LogF(kLogChannel, 0, "Renderer: the engine's null renderer (-NullRender), nothing is drawn");
        return;
    }
    D3D_Renderer_Z* renderer = makeRenderer();
    gData.renderer = renderer;
    D3D_Renderer_Z::Environment env = MakeDeviceEnvironment(globals, ChooseAdapterSource());
    // The white texture is the system data's resident default: it stands in for a missing bitmap.
    env.defaultBitmap = [] {
        // Reads gData at each call and captures nothing, so it follows system data that is loaded
        // or replaced after start-up.
        const SystemDatas_Z* system = gData.systemDatas;
        return system && gData.classManager
                   ? dynamic_cast<Bitmap_Z*>(gData.classManager->Resolve(system->WhiteTexture))
                   : nullptr;
    };
    env.screenEffectData = &FindScreenEffectData;
    env.resetClock = [](float framesPerUpdate) { GetFrameClock().ResetTime(framesPerUpdate); };
    // The environment carries the adapter source, so it has to be set before CreateDevice.
    renderer->SetEnvironment(env);
    if (!renderer->CreateDevice(settings.width, settings.height, settings.adapter, true))
        FatalStartupError("D3D_Renderer_Z");
    LogRendererLine(*renderer);
}

void PlatformModules::LogRendererLine(const D3D_Renderer_Z& renderer) const
{
    // The suffix tells a null back end that was asked for from one chosen because no graphics
    // system opened.
    if (nullBackEnd) {
        LogF(kLogChannel, 0, "Renderer: the device renderer on the recording null back end%s, nothing is drawn",
             gData.FindArgument("-NullDevice") ? " (-NullDevice)" : "");
        return;
    }
    const AdapterIdentifier& adapter = renderer.GetAdapterIdentifier();
    LogF(kLogChannel, 0, "Renderer: the device renderer on OpenGL %s, GL vendor and renderer \"%s\", GL version \"%s\"",
         globals.window ? "in a window" : "without a window (surfaceless EGL)", adapter.description.c_str(),
         adapter.driver.c_str());
}

// Picks the source the device is created from and sets nullBackEnd to match. The returned
// reference points into this object, which must therefore outlive its use by the renderer.
AdapterSource& PlatformModules::ChooseAdapterSource()
{
    if (gData.FindArgument("-NullDevice")) {
        nullBackEnd = true;
        return nullSource;
    }
    glSource = std::make_unique<GlAdapterSource>(globals.window ? globals.window->Native() : nullptr);
    // One attempt first: the device creation would retry a missing graphics system for a minute.
    std::unique_ptr<host::GfxAdapter> probe;
    // The probe only answers whether opening works: its adapter is released on return, and just
    // the source is handed on.
    if (glSource->Open(probe) == host::GfxResult::Ok)
        return *glSource;
    LogF(kLogChannel, 0, ">! No display and no EGL: the device renderer runs on the null back end");
    nullBackEnd = true;
    return nullSource;
}

void PlatformModules::CreateSound()
{
    if (gData.soundManager)
        return;
    // "-SoundWav" records the game's sound into the user's cache folder instead of playing it.
    std::unique_ptr<host::AudioOutput> output;
    // Only the output differs between the two cases; the sound manager takes ownership of it and
    // is set up the same way.
    if (gData.FindArgument("-SoundWav"))
        output = std::make_unique<host::WavSink>(globals.folders.cache + "sound.wav");
    else
        output = std::make_unique<host::SdlAudio>();
    auto* sound = new WinSound_Z(std::move(output));
    gData.soundManager = sound;
    sound->Init();
}

void PlatformModules::CreateCaches()
{
    if (!gData.renderer)
        return;
    // Each cache slot is tested on its own, so one supplied beforehand does not stop the other
    // from being made.
    if (!gData.platformObject1)
        gData.platformObject1 = new PatchSlotCache(*gData.renderer);
    if (!gData.platformObject2)
        gData.platformObject2 = new HFieldSlotCache(*gData.renderer);
}

void PlatformModules::Update()
{
    if (PatchSlotCache* cache = GetPatchSlotCache())
        cache->Update();
    if (HFieldSlotCache* cache = GetHFieldSlotCache())
        cache->Update();
}

void PlatformModules::FlushCaches()
{
    if (PatchSlotCache* cache = GetPatchSlotCache())
        cache->Flush();
    if (HFieldSlotCache* cache = GetHFieldSlotCache())
        cache->Flush();
}

bool PlatformModules::PrepareTitleUpdate()
{
    // Without a title update object the result counts as a failure. Negative values are failures,
    // and the cast prints them as unsigned hex: -1 appears as 0xFFFFFFFF.
    const HResult result = titleUpdate ? titleUpdate->PrepareTitleUpdate() : kResultFail;
    if (result < 0) {
        LogF(kLogChannel, 0, ">? Title update: not prepared (0x%08X)", static_cast<uint32_t>(result));
        return false;
    }
    // The exit settings are written only on success, so a failed attempt leaves them as they were.
    globals.runUpdaterAtExit = 1;
    globals.updaterPath = WideText::ToUtf8(titleUpdate->UpdaterPath());
    globals.updaterParameters = WideText::ToUtf8(titleUpdate->UpdaterParameters());
    return true;
}

// Frees the two caches and the database only; the other slots filled by Init are not touched here.
// Each slot is cleared after its delete, so a second call deletes null pointers, which does
// nothing.
void PlatformModules::Shutdown()
{
    delete GetPatchSlotCache();
    gData.platformObject1 = nullptr;
    delete GetHFieldSlotCache();
    gData.platformObject2 = nullptr;
    // The kernel does not know the database's type, so its creator frees it.
    delete static_cast<ComDBodbc_Z*>(gData.netSecondary);
    gData.netSecondary = nullptr;
}

PatchSlotCache* GetPatchSlotCache()
{
    // The cast is unchecked: the slot may hold nothing but a PatchSlotCache or null, and the same
    // rule binds platformObject2 and HFieldSlotCache.
    return static_cast<PatchSlotCache*>(gData.platformObject1);
}

HFieldSlotCache* GetHFieldSlotCache()
{
    return static_cast<HFieldSlotCache*>(gData.platformObject2);
}

void LowLevelInitProgram()
{
    if (gInstalledModules)
        gInstalledModules->Init();
}

void LowLevelUpdateProgram()
{
    if (gInstalledModules)
        gInstalledModules->Update();
}

void LowLevelShutdownProgram()
{
    // The object stays installed afterwards, so later hooks still reach it and find the cache
    // slots null.
    if (gInstalledModules)
        gInstalledModules->Shutdown();
}

void FlushSurfaceCaches()
{
    // The caches are reached through the installed object, so with none installed they are not
    // flushed even if their slots are filled.
    if (gInstalledModules)
        gInstalledModules->FlushCaches();
}
