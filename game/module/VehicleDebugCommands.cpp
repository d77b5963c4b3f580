#include "game/module/VehicleDebugCommands.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/AppendFormat.h"
#include "engine/anim/Skel_Z.h"
#include "engine/io/OutputTextFile.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/module/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/MVehicle_G.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

double D(float value)
{
    return static_cast<double>(value);
}

// The vehicle agent on a node of its own under the root of the first game's world.
MVehicle_G* MakeVehicleAgent(Game_Z& game)
{
    ClassManager_Z* classes = gData.classManager;
    World_Z* world = dynamic_cast<World_Z*>(game.GetWorld().Get());
    Node_Z* root = world != nullptr ? world->GetRoot() : nullptr;
    if (classes == nullptr || root == nullptr)
        return nullptr;
    auto* vehicle = dynamic_cast<MVehicle_G*>(classes->NewObjectAutoName("MVehicle_G").Get());
    const Handle_Z nodeHandle = classes->NewObjectAutoName("Node_Z");
    if (vehicle == nullptr || nodeHandle.Get() == nullptr)
        return nullptr;
    Node_Z::AttachTo(nodeHandle, *root, false);
    vehicle->SetNode(nodeHandle);
    vehicle->AddToWorld(game.GetHandle());
    return vehicle;
}

// Puts the vehicle's body at (x, z) on the ground that the mover's placement finds (the higher of
// the world's collision ground and the generated terrain), raised by its rest clearance.
void PlaceOnGround(MVehicle_G& vehicle, float x, float z, float headingDegrees)
{
    const Quat rotation = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), headingDegrees * 0.017453292f);
    World_Z* world = vehicle.GetVehicleWorld();
    float height = GenWorld_Z::GetHeightAt(Vec3f(x, 0.0f, z), world);
    Vec3f normal;
    // The mover's probe looks 100 down from just above its point: from above the terrain it finds
    // the higher of the collision ground and the terrain.
    if (IT_Dyn_VehicleMove_G* mover = vehicle.GetDynMove())
        mover->ProbeVehicleGround(Vec3f(x, height + 50.0f, z), height, normal);
    vehicle.SetPose(Vec3f(x, height + std::max(vehicle.meanRestClearance, 0.0f) + 0.05f, z), rotation);
}

// "VehicleSpawn mesh x z heading [player]": a catalogue vehicle with its physics body on the ground
// at (x, z), turned heading degrees about up; with "player" player 0 rides it.
bool CmdVehicleSpawn()
{
    const Console_Z& con = *gData.console;
    ScriptManager_G* module = gData.scriptManager;
    const bool asPlayer = con.WordCount() == 6 && std::strcmp(con.Word(5), "player") == 0;
    if ((con.WordCount() != 5 && !asPlayer) || !con.IsNumber(2) || !con.IsNumber(3) || !con.IsNumber(4) ||
        module == nullptr) {
        LogF(kLogChannel, 0, ">? VehicleSpawn mesh x z heading [player]");
        return false;
    }
    // The set-up runs console lines of its own: the words are read first.
    const float x = con.Value(2);
    const float z = con.Value(3);
    const float heading = con.Value(4);
    const int32_t model = module->vehicles.IndexOfVehicle(NameKeyOf(con.Word(1)));
    Game_Z* game = gData.gameManager != nullptr ? gData.gameManager->GetGame(0) : nullptr;
    if (model < 0 || game == nullptr) {
        LogF(kLogChannel, 0, ">? VehicleSpawn: no vehicle %s in the catalogue, or no game", con.Word(1));
        return false;
    }
    MVehicle_G* vehicle = MakeVehicleAgent(*game);
    if (vehicle == nullptr)
        return false;
    auto* player = asPlayer ? dynamic_cast<Player_G*>(module->GetGamePlayer(0).Get()) : nullptr;
    vehicle->isPlayerVehicle = player != nullptr ? 1 : 0;
    vehicle->hasPilot = 1;
    vehicle->Setup(model);
    vehicle->AttachPhysics(player != nullptr ? player->GetMove() : Handle_Z());
    vehicle->SetSolid(true);
    if (player != nullptr) {
        player->vehicle = vehicle->GetHandle();
        vehicle->BindRider(player->GetMove());
    }
    PlaceOnGround(*vehicle, x, z, heading);
    vehicle->UpdateDisplay(0.0f);
    return true;
}

