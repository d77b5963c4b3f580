#include "game/commands/VehicleDebugCommands.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/File_Z.h"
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
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/IT_Pilot.h"
#include "game/vehicles/IT_PilotMove.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/VehicleControlScript.h"
#include "game/vehicles/VehicleServices.h"
#include "game/weather/WeatherClasses.h"
#include "game/vehicles/VehicleTraceRow.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsFlameEmitter_G.h"
#include "game/weather/SpecialEffectsWheelEmitter_G.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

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
// the world's collision ground and the generated terrain), raised by its rest clearance. The
// generated world's flats and roads reach the main thread from the generation thread at times that
// depend on the machine's speed: the generation first catches up with its camera, so that a vehicle
// put down near it rests on the ground that stays there, not on the ground as it was before them
// (where it would slide, then drop when they came).
void PlaceOnGround(MVehicle_G& vehicle, float x, float z, float headingDegrees)
{
    const Quat rotation = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), headingDegrees * 0.017453292f);
    World_Z* world = vehicle.GetVehicleWorld();
    if (auto* generated = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world))) {
        generated->WithStepsHeld([] {});
        generated->Pump();
    }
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
        // The vehicle the player rode stays where it stands, without a rider, and may sleep.
        if (MVehicle_G* own = player->VehicleAgent()) {
            own->BindRider(Handle_Z());
            own->MarkBody(MVehicle_G::kLocalPlayerBodyMarker, false);
            own->isPlayerVehicle = 0;
            if (IT_Dyn_VehicleMove_G* mover = own->GetDynMove())
                mover->Wake();
        }
        player->vehicle = vehicle->GetHandle();
        vehicle->BindRider(player->GetMove());
        vehicle->MarkBody(MVehicle_G::kLocalPlayerBodyMarker, true);
    }
    PlaceOnGround(*vehicle, x, z, heading);
    vehicle->UpdateDisplay(0.0f);
    return true;
}

// The vehicle of word 1 (its number in the vehicle list); null with the usage line in the log.
MVehicle_G* ListedVehicle(const Console_Z& con, const char* usage)
{
    const DynArray_Z<MVehicle_G*, 8>& list = MVehicle_G::List();
    const float n = con.WordCount() >= 2 && con.IsNumber(1) ? con.Value(1) : -1.0f;
    if (n < 0.0f || n != std::floor(n) || n >= static_cast<float>(list.GetCount())) {
        LogF(kLogChannel, 0, ">? %s (n: a vehicle's number in the vehicle list, of %u)", usage, list.GetCount());
        return nullptr;
    }
    return list[static_cast<uint32_t>(n)];
}

// A vehicle whose controls come from a console command stays awake while they do: nothing else
// would wake it once it rests.
void KeepAwake(MVehicle_G& vehicle, bool keep)
{
    IT_Dyn_VehicleMove_G* mover = vehicle.GetDynMove();
    if (mover == nullptr)
        return;
    if (keep && (mover->asleep != 0 || mover->frozen != 0))
        mover->Wake();
    mover->noSleep = keep || mover->HasLocalPlayer() ? 1 : 0;
}

// "VehiclePad n accel brake steer handbrake" holds the controls on vehicle n; "VehiclePad n off"
// gives them back to its rider or its owner's controller.
bool CmdVehiclePad()
{
    const Console_Z& con = *gData.console;
    const char* usage = "VehiclePad n accel brake steer handbrake | VehiclePad n off";
    MVehicle_G* vehicle = ListedVehicle(con, usage);
    if (vehicle == nullptr)
        return false;
    if (con.WordCount() == 3 && std::strcmp(con.Word(2), "off") == 0) {
        vehicle->ReleasePad();
        KeepAwake(*vehicle, vehicle->controlScript != nullptr);
        return true;
    }
    if (con.WordCount() != 6 || !con.IsNumber(2) || !con.IsNumber(3) || !con.IsNumber(4) || !con.IsNumber(5)) {
        LogF(kLogChannel, 0, ">? %s", usage);
        return false;
    }
    ControlRecord pad;
    pad.slots[ControlRecord::kAccelerator].value = std::clamp(con.Value(2), 0.0f, 1.0f);
    pad.slots[ControlRecord::kBrake].value = std::clamp(con.Value(3), 0.0f, 1.0f);
    pad.directionA.x = std::clamp(con.Value(4), -1.0f, 1.0f);
    pad.slots[ControlRecord::kHandbrake].down = con.Value(5) != 0.0f ? 1 : 0;
    vehicle->HoldPad(pad);
    KeepAwake(*vehicle, true);
    return true;
}

