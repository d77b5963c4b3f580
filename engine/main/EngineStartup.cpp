/*
 * Brings the engine's managers up in a fixed order and takes them down again, with the slots of
 * gData as the state both directions share. InitEngine fills the empty slots, initialises what it
 * made there, and connects the scene and agent layers to the lower ones through link objects. A
 * failed initialisation passes through RequireInit to FatalStartupError and does not come back.
 * CloseEngine tests the slots as it goes, so it copes with managers that were never made.
 */
#include "engine/main/EngineStartup.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/AgentMoverLink.h"
#include "engine/agents/AgentNodeAnimLink.h"
#include "engine/geometry/ParticlesManager_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/ErrorTexts.h"
#include "engine/kernel/GlobalVarMgr_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/MetaStreamFile_Z.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/kernel/NetManager_Z.h"
#include "engine/kernel/NetPlayManager_Z.h"
#include "engine/kernel/NetTransport_Z.h"
#include "engine/kernel/PlayerInfoList_Z.h"
#include "engine/kernel/SaveGame_Z.h"
#include "engine/kernel/ScriptInputManager_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/kernel/VolatileMgr_Z.h"
#include "engine/kernel/XRamManager_Z.h"
#include "engine/main/EngineClasses.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/GlobalCommands.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/SoundSceneSide.h"
#include "engine/play/ViewportSceneDrawer.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/PrimitiveBuffersPool_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/scene/BigFileCommands.h"
#include "engine/physics/ColSurfaceCache_Z.h"
#include "engine/physics/HeightFieldCache_Z.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/DisplayImageCommand.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/NodeCommands.h"
#include "engine/physics/TouchListCommand.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/text/TextLanguage.h"
#include "engine/world/IGAManager_Z.h"
#include "engine/world/SceneMarkers.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/IGAImpressions.h"
#include "engine/world/WorldObjects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFatalMessage = 8;
constexpr int kFirstRendererSize = 256;

// Creates the manager when its slot is empty; answers whether it did, so that only a manager
// made here gets its initialisation call.
template <class T>
bool CreateIn(T*& slot)
{
    // A filled slot keeps its object and the caller skips the initialisation call, so whoever
    // filled it also answers for its initialisation.
    if (slot)
        return false;
    // The slot is written only after the constructor returns; a constructor that looks itself up
    // in gData still finds null.
    slot = new T();
    return true;
}

// Deleting null does nothing, so an empty slot needs no test here. The null left behind lets later
// checks skip the manager, but while the destructor runs the slot still holds the old address.
template <class T>
void DeleteSlot(T*& slot)
{
    delete slot;
    slot = nullptr;
}

// Returning means that start-up may go on. The failInitOf hook forces a failure by exact name:
// with "Movie_Z" set, even a successful Movie_Z Init ends in FatalStartupError, after that Init
// has run.
void RequireInit(bool succeeded, const char* managerName)
{
    const char* forced = GetEngineHooks().failInitOf;
    if (forced && std::strcmp(forced, managerName) == 0)
        succeeded = false;
    if (!succeeded)
        FatalStartupError(managerName);
}

void CreateStreamManager()
{
    if (gData.streamManager)
        return;
    // CreateIn cannot be used, because this constructor takes arguments.
    gData.streamManager = new StreamManager_Z(GetPlatformFile(), &EngineSeconds);
    // Without the hook no thread is started and the manager counts as initialised; RequireInit is
    // still called so that failInitOf works for this name too.
    if (const auto start = GetEngineHooks().startStreamThread)
        RequireInit(start(*gData.streamManager), "StreamManager_Z");
    else
        RequireInit(true, "StreamManager_Z");
}

// The renderer sits below the scene: it draws viewport scenes, reads nodes, materials and bitmaps
// and reports advertising surfaces through these three, which hold nothing and outlive it.
void AttachSceneToRenderer(Renderer_Z& renderer)
{
    static ViewportSceneDrawer drawer;
    static WorldObjects objects;
    static IGAImpressions impressions;
    renderer.SetSceneDrawer(&drawer);
    renderer.SetSceneObjectLink(&objects);
    renderer.SetAdImpressionLink(&impressions);
}

// The sound manager sits in the kernel: it places, culls and occludes sounds, notifies agents and
// draws its listing through this link, which holds nothing and outlives it.
void AttachSceneToSound(SoundManager_Z& sound)
{
    static SoundSceneSide side;
    sound.SetSceneLink(&side);
}

