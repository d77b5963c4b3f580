#pragma once

#include "game/level/RegistryServiceBinder.h"

/// The game module's registry binder: the race services of GameRaceServices and the discovery
/// points' answers of GameDiscoveryServices. One per script manager, made with it; main thread.
class ModuleRegistryBinder final : public RegistryServiceBinder {
public:
    void FillRaceServices(ScriptManager_G& module, VisibleObjectMgr_G& visible) override;
    void BindDiscoveryPoints(ScriptManager_G& module, VisibleObjectMgr_G& visible) override;
};