// "VehicleScript n file": vehicle n plays the timed control file (read from the data root like a
// script); "VehicleScript n off" stops it.
bool CmdVehicleScript()
{
    const Console_Z& con = *gData.console;
    const char* usage = "VehicleScript n file | VehicleScript n off";
    MVehicle_G* vehicle = ListedVehicle(con, usage);
    if (vehicle == nullptr)
        return false;
    if (con.WordCount() != 3) {
        LogF(kLogChannel, 0, ">? %s", usage);
        return false;
    }
    if (std::strcmp(con.Word(2), "off") == 0) {
        vehicle->PlayControlScript(nullptr);
        KeepAwake(*vehicle, vehicle->padHeld != 0);
        return true;
    }
    File_Z file;
    std::string text;
    if (!file.Open(0, kFileRead, con.Word(2))) {
        LogF(kLogChannel, 0, ">? VehicleScript: cannot read %s", con.Word(2));
        return false;
    }
    text.assign(file.GetSize(), '\0');
    if (!text.empty() && !file.Read(static_cast<uint32_t>(text.size()), text.data())) {
        LogF(kLogChannel, 0, ">? VehicleScript: cannot read %s", con.Word(2));
        return false;
    }
    auto script = std::make_unique<VehicleControlScript>();
    std::string error;
    if (!VehicleControlScript::Parse(text, *script, error)) {
        LogF(kLogChannel, 0, "%s (VehicleScript %s)", error.c_str(), con.Word(2));
        return false;
    }
    vehicle->PlayControlScript(std::move(script));
    KeepAwake(*vehicle, true);
    return true;
}

// "VehicleTrace n file": vehicle n's trace rows, every mover step, into the output folder's file;
// "VehicleTrace n off" closes it.
bool CmdVehicleTrace()
{
    const Console_Z& con = *gData.console;
    const char* usage = "VehicleTrace n file | VehicleTrace n off";
    MVehicle_G* vehicle = ListedVehicle(con, usage);
    if (vehicle == nullptr)
        return false;
    if (con.WordCount() != 3) {
        LogF(kLogChannel, 0, ">? %s", usage);
        return false;
    }
    if (std::strcmp(con.Word(2), "off") == 0) {
        vehicle->SetTrace(nullptr);
        return true;
    }
    std::string path;
    if (!IsPlainOutputFileName(con.Word(2), "VehicleTrace") ||
        !DbPath::MakeOutputPath(con.Word(2), gData.paths[kPathOutput], path))
        return false;
    std::unique_ptr<VehicleTraceFile> trace = VehicleTraceFile::Open(path, con.Word(1));
    if (trace == nullptr) {
        LogF(kLogChannel, 0, ">? VehicleTrace: cannot write %s", path.c_str());
        return false;
    }
    vehicle->SetTrace(std::move(trace));
    return true;
}

