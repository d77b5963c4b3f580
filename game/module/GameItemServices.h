#pragma once

class ScriptManager_G;

/// Points the world items at the module: its level list and mission records, the mission
/// manager, the race status, the cut-scene agents, the console interpreter and the creatures'
/// movers (null takes the services out).
void InstallGameItemServices(ScriptManager_G* module);
