/*
 * Drives the platform start-up, frame update and shutdown through the engine's LowLevel calls and
 * checks what they leave in the global slots. The fixture installs a PlatformModules object whose
 * renderer factory returns a recording renderer, so tests can see which size, adapter and hardware
 * choice reached device creation. Command line, registry text and engine hooks are the inputs, and
 * each has to be set before LowLevelInitProgram. Since these are process-wide, the fixture or the
 * test puts them back.
 */
#include "engine/kernel/DbPath.h"
#include "engine/kernel/ErrorTexts.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/EngineStartup.h"
#include "engine/render/NullRenderer_Z.h"
#include "platform/os/FreeMemory.h"
#include "engine/render/RenderFeatureMasks.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/modules/HFieldSlotCache.h"
#include "platform/resources/PatchSlotCache.h"
#include "platform/modules/PlatformModules.h"
#include "platform/modules/VideoSettings.h"
#include "platform/os/WinGlobals.h"
#include "platform/os/WinInput_Z.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestConsole.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// What the platform start-up asked of the device renderer.
struct DeviceRequest {
    int32_t width = 0;
    int32_t height = 0;
    // Starts at 99 so that a later 0 proves that adapter 0 was really passed on.
    uint32_t adapter = 99;
    bool allowHardware = false;
    bool storedFirst = false;
    int calls = 0;
};

// The device renderer on the null back end, recording its device creation.
class RecordingDeviceRenderer : public D3D_Renderer_Z {
public:
    // Keeps a reference to the fixture's record, so the values are not tied to the life of the
    // renderer.
    explicit RecordingDeviceRenderer(DeviceRequest& request) : request(request) {}
    bool CreateDevice(int32_t width, int32_t height, uint32_t adapter, bool allowHardware) override
    {
        // The braces are evaluated before the assignment, so `request.calls + 1` still reads the
        // old count. Comparing the slot with `this` catches whether the renderer was stored before
        // its device was made.
        request = {width, height, adapter, allowHardware, gData.renderer == this, request.calls + 1};
        return D3D_Renderer_Z::CreateDevice(width, height, adapter, allowHardware);
    }

private:
    DeviceRequest& request;
};

// A device renderer whose device cannot be made.
class FailingDeviceRenderer : public D3D_Renderer_Z {
public:
    bool CreateDevice(int32_t, int32_t, uint32_t, bool) override { return false; }
};

// Thrown in place of ending the process, so a fatal exit unwinds back into the test with its code.
struct ModulesFatalExit {
    int code;
};

void ThrowModulesFatalExit(int code)
{
    throw ModulesFatalExit{code};
}

// A global because the message box hook is a plain function pointer and can carry no state of its
// own.
std::string gModulesBoxText;

int RecordModulesBox(uint32_t, const char*, const char* text)
{
    gModulesBoxText = text;
    // Answers at once, so no window waits for a user.
    return 1;
}

class PlatformModulesTest : public ::testing::Test {
protected:
    TempFolder folder;
    TestConsole console;
    ScopedPaths paths;
    WinGlobals globals;
    // Built from `globals`, which must therefore be declared first: members are constructed in the
    // order of their declaration.
    PlatformModules modules{globals};
    DeviceRequest request;

    void SetUp() override
    {
        FillErrorTexts();
        // Parsing a command line overwrites the global argument table, so the whole table is
        // copied here and copied back in TearDown.
        std::memcpy(savedArguments, gData.arguments, sizeof savedArguments);
        savedMasks = gRenderFeatureMasks;
        gRenderFeatureMasks = {};
        ScopedPaths::Set(kPathOutput, folder.Path().c_str());
        // Replaceable per test: the factory is called during LowLevelInitProgram, so a test can
        // assign another one before that call.
        modules.makeRenderer = [this] { return new RecordingDeviceRenderer(request); };
        PlatformModules::Install(&modules);
        gData.ParseCommandLine("-W -NullDevice");
    }