// "VehicleCrash n damage": vehicle n takes a head-on hit of that damage, spread over its front
// zones by its next step's wreck check, as a crash into a wall would.
bool CmdVehicleCrash()
{
    const Console_Z& con = *gData.console;
    const char* usage = "VehicleCrash n damage";
    MVehicle_G* vehicle = ListedVehicle(con, usage);
    IT_Dyn_VehicleMove_G* mover = vehicle != nullptr ? vehicle->GetDynMove() : nullptr;
    if (mover == nullptr || con.WordCount() != 3 || !con.IsNumber(2) || con.Value(2) < 0.0f) {
        LogF(kLogChannel, 0, ">? %s (a vehicle with its physics body)", usage);
        return false;
    }
    mover->record.collisionDamage = std::max(mover->record.collisionDamage, con.Value(2));
    mover->record.impactDirection = Vec3f(0.0f, 0.0f, 1.0f);
    KeepAwake(*vehicle, true);
    return true;
}

constexpr float kMostPushSpeed = 300.0f;

// "VehiclePush n vx vy vz": vehicle n's body takes that velocity at once, as a shove would give it.
bool CmdVehiclePush()
{
    const Console_Z& con = *gData.console;
    const char* usage = "VehiclePush n vx vy vz";
    MVehicle_G* vehicle = ListedVehicle(con, usage);
    IT_Dyn_VehicleMove_G* mover = vehicle != nullptr ? vehicle->GetDynMove() : nullptr;
    const bool numbers = con.WordCount() == 5 && con.IsNumber(2) && con.IsNumber(3) && con.IsNumber(4);
    const Vec3f velocity = numbers ? Vec3f(con.Value(2), con.Value(3), con.Value(4)) : Vec3f();
    // Faster than 300 a second a body leaves the world in one step: such a push is refused.
    if (mover == nullptr || !numbers || !(velocity.Length() <= kMostPushSpeed)) {
        LogF(kLogChannel, 0, ">? %s (a vehicle with its physics body; at most %.0f a second)", usage,
             static_cast<double>(kMostPushSpeed));
        return false;
    }
    if (mover->asleep != 0 || mover->frozen != 0)
        mover->Wake();
    mover->state.velocity = Vec4f(velocity, 0.0f);
    return true;
}

