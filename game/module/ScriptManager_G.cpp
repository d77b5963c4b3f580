/*
 * Sets up and tears down the game's script module, the object behind gData.scriptManager that owns
 * the services, hosts and game managers. InstallGameHooks hands the engine plain function
 * pointers; one of them, GameProgramInit, sets the build flags and makes the module, whose
 * constructor builds only hosts and helpers. Init is a separate step: it makes the services and
 * installs them as current, registers classes, then creates the level agent and the managers by
 * class name. Shutdown takes the services out of their global slots before the base class shuts
 * down, and the destructor repeats that step for a module that still holds them.
 */
#include "game/level/ScriptManager_G.h"
#include "game/module/GameStartup.h"

#include "game/player/Enemies_G.h"
#include "game/vehicles/PilotLimbs.h"
#include "game/module/GameDiscoveryServices.h"
#include "game/module/GameRaceServices.h"
#include "game/module/GameRaceStatusHost.h"
#include "game/module/GameHubTrafficHost.h"
#include "game/module/ModuleRegistryBinder.h"
#include "game/commands/GameDebugTools.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/commands/VehicleCatalogueCommands.h"
#include "game/commands/LevelCameraCommands.h"
#include "game/commands/VehicleDebugCommands.h"

#include "game/commands/RaceEditorCommands.h"
#include "game/commands/GpsCommands.h"
#include "game/commands/GuiSheetCommands.h"
#include "game/commands/MarkerCommands.h"
#include "game/commands/RoadSystemImageCommand.h"
#include "game/commands/ScriptInputCommands.h"
#include "net/NetworkGameSessionManager_G.h"

#include "game/module/GameCameraServices.h"
#include "game/module/GamePlayerServices.h"
#include "game/module/ModulePlayerSource.h"
#include "game/module/GameVehicleServices.h"
#include "game/vehicles/VehicleSoundOverlay.h"
#include "game/module/GameNavigatorServices.h"
#include "game/module/GameWeatherServices.h"
#include "game/module/GameVolumeServices.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/kernel/ScriptInputManager_Z.h"
#include "engine/main/EngineHooks.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "game/module/GameDecorPlacement.h"
#include "game/module/GameItemCareer.h"
#include "game/module/GameItemServices.h"
#include "engine/world/World_Z.h"
#include "game/career/CareerClasses.h"
#include "game/career/HubInfo.h"
#include "game/career/PaddleChecker_G.h"
#include "game/module/BuildStamp.h"
#include "game/commands/ClassLog.h"
#include "game/module/GameAgentClasses.h"
#include "game/module/GameClasses.h"
#include "game/agents/GameDebugFlags.h"
#include "game/commands/GameDefinitionCommands.h"
#include "game/commands/GameInputCommands.h"
#include "game/commands/GameLevelCommands.h"
#include "game/commands/GamePresentationCommands.h"
#include "game/commands/ExtrasCommands.h"
#include "game/commands/GamePointCommands.h"
#include "game/commands/PilotLiveryCommands.h"
#include "game/commands/GameLog.h"
#include "game/commands/ItemDebugCommands.h"
#include "game/commands/GameMissionCommands.h"
#include "game/commands/GameSaveCommands.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/ModuleClasses.h"
#include "game/cutscene/RtcScriptAgent_G.h"
#include "game/weather/WeatherClasses.h"

#include <iterator>
#include <string>

