#pragma once

#include "game/gps/RaceServices.h"

class ScriptManager_G;
class VisibleObjectMgr_G;

/// The game module's answers to the race offer: player 0's mission HUD, the accept action, the
/// pause menu, the online session, the game clock and the item manager. One per module, made
/// with it; main thread.
class GameRaceOfferHost final : public RaceOfferHost {
public:
    /// The input action that confirms an offered race (the pad's first button).
    static constexpr int32_t kAcceptAction = 0;
    /// The online session state of a connected free-ride session.
    static constexpr int32_t kFreeRideSessionState = 14;

    explicit GameRaceOfferHost(ScriptManager_G& module) : module(module) {}
    RaceOfferHud* OfferHud() override;
    bool IsGameplaySuspended() override;
    bool AcceptPressed() override;
    bool IsPauseMenuOpen() override;
    bool InFreeRideSession() override;
    /// The pause menu's yes/no popup comes with the pause pages: until then the warning opens the
    /// pause menu and the offer waits.
    void ShowFreeRideWarning() override;
    void SetMenuInputMode(bool on) override;
    float GameClock() override;
    /// The race pages come with the pause pages: the pause menu opens with the race's row.
    void OpenRacePage(int32_t row) override;
    ItemMgr_G* ItemManager() override;

private:
    ScriptManager_G& module;
};

/// Fills the registry's race services: the career's hub queries, the module's hold on races and
/// its offer host, and the AI manager's view of the race state and the drivers.
void FillRaceServices(ScriptManager_G& module, VisibleObjectMgr_G& visible);