// "VehicleLivery n field value": asks vehicle n for a body livery (from 0) or colour, or for a
// livery or variant (from 1) of its pilot's parts; what the vehicle lacks is refused.
bool CmdVehicleLivery()
{
    const Console_Z& con = *gData.console;
    const char* usage = "VehicleLivery n body|colour|head|chest|legs|headvariant|chestvariant|legsvariant|"
                        "bodyvariant value";
    MVehicle_G* vehicle = ListedVehicle(con, usage);
    if (vehicle == nullptr)
        return false;
    const float value = con.WordCount() == 4 && con.IsNumber(3) ? con.Value(3) : -1.5f;
    if (value != std::floor(value) || std::fabs(value) > 1000000.0f) {
        LogF(kLogChannel, 0, ">? %s", usage);
        return false;
    }
    const auto n = static_cast<int32_t>(value);
    struct Look {
        const char* field;
        MVehicle_G::PilotLook look;
    };
    static constexpr Look kLooks[] = {
        {"head", MVehicle_G::PilotLook::HeadLivery},          {"chest", MVehicle_G::PilotLook::ChestLivery},
        {"legs", MVehicle_G::PilotLook::LegsLivery},          {"headvariant", MVehicle_G::PilotLook::HeadVariant},
        {"chestvariant", MVehicle_G::PilotLook::ChestVariant}, {"legsvariant", MVehicle_G::PilotLook::LegsVariant},
        {"bodyvariant", MVehicle_G::PilotLook::BodyVariant},
    };
    const char* field = con.Word(2);
    bool done = false;
    if (std::strcmp(field, "body") == 0) {
        done = vehicle->RequestBodyLivery(n, false);
    } else if (std::strcmp(field, "colour") == 0) {
        vehicle->SetColour(n, false);
        done = true;
    } else {
        const Look* look = std::find_if(std::begin(kLooks), std::end(kLooks),
                                        [field](const Look& l) { return std::strcmp(l.field, field) == 0; });
        if (look == std::end(kLooks)) {
            LogF(kLogChannel, 0, ">? %s", usage);
            return false;
        }
        done = vehicle->RequestPilotLook(look->look, n);
    }
    if (!done)
        LogF(kLogChannel, 0, ">? VehicleLivery: the vehicle has no %s %d", field, n);
    return done;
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

// The crash state of vehicle n: wreck state and timer, placements of its body, breadcrumbs, its
// largest zone damage and the body position.
void AppendVehicleStateLine(std::string& text, uint32_t n, const MVehicle_G& v)
{
    const IT_Dyn_VehicleMove_G* mover = v.GetDynMove();
    const IT_Dyn_VehicleMove_G::Record none;
    const IT_Dyn_VehicleMove_G::Record& r = mover != nullptr ? mover->record : none;
    AppendFormat(text, "  vehicle %u wreck %d timer %.3f placements %d breadcrumbs %u damage %.3f body %.3f %.3f %.3f\n",
                 n, r.wreckState, D(r.wreckTimer), mover != nullptr ? mover->placements : 0, v.breadcrumbs.Count(),
                 D(GetMaxDamageValue(v.damage[MVehicle_G::kDamageSet])), D(v.bodyPosition.x), D(v.bodyPosition.y),
                 D(v.bodyPosition.z));
}

// The vehicle's effects: its exhausts with how many smoke and flame emitters run, the spark bursts
// so far, the damage smoke's level, each wheel emitter (the rear axle's first: r running, s stopped,
// - none) and the scrapes being fed.
void AppendEffectsLine(std::string& text, const MVehicle_G& v)
{
    const int32_t exhausts = v.ExhaustCount();
    int32_t smoke = 0;
    int32_t flames = 0;
    for (int32_t k = 0; k < exhausts; ++k) {
        smoke += v.exhaustSmoke[k] && v.exhaustSmoke[k]->paused == 0 ? 1 : 0;
        flames += v.exhaustFlame[k] && v.exhaustFlame[k]->paused == 0 ? 1 : 0;
    }
    std::string wheels;
    for (const auto& e : v.wheelEmitters)
        wheels += !e ? '-' : (e->paused == 0 ? 'r' : 's');
    AppendFormat(text, "    effects ready %d visible %d exhausts %d smoke %d flames %d bursts %d damage %d wheels %s scrapes %u\n",
                 v.effectsReady, v.visibleToCamera, exhausts, smoke, flames, v.exhaustBursts, v.damageLevel,
                 wheels.c_str(), static_cast<unsigned>(v.contactEffects.size()));
}

// The pilot figure: whether it is out, its ragdoll bodies, the reaction state (the forced reaction,
// the stand state and the three tracks' reactions, -1 empty) and which limbs the IK moved last
// (right hand, left hand, right foot, left foot).
void AppendPilotLine(std::string& text, const MVehicle_G& v)
{
    const IT_Pilot* pilot = v.GetPilot();
    const IT_PilotMove* mover = pilot != nullptr ? pilot->GetPilotMove() : nullptr;
    if (mover == nullptr) {
        text += "    pilot none\n";
        return;
    }
    int32_t bodies = 0;
    for (int32_t slot = 0; slot < IT_PilotMove::kRagdollBodies; ++slot)
        bodies += mover->RagdollBody(slot) != nullptr ? 1 : 0;
    const PilotReactionState& r = v.reactions;
    AppendFormat(text, "    pilot ejected %d bodies %d forced %d stand %d tracks %d %d %d limbs %d %d %d %d\n",
                 pilot->IsEjected() ? 1 : 0, bodies, r.forced, r.standState, r.tracks[0], r.tracks[1], r.tracks[2],
                 mover->limbs[0].active, mover->limbs[1].active, mover->limbs[2].active, mover->limbs[3].active);
}

// The liveries: the body's requested and applied (-1 none) and its count, the colour, the dirt
// shade last pushed to the skeletons' user constants, and per
// pilot part the variant and livery wanted and shown (0 nothing yet), the body texture's too.
void AppendLiveryLines(std::string& text, const MVehicle_G& v)
{
    const BodyLiveryState& b = v.bodyLivery;
    AppendFormat(text, "    livery body requested %d applied %d count %d colour requested %d applied %d dirt %.4f\n",
                 b.requested, b.applied, v.CountBodyLiveries(), v.requestedColour, v.appliedColour, D(v.dirtShade));
    const PilotLiveryState& p = v.pilotLivery;
    AppendFormat(text,
                 "    pilot looks headvariant %d %d chestvariant %d %d legsvariant %d %d head %d %d chest %d %d "
                 "legs %d %d body %d %d bodyvariant %d %d variants %u %u %u\n",
                 p.headVariant, p.headVariantApplied, p.chestVariant, p.chestVariantApplied, p.legsVariant,
                 p.legsVariantApplied, p.headLivery, p.headLiveryApplied, p.chestLivery, p.chestLiveryApplied,
                 p.legsLivery, p.legsLiveryApplied, p.bodyLivery, p.bodyLiveryApplied, p.bodyVariant,
                 p.bodyVariantApplied, p.headVariants.GetCount(), p.chestVariants.GetCount(),
                 p.legsVariants.GetCount());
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
    AppendFormat(text, "vehicle states %u\n", list.GetCount());
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        AppendVehicleStateLine(text, i, *list[i]);
}

void AppendVehicleLooksLog(std::string& text)
{
    const DynArray_Z<MVehicle_G*, 8>& list = MVehicle_G::List();
    AppendFormat(text, "vehicle looks %u\n", list.GetCount());
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        const MVehicle_G& v = *list[i];
        AppendFormat(text, "  vehicle %u lights %s", i, v.AreLightsOn() ? "on" : "off");
        // A light the rig has no material of is shown as "-".
        for (int32_t l = 0; l < kVehicleLightCount; ++l) {
            if (v.lights[l].material)
                AppendFormat(text, " %s %.2f", kVehicleLightNames[l], D(v.lights[l].intensity));
            else
                AppendFormat(text, " %s -", kVehicleLightNames[l]);
        }
        AppendFormat(text, " sway %.3f %.3f %.3f shadow fade %.2f debris %d shadow light %u\n", D(v.swayShown.x),
                     D(v.swayShown.y), D(v.swayShown.z), D(v.bodyShadowFade), v.debrisPlaced, v.shadowLight.Value());
    }
    VehicleServices* services = VehicleServices::Current();
    const FakeShadows_G* shadows = services != nullptr ? services->GetFakeShadows() : nullptr;
    AppendFormat(text, "shadow quads %zu\n", shadows != nullptr ? shadows->quads.size() : 0u);
    if (shadows != nullptr)
        for (const FakeShadows_G::ShadowQuad& quad : shadows->quads)
            AppendFormat(text, "  quad at %.3f %.3f %.3f width %.3f length %.3f alpha %.3f\n", D(quad.centre.x),
                         D(quad.centre.y), D(quad.centre.z), D(quad.width), D(quad.length), D(quad.alpha));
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
        AppendPilotLine(text, v);
        AppendLiveryLines(text, v);
        AppendEffectsLine(text, v);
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
    console.RegisterCommand("VehicleLivery", &console, &CmdVehicleLivery);
    console.RegisterCommand("VehiclePad", &console, &CmdVehiclePad);
    console.RegisterCommand("VehicleScript", &console, &CmdVehicleScript);
    console.RegisterCommand("VehicleTrace", &console, &CmdVehicleTrace);
    console.RegisterCommand("VehicleCrash", &console, &CmdVehicleCrash);
    console.RegisterCommand("VehiclePush", &console, &CmdVehiclePush);
}