// "VehicleDump name": every vehicle's display state, into the output folder.
bool CmdVehicleDump()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2 || !IsPlainOutputFileName(con.Word(1), "VehicleDump"))
        return false;
    return WriteOutputTextFile(con.Word(1), gData.paths[kPathOutput], VehicleDumpText(), "VehicleDump");
}

void AppendVehicleLine(std::string& text, const MVehicle_G& v)
{
    AppendFormat(text,
                 "  vehicle model %d rank %d manager distance %.3f view distance %.3f position %.3f %.3f %.3f "
                 "physics %d wheels %d\n",
                 v.modelIndex, v.managerRank, D(v.managerDistance), D(v.viewDistance), D(v.position.x),
                 D(v.position.y), D(v.position.z), v.physicsNode.Get() != nullptr ? 1 : 0, v.wheelCount);
}

// The body skeleton's rig: its rows, the links and tyres of the first, and where each tyre stands.
void AppendRigLine(std::string& text, const MVehicle_G& v)
{
    const Skel_Z* skeleton = v.GetBodySkeleton();
    if (skeleton == nullptr) {
        text += "    rig none\n";
        return;
    }
    const VehicleRig& rig = skeleton->GetRig();
    const RigRow* row = rig.rows.empty() ? nullptr : &rig.rows[0];
    int32_t tyres = 0;
    for (int32_t w = 0; row != nullptr && w < RigRow::kWheelCount; ++w)
        tyres += row->wheels[w].node != nullptr ? 1 : 0;
    AppendFormat(text, "    rig rows %d links %zu tyres %d", rig.GetRowCount(), row != nullptr ? row->links.size() : 0u,
                 tyres);
    for (int32_t w = 0; row != nullptr && w < RigRow::kWheelCount; ++w)
        if (const Node_Z* tyre = row->wheels[w].node) {
            const Vec3f at = tyre->GetWorldMatrix().Translation();
            AppendFormat(text, " | %.3f %.3f %.3f", D(at.x), D(at.y), D(at.z));
        }
    text += "\n";
}

} // namespace

void AppendVehicleLog(std::string& text)
{
    const DynArray_Z<MVehicle_G*, 8>& list = MVehicle_G::List();
    AppendFormat(text, "vehicles %u\n", list.GetCount());
    for (const MVehicle_G* vehicle : list)
        AppendVehicleLine(text, *vehicle);
}

std::string VehicleDumpText()
{
    std::string text;
    const DynArray_Z<MVehicle_G*, 8>& list = MVehicle_G::List();
    AppendFormat(text, "vehicles %u\n", list.GetCount());
    for (const MVehicle_G* vehicle : list) {
        const MVehicle_G& v = *vehicle;
        AppendVehicleLine(text, v);
        AppendFormat(text, "    body width %.3f length %.3f radius %.3f axle track %.3f wheel base %.3f\n",
                     D(v.bodyWidth), D(v.bodyLength), D(v.bodyRadius), D(v.axleTrack), D(v.wheelBase));
        AppendFormat(text, "    mean rest clearance %.3f\n", D(v.meanRestClearance));
        AppendRigLine(text, v);
        for (int32_t w = 0; w < std::clamp(v.wheelCount, 0, static_cast<int32_t>(MVehicle_G::kWheelSlots)); ++w) {
            const Vec3f rest = v.GetWheelRestPoint(w);
            AppendFormat(text,
                         "    wheel %d rest %.3f %.3f %.3f spin %.4f compression %.4f previous %.4f shown %.4f "
                         "water %.3f surface",
                         w, D(rest.x), D(rest.y), D(rest.z), D(v.wheelSpinAngle[w]), D(v.wheelCompression[w]),
                         D(v.wheelPrevCompression[w]), D(v.wheelShownCompression[w]), D(v.wheelWaterDepth[w]));
            for (float term : v.wheelSurface[w].terms)
                AppendFormat(text, " %.3f", D(term));
            text += "\n";
        }
    }
    return text;
}

void RegisterVehicleDebugCommands(Console_Z& console)
{
    console.RegisterCommand("VehicleSpawn", &console, &CmdVehicleSpawn);
    console.RegisterCommand("VehicleDump", &console, &CmdVehicleDump);
}
