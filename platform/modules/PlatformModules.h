#pragma once

#include "platform/device/NullAdapterSource.h"
#include "platform/host/gfx/NullRecorder.h"

#include <functional>
#include <memory>

class AdapterSource;
class D3D_Renderer_Z;
class D3D_Renderer_Z;
class GlAdapterSource;
class HFieldSlotCache;
class LocalLiveService;
class PatchSlotCache;
class TitleUpdate;
class WinGlobals;
struct VideoSettings;

/// The platform's part of the engine's start-up, frame and shutdown: it makes the renderer from
/// the video options (the device renderer, or on "-NullRender" the engine's null renderer), the
/// two surface slot caches, the sound manager, the movie manager, the input manager, the save device and sound
/// memory, and registers the platform's console commands; once a frame it ages the caches. One object,
/// owned by the program entry for the whole run and installed for the kernel's hooks. Main thread.
class PlatformModules {
public:
    explicit PlatformModules(WinGlobals& globals);
    ~PlatformModules();
    PlatformModules(const PlatformModules&) = delete;
    PlatformModules& operator=(const PlatformModules&) = delete;

    /// The object that the hook functions below act on; null uninstalls.
    static void Install(PlatformModules* modules);
    static PlatformModules* Installed();

    /// Reads the video options, fills the renderer and cache slots that are empty (each object in
    /// its slot before its initialisation) and registers the commands. A renderer whose device
    /// cannot be made ends the program with the fatal message naming "D3D_Renderer_Z".
    void Init();
    /// Ages and trims cache A, then both lists of cache B.
    void Update();
    /// Frees both caches with all their blocks and clears their slots; frees the score database.
    void Shutdown();
    /// Releases every used slot of both caches, then trims them.
    void FlushCaches();
    /// Prepares the title update that the live service announced; on success the exit says that it
    /// is ready (no updater runs here). False, with a ">?" line, when a step fails.
    bool PrepareTitleUpdate();

    /// True when the device renderer runs on the recording null back end ("-NullDevice", or no
    /// graphics system found); its calls are then in Recorder().
    bool OnNullBackEnd() const { return nullBackEnd; }
    const host::NullRecorder& Recorder() const { return recorder; }

    /// Makes the device renderer; tests give one that records its device creation.
    std::function<D3D_Renderer_Z*()> makeRenderer;

private:
    void CreateRenderer(const VideoSettings& settings);
    AdapterSource& ChooseAdapterSource();
    /// The start-up's one line naming the renderer and its back end (and the GL driver's strings).
    void LogRendererLine(const D3D_Renderer_Z& renderer) const;
    void CreateCaches();
    /// The sound manager over SDL2 audio, or over a WAV file with "-SoundWav".
    void CreateSound();
    /// The Ogg Theora movie manager in the empty movie slot.
    void CreateMovies();
    /// The platform input manager in the empty input slot, with the control settings.
    void CreateInput();
    /// The save device in the empty save slot, signed in as the local gamer.
    void CreateSave();

    WinGlobals& globals;
    host::NullRecorder recorder;
    NullAdapterSource nullSource{recorder};
    std::unique_ptr<GlAdapterSource> glSource;
    std::unique_ptr<LocalLiveService> live;
    std::unique_ptr<TitleUpdate> titleUpdate;
    bool nullBackEnd = false;
};

/// The kernel's hooks, acting on the installed object (nothing when none is installed).
void LowLevelInitProgram();
void LowLevelUpdateProgram();
void LowLevelShutdownProgram();
void FlushSurfaceCaches();

/// The caches in their gData slots, or null.
PatchSlotCache* GetPatchSlotCache();
HFieldSlotCache* GetHFieldSlotCache();