    void TearDown() override
    {
        // The modules shut down first, while the input manager and the renderer they were started
        // with still exist.
        modules.Shutdown();
        if (gData.inputManager) {
            gData.inputManager->Shutdown();
            delete gData.inputManager;
            gData.inputManager = nullptr;
        }
        // The slot can be empty, as when a test never starts the program. Close comes before
        // delete because it needs the live object.
        if (gData.renderer) {
            gData.renderer->Close();
            delete gData.renderer;
            gData.renderer = nullptr;
        }
        // `modules` is a member of the fixture, so leaving it installed would leave a pointer to a
        // destroyed object.
        PlatformModules::Install(nullptr);
        gRenderFeatureMasks = savedMasks;
        std::memcpy(gData.arguments, savedArguments, sizeof savedArguments);
    }

    // The settings store as the registry key of the game, with no options file.
    void SetRegistry(const std::string& values)
    {
        // Values are written in the style of a registry export below the game's key, one per line,
        // with dword numbers in hexadecimal.
        const std::string store = folder.Write("settings.txt", "[Software\\ridgerun]\n" + values);
        globals.options.Read(folder / "missing.opt", store, "ridgerun");
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(globals.options.IsRegistryOpen());
    }

private:
    char savedArguments[Globals::kArgumentCount][Globals::kArgumentBytes] = {};
    RenderFeatureMasks savedMasks;
};

} // namespace

TEST_F(PlatformModulesTest, WithoutOptionsTheDeviceIs800By600OnAdapter0WithEveryFeature)
{
    LowLevelInitProgram();
    ASSERT_NE(dynamic_cast<RecordingDeviceRenderer*>(gData.renderer), nullptr);
    EXPECT_EQ(request.calls, 1);
    EXPECT_EQ(request.width, 800);
    EXPECT_EQ(request.height, 600);
    EXPECT_EQ(request.adapter, 0u);
    EXPECT_TRUE(request.allowHardware);
    EXPECT_TRUE(request.storedFirst) << "the renderer is in its slot before its device is made";
    EXPECT_EQ(gRenderFeatureMasks.featureMask, 0u);
    EXPECT_EQ(gRenderFeatureMasks.textureMask, 0u);
    EXPECT_NE(GetPatchSlotCache(), nullptr);
    EXPECT_NE(GetHFieldSlotCache(), nullptr);
    EXPECT_TRUE(modules.OnNullBackEnd());
}

TEST_F(PlatformModulesTest, TheRegistrysResolutionAndSwitchesReachTheDeviceAndTheMasks)
{
    // The resolution packs the height in the high half and the width in the low half: 0x0300 is
    // 768 and 0x0400 is 1024. BitmapEnable goes into the texture mask as it is, so 6 stays 6.
    SetRegistry("\"VideoResolution\"=dword:03000400\n\"VideoShadowMap\"=dword:0\n\"BitmapEnable\"=dword:6\n");
    LowLevelInitProgram();
    EXPECT_EQ(request.width, 1024);
    EXPECT_EQ(request.height, 768);
    EXPECT_EQ(gRenderFeatureMasks.featureMask, RenderFeatureMasks::kNoShadowMaps);
    EXPECT_EQ(gRenderFeatureMasks.textureMask, 6u);
}

TEST_F(PlatformModulesTest, VideoSettingsSwitchAFeatureOffOnlyWhenPresentAndZero)
{
    struct Case {
        const char* store;
        uint32_t featureMask;
    };
    // An absent value and a non-zero one such as 7 both leave the feature on. Two zeros combine
    // their bits in one mask.
    const Case cases[] = {
        {"", 0},
        {"\"VideoShadowMap\"=dword:0\n", RenderFeatureMasks::kNoShadowMaps},
        {"\"VideoShadowMap\"=dword:1\n", 0},
        {"\"VideoCubeMap\"=dword:0\n", RenderFeatureMasks::kNoEnvironmentCube},
        {"\"VideoCubeMap\"=dword:7\n", 0},
        {"\"VideoShadowMap\"=dword:0\n\"VideoCubeMap\"=dword:0\n",
         RenderFeatureMasks::kNoShadowMaps | RenderFeatureMasks::kNoEnvironmentCube},
    };
    for (const Case& c : cases) {
        SetRegistry(c.store);
        EXPECT_EQ(ReadVideoSettings(globals.options).featureMask, c.featureMask) << c.store;
    }
    // The low half gives 1024 but the high half is 0, so the whole value is dropped and the width
    // falls back to 800 too.
    SetRegistry("\"VideoAdapter\"=dword:2\n\"VideoResolution\"=dword:00000400\n");
    const VideoSettings settings = ReadVideoSettings(globals.options);
    EXPECT_EQ(settings.adapter, 2u);
    EXPECT_EQ(settings.width, 800) << "a resolution with a zero half keeps the default";
    EXPECT_EQ(settings.height, 600);
}