// Each service is initialised before the next one is constructed. The save manager's
// initialisation is Open; its Close runs early in CloseEngine, well before the object is deleted.
void CreatePlatformServices()
{
    if (CreateIn(gData.renderer))
        RequireInit(gData.renderer->Init(kFirstRendererSize, kFirstRendererSize), "Renderer_Z");
    CreateIn(gData.playerInfoList);
    if (CreateIn(gData.soundManager))
        RequireInit(gData.soundManager->Init(), "SoundManager_Z");
    if (CreateIn(gData.inputManager))
        RequireInit(gData.inputManager->Init(), "InputPlatForm_Z");
    if (CreateIn(gData.saveManager))
        RequireInit(gData.saveManager->Open(), "SaveGame_Z");
    if (CreateIn(gData.movieManager))
        RequireInit(gData.movieManager->Init(), "Movie_Z");
    // Applies to a renderer from the platform as well as to one made above. No null test is
    // needed: CreateIn leaves the slot filled, and a failed Init never gets this far.
    gData.renderer->SetSplitType(1);
    AttachSceneToRenderer(*gData.renderer);
    AttachSceneToSound(*gData.soundManager);
}

void CreateEngineManagers()
{
    CreateIn(gData.volatileManager);
    CreateIn(gData.materialManager);
    CreateIn(gData.worldManager);
    CreateIn(gData.colSurfaceCache);
    CreateIn(gData.colTriangleCache);
    CreateIn(gData.primitivePool1);
    CreateIn(gData.primitivePool2);
    CreateIn(gData.manipulatorManager);
    CreateIn(gData.gameManager);
    CreateIn(gData.animationManager);
    // These three pointers own nothing and lead into the animation manager, so CloseEngine nulls
    // them before it deletes that manager.
    gData.animChannelNames = &gData.animationManager->MorphNames();
    gData.animSlotNames = &gData.animationManager->BoneNames();
    gData.animationTables = gData.animationManager;
    if (CreateIn(gData.igaManager))
        RequireInit(gData.igaManager->Init(), "IGAManager_Z");
    if (CreateIn(gData.xramManager))
        RequireInit(gData.xramManager->Init(), "XRamManager_Z");
}

// The play manager shuts down while the net manager, player list and transport still exist, and
// the transport closes last. InitEngine itself creates only the player list of these, so the other
// slots may well be null.
void CloseNetwork()
{
    if (gData.netPlayManager)
        gData.netPlayManager->Shutdown();
    DeleteSlot(gData.netPlayManager);
    DeleteSlot(gData.netManager);
    DeleteSlot(gData.playerInfoList);
    if (gData.netTransport)
        gData.netTransport->Close();
    DeleteSlot(gData.netTransport);
}

// A manager with a Shutdown or Close call here gets it just before its deletion. Movies,
// advertising and sound go before the renderer, materials after it.
void ClosePlatformServices()
{
    if (gData.movieManager)
        gData.movieManager->Shutdown();
    DeleteSlot(gData.movieManager);
    if (gData.igaManager)
        gData.igaManager->Shutdown();
    DeleteSlot(gData.igaManager);
    if (gData.soundManager)
        gData.soundManager->Shutdown();
    DeleteSlot(gData.soundManager);
    if (gData.renderer)
        gData.renderer->Close();
    DeleteSlot(gData.renderer);
    DeleteSlot(gData.gameManager);
    if (gData.inputManager) {
        gData.inputManager->Shutdown();
        gData.inputManager->Compact();
    }
    DeleteSlot(gData.inputManager);
    DeleteSlot(gData.saveManager);
    DeleteSlot(gData.materialManager);
    DeleteSlot(gData.manipulatorManager);
    DeleteSlot(gData.particlesManager);
}

// GameModule() returns a pointer rather than the slot itself, so the slot is set to null by hand,
// also when there was no module.
void CloseGameModule()
{
    if (ABC_ScriptManager* module = GameModule()) {
        module->Shutdown();
        delete module;
    }
    gData.scriptManager = nullptr;
    DeleteSlot(gData.scriptInputManager);
}

// Streamed payloads are dropped only once no packet list refers to them.
void FlushRendererFrame()
{
    // This callback is attached through the class manager, which outlives the renderer in
    // CloseEngine, so the slot can be null.
    if (gData.renderer)
        gData.renderer->FlushFrame();
}

// The movers and the node animations sit below the agents and reach them through these links.
AgentMoverLink agentMoverLink;
AgentNodeAnimLink agentNodeAnimLink;

} // namespace

// The exitProcess hook goes first; if it is unset or returns, the lines below end the process.
void FatalStartupError(const char* managerName)
{
    const char* text = GetErrorText(kFatalMessage, GetSystemLanguage());
    MessageBoxF(0, "Fatal error", text, managerName);
    // No manager is closed: the process ends at once.
    if (GetEngineHooks().exitProcess)
        GetEngineHooks().exitProcess(kFatalExitCode);
    // _Exit runs no destructors or exit handlers and need not flush open streams, so buffered
    // output could be lost without this call.
    std::fflush(nullptr);
    std::_Exit(kFatalExitCode);
}

