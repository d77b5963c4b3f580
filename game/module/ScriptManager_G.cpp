#include "game/module/ScriptManager_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/ScriptInputManager_Z.h"
#include "engine/main/EngineHooks.h"
#include "game/module/ClassLog.h"
#include "game/module/GameAgentClasses.h"
#include "game/module/GameClasses.h"

namespace {

constexpr std::string_view kBuildFlagText = "PATCH_FLAGS_p_D_b_l";
constexpr std::string_view kFlagsPrefix = "FLAGS_";

ABC_ScriptManager* CurrentGameModule()
{
    return gData.scriptManager;
}

} // namespace

ScriptManager_G::~ScriptManager_G() = default;

bool ScriptManager_G::Init()
{
    RegisterClasses();
    if (gData.classManager)
        RegisterGameAgentClasses(*gData.classManager);
    return ABC_ScriptManager::Init();
}

void ScriptManager_G::Shutdown()
{
    UnregisterClasses();
    ReleaseGameAgentClassTables(*this);
    ABC_ScriptManager::Shutdown();
}

uint32_t BuildFlagsFromText(std::string_view text)
{
    uint32_t flags = 0x6C000u | 0x1800u;
    const size_t prefix = text.find(kFlagsPrefix);
    if (prefix == std::string_view::npos)
        return flags;
    // The letters stand at every second character after "FLAGS_": P, D, B, L.
    const size_t first = prefix + kFlagsPrefix.size();
    constexpr struct {
        char letter;
        uint32_t bits;
    } kLetters[] = {{'P', 0x181u}, {'D', 0x2000u}, {'B', 0x1000u}, {'L', 0x800u}};
    for (size_t i = 0; i < std::size(kLetters); ++i) {
        const size_t at = first + 2 * i;
        if (at < text.size() && text[at] == kLetters[i].letter)
            flags += kLetters[i].bits;
    }
    return flags;
}

void GameProgramInit()
{
    gData.buildFlags = BuildFlagsFromText(kBuildFlagText);
    gData.buildFlagsSet = 1;
    if (!gData.scriptInputManager)
        gData.scriptInputManager = new ScriptInputManager_Z();
    if (!gData.scriptManager)
        gData.scriptManager = new ScriptManager_G();
}

void RegisterGameCommands(Console_Z& console)
{
    RegisterClassLogCommands(console);
}

void InstallGameHooks(EngineHooks& hooks)
{
    hooks.gameProgramInit = &GameProgramInit;
    hooks.gameModule = &CurrentGameModule;
    hooks.registerGameClasses = &RegisterGameClasses;
    hooks.registerGameCommands = &RegisterGameCommands;
}
