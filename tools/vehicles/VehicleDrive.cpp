/*
 * Drives scripted vehicles through a small world and returns a trace row for each vehicle and
 * frame. RunVehicleDrive sets up the world, the services and the cars, then in each frame applies
 * the controls that are due, hands path targets to the followers, steps the world and writes the
 * rows. Slopes and ramps exist twice, as triangles in DriveWorld and as formulas in DriveVehicle's
 * ground probe, and the two must describe the same surface. Cars, bodies and the player's pad are
 * tied by plain pointers, so their addresses must not change during a run.
 */
#include "tools/vehicles/VehicleDrive.h"

#include "engine/collision/ColTriangle.h"
#include "engine/scene/GroupEnvironment.h"
#include "game/agents/LocalPlayer.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleServices.h"
#include "game/vehicles/VehicleTraceRow.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <deque>

namespace {

constexpr Handle_Z kDrivePlayerMove{0x101};

/// The height of a slope line's floor under the point, or false when the point is off it.
bool SlopeHeightAt(const VehicleDriveScript::Slope& slope, const Vec3f& point, float& height)
{
    // The half size is measured along the tilted surface, so its reach on the ground is shorter:
    // half 10 at 30 degrees covers z from -8.66 to 8.66 and climbs from -5 to 5. The slope passes
    // through height 0 at the origin.
    const float angle = slope.degrees * 0.017453292f;
    const float depth = slope.half * std::cos(angle);
    if (std::fabs(point.x) > slope.half || std::fabs(point.z) > depth)
        return false;
    height = point.z * std::tan(angle);
    return true;
}

// The surface rises towards +z, so its unit normal leans towards -z: 30 degrees give (0, 0.866,
// -0.5). Ramps rise the same way and use it too.
Vec3f SlopeNormal(float degrees)
{
    const float angle = degrees * 0.017453292f;
    return Vec3f(0.0f, std::cos(angle), -std::sin(angle));
}

/// The height of a ramp line's surface under the point, or false when the point is off it.
bool RampHeightAt(const VehicleDriveScript::Ramp& ramp, const Vec3f& point, float& height)
{
    // Unlike a slope's half size, a ramp's length is measured on the ground: it starts at height 0
    // at ramp.z, and a length of 10 at 45 degrees ends 10 high.
    const float along = point.z - ramp.z;
    if (std::fabs(point.x - ramp.x) > ramp.width * 0.5f || along < 0.0f || along > ramp.length)
        return false;
    height = along * std::tan(ramp.degrees * 0.017453292f);
    return true;
}

/// The sandbox's world with the drive's slopes beside its floors and blocks.
class DriveWorld : public SandboxWorld {
public:
    explicit DriveWorld(const VehicleDriveScript& script) : SandboxWorld(script.scene)
    {
        for (const VehicleDriveScript::Slope& slope : script.slopes) {
            const float angle = slope.degrees * 0.017453292f;
            const float a = slope.half;
            const float z = a * std::cos(angle);
            const float y = a * std::sin(angle);
            // Both triangles of a surface are wound alike, so the cross product of their edges
            // points up, along SlopeNormal. Swapping two corners would turn one of them over.
            AddSlopeTriangle(Vec3f(-a, -y, -z), Vec3f(-a, y, z), Vec3f(a, y, z));
            AddSlopeTriangle(Vec3f(-a, -y, -z), Vec3f(a, y, z), Vec3f(a, -y, -z));
        }
        for (const VehicleDriveScript::Ramp& r : script.ramps) {
            const float h = r.length * std::tan(r.degrees * 0.017453292f);
            const float l = r.x - r.width * 0.5f;
            const float rr = r.x + r.width * 0.5f;
            const float far = r.z + r.length;
            AddSlopeTriangle(Vec3f(l, 0.0f, r.z), Vec3f(l, h, far), Vec3f(rr, h, far));
            AddSlopeTriangle(Vec3f(l, 0.0f, r.z), Vec3f(rr, h, far), Vec3f(rr, 0.0f, r.z));
        }
    }
    // The base class gathers first and the slopes are appended to the environment. They are added
    // whole, whatever the centre and radius, so a script with a slope or ramp makes this return
    // true.
    bool GatherGroupEnvironment(const Vec3f& centre, float radius) override
    {
        const bool any = SandboxWorld::GatherGroupEnvironment(centre, radius);
        GroupEnvironment& env = GetEnvironment();
        for (const EnvironmentTriangle& t : slopes)
            env.triangles.push_back(t);
        return any || !slopes.empty();
    }

private:
    void AddSlopeTriangle(const Vec3f& a, const Vec3f& b, const Vec3f& c)
    {
        EnvironmentTriangle& t = slopes.emplace_back();
        SetColTriangleVertices(t.triangle, Vec4f(a, 1.0f), Vec4f(b, 1.0f), Vec4f(c, 1.0f));
    }

