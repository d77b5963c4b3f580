#include "game/player/PlayerAgents.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/play/Game_Z.h"
#include "game/player/PlayerClasses.h"
#include "engine/kernel/Globals.h"

bool Player_G::GetActionSymbolA(int32_t& out) const
{
    out = kVolumeEnterAnswer;
    return true;
}

bool Player_G::GetActionSymbolB(int32_t& out) const
{
    out = kVolumeLeaveAnswer;
    return true;
}

void Player_G::AddToWorld(Handle_Z worldHandle)
{
    playerSlot = GetPlayerIndex();
    Creatures_G::AddToWorld(worldHandle);
    // The mover joins the game's mover list of the player's slot, where the slot's camera follows
    // it and the commands that move players find it; it runs with the player movers.
    if (auto* game = dynamic_cast<Game_Z*>(worldHandle.Get()); game != nullptr && Move() != nullptr) {
        game->SetPlayerTarget(GetMove(), GetPlayerIndex(), GetHandle());
        Move()->SetGroup(kGroupPlayer);
    }
    // The layer stays with the player from its first world on; a restart re-enters the world.
    if (inGameLayer.Get() != nullptr || gData.classManager == nullptr)
        return;
    inGameLayer = gData.classManager->NewObjectAutoName("InGamePlayer_G");
}

bool Player_G::Mark()
{
    const bool marked = Creatures_G::Mark();
    if (marked) {
        if (BaseObject_Z* layer = inGameLayer.Get())
            layer->Mark();
        if (BaseObject_Z* riding = vehicle.Get())
            riding->Mark();
    }
    return marked;
}

void Player_G::FollowVehicle(const Quat& rotation, const Vec3f& position)
{
    followRotation = rotation;
    followPosition = position;
    ++followCount;
}

BoostGauge* Player_G::GetBoostGauge()
{
    auto* move = dynamic_cast<PlayerMove_G*>(GetMove().Get());
    return move != nullptr ? &move->boostGauge : nullptr;
}

Handle_Z Player_G::GetVehicleBodyHandle() const
{
    const auto* riding = dynamic_cast<const MVehicle_G*>(vehicle.Get());
    return riding != nullptr ? riding->physicsNode : Handle_Z();
}

IT_Dyn_VehicleMove_G* Player_G::GetVehicleMove() const
{
    const auto* riding = dynamic_cast<const MVehicle_G*>(vehicle.Get());
    return riding != nullptr ? riding->GetDynMove() : nullptr;
}

bool Player_G::IsMoverGameplaySuspended() const
{
    const auto* move = dynamic_cast<const PlayerMove_G*>(GetMove().Get());
    return move != nullptr && move->gameplaySuspended != 0;
}
