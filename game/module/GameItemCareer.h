#pragma once

class ScriptManager_G;

/// Points the currency barrels at the module's career: the Yurn balance of its commands' state,
/// the collected barrel count of its game manager and its console (null takes it out).
void InstallGameItemCareer(ScriptManager_G* module);