TEST_F(PlatformModulesTest, NullRenderKeepsTheEnginesNullRenderer)
{
    gData.ParseCommandLine("-NullRender");
    LowLevelInitProgram();
    EXPECT_NE(dynamic_cast<NullRenderer_Z*>(gData.renderer), nullptr);
    // The factory's renderer would have counted its device creation, so 0 shows that no device was
    // asked for.
    EXPECT_EQ(request.calls, 0);
    EXPECT_NE(GetPatchSlotCache(), nullptr);
    EXPECT_EQ(gData.renderer->frameStats.sources.freeMemory, &GetFreeMemory) << "the overlay's free-memory line";
}

TEST_F(PlatformModulesTest, ARendererAlreadyInItsSlotIsKeptAndNotInitialisedAgain)
{
    // Fills the slot before start-up, which then has to leave both the pointer and the device
    // alone.
    NullRenderer_Z::Install(64, 64);
    Renderer_Z* earlier = gData.renderer;
    LowLevelInitProgram();
    EXPECT_EQ(gData.renderer, earlier);
    EXPECT_EQ(request.calls, 0);
}

TEST_F(PlatformModulesTest, WriteDeviceTraceWritesTheNullBackEndsCallsIntoTheOutputFolder)
{
    LowLevelInitProgram();
    ASSERT_TRUE(console.Run("WriteDeviceTrace trace.txt"));
    const std::string trace = TempFolder::Read(folder / "trace.txt");
    EXPECT_NE(trace.find("OpenAdapter"), std::string::npos) << trace;
    // Refused are a path that climbs out of the folder, an absolute path, a missing name and a
    // second argument. The name has to stay inside the output folder.
    for (const char* line : {"WriteDeviceTrace ../escape.txt", "WriteDeviceTrace /tmp/escape.txt", "WriteDeviceTrace",
                             "WriteDeviceTrace a b"})
        EXPECT_FALSE(console.Run(line)) << line;
    EXPECT_FALSE(std::filesystem::exists(folder / "../escape.txt"));
}