namespace {

// BuildFlagsFromText matches capital letters only, so in this text D switches its bits on while p,
// b and l leave theirs alone.
constexpr std::string_view kBuildFlagText = "PATCH_FLAGS_p_D_b_l";
constexpr std::string_view kFlagsPrefix = "FLAGS_";

// Skeletons find their named bones through these two tables; the order gives the indices.
constexpr const char* kFirstBoneNames[] = {
    "SPINE",        "SPINE1",        "SPINE2",      "SPINE3",       "LEFTSHOULDER", "LEFTARM",  "LEFTFOREARM",
    "RIGHTSHOULDER", "RIGHTARM",     "RIGHTFOREARM", "NECK",        "HEAD",         "LEFTUPLEG", "LEFTTOEBASE",
    "RIGHTUPLEG",   "RIGHTTOEBASE",  "SCALE_CONTROL", "SPINE4",     "SPINE5",       "SPINE6",   "SPINE7",
    "SPINE8",       "SPINE9",        "SPINE10",     "LINK1",        "LINK2",        "LINK3",    "LINK4",
};
static_assert(std::size(kFirstBoneNames) == 28);
// The pilot figure's bones take their ids from the order of the first fifteen.
static_assert([] {
    // Compared while compiling: moving or renaming a bone that the pilot figure shares stops the
    // build instead of shifting its ids at run time.
    for (size_t i = 0; i < std::size(kPilotBoneNames); ++i)
        if (std::string_view(kFirstBoneNames[i]) != kPilotBoneNames[i])
            return false;
    return true;
}());
constexpr const char* kSecondBoneNames[] = {"CLOTHE1", "CLOTHE2", "CLOTHE3", "CLOTHE4", "CLOTHE5", "BOMBE", "BALLON"};
static_assert(std::size(kSecondBoneNames) == 7);

// The managers that run from start-up; the others wait for a game to activate them.
constexpr GameManagerSlot kStartedManagers[] = {GameManagerSlot::MemoryCard, GameManagerSlot::PaddleChecker,
                                                GameManagerSlot::Fade, GameManagerSlot::Music};

// One colour for each of four lights; Init passes the whole array to the renderer, if there is
// one.
const Vec3f kModuleLightColours[4] = {{0.4f, 0.1f, 0.5f}, {0.4f, 0.4f, 0.4f}, {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};

// The global is read at each call, so the engine gets null until GameProgramInit has made the
// module.
ABC_ScriptManager* CurrentGameModule()
{
    return gData.scriptManager;
}

// Reads the debug flag at each call, so a change to it counts from the next time the engine asks.
bool IsShaderCompileDisabled()
{
    return gGameDebugFlags.shaderCompileDisabled != 0;
}

// The marker that Init sets for the Script stage of the handle check. The module is looked up
// afresh because the marker is a plain function with no object of its own, and with no module
// there is nothing to mark.
void MarkModuleObjects(HandleManager_Z&)
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->MarkReferenced();
}

} // namespace

// The hosts and services made here receive a reference to a module that is still being
// constructed. Nothing is installed globally yet; that waits for Init.
ScriptManager_G::ScriptManager_G()
    : raceOfferHost(std::make_unique<GameRaceOfferHost>(*this)),
      raceStatusHost(std::make_unique<GameRaceStatusHost>(*this)),
      hubTrafficHost(std::make_unique<GameHubTrafficHost>(*this)), debugTools(std::make_unique<GameDebugTools>())
{
    discoveryServices = std::make_unique<GameDiscoveryServices>(*this);
    registryBinder = std::make_unique<ModuleRegistryBinder>();
    // Liveries that every owner of a vehicle gets are the hubs' unlock kind 0.
    vehicles.alwaysLiveries = [](NameKey_Z meshKey) { HubInfo::UnlockLiveryInHubs(meshKey, 0); };
}

// Covers a module destroyed without Shutdown. After a Shutdown the service pointers are already
// null, so the first call finds nothing left to take down.
ScriptManager_G::~ScriptManager_G()
{
    UninstallVolumeServices();
    DropDevConsoleClient();
}

// Takes down everything Init installed, not just the volume services. Each block clears the global
// slot first and frees the object after, so the slot never points at a freed service. The slot is
// cleared only if it still holds this module's own object; a service that someone else has
// installed since then stays in place.
void ScriptManager_G::UninstallVolumeServices()
{
    if (volumeServices != nullptr && VolumeServices::Current() == volumeServices.get())
        VolumeServices::Install(nullptr);
    volumeServices.reset();
    if (vehicleServices != nullptr && VehicleServices::Current() == vehicleServices.get())
        VehicleServices::Install(nullptr);
    vehicleServices.reset();
    if (vehicleOverlay != nullptr && GameOverlayHook::Current() == vehicleOverlay.get())
        GameOverlayHook::Install(nullptr);
    vehicleOverlay.reset();
    if (playerServices != nullptr && PlayerServices::Current() == playerServices.get())
        PlayerServices::Install(nullptr);
    playerServices.reset();
    if (weatherServices != nullptr && WeatherServices::Current() == weatherServices.get())
        WeatherServices::Install(nullptr);
    weatherServices.reset();
    // Current() gives a reference here, not a pointer, so the comparison is between addresses.
    if (navigatorServices != nullptr && &NavigatorServices::Current() == navigatorServices.get())
        NavigatorServices::Install(nullptr);
    navigatorServices.reset();
    if (cameraServices != nullptr && CameraServices::Current() == cameraServices.get())
        CameraServices::Install(nullptr);
    cameraServices.reset();
    if (localPlayerSource != nullptr && LocalPlayerSource::Current() == localPlayerSource.get())
        LocalPlayerSource::Install(nullptr);
    localPlayerSource.reset();
}

