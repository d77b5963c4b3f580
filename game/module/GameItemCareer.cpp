/*
 * Lets the currency barrels read and change the module's balance and barrel count through one
 * static object that is installed or taken out.
 */
#include "game/module/GameItemCareer.h"

#include "engine/kernel/Globals.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "game/items/ItemCareer.h"
#include "game/level/ScriptManager_G.h"

namespace {

class ModuleCareer : public ItemCareer {
public:
    // The module stores the balance signed while the interface is unsigned, hence the casts both
    // ways.
    uint32_t GetYurn() override { return static_cast<uint32_t>(module->commands.yurnBalance); }
    void SetYurn(uint32_t total) override { module->commands.yurnBalance = static_cast<int32_t>(total); }
    void AddCollectedBarrels(int32_t count) override { module->GetGameMgr().yurnCollected += count; }
    void RunNext(const char* line) override { GetConsoleInterp().ExecNextF("%s", line); }

    ScriptManager_G* module = nullptr;
};

ModuleCareer itemCareer;

} // namespace

void InstallGameItemCareer(ScriptManager_G* module)
{
    // When installing, the module is set first because the methods use it unchecked.
    itemCareer.module = module;
    ItemCareer::Install(module != nullptr ? &itemCareer : nullptr);
}