    std::vector<EnvironmentTriangle> slopes;
};

/// A vehicle of the drive: its ground probe also finds the scene's floors, slopes and block tops,
/// which stand for the world's objects of the game, and its wheel mounts are its text's "wheel"
/// lines, which stand for the physics object's named spheres.
class DriveVehicle : public IT_Dyn_VehicleMove_G {
public:
    DriveVehicle(const VehicleDriveScript& script, const VehicleParamText& text) : script(script), text(text) {}
    bool FindWheelMount(int32_t wheel, Sphere& out) override
    {
        if (wheel < 0 || wheel >= VehicleParamText::kWheelSlots || text.wheelMounted[wheel] == 0)
            return false;
        out = Sphere{text.wheelMounts[wheel], text.mountRadius[wheel]};
        return true;
    }
    void ProbeVehicleGround(const Vec3f& point, float& height, Vec3f& normal) override
    {
        IT_Dyn_VehicleMove_G::ProbeVehicleGround(point, height, normal);
        // Surfaces up to 0.25 above the point still count, so a point slightly sunk into one finds
        // it. Of those, the highest wins, starting from the base probe's height: with the point at
        // 1.0, a floor at 1.2 beats ground at 0, while a block top at 1.3 is ignored.
        const float top = point.y + 0.25f;
        for (const SandboxScene::Floor& f : script.scene.floors)
            if (std::fabs(point.x) <= f.half && std::fabs(point.z) <= f.half && f.height <= top && f.height > height) {
                height = f.height;
                normal = Vec3f(0.0f, 1.0f, 0.0f);
            }
        for (const VehicleDriveScript::Slope& slope : script.slopes) {
            float y = 0.0f;
            if (SlopeHeightAt(slope, point, y) && y <= top && y > height) {
                height = y;
                normal = SlopeNormal(slope.degrees);
            }
        }
        for (const VehicleDriveScript::Ramp& ramp : script.ramps) {
            float y = 0.0f;
            if (RampHeightAt(ramp, point, y) && y <= top && y > height) {
                height = y;
                normal = SlopeNormal(ramp.degrees);
            }
        }
        for (const SandboxScene::Block& b : script.scene.blocks) {
            const Vec3f half = b.size * 0.5f;
            const float y = b.position.y + half.y;
            if (std::fabs(point.x - b.position.x) <= half.x && std::fabs(point.z - b.position.z) <= half.z &&
                y <= top && y > height) {
                height = y;
                normal = Vec3f(0.0f, 1.0f, 0.0f);
            }
        }
    }

