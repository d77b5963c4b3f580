/*
 * Carries a player through its life together with the vehicle it rides. Init chooses, spawns and
 * sets up the vehicle, AddToWorld enlists the player, resets it and binds its input, and
 * RemoveFromWorld hands back the vehicle and the input context. The mover, vehicle, layers and
 * services are resolved at each use, since any of them may be absent. Poses travel both ways:
 * SnapToVehicle puts the vehicle at the player's node, while FollowVehicle passes the vehicle's
 * pose to the player's mover. The static list is shared by the players, and its first entry has a
 * special role, so the order of joining matters.
 */
#include "game/player/PlayerAgents.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/text/TextTable.h"
#include "game/agents/LocalPlayer.h"
#include "game/player/PlayerClasses.h"
#include "game/player/PlayerServices.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleServices.h"
#include "game/vehicles/VehiclesDataMgr_G.h"

#include <algorithm>

namespace {

/// A player's creature tuning value (5 for other creatures).
constexpr float kPlayerTuning = 0.5f;
/// Agent flags a player starts without (the throwable's own movers) and with.
constexpr uint32_t kPlayerFlagsCleared = 0x1 | 0x8;
constexpr uint32_t kPlayerFlagsSet = 0x400;

} // namespace

// The base constructors have already run, so these assignments win over theirs; the kind bit is
// added to the kinds they set.
Player_G::Player_G()
{
    kindFlags |= AgentKindFlags::Player;
    tuningA = kPlayerTuning;
    flags &= ~kPlayerFlagsCleared;
    flags |= kPlayerFlagsSet;
}

Player_G::~Player_G()
{
    // The list holds plain pointers, so a destroyed player must not stay in it. If RemoveFromWorld
    // already took it out, the search finds nothing.
    RemoveFromList(*this);
}

const char* Player_G::CategoryNameText()
{
    const char* text = gTextTable.GetText(kCategoryNameText);
    return text != nullptr ? text : "";
}

// A player that enters a world again without having left the list keeps its place and gets its old
// index back.
int32_t Player_G::AddToList(Player_G& player)
{
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        if (list[i] == &player)
            return static_cast<int32_t>(i);
    list.Add(&player);
    return static_cast<int32_t>(list.GetCount()) - 1;
}

void Player_G::RemoveFromList(const Player_G& player)
{
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        if (list[i] == &player) {
            list.RemoveAt(i);
            // AddToList refuses duplicates, so there is no second entry to look for.
            break;
        }
    // Frees the storage with the last player, since the static list itself outlives them all.
    if (list.GetCount() == 0) {
        list.Clear();
        list.ShrinkToFit();
    }
}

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

float Player_G::GetCurrentSpeed() const
{
    const ObjectMove_Z* move = Move();
    return move != nullptr ? move->velocity.Length() : 0.0f;
}

void Player_G::Init()
{
    // Must come first: the base makes the mover by class name.
    Creatures_G::Init();
    // The catalogue names each entry's category the way the category classes do.
    vehicleChoice = -1;
    // The first entry of the player's category wins; without a catalogue or a match the choice
    // stays -1.
    VehicleServices* services = VehicleServices::Current();
    if (const VehiclesDataMgr_G* catalogue = services != nullptr ? services->GetCatalogue() : nullptr)
        for (int32_t i = 0; i < catalogue->Count(); ++i)
            if (catalogue->At(i)->Category() == GetCategoryCode()) {
                vehicleChoice = i;
                break;
            }
    // A second Init keeps the vehicle it already has, then sets it up again.
    if (vehicle.Get() == nullptr)
        SpawnVehicle();
    SetupVehicle();
    std::fill(std::begin(stateBytes), std::end(stateBytes), uint8_t{0});
}

void Player_G::AddToWorld(Handle_Z worldHandle)
{
    // Set before anything else because GetPadIndex answers this slot, and BindInput below picks
    // the controller by it.
    playerSlot = GetPlayerIndex();
    Creatures_G::AddToWorld(worldHandle);
    // The mover joins the game's mover list of the player's slot, where the slot's camera follows
    // it and the commands that move players find it; it runs with the player movers.
    if (auto* game = dynamic_cast<Game_Z*>(worldHandle.Get()); game != nullptr && Move() != nullptr) {
        game->SetPlayerTarget(GetMove(), GetPlayerIndex(), GetHandle());
        Move()->SetGroup(kGroupPlayer);
    }
    AddToList(*this);
    // The layer stays with the player from its first world on; a restart re-enters the world.
    if (inGameLayer.Get() == nullptr && gData.classManager != nullptr)
        inGameLayer = gData.classManager->NewObjectAutoName("InGamePlayer_G");
    // ResetCommand leaves the mover in DYNWAIT (4), so the class's own start state has to be set
    // after it: 3 for a plain player, 4 for a category class.
    ResetCommand();
    if (CreaturesMove_G* mover = Mover())
        mover->SetCommandState(GetStartState());
    // Needs the player in the list already, since BindInput compares it with the first entry.
    BindInput();
    // Taken before PlacePlayer, so the start placement is the node's pose ahead of that call.
    StoreStartPlacement();
    if (PlayerServices* services = PlayerServices::Current())
        services->PlacePlayer(*this);
}

void Player_G::BindInput()
{
    InputPlatForm_Z* input = gData.inputManager;
    PlayerServices* services = PlayerServices::Current();
    const int32_t source = services != nullptr ? services->PlayerInputTemplate() : -1;
    if (input == nullptr || !input->templates.IsUsed(source))
        return;
    // An existing context is replaced for a local player with a controller; a remote player, or
    // one without a controller, keeps the context it has.
    if (inputContextSlot >= 0) {
        if (GetPadIndex() < 0 || IsNonLocal())
            return;
        input->RemoveContext(inputContextSlot);
    }
    const int32_t pad = IsNonLocal() ? -1 : GetPadIndex();
    // The context is created first, then tied to its controller: the player of slot 1 gets pad 1,
    // a remote one gets -1.
    inputContextSlot = input->SetContextPad(pad, input->AddContext(source, IsNonLocal() ? 0 : pad));
    // The level's player drives: its layer's input leaves menu navigation.
    if (List().GetCount() > 0 && List()[0] == this)
        services->SetMenuInputMode(false);
}

