#include "game/module/GameVehicleServices.h"

#include "game/agents/LocalPlayer.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "tests/game/module/LevelAgentFixture.h"

namespace {

class VehicleServicesTest : public LevelAgentFixture {
protected:
    /// Player 0 of a game with a movement manipulator of the player's class.
    PlayerMove_G& PlayerWithMove()
    {
        Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
        player = dynamic_cast<Player_G*>(AddPlayer(game, {0.0f, 0.0f, 0.0f}));
        EXPECT_NE(player, nullptr);
        const Handle_Z moveHandle = classes->NewObjectAutoName("PlayerMove_G");
        auto* move = Get<PlayerMove_G>(moveHandle);
        player->SetMove(moveHandle);
        move->SetOwnerAgent(player->GetHandle());
        return *move;
    }

    Player_G* player = nullptr;
};

} // namespace

TEST_F(VehicleServicesTest, PlayerZerosControlsReachTheVehicleUnlessFrozen)
{
    PlayerMove_G& move = PlayerWithMove();
    GameVehicleServices services(*module);
    const Handle_Z handle = services.GetPlayerMove(0);
    EXPECT_EQ(handle, move.GetHandle());
    EXPECT_TRUE(services.IsPlayerMoveLive(handle));
    EXPECT_EQ(services.GetPlayerAgent(handle), player);

    move.controls.slots[ControlRecord::kAccelerator].value = 0.75f;
    ControlRecord copy;
    ASSERT_TRUE(services.CopyPlayerControls(handle, copy));
    EXPECT_FLOAT_EQ(copy.slots[ControlRecord::kAccelerator].value, 0.75f);
    move.controlsFrozen = 1;
    EXPECT_FALSE(services.CopyPlayerControls(handle, copy));
    EXPECT_FALSE(services.CopyPlayerControls(Handle_Z(), copy));

    // The local player's gauge is the one its movement manipulator keeps.
    EXPECT_EQ(services.GetLocalBoostGauge(), &move.boostGauge);
    HeatLocalPlayerBoostGauge(2.0f);
    EXPECT_TRUE(IsLocalPlayerBoostGaugeLocked());
    CoolLocalPlayerBoostGauge(0.5f);
    EXPECT_TRUE(IsLocalPlayerBoostGaugeLocked());
    CoolLocalPlayerBoostGauge(0.5f);
    EXPECT_FALSE(IsLocalPlayerBoostGaugeLocked());

    services.SetPlayerBodyPosition(0, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(module->playerBodyValid[0], 1);
    EXPECT_FLOAT_EQ(module->playerBodyPosition[0].z, 3.0f);
    player->FollowVehicle(Quat(), {4.0f, 5.0f, 6.0f});
    EXPECT_EQ(player->followCount, 1);
}