TEST_F(PlatformModulesTest, WriteDeviceTraceNeedsTheNullBackEnd)
{
    gData.ParseCommandLine("-NullRender");
    LowLevelInitProgram();
    EXPECT_FALSE(console.Run("WriteDeviceTrace trace.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "trace.txt"));
}

TEST_F(PlatformModulesTest, CompileShadersStartsTheCompilationOfTheDeviceRenderer)
{
    LowLevelInitProgram();
    auto* renderer = dynamic_cast<D3D_Renderer_Z*>(gData.renderer);
    ASSERT_NE(renderer, nullptr);
    // Refused are a missing argument, text, a negative number, a number as large as 70000 and a
    // second argument. Zero is a valid argument, as the accepted run below shows.
    for (const char* line : {"CompileShaders", "CompileShaders x", "CompileShaders -1", "CompileShaders 70000",
                             "CompileShaders 1 2"})
        EXPECT_FALSE(console.Run(line)) << line;
    // Checked before the accepted command, so that a refused line which had started a compilation
    // would show here.
    EXPECT_FALSE(renderer->IsCompilingShaders());
    EXPECT_TRUE(console.Run("CompileShaders 0"));
    EXPECT_TRUE(renderer->IsCompilingShaders());
}

TEST_F(PlatformModulesTest, CompileShadersStartsNothingAfterDisableShaderCompile)
{
    const EngineHooks previousHooks = GetEngineHooks();
    EngineHooks hooks = previousHooks;
    hooks.shaderCompileDisabled = [] { return true; };
    SetEngineHooks(hooks);
    LowLevelInitProgram();
    auto* renderer = dynamic_cast<D3D_Renderer_Z*>(gData.renderer);
    const bool ran = console.Run("CompileShaders 200");
    // The hooks are process-wide, so they are restored before the first ASSERT, which could leave
    // the test early.
    SetEngineHooks(previousHooks);
    ASSERT_NE(renderer, nullptr);
    // The command answers true although nothing starts: a disabled compilation counts as handled,
    // not as a bad command.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(renderer->IsCompilingShaders());
}

TEST_F(PlatformModulesTest, CompileShadersNeedsTheDeviceRenderer)
{
    gData.ParseCommandLine("-NullRender");
    LowLevelInitProgram();
    EXPECT_FALSE(console.Run("CompileShaders 200"));
}

TEST_F(PlatformModulesTest, FrameUpdatesAgeTheCachesAndAFlushEmptiesThem)
{
    LowLevelInitProgram();
    // Taking a slot needs an owner to notify on release. This one ignores the notice because the
    // test looks at the lists alone.
    struct NoOwner : SurfaceSlotOwner {
        void ForgetSlot(uint32_t, uint16_t) override {}
    } owner;
    PatchSlotCache& a = *GetPatchSlotCache();
    HFieldSlotCache& b = *GetHFieldSlotCache();
    a.List().Take(&owner, 0);
    b.List(1).Take(&owner, 0);
    LowLevelUpdateProgram();
    EXPECT_EQ(a.List().Slot(0).age, 1);
    EXPECT_EQ(b.List(1).Slot(0).age, 1);
    // Slots of age 1 are still in use, so the flush has to release them first; only then can their
    // blocks go.
    FlushSurfaceCaches();
    EXPECT_EQ(a.List().BlockCount(), 0u);
    EXPECT_EQ(b.List(1).BlockCount(), 0u);

    // A slot is taken again so that shutdown meets a cache in use. `owner` is a local that
    // outlives the call, so a release can still notify it.
    a.List().Take(&owner, 0);
    LowLevelShutdownProgram();
    EXPECT_EQ(gData.platformObject1, nullptr);
    EXPECT_EQ(gData.platformObject2, nullptr);
}

TEST_F(PlatformModulesTest, ADeviceThatCannotBeMadeEndsTheProgramWithTheFatalTextNamingTheRenderer)
{
    modules.makeRenderer = [] { return new FailingDeviceRenderer(); };
    const EngineHooks previousHooks = GetEngineHooks();
    EngineHooks hooks;
    // The hook throws instead of returning, so start-up can't carry on after the fatal error.
    hooks.exitProcess = &ThrowModulesFatalExit;
    SetEngineHooks(hooks);
    const MessageBoxHook previousBox = SetMessageBoxHook(&RecordModulesBox);
    int code = 0;
    try {
        LowLevelInitProgram();
    } catch (const ModulesFatalExit& exit) {
        code = exit.code;
    }
    // Both hooks are put back before the checks. `code` stays 0 if no fatal exit came, which fails
    // the first of them.
    SetMessageBoxHook(previousBox);
    SetEngineHooks(previousHooks);
    EXPECT_EQ(code, kFatalExitCode);
    EXPECT_NE(gModulesBoxText.find("Please make sure your hardware is supported by this application. Please refer "
                                   "to the ReadMe file. (D3D_Renderer_Z)"),
              std::string::npos)
        << gModulesBoxText;
    // The exception left LowLevelInitProgram at the renderer, before the patch cache was made.
    EXPECT_EQ(GetPatchSlotCache(), nullptr) << "start-up stops at the failing manager";
}

TEST_F(PlatformModulesTest, ThePlatformInputTakesTheInputSlotAndAPushedKeyReachesItsDefaultChannel)
{
    // The dword is hexadecimal: 0x14 is the 20 expected below.
    SetRegistry("\"NbPlayer\"=dword:00000001\n\"MouseSensitivity\"=dword:00000014\n");
    LowLevelInitProgram();
    auto* input = dynamic_cast<WinInput_Z*>(gData.inputManager);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->MouseSensitivity(), 20) << "the control settings were read";
    input->AddDevice();

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_KP_ENTER;   // bound to channel 10 by default
    // SDL_PushEvent returns 1 when the event was queued. The key has no effect until UpdateInput
    // handles the queue.
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    input->UpdateInput(0.02f);
    EXPECT_EQ(input->devices[0].channels[10].value, 1.0f);
    EXPECT_TRUE(console.Run("InputState 0"));
    EXPECT_FALSE(console.Run("InputState 5"));
    // SDL's queue belongs to the process, so the release is queued behind the press; no further
    // update runs in this test.
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
}