    /// The scene's "road" lines stand for the generated world's road network.
    bool ProjectVehicleOnRoad(const Vec3f& point, float reach, Vec3f& onRoad, Vec3f& direction) override
    {
        // Works in the ground plane, with heights taken as 0. For a road from (0, 0) to (0, 100)
        // in x and z and a point at (3, 40), t is 0.4, the nearest point (0, 40) and the distance
        // 3. Starting from reach leaves out roads farther off; on equal distances the later road
        // wins.
        float best = reach;
        bool found = false;
        for (const VehicleDriveScript::Road& r : script.roads) {
            const Vec3f a(r.x0, 0.0f, r.z0);
            const Vec3f ab = Vec3f(r.x1, 0.0f, r.z1) - a;
            const Vec3f p(point.x, 0.0f, point.z);
            const float t = std::clamp(Vec3f::Dot(p - a, ab) / ab.LengthSq(), 0.0f, 1.0f);
            const Vec3f q = a + ab * t;
            const float d = (p - q).Length();
            if (d <= best) {
                best = d;
                found = true;
                onRoad = q;
                direction = ab / ab.Length();
            }
        }
        return found;
    }

private:
    const VehicleDriveScript& script;
    const VehicleParamText& text;
};

/// The drive's game module: one local player, whose controls are the player vehicle's pad.
class DriveServices : public VehicleServices {
public:
    Handle_Z GetPlayerMove(int32_t index) override { return index == 0 ? kDrivePlayerMove : Handle_Z(); }
    bool IsPlayerMoveLive(Handle_Z move) override { return move == kDrivePlayerMove && playerPad != nullptr; }
    bool CopyPlayerControls(Handle_Z move, ControlRecord& out) override
    {
        if (!IsPlayerMoveLive(move))
            return false;
        out = *playerPad;
        return true;
    }
    BaseAgent_G* GetPlayerAgent(Handle_Z) override { return nullptr; }
    int32_t GetMissionStatus() override { return 0; }
    BoostGauge* GetLocalBoostGauge() override { return playerPad != nullptr ? &gauge : nullptr; }
    void SetPlayerBodyPosition(int32_t, const Vec3f&) override {}

    // Without a player vehicle this stays null and the player counts as absent, so no controls are
    // copied and no gauge is given.
    const ControlRecord* playerPad = nullptr;
    BoostGauge gauge;
};

/// Installs the services for the drive and takes them out after.
class ScopedVehicleServices {
public:
    explicit ScopedVehicleServices(VehicleServices& services) : previous(VehicleServices::Current())
    {
        VehicleServices::Install(&services);
    }
    ~ScopedVehicleServices() { VehicleServices::Install(previous); }
    ScopedVehicleServices(const ScopedVehicleServices&) = delete;
    ScopedVehicleServices& operator=(const ScopedVehicleServices&) = delete;

private:
    VehicleServices* previous;
};

struct DriveCar {
    const VehicleDriveScript::Vehicle* desc = nullptr;
    MVehicle_G owner;
    DriveVehicle* body = nullptr;
    Quat start;
    const VehicleTargetPath* path = nullptr;
};

// A turn about the y axis; the quaternion takes half the angle, so 90 degrees give (0, 0.7071, 0,
// 0.7071).
Quat HeadingRotation(float degrees)
{
    const float half = degrees * 0.017453292f * 0.5f;
    return Quat{0.0f, std::sin(half), 0.0f, std::cos(half)};
}

// The order matters: the parameters are in the owner before Bind receives them, and the pose is
// written after Init, Bind and ResetVehicle, so that it is the one that stays.
void SetUpCar(DriveCar& car, const VehicleParamText& text, const VehicleDriveScript& script, float waterLevel)
{
    MVehicle_G& owner = car.owner;
    for (int32_t i = 0; i < MVehicle_G::kParamCount; ++i)
        owner.params[i] = text.block[static_cast<size_t>(i)];
    for (int32_t w = 0; w < MVehicle_G::kWheelSlots; ++w) {
        owner.wheelRest[w] = text.wheelMounts[w];
        owner.wheelSurface[w][WheelSurface::kDirtWeight] = script.dirtWeight;
    }
    owner.isPlayerVehicle = car.desc->player ? 1 : 0;
    // The drive's vehicles are obstacles to each other.
    owner.solid = 1;
    for (const auto& [name, category] : script.categories)
        if (name == car.desc->name)
            owner.category = category;
    DriveVehicle& body = *car.body;
    body.Init();
    if (car.desc->player)
        body.SetPlayerMove(kDrivePlayerMove);
    body.Bind(Handle_Z(), &owner, owner.params);
    body.ResetVehicle();
    car.start = HeadingRotation(car.desc->heading);
    body.state.position = Vec4f(car.desc->position, 0.0f);
    body.state.orientation = car.start;
    body.sleepReference = car.desc->position;
    // The drive shows every step: its vehicles stay awake.
    body.noSleep = 1;
    if (waterLevel > -5000.0f)
        body.SetLimitValue(waterLevel);
}

void ApplyControl(const VehicleDriveScript::Control& c, DriveCar& car)
{
    ControlRecord& pad = car.owner.padRecord;
    if (c.respawn) {
        // Starts again where it started: the body's re-initialisation runs the vehicle reset.
        DriveVehicle& body = *car.body;
        // The pose is written after Reinit for the same reason as in SetUpCar. A respawn line does
        // nothing else, as the return below keeps it from ApplyControlLine.
        body.Reinit();
        body.state.position = Vec4f(car.desc->position, 0.0f);
        body.state.orientation = car.start;
        body.sleepReference = car.desc->position;
        pad.slots[ControlRecord::kRespawn].pressed = 1;
        return;
    }
    ApplyControlLine(c, pad);
}

} // namespace

