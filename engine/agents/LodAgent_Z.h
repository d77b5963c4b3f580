#pragma once

#include "engine/agents/Throwable_Z.h"
#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// A thrown-capable agent with a level-of-detail mover ("LodMove_Z", or "VehiculeMove_Z" for
/// vehicles). It is also the engine's player agent: Game_Z::AddPlayer makes one when the game
/// module gives no agent of the asked class, and its mover stands for it in the game's object
/// lists and is followed by the player's camera. Created by the class manager; main thread.
class LodAgent_Z : public OwnBehaviorTable<LodAgent_Z, Throwable_Z> {
public:
    /// Init makes a level-of-detail mover; with kFlagVehicleMove a vehicle mover.
    static constexpr uint32_t kFlagMakesLodMove = 0x10;
    static constexpr uint32_t kFlagVehicleMove = 0x20;
    /// Agent flags that a player made by the game clears.
    static constexpr uint32_t kFlagsClearedForPlayer = 0x10 | 0x80;

    LodAgent_Z();

    void Init() override;

    // Hooks of the game classes; nothing here.
    virtual void LodHookA(int32_t argument);
    virtual void LodHookB(int32_t argument);
    virtual void LodHookC(int32_t argument);
    virtual int32_t LodQueryA();
    virtual void LodHookD(int32_t argument);
    virtual int32_t LodQueryB();

    virtual void SetPlayerIndex(int32_t index);
    virtual void SetPlayerIndexB(int32_t index);
    virtual void SetPlayerOption(int32_t option);
    /// The viewport that shows the player; the mover carries it for the camera that follows it.
    virtual void SetViewIndex(int32_t index);

    int32_t GetPlayerIndex() const { return playerIndex; }
    int32_t GetPlayerIndexB() const { return playerIndexB; }
    int32_t GetPlayerOption() const { return playerOption; }
    int32_t GetViewIndex() const { return viewIndex; }

private:
    int32_t playerIndex = -1;
    int32_t playerIndexB = -1;
    int32_t playerOption = 0;
    int32_t viewIndex = -1;
};
