#pragma once

#include "game/gps/DiscoveryPointVisibleObject.h"

#include <map>

class ScriptManager_G;
class VisibleObjectMgr_G;

/// The game module's answers to the discovery points: the level agent's suspension, the race
/// status and its career points, the console, and the hub's vista and livery entries in their
/// least form (an entry per save key, made when first discovered, its identifier the key).
class GameDiscoveryServices final : public DiscoveryServices {
public:
    explicit GameDiscoveryServices(ScriptManager_G& module) : module(module) {}
    bool IsGameplaySuspended() override;
    bool HasMissionStatus() override;
    bool IsRaceRunning() override;
    void AddDiscoveryBonus() override;
    int32_t DiscoverVista(int32_t saveKey) override;
    int32_t CollectHubLivery(int32_t saveKey) override;
    void RunLine(const char* line) override;

    /// A hub entry's discovered (or collected) and new flags.
    struct HubEntry {
        bool done = false;
        bool fresh = false;
    };
    std::map<int32_t, HubEntry> vistas;
    std::map<int32_t, HubEntry> liveries;

private:
    ScriptManager_G& module;
};

/// Gives the world's discovery points the module's services and the decor their point grid.
void BindDiscoveryPoints(ScriptManager_G& module, VisibleObjectMgr_G& visible);
