#pragma once

class ScriptManager_G;
class VisibleObjectMgr_G;

/// Puts the composition root's answers into a playable world's visible-object registry when the
/// level flow binds the world's managers or rebuilds its race list: the race list's services (the
/// hubs, the module's hold on races, its offer host, the drivers' view of the race) and the
/// discovery points' answers. The game module makes its binder with the script manager
/// (ScriptManager_G::registryBinder); main thread.
class RegistryServiceBinder {
public:
    virtual ~RegistryServiceBinder() = default;
    /// Fills the registry's race services; nothing when it has no race container.
    virtual void FillRaceServices(ScriptManager_G& module, VisibleObjectMgr_G& visible) = 0;
    /// Gives the world's discovery points the module's services and the decor their point grid.
    virtual void BindDiscoveryPoints(ScriptManager_G& module, VisibleObjectMgr_G& visible) = 0;
};