void InitEngine()
{
    ENGINE_CHECK(gData.console != nullptr, "the kernel starts without a console");
    const EngineHooks& hooks = GetEngineHooks();
    // A class manager supplied by the platform skips this block, command registration included,
    // while the class registration and markers below apply to either.
    if (CreateIn(gData.classManager)) {
        // The class manager's own commands come with its construction.
        gData.classManager->RegisterCommands(*gData.console);
        RegisterBigFileCommands(*gData.console);
        RequireInit(gData.classManager->Init(), "ClassManager_Z");
    }
    RegisterEngineClasses(*gData.classManager);
    ObjectMove_Z::agentLink = &agentMoverLink;
    NodeAnimAgentLink::current = &agentNodeAnimLink;
    gData.classManager->SetMarker(HandleCheckStage::Console, &MarkConsoleInterp);
    RegisterWorldAndLibraryMarkers(*gData.classManager);
    GameManager_Z::JoinHandleCheck(*gData.classManager);
    IGAManager_Z::JoinHandleCheck(*gData.classManager);
    MetaStreamFile_Z::Of(*gData.classManager).SetBeforeDropAll(&FlushRendererFrame);
    FillErrorTexts();
    CreateIn(gData.globalVarMgr);
    CreateStreamManager();
    // The callback goes only on a buffer made here; one supplied by the platform keeps its own
    // setting.
    if (CreateIn(gData.matrixBuffer1))
        gData.matrixBuffer1->onExhausted = &ReportMatrixUsage;
    if (CreateIn(gData.matrixBuffer2))
        gData.matrixBuffer2->onExhausted = &ReportMatrixUsage;
    RegisterNodeCommands(*gData.console);
    RegisterTouchListCommand(*gData.console);
    RegisterDisplayImageCommand(*gData.console);
    if (gData.hasArgI == 0 && hooks.lowLevelInitProgram)
        hooks.lowLevelInitProgram();
    CreatePlatformServices();
    CreateEngineManagers();
    if (hooks.flushSurfaceCaches)
        hooks.flushSurfaceCaches();
    // The game's hook finds the platform services and engine managers in place, but runs before
    // the system data and particle manager are created.
    if (hooks.gameProgramInit)
        hooks.gameProgramInit();
    CreateIn(gData.systemDatas);
    CreateIn(gData.particlesManager);
    if (ABC_ScriptManager* module = GameModule())
        module->Init();
    RegisterGlobalCommands(*gData.console);
}

// Works in stages: links and language, network, world and animation data, platform services, game
// module, and at the end the class manager and the buffers. The order matters because later stages
// still call managers, such as the class manager for ReleaseAll.
void CloseEngine()
{
    const EngineHooks& hooks = GetEngineHooks();
    ObjectMove_Z::agentLink = nullptr;
    NodeAnimAgentLink::current = nullptr;
    GetTextLanguage().FreeLanguage();
    if (gData.classManager)
        gData.classManager->ClearMarks();
    if (gData.saveManager)
        gData.saveManager->Close();
    CloseNetwork();
    if (gData.renderer)
        gData.renderer->FlushFrame();
    // The first of two sweeps runs while the system data, caches and pools still exist; the second
    // runs after they are gone, just before the world manager is deleted.
    if (gData.worldManager)
        gData.worldManager->SweepGenerated();
    DeleteSlot(gData.systemDatas);
    gData.animChannelNames = nullptr;
    gData.animSlotNames = nullptr;
    gData.animationTables = nullptr;
    DeleteSlot(gData.animationManager);
    DeleteSlot(gData.colSurfaceCache);
    DeleteSlot(gData.heightFieldCache);
    DeleteSlot(gData.primitivePool1);
    DeleteSlot(gData.primitivePool2);
    DeleteSlot(gData.colTriangleCache);
    if (gData.worldManager)
        gData.worldManager->SweepGenerated();
    DeleteSlot(gData.worldManager);
    ClosePlatformServices();
    CloseGameModule();
    if (gData.console)
        gData.console->Shutdown();
    if (hooks.lowLevelCloseProgram)
        hooks.lowLevelCloseProgram();
    ReleaseConsoleInterp();
    // By now the game module and scene managers are gone, but the stream manager and matrix
    // buffers still stand.
    if (gData.classManager)
        gData.classManager->ReleaseAll();
    if (gData.xramManager)
        gData.xramManager->Shutdown();
    DeleteSlot(gData.xramManager);
    DeleteSlot(gData.streamManager);
    DeleteSlot(gData.matrixBuffer1);
    DeleteSlot(gData.matrixBuffer2);
    DeleteSlot(gData.classManager);
    DeleteSlot(gData.globalVarMgr);
    DeleteSlot(gData.volatileManager);
}