// The order matters: services first, then classes, then the objects made from those classes, and
// the base class last. A service added here also needs its block in UninstallVolumeServices, or
// its global slot outlives the object.
bool ScriptManager_G::Init()
{
    volumeServices = std::make_unique<GameVolumeServices>(*this);
    VolumeServices::Install(volumeServices.get());
    vehicleServices = std::make_unique<GameVehicleServices>(*this);
    VehicleServices::Install(vehicleServices.get());
    vehicleOverlay = std::make_unique<VehicleSoundOverlay>();
    GameOverlayHook::Install(vehicleOverlay.get());
    playerServices = std::make_unique<GamePlayerServices>(*this);
    PlayerServices::Install(playerServices.get());
    weatherServices = std::make_unique<GameWeatherServices>(*this);
    WeatherServices::Install(weatherServices.get());
    navigatorServices = std::make_unique<GameNavigatorServices>(*this);
    NavigatorServices::Install(navigatorServices.get());
    cameraServices = std::make_unique<GameCameraServices>(*this);
    CameraServices::Install(cameraServices.get());
    localPlayerSource = std::make_unique<ModulePlayerSource>(*this);
    LocalPlayerSource::Install(localPlayerSource.get());
    // Both registrations come before NewAgent and CreateGameManagers, which ask for their objects
    // by class name.
    RegisterClasses();
    ClassManager_Z* classes = gData.classManager;
    if (classes)
        RegisterGameAgentClasses(*classes);
    NewAgent(NameKeyOf("LevelAgent_G"), nullptr, levelAgent);
    gameMgr.Reset(true);
    EnterBoneNames();
    CreateGameManagers();
    InstallGameDecorPlacement(true);
    InstallGameItemCareer(this);
    InstallGameItemServices(this);
    ResetProgress();
    if (Renderer_Z* renderer = gData.renderer)
        renderer->SetLightColours(kModuleLightColours);
    unitsFlag = 0;
    std::string stamp;
    FormatBuildStamp(stamp);
    LogF(kLogChannel, 0, "Build %s", stamp.c_str());
    // From here on a handle check at the Script stage also marks what the module refers to.
    // Shutdown has to clear the marker again.
    if (classes)
        classes->SetMarker(HandleCheckStage::Script, &MarkModuleObjects);
    return ABC_ScriptManager::Init();
}

// Replaces whatever the string held; nothing is appended.
void ScriptManager_G::FormatBuildStamp(std::string& out) const
{
    out = CurrentBuildStamp();
}

// Undoes Init while the module is still whole: the global services and the item and decor hooks go
// first, so that nothing reaches the module through them while its classes are being unregistered.
// The base class comes last, as it does in Init.
void ScriptManager_G::Shutdown()
{
    UninstallVolumeServices();
    InstallGameDecorPlacement(false);
    InstallGameItemCareer(nullptr);
    InstallGameItemServices(nullptr);
    // An empty marker takes MarkModuleObjects out of the handle check.
    if (ClassManager_Z* classes = gData.classManager)
        classes->SetMarker(HandleCheckStage::Script, {});
    UnregisterClasses();
    ReleaseGameAgentClassTables(*this);
    ABC_ScriptManager::Shutdown();
}

// Enters the first table as bone names and the second as part names, two separate lists of the
// animation manager. Since the position of a name gives its index, a new name belongs at the end
// of its table, and the size assertion beside the table changes with it.
void ScriptManager_G::EnterBoneNames()
{
    AnimationManager_Z* animations = gData.animationManager;
    if (animations == nullptr)
        return;
    for (const char* name : kFirstBoneNames)
        animations->FindOrAddBoneName(NameKeyOf(name));
    for (const char* name : kSecondBoneNames)
        animations->FindOrAddPartName(NameKeyOf(name));
}

// The loading display and the permanent pass are made under their class name, so that commands
// find them by name; the others get generated names.
void ScriptManager_G::CreateGameManagers()
{
    // Without a class manager no slot is filled, and paddleChecker and the two shared handles are
    // not set here either.
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    // The slot number is both the index into gameManagers and the key to the class name, so the
    // enumeration has to run from 0 to kGameManagerCount - 1 without gaps.
    for (int32_t i = 0; i < kGameManagerCount; ++i) {
        const auto slot = static_cast<GameManagerSlot>(i);
        const char* className = GameManagerClassName(slot);
        const bool named = slot == GameManagerSlot::LoadingDraw || slot == GameManagerSlot::PermanentDraw;
        gameManagers[i] = named ? classes->NewObject(NameKeyOf(className), NameKeyOf(className))
                                : classes->NewObjectAutoName(className);
        // Some managers are also needed outside the array: the paddle checker as a typed pointer,
        // which is null if the object is of another class, and the special effects and particle
        // managers as handles kept elsewhere.
        if (slot == GameManagerSlot::PaddleChecker)
            paddleChecker = dynamic_cast<PaddleChecker_G*>(gameManagers[i].Get());
        if (slot == GameManagerSlot::SpecialEffects)
            SetSpecialEffectsManagerHandle(gameManagers[i]);
        if (slot == GameManagerSlot::FXParticlesDraw)
            SetParticlesDrawHandle(gameManagers[i]);
        // Activation happens inside the loop, straight after the slot's handle is stored. Slots
        // with higher numbers have not been filled in this pass yet, so a manager started here
        // can't count on them.
        for (GameManagerSlot started : kStartedManagers)
            if (slot == started)
                ActivateGameManager(slot);
    }
}

