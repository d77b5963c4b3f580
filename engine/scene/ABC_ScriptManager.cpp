/*
 * Supplies do-nothing defaults for the game module's hooks; Init reports success.
 */
#include "engine/scene/ABC_ScriptManager.h"

ABC_ScriptManager::~ABC_ScriptManager() = default;

bool ABC_ScriptManager::Init()
{
    return true;
}

void ABC_ScriptManager::Update(float)
{
}

void ABC_ScriptManager::EndFrame()
{
}

void ABC_ScriptManager::Shutdown()
{
}