void Player_G::RemoveFromWorld()
{
    GiveBackVehicle();
    RemoveFromList(*this);
    Creatures_G::RemoveFromWorld();
    if (inputContextSlot >= 0 && gData.inputManager != nullptr)
        gData.inputManager->RemoveContext(inputContextSlot);
    // Back to -1 even without an input manager; otherwise the next BindInput would try to remove a
    // context this player no longer owns.
    inputContextSlot = -1;
}

void Player_G::Sleep()
{
    Creatures_G::Sleep();
    // Clears all control bits, not just the ones that WakeUp sets.
    EnableVehicleControl();
    if (auto* status = dynamic_cast<Manipulator_Z*>(trailLayer.Get()))
        status->Deactivate();
}

void Player_G::WakeUp()
{
    Creatures_G::WakeUp();
    // A despawned player stops here, with its controls as they were and no layer shown.
    if ((flags & kAgentDespawned) != 0)
        return;
    DisableVehicleControl();
    if (PlayerServices* services = PlayerServices::Current())
        services->ShowInGameLayer(*this, GetViewIndex());
    if (auto* status = dynamic_cast<Manipulator_Z*>(trailLayer.Get()); status != nullptr && GetViewIndex() >= 0)
        status->Activate();
}

void Player_G::Reset()
{
    Creatures_G::Reset();
    std::fill(std::begin(stateBytes), std::end(stateBytes), uint8_t{0});
    if (auto* layer = dynamic_cast<Manipulator_Z*>(inGameLayer.Get()))
        layer->Reinit();
    StoreStartPlacement();
    // The gauge reset is the local player's, whichever player is being reset.
    if (List().GetCount() > 0 && List()[0] != nullptr)
        ResetLocalPlayerBoostGauge();
    // No start state follows as in AddToWorld, so a plain player is left in DYNWAIT too.
    ResetCommand();
}

void Player_G::StoreStartPlacement()
{
    if (const Node_Z* own = NodePtr())
        SetStartPlacement(own->GetWorldMatrix().Translation(), own->worldRotation);
}

bool Player_G::Mark()
{
    const bool marked = Creatures_G::Mark();
    // The layer and the vehicle are marked only when the base call answers true; a false answer
    // ends the walk here.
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
    // The pose is handed to the mover as a request; the node's transform is not written here.
    if (CreaturesMove_G* mover = Mover())
        mover->RequestPlacement(rotation, position);
    if (Node_Z* own = NodePtr(); own != nullptr && own->object != nullptr)
        own->object->flags |= kObjectRiding;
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

// Getter 1 gives 406, 2 gives 407, 10 gives 415, 11 gives 417 and 32 gives 438.
int32_t Player_G::ViewParamIdOfGetter(int32_t n)
{
    // The first two getters read the same id, and 416 comes after 438.
    if (n <= 1)
        return kFirstViewParam;
    if (n <= 10)
        return kFirstViewParam + n - 1;
    // Must be tested before the last line, which would turn getter 33 into 439, one past
    // kLastViewParam.
    if (n == kViewParamGetters - 1)
        return 416;
    return 417 + (n - 11);
}

float Player_G::GetVehicleParam(int32_t id, int32_t view) const
{
    const auto* riding = dynamic_cast<const MVehicle_G*>(vehicle.Get());
    // Views count from 1, and those above 5 share row 5: id 406 reads entry 406 for view 1, 472
    // for view 3 and 538 from view 5 on.
    const int32_t entry = id + kViewRowEntries * (std::min(view, 5) - 1);
    if (riding == nullptr || entry < 0 || entry >= MVehicle_G::kParamCount)
        return 0.0f;
    return riding->params[entry];
}

void Player_G::ResetCommand()
{
    SnapToVehicle();
    if (CreaturesMove_G* mover = Mover())
        mover->SetCommandState(kStateDynWait);
}

// The vehicle moves and the player stays: with the node at y = 2 the vehicle is posed at y = 2.3,
// and its dynamics are held until ReleaseVehicle.
void Player_G::SnapToVehicle()
{
    auto* riding = dynamic_cast<MVehicle_G*>(vehicle.Get());
    const Node_Z* own = NodePtr();
    if (riding == nullptr || own == nullptr)
        return;
    riding->SetPose(own->GetWorldMatrix().Translation() + Vec3f(0.0f, GetSnapHeight(), 0.0f), own->worldRotation);
    if (IT_Dyn_VehicleMove_G* dynamics = riding->GetDynMove())
        dynamics->Hold();
}

void Player_G::ReleaseVehicle()
{
    if (IT_Dyn_VehicleMove_G* dynamics = GetVehicleMove())
        dynamics->ReleaseHold();
}

// False can mean that the command was not run or that the logic agent answered no; only in the
// second case are the controls blocked.
bool Player_G::SendVehicleCommand(int32_t command, const int32_t (&arguments)[MVehicle_G::kCommandArguments])
{
    PlayerServices* services = PlayerServices::Current();
    bool answer = false;
    if (services == nullptr || !services->IsPlayRunning(*this) ||
        !services->RunLogicCommand(*this, command, arguments, answer))
        return false;
    // Set, not added, so a further command restarts the count at five frames.
    inputBlockCount = kCommandBlockFrames;
    return answer;
}