// texts[i] belongs to vehicle i, so there must be one for each vehicle. paths[f] belongs to follow
// line f, and follow lines past the end of paths are ignored.
std::string RunVehicleDrive(const VehicleDriveScript& script, const std::vector<VehicleParamText>& texts,
                            GenWorldTerrain_Z* terrain, const std::vector<VehicleTargetPath>& paths)
{
    DriveWorld world(script);
    world.SetGeneratedWorld(terrain);
    DriveServices services;
    ScopedVehicleServices installed(services);
    // Deques, because emplace_back does not move the elements they already hold: car.body and the
    // player's pad pointer stay valid as vehicles are added, which a vector would not promise.
    std::deque<DriveVehicle> bodies;
    std::deque<DriveCar> cars;
    for (size_t i = 0; i < script.vehicles.size(); ++i) {
        DriveCar& car = cars.emplace_back();
        car.desc = &script.vehicles[i];
        car.body = &bodies.emplace_back(script, texts[i]);
        // Set before SetUpCar, so the services already know the player's pad while the body is
        // being bound.
        if (car.desc->player)
            services.playerPad = &car.owner.padRecord;
        SetUpCar(car, texts[i], script, script.scene.waterLevel);
    }
    for (DriveCar& car : cars) {
        world.RegisterBody(*car.body);
        for (size_t f = 0; f < script.follows.size() && f < paths.size(); ++f)
            if (script.follows[f].vehicle == car.desc->name) {
                car.path = &paths[f];
                // Its owner sees the body: placements become targets.
                car.owner.physicsPresent = 1;
            }
    }
    std::string out = VehicleTraceHeader();
    // Runs on across frames, so each control line is applied once. A line not yet due holds back
    // those behind it, so the controls have to be sorted by time.
    size_t next = 0;
    for (int32_t frame = 1; frame <= script.scene.frameCount; ++frame) {
        // Cleared before the controls are applied, so a respawn press lasts for one step.
        for (DriveCar& car : cars)
            car.owner.padRecord.slots[ControlRecord::kRespawn].pressed = 0;
        for (; next < script.controls.size() && script.controls[next].time <= world.GetTotalTime(); ++next)
            for (DriveCar& car : cars)
                if (car.desc->name == script.controls[next].vehicle)
                    ApplyControl(script.controls[next], car);
        // The row is looked up at the time before the step; when there is none, no new target is
        // given in this frame.
        for (DriveCar& car : cars)
            if (const VehicleTargetPath::Row* row = car.path != nullptr ? car.path->At(world.GetTotalTime()) : nullptr) {
                car.owner.MoveTo(row->position, row->orientation, row->position);
                car.owner.SetVelocities(row->velocity, Vec3f());
            }
        world.Update(script.scene.frameTime);
        for (const DriveCar& car : cars)
            AppendVehicleTraceRow(out, frame, world.GetTotalTime(), car.desc->name, *car.body, car.owner,
                                  car.desc->player ? &services.gauge : nullptr);
    }
    // The bodies are declared after the world and so die before it; they are taken out here so
    // that it is not left with bodies that are gone.
    for (DriveCar& car : cars)
        world.UnregisterBody(*car.body);
    return out;
}
