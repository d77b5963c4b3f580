/*
 * Starts and stops the whole engine and checks what start-up leaves in the gData slots, the order
 * in which classes are registered, and what happens when a manager fails to initialise. Platform
 * hooks record their calls in globals of this file and can supply a renderer before the kernel
 * needs one. The fixture's "-I" command line skips the platform's init hook, so a test that wants
 * it has to clear the command line before InitEngine. Failures are seen twice: as an exception
 * from the exit hook, and in a child process that really ends.
 */
#include "engine/main/EngineStartup.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/play/SoundSceneSide.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "tests/engine/main/EngineFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Every slot that the kernel start-up fills, by name, for the checks below.
std::vector<std::pair<const char*, const void*>> StartupSlots()
{
    // The pointers are copied at the time of the call, so the list has to be fetched again after
    // CloseEngine to see the nulls.
    return {
        {"classManager", gData.classManager},       {"globalVarMgr", gData.globalVarMgr},
        {"streamManager", gData.streamManager},
        {"renderer", gData.renderer},               {"playerInfoList", gData.playerInfoList},
        {"soundManager", gData.soundManager},       {"inputManager", gData.inputManager},
        {"saveManager", gData.saveManager},         {"movieManager", gData.movieManager},
        {"volatileManager", gData.volatileManager}, {"materialManager", gData.materialManager},
        {"worldManager", gData.worldManager},       {"primitivePool1", gData.primitivePool1},
        {"primitivePool2", gData.primitivePool2},   {"manipulatorManager", gData.manipulatorManager},
        {"gameManager", gData.gameManager},         {"animationManager", gData.animationManager},
        {"igaManager", gData.igaManager},           {"xramManager", gData.xramManager},
        {"systemDatas", gData.systemDatas},         {"particlesManager", gData.particlesManager},
        {"colTriangleCache", gData.colTriangleCache},
    };
}

// A platform's renderer: records the calls that the kernel makes on it.
class PlatformRenderer : public Renderer_Z {
public:
    // Counts the call and then does the normal work, so the engine gets a working renderer while
    // the test watches.
    bool Init(int32_t w, int32_t h) override
    {
        ++initCalls;
        return Renderer_Z::Init(w, h);
    }
    void SetSplitType(int32_t count) override
    {
        splitTypes.push_back(count);
        Renderer_Z::SetSplitType(count);
    }
    int initCalls = 0;
    std::vector<int32_t> splitTypes;
};

// The hooks are plain functions with no object to write to, so their calls go into this shared
// list.
std::vector<std::string> gLowLevelCalls;

PlatformRenderer* gPlatformRenderer = nullptr;

// Fills the renderer slot before the kernel reaches it, and keeps the pointer so that a test can
// tell whether its own renderer was used.
void PlatformInit()
{
    gLowLevelCalls.push_back("init");
    gPlatformRenderer = new PlatformRenderer();
    gData.renderer = gPlatformRenderer;
}

void PlatformClose()
{
    gLowLevelCalls.push_back("close");
}

std::string gBoxCaption;
std::string gBoxText;

int RecordBox(uint32_t, const char* caption, const char* text)
{
    gBoxCaption = caption;
    gBoxText = text;
    return 1;
}

} // namespace

using EngineStartup = EngineTest;

TEST_F(EngineStartup, WithArgIEverySlotGetsTheGenericManagerAndShutdownNullsThemAll)
{
    // Another test that installs these hooks may have left entries here, and the last check
    // compares the whole list.
    gLowLevelCalls.clear();
    hooks.lowLevelInitProgram = &PlatformInit;
    hooks.lowLevelCloseProgram = &PlatformClose;
    UseHooks();
    InitEngine();
    for (const auto& [name, slot] : StartupSlots())
        EXPECT_NE(slot, nullptr) << name;
    EXPECT_TRUE(gLowLevelCalls.empty()) << "-I skips the platform's services";
    EXPECT_EQ(gData.renderer->Width(), 256);
    EXPECT_EQ(gData.renderer->Height(), 256);
    EXPECT_EQ(gData.renderer->ViewportCount(), 1);
    // The cast gives null both for a missing link and for one of another type, so this covers
    // both.
    EXPECT_NE(dynamic_cast<SoundSceneSide*>(gData.soundManager->GetSceneLink()), nullptr)
        << "sounds reach the scene";
    EXPECT_NE(gData.console->FindCommand("eXit"), nullptr);
    EXPECT_GE(gData.classManager->FindClassIndex(NameKeyOf("ConsoleInterp_Z")), 0);
    // The triangle cache takes cells at once: the generated terrain and the meshes collide through it.
    EXPECT_NE(gData.colTriangleCache->Insert(2, 0, 0, 0), nullptr);

    // TearDown calls CloseEngine again, so closing an engine that is already closed has to work.
    CloseEngine();
    for (const auto& [name, slot] : StartupSlots())
        EXPECT_EQ(slot, nullptr) << name;
    // The close hook runs even under "-I", although the init hook was skipped.
    EXPECT_EQ(gLowLevelCalls, std::vector<std::string>{"close"});
}

