#pragma once

#include "game/ai/HubTrafficLinks.h"

class ScriptManager_G;

/// The game module's answers to the hub traffic: the hubs' traffic entries of the career's hub
/// list, their rewards (the hub's vista points, liveries and challenges shown, or the catalogue's
/// vehicle given), the console and player 0's message page. One per module, put into the traffic
/// manager when the world managers are bound; main thread.
class GameHubTrafficHost final : public HubTrafficHost {
public:
    explicit GameHubTrafficHost(ScriptManager_G& module) : module(module) {}
    HubElement* FindElement(int32_t hubIndex, int32_t entryIndex) override;
    void GrantReward(int32_t hubIndex, const HubElement& element) override;
    void ExecLine(const char* line) override;
    void ShowMessage(int32_t value, int32_t kind, float duration) override;

private:
    ScriptManager_G& module;
};
