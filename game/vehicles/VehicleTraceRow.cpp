/*
 * Writes a vehicle's state as comma-separated text: a header line, then one row per call of Write.
 * VehicleTraceFile holds the open file and the running frame and time; Write has
 * AppendVehicleTraceRow build the row in memory and then stores it in one go. Header and row are
 * separate lists that nothing ties together, so a column added to one must go in the same place in
 * the other.
 */
#include "game/vehicles/VehicleTraceRow.h"

#include "game/agents/LocalPlayer.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

void AppendRow(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// vsnprintf cuts the text at 1023 characters, a limit that holds for one piece and not for the
// whole row.
void AppendRow(std::string& out, const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    out += line;
}

// A float passed as a variadic argument becomes a double anyway; the cast spells that out.
double D(float x) { return static_cast<double>(x); }

} // namespace

std::string VehicleTraceHeader()
{
    // The ten dirt names are spelled out here, while the row writes one column per zone of the
    // dirt set, so a change of the zone count must be made in this text too.
    std::string out =
        "frame,time,vehicle,px,py,pz,qx,qy,qz,qw,speed,forwardspeed,brakeside,forward,handbrake,combined,clutch,"
        "brake,throttle,steering,lean,boost,holdbrake,probe,groundy,nx,ny,nz,dirt0,dirt1,dirt2,dirt3,dirt4,dirt5,"
        "dirt6,dirt7,dirt8,dirt9,gauge,gaugelocked,refx,refy,refz,placed,enginespeed,engineload,shownsteer,"
        "shownlean,gear,targetgear,gearclutch,rpm,shownrpm,soundrpm,enginethrottle,traction,heading,yawrate,"
        "steerangle,steereffort,aircontrol";
    for (int32_t w = 0; w < IT_Dyn_VehicleMove_G::kWheelSlots; ++w) {
        const std::string n = std::to_string(w);
        out += ",compression" + n + ",slip" + n + ",contact" + n + ",spin" + n + ",antilock" + n;
    }
    for (const char* set : {"dent", "damage"})
        for (int32_t z = 0; z < ZoneValueSet::kZoneCount; ++z) {
            out += ',';
            out += set;
            out += std::to_string(z);
        }
    out += ",airtime,partialairtime,wreck,wrecktimer,upsidedown,breadcrumbs,placements";
    return out + '\n';
}

void AppendVehicleTraceRow(std::string& out, int32_t frame, float time, const std::string& name,
                           const IT_Dyn_VehicleMove_G& b, const MVehicle_G& o, const BoostGauge* gauge)
{
    const IT_Dyn_VehicleMove_G::Record& r = b.record;
    const PedalValues& p = b.Pedals();
    const MotionState& s = b.state;
    // The name goes in unquoted, so a comma or line break in it would shift the columns.
    AppendRow(out, "%d,%.4f,%s,%.4f,%.4f,%.4f,%.5f,%.5f,%.5f,%.5f,%.4f,%.4f,", frame, D(time), name.c_str(),
              D(s.position.x), D(s.position.y), D(s.position.z), D(s.orientation.x), D(s.orientation.y),
              D(s.orientation.z), D(s.orientation.w), D(r.speed), D(r.forwardSpeed));
    AppendRow(out, "%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,", D(p.brakeSide), D(p.forward),
              D(p.handbrake), D(p.combined), D(p.clutch), D(p.brake), D(p.throttle), D(p.steering), D(p.lean),
              D(p.boost), D(r.holdBrake));
    AppendRow(out, "%d,%.4f,%.4f,%.4f,%.4f,", r.probedThisStep, D(r.groundHeight), D(r.probedNormal.x),
              D(r.probedNormal.y), D(r.probedNormal.z));
    for (float z : o.damage[MVehicle_G::kDirtSet].zones)
        AppendRow(out, "%.4f,", D(z));
    AppendRow(out, "%.4f,%d,%.4f,%.4f,%.4f,%d,%.1f,%.3f,%.3f,%.3f,", D(gauge != nullptr ? gauge->level : 0.0f),
              gauge != nullptr ? gauge->locked : 0, D(o.position.x), D(o.position.y), D(o.position.z), o.placed,
              D(o.engineSpeed), D(o.engineLoad), D(o.steering), D(o.lean));
    // This piece ends without a comma and the later ones start with one, so the loops below can
    // add columns and the row still ends cleanly.
    AppendRow(out, "%d,%d,%.3f,%.1f,%.1f,%.1f,%.3f,%.3f", r.gear, r.targetGear, D(b.GetGearClutch()),
              D(b.GetEngineRpm()), D(r.shownEngineSpeed), D(r.soundEngineSpeed), D(r.engineThrottle), D(r.traction));
    // Heading: degrees of the forward axis about up, from +z toward +x.
    const Vec3f forward = Quat::RotateVector(s.orientation, Vec3f(0.0f, 0.0f, 1.0f));
    // 57.29578 turns radians into degrees: forward along +x gives 90, along −x −90.
    AppendRow(out, ",%.3f,%.4f,%.4f,%.4f,%.3f", D(std::atan2(forward.x, forward.z) * 57.29578f),
              D(s.angularVelocity.y), D(r.frontSteerAngle), D(r.steerEffort), D(r.airControlClock));
    for (int32_t w = 0; w < IT_Dyn_VehicleMove_G::kWheelSlots; ++w) {
        const float slip = b.GetWheelSlipRatio(w);
        // Very large and infinite slip ratios both print as 99999.000.
        AppendRow(out, ",%.4f,%.3f,%u,%.3f,%.3f", D(b.GetWheelLoad(w)), D(slip > 99999.0f ? 99999.0f : slip),
                  o.wheelContactFlags[w], D(b.GetWheelRotorSpeed(w)), D(r.antiLock[w]));
    }
    for (int32_t set : {MVehicle_G::kDentSet, MVehicle_G::kDamageSet})
        for (float z : o.damage[set].zones)
            AppendRow(out, ",%.4f", D(z));
    AppendRow(out, ",%.3f,%.3f,%d,%.3f,%.3f,%u,%d", D(r.airtime), D(r.partialAirtime), r.wreckState, D(r.wreckTimer),
              D(r.upsideDownTime), o.breadcrumbs.Count(), b.placements);
    out += '\n';
}

std::unique_ptr<VehicleTraceFile> VehicleTraceFile::Open(const std::string& path, const std::string& name)
{
    // Mode "wb" empties an existing file of that path and keeps each line end as a bare newline.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return nullptr;
    const std::string header = VehicleTraceHeader();
    std::fwrite(header.data(), 1, header.size(), file);
    std::fflush(file);
    return std::unique_ptr<VehicleTraceFile>(new VehicleTraceFile(file, name));
}

VehicleTraceFile::~VehicleTraceFile()
{
    // fclose takes no null pointer; Open creates the object only after fopen has succeeded.
    std::fclose(file);
}

void VehicleTraceFile::Write(const IT_Dyn_VehicleMove_G& mover, const MVehicle_G& owner, float dt)
{
    time += dt;
    std::string row;
    // Time and frame advance before the row is built, so it includes its own dt. The null gauge
    // makes both gauge columns 0.
    AppendVehicleTraceRow(row, ++frame, time, name, mover, owner, nullptr);
    std::fwrite(row.data(), 1, row.size(), file);
    // Flushing hands each row to the system at once, so rows already written survive if the
    // program crashes.
    std::fflush(file);
}