// Starts from a fixed set of bits, 0x6D800, and adds those of each capital letter found in its
// place. For "PATCH_FLAGS_p_D_b_l" only D matches, which gives 0x6D800 + 0x2000 = 0x6F800. A text
// without "FLAGS_" gives the fixed set alone.
uint32_t BuildFlagsFromText(std::string_view text)
{
    uint32_t flags = 0x6C000u | 0x1800u;
    const size_t prefix = text.find(kFlagsPrefix);
    if (prefix == std::string_view::npos)
        return flags;
    // The letters stand at every second character after "FLAGS_": P, D, B, L.
    const size_t first = prefix + kFlagsPrefix.size();
    // The row number is the letter's place in the text, so the order of the rows matters as much
    // as their content.
    constexpr struct {
        char letter;
        uint32_t bits;
    } kLetters[] = {{'P', 0x181u}, {'D', 0x2000u}, {'B', 0x1000u}, {'L', 0x800u}};
    for (size_t i = 0; i < std::size(kLetters); ++i) {
        // In "PATCH_FLAGS_p_D_b_l" the prefix is found at 6, so first is 12 and the letters are
        // read at 12, 14, 16 and 18. A text that ends early fails the length test, and its
        // remaining letters count as not set.
        const size_t at = first + 2 * i;
        if (at < text.size() && text[at] == kLetters[i].letter)
            flags += kLetters[i].bits;
    }
    return flags;
}

// Run by the engine through the gameProgramInit hook. Objects that exist already are kept, so a
// second run replaces neither the input manager nor the module.
void GameProgramInit()
{
    if (gData.console != nullptr) {
        // These two groups are registered here and are not part of RegisterGameCommands.
        RegisterScriptInputCommands(*gData.console);
        RegisterRoadSystemImageCommand(*gData.console);
    }
    gData.buildFlags = BuildFlagsFromText(kBuildFlagText);
    gData.buildFlagsSet = 1;
    if (!gData.scriptInputManager)
        gData.scriptInputManager = new ScriptInputManager_Z();
    // Only constructs the module; its services and managers don't exist until Init has run.
    if (!gData.scriptManager)
        gData.scriptManager = new ScriptManager_G();
    // The game reads its controls as the actions of its action set, from the start on.
    ScriptManager_G* module = gData.scriptManager;
    // A negative templateNumber means the action set has not been made yet. Without an input
    // manager the step is skipped and the set stays as it is.
    if (gData.inputManager != nullptr && module->gameActions.templateNumber < 0)
        CreateGameActionSet(*gData.inputManager, module->gameActions);
}

// Works on the console it is given and needs no module to exist; the commands themselves look up
// what they need when they run.
void RegisterGameCommands(Console_Z& console)
{
    // First, in this order, the commands of the game's scripts that other parts of the game own:
    // the vehicle catalogue, the hubs and mission parameters, the interface scripts, the pilot
    // liveries, the trophies and the vibrations. Each joins here when its part is built.
    RegisterVehicleCatalogueCommands(console);
    RegisterGameLevelCommands(console);
    RegisterGamePresentationCommands(console);
    RegisterGameMissionCommands(console);
    RegisterGameSaveCommands(console);
    RegisterGameDefinitionCommands(console);
    RegisterGameInputCommands(console);
    RegisterGamePointCommands(console);
    RegisterExtrasCommands(console);
    RegisterPilotLiveryCommands(console);
    RegisterClassLogCommands(console);
    RegisterGameLogCommands(console);
    RegisterRaceEditorCommands(console);
    RegisterMarkerCommands(console);
    RegisterGpsCommands(console);
    RegisterVehicleDebugCommands(console);
    RegisterItemDebugCommands(console);
    RegisterLevelCameraCommands(console);
    RegisterGuiSheetCommands(console);
    // The sky, ground, leaf, grass and water shaders exist only in lighting modes 6 and 7: the
    // game draws with 7 (the renderer starts with 2).
    if (gData.renderer != nullptr)
        gData.renderer->lightingType = 7;
}

// Fills in the engine's table with functions that look up their data when called, so it can run
// before the module exists. The last two calls install hooks that don't go through this table.
void InstallGameHooks(EngineHooks& hooks)
{
    hooks.gameProgramInit = &GameProgramInit;
    hooks.gameModule = &CurrentGameModule;
    hooks.registerGameClasses = &RegisterGameClasses;
    hooks.registerGameCommands = &RegisterGameCommands;
    hooks.shaderCompileDisabled = &IsShaderCompileDisabled;
    InstallRtcCreatureHooks();
    InstallEnemySpawnHook();
}
