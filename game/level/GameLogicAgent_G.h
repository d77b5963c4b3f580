#pragma once

#include "game/level/LogicAgent_G.h"

#include <cstdint>

class Game_Z;

/// The logic agent of a played world: on the game's first activation it pauses the game, posts
/// the start lines, runs the level agent's start tasks and arms the fade manager; it opens and
/// closes the players' pause menu and hands message 126 to the level agent. Created by the class
/// manager from "SetGameLogicAgent"; main thread.
class GameLogicAgent_G : public GameAgentClass<GameLogicAgent_G, LogicAgent_G> {
public:
    /// Mute masks while a pause menu is open: the one for menu kind 8 also mutes the music.
    static constexpr uint32_t kPauseMuteMask = 3u;
    static constexpr uint32_t kPauseMuteMaskWithMusic = 11u;
    static constexpr int32_t kMenuKindWithMusic = 8;
    static constexpr int32_t kPauseMenuMode = 4;
    /// Frames during which a player ignores its commands after the pause menu closes.
    static constexpr int32_t kInputHoldFrames = 5;
    /// The fade manager's delay after the world starts (seconds).
    static constexpr float kFadeDelay = 1.5f;
    /// Creature flag: woken when the world starts.
    static constexpr uint32_t kWakeOnStart = 0x20000u;

    /// The base's, then the game kind and, before any front end started, the pads numbered 0 to 3.
    void Init() override;
    int32_t GetLogicKind() const override { return 1; }
    bool OpenPauseMenu(int32_t playerNumber, int32_t menuKind, const MenuManager_G::MenuParams* params) override;
    bool ClosePauseMenu() override;
    void Restart() override { Reset(); }
    void SetPlayersControl(bool flag) override;
    int32_t BehaviorOnActivation(BehaviorCode code, BehaviorInstance* instance) override;
    virtual int32_t BehaviorOnMsg126(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorOnMsg100(BehaviorCode code, BehaviorInstance* instance);

    static int32_t Msg126Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static int32_t Msg100Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kMsg126Behavior{&Msg126Entry};
    static constexpr BehaviorEntry kMsg100Behavior{&Msg100Entry};
    static void DeclareBehaviors(ABC_Agent& prototype);

    /// 1 while the players have no control of their vehicles.
    uint8_t playerControl = 0;
    uint8_t playersPending = 1;
    /// The players record where they start on the first start of the world.
    uint8_t firstRun = 1;

private:
    void StartWorld();
    void WakeCreatures(Game_Z& world);
    Game_Z* OwnGame() const;
};