TEST_F(EngineStartup, EngineClassesKeepTheirRegistrationOrder)
{
    InitEngine();
    const ClassManager_Z& classes = *gData.classManager;
    const int32_t resource = classes.FindClassIndex(NameKeyOf("ResourceObject_Z"));
    const int32_t world = classes.FindClassIndex(NameKeyOf("World_Z"));
    const int32_t road = classes.FindClassIndex(NameKeyOf("GwRoad_Z"));
    const int32_t manipulator = classes.FindClassIndex(NameKeyOf("Manipulator_Z"));
    const int32_t interpreter = classes.FindClassIndex(NameKeyOf("ConsoleInterp_Z"));
    // World_Z must come directly after ResourceObject_Z; the other classes are only held to their
    // relative order.
    EXPECT_EQ(world, resource + 1);
    EXPECT_LT(road, manipulator);
    EXPECT_LT(manipulator, interpreter);
    EXPECT_TRUE(classes.GetClass(classes.FindClassIndex(NameKeyOf("Animation_Z")))->flags & ClassManager_Z::kClassAnimation);
    const int32_t skel = classes.FindClassIndex(NameKeyOf("Skel_Z"));
    // The index must be valid before GetClass is given it and its result is dereferenced.
    ASSERT_GE(skel, 0);
    EXPECT_NE(classes.GetClass(skel)->factory, nullptr) << "skeletons load from big files";
}

TEST_F(EngineStartup, APlatformRendererGetsNoSecondInitButStillOneViewport)
{
    // Drops the "-I" that SetUp parsed, so that the platform's init hook runs.
    gData.ParseCommandLine("");
    hooks.lowLevelInitProgram = &PlatformInit;
    UseHooks();
    InitEngine();
    // Stops the test when the slot holds another renderer, since gPlatformRenderer could then be
    // null or left from an earlier test.
    ASSERT_EQ(gData.renderer, gPlatformRenderer);
    // A renderer from the platform counts as initialised already; the kernel only asks it for a
    // split type of 1.
    EXPECT_EQ(gPlatformRenderer->initCalls, 0);
    EXPECT_EQ(gPlatformRenderer->splitTypes, std::vector<int32_t>{1});
}

TEST_F(EngineStartup, AFailingInitShowsFatalErrorNamingTheManagerAndExitsNonZero)
{
    const MessageBoxHook previous = SetMessageBoxHook(&RecordBox);
    hooks.failInitOf = "Renderer_Z";
    UseHooks();
    int code = 0;
    try {
        // The fixture's exit hook throws, which leaves InitEngine at the point of failure. If
        // InitEngine returned normally, code would stay 0 and the check below would fail.
        InitEngine();
    } catch (const FatalExit& exit) {
        code = exit.code;
    }
    // The exception is caught above, so the old message box hook comes back on both paths.
    SetMessageBoxHook(previous);
    EXPECT_NE(code, 0);
    EXPECT_EQ(gBoxCaption, "Fatal error");
    EXPECT_NE(gBoxText.find("Renderer_Z"), std::string::npos) << gBoxText;
    EXPECT_EQ(gData.soundManager, nullptr) << "start-up stops at the failing manager";
}

// Uses no fixture, because the fixture's exit hook throws and here the process has to end for
// real.
TEST(EngineStartupDeathTest, FatalErrorGoesToStderrAndEndsTheProcessWithANonZeroCode)
{
    // This style starts the test program afresh for the child process, so the child does not
    // depend on threads or state of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EngineHooks hooks;
            hooks.failInitOf = "Renderer_Z";
            SetEngineHooks(hooks);
            gData.ParseCommandLine("-I");
            Console_Z console;
            console.Init();
            gData.console = &console;
            InitEngine();
        },
        ::testing::ExitedWithCode(kFatalExitCode), "Fatal error.*Renderer_Z");
}
