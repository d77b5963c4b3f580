/*
 * Checks how a vehicle's lights, breakable parts, dents and ground shadows follow its state, with
 * a stand-alone service object in place of the running game. That object supplies the weather,
 * mission status and shadow queue, and records what the vehicle asks to have placed. The vehicle
 * reaches its rig through the body agent, so tests change the rig or the services, call one update
 * and read back materials, node flags, placed objects or queued quads. Free functions for light
 * levels, spinning parts, spring points and dent spheres are checked directly with numbers. The
 * services are installed globally and must be removed before the fixture dies.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Light_Z.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/RigPartMotion.h"
#include "game/weather/WeatherClasses.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/game/vehicles/QuietVehicleServices.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One full turn in radians, 2 pi.
constexpr float kPartTurn = 6.2831855f;

/// The game as the lights, debris and shadows see it: a weather, a mission state, a shadow batch,
/// and a record of every object the vehicle asks the game to place.
class LightServices : public QuietVehicleServices {
public:
    int32_t GetMissionStatus() override { return missionStatus; }
    WeatherManager_G* GetWeather() override { return &weather; }
    FakeShadows_G* GetFakeShadows() override { return &shadows; }
    // Only the two name keys are recorded; both handles are ignored. The same agent is answered
    // whatever was asked for, so tests tell placements apart by the record and not by the result.
    Handle_Z PlaceGameObject(Handle_Z, NameKey_Z libraryKey, NameKey_Z classKey, Handle_Z) override
    {
        placed.push_back({libraryKey, classKey});
        return answer;
    }

    struct Placed {
        NameKey_Z library;
        NameKey_Z classKey;
    };
    WeatherManager_G weather;
    FakeShadows_G shadows;
    int32_t missionStatus = 0;
    std::vector<Placed> placed;
    /// The agent every placement answers.
    Handle_Z answer;
};

/// A vehicle whose body instance carries a skeleton with one headlight, the four light materials
/// (glow 2) and a dangling part on one limb whose mesh is the rig's link 0.
class VehicleLightsTest : public AnimTest {
protected:
    VehicleLightsTest()
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("BaseObject_Z", "Agent_Z", &Construct<Agent_Z>);
        classes->RegisterClass("ResourceObject_Z", "Light_Z", &Construct<Light_Z>);
        // Installed before the vehicle is used, as its methods fetch the weather, mission status
        // and shadows through this global pointer. It points to a member, so the destructor has to
        // clear it.
        VehicleServices::Install(&services);
        // What the game places: an agent on a node that carries a white light.
        Node_Z& placedNode = classes.Make<Node_Z>("Node_Z", "PLACED");
        // Kept as a pointer so that the shadow light test can see what the vehicle wrote into the
        // light it reached through the placed agent and node.
        placedLight = &classes.Make<Light_Z>("Light_Z", "PLACED_LIGHT");
        placedNode.SetObject(placedLight);
        Agent_Z& placed = classes.Make<Agent_Z>("Agent_Z", "PLACED_AGENT");
        placed.SetNode(placedNode.GetHandle());
        services.answer = placed.GetHandle();

        EXPECT_TRUE(LoadSkel(skel, MakeSkelPayload({{"ROOT", -1}})));
        Node_Z& body = classes.Make<Node_Z>("Node_Z", "BODY");
        body.datas = &skel;
        Agent_Z& agent = classes.Make<Agent_Z>("Agent_Z", "BODY_AGENT");
        agent.SetNode(body.GetHandle());
        vehicle.bodyNode = agent.GetHandle();

        VehicleRig& rig = skel.GetRig();
        rig.headlights.push_back({NameKeyOf("LIGHT:HEAD"), 0, &headlight});
        // The order of the list matters: the materials are found later by using VehicleLightName
        // as an index into it.
        for (const char* name : kVehicleLightNames) {
            Material_Z& material = classes.Make<Material_Z>("Material_Z", name);
            // With a starting glow of 2, a light at intensity 0.9 must show 1.8, which cannot be
            // mistaken for the intensity itself.
            std::fill(std::begin(material.colour2), std::end(material.colour2), 2.0f);
            rig.lightMaterials.push_back(material.GetHandle());
        }
        RigDynamicPart part;
        part.limbs.emplace_back();
        // Rest point and position start out equal, so the limb begins at rest.
        part.limbs[0].restPoint = part.limbs[0].position = Vec3f(0.0f, 1.0f, 0.0f);
        part.detachDamage = 5.0f;
        rig.dynamicParts.push_back(part);
        partMesh = &classes.Make<Node_Z>("Node_Z", "PART_MESH");
        partMesh->Update();
        rig.rows.emplace_back();
        RigLink link;
        // Ties the link to dynamic part 0. This is how the mesh to hide, and whose name the debris
        // takes, is found when that part breaks.
        link.dynamicPart = 0;
        link.linkNode = partMesh;
        rig.rows[0].links.push_back(link);
    }
    ~VehicleLightsTest() override
    {
        VehicleServices::Install(nullptr);
        classes.DeleteAll();
    }
    // Looks the material up in the rig at the time of the call, so it shows the glow the vehicle
    // last wrote.
    Material_Z& LightMaterial(VehicleLightName name)
    {
        return *classes.Get<Material_Z>(skel.GetRig().lightMaterials[static_cast<size_t>(name)]);
    }

    TestClassManager classes;
    LightServices services;
    Node_Z headlight;
    Node_Z* partMesh = nullptr;
    Light_Z* placedLight = nullptr;
    Skel_Z skel;
    MVehicle_G vehicle;
};

TEST_F(VehicleLightsTest, TheLightSetFollowsTheDaylight)
{
    struct Case {
        float hour;
        bool on;
        bool after;
    };
    // The result depends on both the hour and the state before. Full daylight switches lights off,
    // and the half light of 18:00 switches them on; in the other rows they are already as the hour
    // wants them.
    const Case cases[] = {
        {17.0f, true, false},  // full daylight: lights that are on go off
        {6.5f, true, false},   // 6:30 exactly is full daylight
        {18.0f, false, true},  // daylight 0.5: lights that are off come on
        {12.0f, false, false}, // off stays off at noon
        {23.0f, true, true},   // on stays on at night
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        // The weather counts the time in seconds: 6.5 hours are 23400.
        services.weather.timeOfDay = c.hour * 3600.0f;
        vehicle.SetLightsOn(c.on);
        ASSERT_EQ(vehicle.AreLightsOn(), c.on);
        vehicle.UpdateLightsState();
        EXPECT_EQ(vehicle.AreLightsOn(), c.after);
        EXPECT_EQ((headlight.flags & Node_Z::kHidden) == 0, c.after) << "the headlight node shows the set";
    }
}

TEST_F(VehicleLightsTest, TheDisplaysSlowStepDrivesTheLightsAndParts)
{
    services.weather.timeOfDay = 12.0f * 3600.0f;
    vehicle.SetLightsOn(true);
    // Equal to the part's detach damage of 5, and equality is enough to break it.
    skel.GetRig().dynamicParts[0].totalDamage = 5.0f;
    // A single short display has to do the slow work at once: set the lights, link them to the
    // rig's materials and let the broken part go.
    vehicle.UpdateDisplay(0.05f);
    EXPECT_FALSE(vehicle.AreLightsOn()) << "switched off at noon";
    EXPECT_EQ(vehicle.lights[static_cast<int32_t>(VehicleLightName::Head)].material,
              skel.GetRig().lightMaterials[static_cast<size_t>(VehicleLightName::Head)]);
    EXPECT_EQ(services.placed.size(), 1u) << "the broken part left";
}

TEST(VehicleLightLevels, NamedLightsBurnByGearBrakeAndTheLightSet)
{
    struct Case {
        const char* what;
        bool lightsOn;
        bool hasMover;
        int32_t gear;
        float brake;
        float back, stop, position, head;
    };
    // With the light set on, a lit lamp burns at 0.9; with it off, the stop and reversing lights
    // burn at 1. The brake has to exceed 0.1, so exactly 0.1 stays dark while 0.2 lights up.
    // Without a mover the gear is ignored, and -1 lights nothing.
    const Case cases[] = {
        {"lights on, braking", true, true, 2, 0.5f, 0.0f, 0.9f, 0.9f, 0.9f},
        {"lights off, braking", false, true, 2, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f},
        {"brake exactly 0.1", false, true, 2, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"reverse", false, true, -1, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
        {"reverse with lights", true, true, -1, 0.2f, 0.9f, 0.9f, 0.9f, 0.9f},
        {"no mover", false, false, -1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VehicleLightLevels levels = ComputeVehicleLightLevels(c.lightsOn, c.hasMover, c.gear, c.brake);
        EXPECT_FLOAT_EQ(levels[VehicleLightName::Back], c.back);
        EXPECT_FLOAT_EQ(levels[VehicleLightName::Stop], c.stop);
        EXPECT_FLOAT_EQ(levels[VehicleLightName::Position], c.position);
        EXPECT_FLOAT_EQ(levels[VehicleLightName::Head], c.head);
    }
}

TEST(VehicleLightLevels, InReverseTheBrakeLightFollowsTheAccelerator)
{
    EXPECT_FLOAT_EQ(BrakeLightInput(nullptr), 0.0f);
    IT_Dyn_VehicleMove_G mover;
    // The two pedals get different values so that the result shows which one was read: 0.2 is the
    // brake in a forward gear, 0.7 the accelerator in reverse.
    mover.controls.slots[ControlRecord::kAccelerator].value = 0.7f;
    mover.controls.slots[ControlRecord::kBrake].value = 0.2f;
    mover.record.gear = 2;
    EXPECT_FLOAT_EQ(BrakeLightInput(&mover), 0.2f);
    mover.record.gear = -1;
    EXPECT_FLOAT_EQ(BrakeLightInput(&mover), 0.7f);
    mover.controls.slots[ControlRecord::kAccelerator].value = -0.5f;
    EXPECT_FLOAT_EQ(BrakeLightInput(&mover), 0.0f) << "raised to 0";
    // The mover is still in reverse with a negative accelerator, which gave 0 just above, so the
    // wrecked state overrides the pedals.
    mover.record.wreckState = IT_Dyn_VehicleMove_G::kWrecked;
    EXPECT_FLOAT_EQ(BrakeLightInput(&mover), 1.0f) << "a wreck brakes";
}

TEST_F(VehicleLightsTest, TheLightMaterialsGlowByTheirIntensityAndAreFlaggedOffAtZero)
{
    vehicle.SetLightsOn(true);
    // One call works out the levels, stores the intensity and the off flag in the vehicle's light,
    // and scales the material's glow: 0.9 x 2 = 1.8.
    vehicle.UpdateLightsAndDebris(0.1f);
    const VehicleLight& position = vehicle.lights[static_cast<int32_t>(VehicleLightName::Position)];
    const VehicleLight& stop = vehicle.lights[static_cast<int32_t>(VehicleLightName::Stop)];
    EXPECT_FLOAT_EQ(position.intensity, 0.9f);
    EXPECT_EQ(position.flags & VehicleLight::kLightOff, 0u);
    EXPECT_FLOAT_EQ(LightMaterial(VehicleLightName::Position).colour2[0], 1.8f);
    EXPECT_NE(stop.flags & VehicleLight::kLightOff, 0u) << "no brake without a mover";
    EXPECT_FLOAT_EQ(LightMaterial(VehicleLightName::Stop).colour2[1], 0.0f);

    vehicle.SetLightsOn(false);
    vehicle.UpdateLightsAndDebris(0.1f);
    EXPECT_NE(position.flags & VehicleLight::kLightOff, 0u);
    EXPECT_FLOAT_EQ(LightMaterial(VehicleLightName::Position).colour2[2], 0.0f);
    // The materials are now at 0. Had the vehicle taken its base glow from them again, the lights
    // could never come back; 0.9 times the glow kept from the first time gives 1.8.
    vehicle.SetLightsOn(true);
    vehicle.UpdateLightsAndDebris(0.1f);
    EXPECT_FLOAT_EQ(LightMaterial(VehicleLightName::Head).colour2[0], 1.8f) << "the kept glow, not the dark one";
}

TEST(VehicleRigParts, ASpinningPartTurnsWithTheEngineBackwardsInReverse)
{
    struct Case {
        bool reverse;
        float start;
        float after;
    };
    // Each step turns the part by 1.2 rad, negative when driving forwards. From 6.0 that makes
    // 7.2, beyond 6.2832, so one turn is taken off and 0.9168 remains; the last row mirrors this
    // with -0.9168.
    const Case cases[] = {
        {false, 0.0f, -1.2f},
        {true, 0.0f, 1.2f},
        {true, 6.0f, 7.2f - kPartTurn},   // past one turn it loses a turn
        {false, -6.0f, -7.2f + kPartTurn}, // and gains one the other way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        RigDynamicPart part;
        part.spinRate = 1.0f;
        part.spinAxis = Vec3f(0.0f, 1.0f, 0.0f);
        part.spinAngle = c.start;
        SpinPart(part, 6000.0f, 0.1f, c.reverse);
        EXPECT_NEAR(part.spinAngle, c.after, 1e-4f);
        // The w of a rotation is the cosine of half its angle. Taking off a full turn flips the
        // sign without changing the rotation, so the absolute values are compared.
        EXPECT_NEAR(std::fabs(part.rotation.w), std::fabs(std::cos(0.5f * c.after)), 1e-4f);
    }
    RigDynamicPart wobbler;
    wobbler.swingAmplitude = 0.1f;
    EXPECT_NEAR(Quat::GetAngle(WobblePartRotation(wobbler, 0.0f, 1.0f)), 0.2f, 1e-5f) << "2 cos 0 x 1 x 0.1";
    // With a last argument of 0 the part still swings, by 0.05, a quarter of the 0.2 above.
    EXPECT_NEAR(Quat::GetAngle(WobblePartRotation(wobbler, 0.0f, 0.0f)), 0.05f, 1e-5f);
}

TEST_F(VehicleLightsTest, ABrokenPartSpawnsOneDebrisObjectPerSetUp)
{
    vehicle.UpdateLightsAndDebris(0.1f);
    EXPECT_TRUE(services.placed.empty()) << "below its detach damage";
    skel.GetRig().dynamicParts[0].totalDamage = 5.0f;
    // Called twice on purpose: the part is still over its limit in the second call, but it has
    // already left and must not be placed again.
    vehicle.UpdateLightsAndDebris(0.1f);
    vehicle.UpdateLightsAndDebris(0.1f);
    ASSERT_EQ(services.placed.size(), 1u);
    EXPECT_EQ(services.placed[0].classKey, NameKeyOf("IT_DEBRIS"));
    EXPECT_EQ(services.placed[0].library, NameKeyOf("PART_MESH")) << "carrying the part's mesh";
    EXPECT_NE(partMesh->flags & Node_Z::kHidden, 0u) << "the part leaves the body";

    // Reset has to clear both the damage and the mark that the part has left. If the damage
    // stayed, the next update would place a second object; if the mark stayed, the later damage of
    // 6 would place none.
    skel.GetRig().Reset();
    vehicle.UpdateLightsAndDebris(0.1f);
    EXPECT_TRUE(services.placed.size() == 1u) << "the reset clears its damage too";
    skel.GetRig().dynamicParts[0].totalDamage = 6.0f;
    vehicle.UpdateLightsAndDebris(0.1f);
    EXPECT_EQ(services.placed.size(), 2u) << "a new set-up may break it again";
}

/// A wall at z = 1 in the world.
class WallCollider : public SpringPointCollider {
public:
    // A move counts as a hit when it ends at z = 1 or beyond, and the hit lies where it crosses
    // the wall. From 0.5 to 1.5, t is 0.5 and the hit is at 1. The division needs a start and an
    // end at different z.
    bool Collide(const Vec3f& a, const Vec3f& b, Vec3f& hit) override
    {
        // Counts misses as well, so a test can tell whether the world was asked at all.
        ++tests;
        if (b.z < 1.0f)
            return false;
        const float t = (1.0f - a.z) / (b.z - a.z);
        hit = a + (b - a) * t;
        return true;
    }
    int32_t tests = 0;
};

TEST(VehicleRigParts, SpringPointsLagFallAndStopAtTheWorld)
{
    // Gravity, damping and spring are zeroed so that the body's motion alone moves the point. The
    // position is relative to the body: 10 forwards for 0.1 s leaves the point at -1.
    RigLimb limb;
    limb.gravity = 0.0f;
    limb.damping = 0.0f;
    limb.spring = 0.0f;
    SpringPointBody body;
    body.velocity = Vec3f(0.0f, 0.0f, 10.0f);
    StepSpringPoint(limb, body, 0.1f, nullptr);
    EXPECT_NEAR(limb.position.z, -1.0f, 1e-5f) << "the point stays behind while the body moves";

    // Gravity keeps its default here; after 0.1 s it gives a speed of 9.81 x 0.1 = 0.981
    // downwards.
    RigLimb falling;
    falling.damping = 0.0f;
    falling.spring = 0.0f;
    StepSpringPoint(falling, SpringPointBody{}, 0.1f, nullptr);
    EXPECT_NEAR(falling.velocity.y, -0.981f, 1e-5f) << "gravity scale 9.81";

    WallCollider wall;
    RigLimb thrown;
    thrown.damping = 0.0f;
    thrown.spring = 0.0f;
    thrown.gravity = 0.0f;
    // Unhindered, the point would go from 0.5 to 1.5. The wall stops it at 1, and its velocity
    // becomes the distance really covered over the time, 0.5 / 0.1 = 5, not the 10 it came with.
    thrown.position = Vec3f(0.0f, 0.0f, 0.5f);
    thrown.velocity = Vec3f(0.0f, 0.0f, 10.0f);
    StepSpringPoint(thrown, SpringPointBody{}, 0.1f, &wall);
    EXPECT_NEAR(thrown.position.z, 1.0f, 1e-5f) << "stopped at the hit";
    EXPECT_NEAR(thrown.velocity.z, 5.0f, 1e-4f) << "the move's velocity: 0.5 in 0.1 s";

    // A step of no time never divides by it.
    thrown.velocity = Vec3f(0.0f, 0.0f, 10.0f);
    const Vec3f before = thrown.position;
    StepSpringPoint(thrown, SpringPointBody{}, 0.0f, &wall);
    EXPECT_EQ(thrown.position.z, before.z);
    EXPECT_TRUE(std::isfinite(thrown.velocity.z));
    // Still the one query of the earlier throw: a step of no time returns without asking the
    // world.
    EXPECT_EQ(wall.tests, 1);
}

TEST(VehicleDents, ZonesDentOnTheirFaceOfTheBodyBox)
{
    // The box has half sizes h = (1, 0.5, 2) around (0, 0.5, 0), and the vehicle stands at x = 10,
    // so an undirected dent lies at (10, 0.5, 0).
    const Vec3f boxMin(-1.0f, 0.0f, -2.0f);
    const Vec3f boxMax(1.0f, 1.0f, 2.0f);
    const Vec3f at(10.0f, 0.0f, 0.0f);
    struct Case {
        int32_t zone;
        Vec3f centre;
        float radius;
    };
    // The radius is the value 0.5 times a half size of the box: 0.5 x 1 at the front, 0.5 x 2 at
    // the side, and 0.5 x 1.5 where the mean of h.x and h.z is used. Zone 0 lies diagonally, with
    // both half sizes scaled by 0.7071: 10 + 0.707 in x and 2 x 0.7071 = 1.414 in z.
    const Case cases[] = {
        {9, {10.0f, 0.5f, 0.0f}, 0.5f * (1.0f + 2.0f) / 2.0f},  // the box centre, v (h.x + h.z) / 2
        {1, {10.0f, 0.5f, 2.0f}, 0.5f * 1.0f},                  // the front face, v h.x
        {3, {9.0f, 0.5f, 0.0f}, 0.5f * 2.0f},                   // the left side, v h.z
        {8, {10.0f, 1.0f, 0.0f}, 0.5f * 1.5f},                  // the roof
        {0, {10.707f, 0.5f, 1.414f}, 0.5f * 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const Sphere dent = DamageZoneSphere(c.zone, 0.5f, boxMin, boxMax, at, Quat());
        EXPECT_NEAR(dent.centre.x, c.centre.x, 1e-4f);
        EXPECT_NEAR(dent.centre.y, c.centre.y, 1e-4f);
        EXPECT_NEAR(dent.centre.z, c.centre.z, 1e-4f);
        EXPECT_NEAR(dent.radius, c.radius, 1e-5f);
    }
    // A quarter turn about y carries the front point from z = 2 to x = 2.
    const Sphere turned = DamageZoneSphere(1, 1.0f, boxMin, boxMax, Vec3f(), Quat::FromAxisAngle({0, 1, 0}, 1.5707964f));
    EXPECT_NEAR(turned.centre.x, 2.0f, 1e-4f) << "the mover's orientation turns the point";
}

TEST_F(VehicleLightsTest, TheBodyIsDentedOnlyWhenAZoneMovedByMoreThanAHundredth)
{
    struct Case {
        float change;
        bool dents;
    };
    for (const Case& c : {Case{0.005f, false}, Case{0.02f, true}}) {
        SCOPED_TRACE(c.change);
        // The first row leaves its values behind, so both the applied and the current sets start
        // again from zero.
        for (int32_t set = 0; set < 3; ++set)
            vehicle.appliedDamage[set] = vehicle.damage[set] = ZoneValueSet{};
        // A marker value: it survives when nothing is applied and is cleared when the dents are
        // made anew.
        skel.GetRig().wheelBend[2] = 0.03f;
        vehicle.damage[MVehicle_G::kDamageSet].zones[4] = c.change;
        // Dirt rises by far more than a hundredth in both rows, yet the first applies nothing, so
        // this set does not trigger the update. Once the damage set does, the dirt is taken over
        // with it.
        vehicle.damage[MVehicle_G::kDirtSet].zones[4] = 0.7f;
        vehicle.UpdateDamageZones();
        EXPECT_EQ(vehicle.appliedDamage[MVehicle_G::kDamageSet].zones[4], c.dents ? c.change : 0.0f);
        EXPECT_EQ(vehicle.appliedDamage[MVehicle_G::kDirtSet].zones[4], c.dents ? 0.7f : 0.0f) << "the whole record";
        EXPECT_EQ(skel.GetRig().wheelBend[2], c.dents ? 0.0f : 0.03f) << "applied afresh";
    }
}

TEST_F(VehicleLightsTest, OnlyThePlayersVehicleGetsAShadowLight)
{
    vehicle.PlaceShadowLight();
    EXPECT_TRUE(services.placed.empty());
    EXPECT_FALSE(vehicle.shadowLight);
    // The same call placed nothing a moment ago, so the player flag alone makes the difference.
    vehicle.isPlayerVehicle = 1;
    vehicle.PlaceShadowLight();
    ASSERT_EQ(services.placed.size(), 1u);
    EXPECT_EQ(services.placed[0].library, NameKeyOf("OMBREVOITURES"));
    EXPECT_EQ(services.placed[0].classKey, NameKeyOf("Agent_Z"));
    EXPECT_EQ(vehicle.shadowLight, services.answer);
    // The placed light starts out white, so zeros prove that the vehicle reached it and wrote to
    // it.
    EXPECT_EQ(placedLight->colour[0], 0.0f) << "a dark light";
    EXPECT_EQ(placedLight->colour[2], 0.0f);
    EXPECT_FLOAT_EQ(placedLight->parameters[1], 0.75f) << "the default extent without an occlusion node";
    // The radius follows from the extent: 0.75 x 1.732 is about 1.299.
    EXPECT_NEAR(vehicle.shadowLightRadius, 0.75f * std::sqrt(3.0f), 1e-5f);
    vehicle.RemoveShadowLight();
    EXPECT_FALSE(vehicle.shadowLight);
}

/// The blob shadows of a vehicle on four wheels, all on the ground, whose mover stepped.
class VehicleShadowsTest : public VehicleLightsTest {
protected:
    // Runs after the base fixture, so the rig and services are ready. The vehicle gets a node of
    // its own, apart from the body's.
    VehicleShadowsTest()
    {
        Node_Z& own = classes.Make<Node_Z>("Node_Z", "VEHICLE");
        vehicle.SetNode(own.GetHandle());
        vehicle.wheelCount = 4;
        vehicle.wheelsPlaced = 1;
        vehicle.axleTrack = 1.5f;
        vehicle.wheelBase = 2.5f;
        vehicle.params[48] = 0.4f;
        vehicle.params[50] = 0.3f;
        for (int32_t w = 0; w < 4; ++w) {
            vehicle.wheelCompression[w] = 0.1f;
            // Wheels 0 and 1 are on the left, 2 and 3 on the right, and the even ones are in
            // front. The offsets are half the track, 0.75, and half the wheel base, 1.25.
            vehicle.wheelContact[w] = Vec3f(w < 2 ? -0.75f : 0.75f, 0.0f, w % 2 == 0 ? 1.25f : -1.25f);
        }
    }
    /// One display's shadows: the wheels', then the body's.
    void Shadows(float viewDistance, bool stepped)
    {
        // Moves the global frame counter on, so that successive calls count as separate frames.
        ++gData.frameCounter;
        vehicle.viewDistance = viewDistance;
        vehicle.moverStepped = stepped ? 1 : 0;
        const Vec3f up(0.0f, 1.0f, 0.0f);
        // The wheels come before the body because the tests rely on the order of the queue: its
        // first quad is wheel 0 and its last the body.
        for (int32_t w = 0; w < vehicle.wheelCount; ++w)
            vehicle.UpdateWheelShadow(up, w, Vec3f(1.0f, 0.0f, 0.0f), 1.0f, 0.1f);
        vehicle.UpdateBodyShadow(Vec3f(0.0f, 0.0f, 1.0f), up, 1.0f, 0.1f);
    }
};

TEST_F(VehicleShadowsTest, NearVehiclesHaveABodyShadowAndNearerOnesWheelShadowsUnlessTheStartForcesThem)
{
    struct Case {
        int32_t mission;
        float distance;
        bool stepped;
        size_t quads;
    };
    // The wheels' limit lies between 10 and 150 and the body's between 150 and 250. Mission states
    // 2 and 4 lift both limits, and state 2 also shows the shadows of a mover that did not step;
    // state 5 is back to the normal rules.
    const Case cases[] = {
        {0, 10.0f, true, 5},   // body and four wheels
        {0, 150.0f, true, 1},  // the body only
        {0, 250.0f, true, 0},  // neither
        {0, 10.0f, false, 0},  // a mover that did not step shows none
        {2, 250.0f, false, 5}, // the start sequence forces both, parked or far
        {4, 250.0f, true, 5},
        {5, 250.0f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mission << " " << c.distance);
        services.missionStatus = c.mission;
        services.shadows.ClearShadows();
        Shadows(c.distance, c.stepped);
        EXPECT_EQ(services.shadows.quads.size(), c.quads);
    }
}

TEST_F(VehicleShadowsTest, ShadowsFadeInAndLieOnTheGround)
{
    vehicle.bodyShadowFade = 0.0f;
    Shadows(10.0f, true);
    ASSERT_EQ(services.shadows.quads.size(), 5u);
    // This reference and the wheel's point into the queue, so they must not be read after the next
    // call of Shadows.
    const FakeShadows_G::ShadowQuad& body = services.shadows.quads.back();
    EXPECT_NEAR(body.centre.y, 0.11f, 1e-5f) << "the wheels' mean contact, 0.1 up, 0.01 along the normal";
    // Eight tenths of the track and of the wheel base: 0.8 x 1.5 = 1.2 and 0.8 x 2.5 = 2.
    EXPECT_NEAR(body.width, 1.2f, 1e-5f);
    EXPECT_NEAR(body.length, 2.0f, 1e-5f);
    EXPECT_NEAR(body.alpha, 0.3f, 1e-5f) << "a third of the way in after 0.1 s";
    const FakeShadows_G::ShadowQuad& wheel = services.shadows.quads.front();
    // Width is entry 50 as it stands; length is 1.6 times entry 48, which makes 0.64.
    EXPECT_NEAR(wheel.width, 0.3f, 1e-6f);
    EXPECT_NEAR(wheel.length, 1.6f * 0.4f, 1e-6f);
    EXPECT_NEAR(wheel.alpha, 0.5f, 1e-6f) << "a wheel's shadow burns at half strength";

    // Lifting the two left wheels is enough for the body to count as in the air. Its fade drops to
    // 0 at once, and only the two right wheels still cast a shadow.
    vehicle.wheelCompression[0] = vehicle.wheelCompression[1] = 0.0f;
    Shadows(10.0f, true);
    EXPECT_EQ(vehicle.bodyShadowFade, 0.0f) << "in the air";
    EXPECT_EQ(vehicle.wheelShadowFade[0], 0.0f);
    // The queue was not cleared by hand, yet it holds 2 quads and not 7: those of the previous
    // frame are gone.
    EXPECT_EQ(services.shadows.quads.size(), 2u);

    services.shadows.enabled = 0;
    // Cleared by hand so that an empty queue afterwards can only mean that nothing was added.
    services.shadows.ClearShadows();
    Shadows(10.0f, true);
    EXPECT_TRUE(services.shadows.quads.empty()) << "the switch off queues nothing";
}

TEST_F(VehicleShadowsTest, ThePlayersVehicleHasNoBodyShadow)
{
    vehicle.isPlayerVehicle = 1;
    // Near and stepped, as in the row that gave five quads, so the missing one is the body's.
    Shadows(10.0f, true);
    EXPECT_EQ(services.shadows.quads.size(), 4u) << "the wheels' four, which the display leaves out for it";
}

} // namespace
