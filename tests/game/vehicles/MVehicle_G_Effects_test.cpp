/*
 * Builds a vehicle by hand over a one-bone skeleton and a fake shell mesh, then calls its effect
 * methods directly and reads back what the effects manager and the particle manager hold. Markers
 * put into the mesh decide which exhausts InitEffects sets up, and later calls run, pause or
 * release the emitters from speed, damage, contacts and wheel state. The effects manager, the
 * parameter store and the debug flags are global, so the fixture installs or resets them on
 * construction. Markers have to be in place before InitEffects, and the rows of a table often
 * build on the state left by the row above.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/agents/ParticlesAgent_Z.h"
#include "engine/collision/PhysContact.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/weather/FxDebugFlags.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsFlameEmitter_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsWheelEmitter_G.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

/// The exhaust smoke's entries of the game parameter table.
class SmokeParameters : public ParameterStore {
public:
    // Writes are refused and reads from a source do nothing, so the table changes only through the
    // public map.
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        const auto found = values.find(index);
        // An index that is not in the map reads as 0 and does not fail, so effect code asking for
        // a new entry will quietly get 0 until it is added here.
        return found != values.end() ? found->second : 0.0f;
    }
    std::map<int32_t, float> values{{5320, 0.5f}, {5321, 1.0f}, {5323, 0.2f}, {5324, 0.4f}, {5325, 0.3f},
                                    {5326, 0.1f}, {5327, 0.05f}, {5328, 0.1f}, {5329, 0.6f}, {5332, 2.0f},
                                    {5333, 0.5f}};
};

/// The body's shell: a mesh whose named points are the rig's markers.
class MarkerMesh : public NodeObject_Z {
public:
    bool FindNamedSphere(uint32_t key, Sphere& out) const override
    {
        // On a miss the caller's sphere is left untouched and only the false result tells, which
        // is how a test without markers makes the vehicle find none.
        const auto found = points.find(key);
        if (found == points.end())
            return false;
        out = found->second;
        return true;
    }
    std::map<NameKey_Z, Sphere> points;
};

/// A vehicle in a generated world whose body skeleton's rig holds one link, the shell, with the
/// markers a test names; the effects manager and the game particle manager of the running game.
class VehicleEffectsTest : public AnimTest {
protected:
    using Smoke = SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;

    VehicleEffectsTest()
    {
        // The flags are global and the smoke test switches one off, so they go back to their
        // defaults here or that switch would carry over into the next test.
        gFxDebugFlags = FxDebugFlags{};
        SetParameterStore(&parameters);
        // Parents are registered ahead of the classes that name them. BaseObject_Z and
        // ResourceObject_Z have no constructor function because they serve here only as parents.
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "World_Z", &Construct<World_Z>);
        classes->RegisterClass("ResourceObject_Z", "GenWorld_Z", &Construct<GenWorld_Z>);
        classes->RegisterClass("BaseObject_Z", "Agent_Z", &Construct<Agent_Z>);
        classes->RegisterClass("Agent_Z", "ParticlesAgent_Z", &Construct<ParticlesAgent_Z>);
        classes->RegisterClass("BaseObject_Z", "GameParticleMgr_G", &Construct<GameParticleMgr_G>);
        classes->RegisterClass(nullptr, "SpecialEffectsManager_G", &Construct<SpecialEffectsManager_G>);
        const Handle_Z fx = classes->NewObjectAutoName("SpecialEffectsManager_G");
        effects = classes.Get<SpecialEffectsManager_G>(fx);
        effects->makesUniqueEmitters = 0;
        // The manager is published through a global handle, which has to be set before a test
        // calls InitEffects; the destructor takes it back.
        SetSpecialEffectsManagerHandle(fx);
        particles = classes.Get<GameParticleMgr_G>(classes->NewObjectAutoName("GameParticleMgr_G"));

        // HIPS has a bone id of its own, outside those that serve as exhausts without markers.
        EXPECT_TRUE(LoadSkel(skel, MakeSkelPayload({{"HIPS", -1}})));
        skel.LinkHandles();
        // The vehicle's bodyNode holds the handle of an agent, not of a node. The rig is reached
        // from there in steps: agent, its node, the node's datas, the skeleton, the rig.
        Node_Z& body = classes.Make<Node_Z>("Node_Z", "BODY");
        body.datas = &skel;
        Agent_Z& agent = classes.Make<Agent_Z>("Agent_Z", "BODY_AGENT");
        agent.SetNode(body.GetHandle());
        vehicle.bodyNode = agent.GetHandle();
        // The mesh is a member of the fixture and not an object of the class manager, so the
        // destructor detaches it from the node before anything is deleted.
        shell.object = &shellMesh;
        shell.Update();
        skel.GetRig().rows.resize(1);
        RigLink link;
        link.linkNode = &shell;
        // The skeleton has a single bone, so the owner and both ends of the link are that root
        // bone.
        link.ownerBone = link.endA.bone = link.endB.bone = skel.GetRoot();
        skel.GetRig().rows[0].links.push_back(link);
        skel.GetRig().rigNode = &body;

        World_Z& world = classes.Make<World_Z>("World_Z", "WORLD");
        world.resources.generatedWorld = classes.Make<GenWorld_Z>("GenWorld_Z", "GROUND").GetHandle();
        // Distance and visibility are set by hand after joining the world, so the effects see a
        // near, visible vehicle without a camera. UpdateDisplay works the distance out again, as
        // the last test shows, so tests relying on these values call the effect methods directly.
        vehicle.AddToWorld(world.GetHandle());
        vehicle.viewDistance = 0.0f;
        vehicle.visibleToCamera = 1;
    }
    // The order matters: the vehicle leaves the world while the world still exists, the global
    // handle is cleared before DeleteAll destroys the manager behind it, and the parameter table,
    // a member, is uninstalled before it goes out of scope.
    ~VehicleEffectsTest() override
    {
        shell.object = nullptr;
        vehicle.RemoveFromWorld();
        SetSpecialEffectsManagerHandle(Handle_Z());
        classes.DeleteAll();
        SetParameterStore(nullptr);
    }

    // Adds to the points already there, so a test that wants a fresh set clears them first. The
    // markers share one position, at z = -1.7 behind the body's origin, which the flame test looks
    // for.
    void AddMarkers(const std::vector<const char*>& names)
    {
        for (const char* name : names)
            shellMesh.points[NameKeyOf(name)] = Sphere{{0.5f, 0.3f, -1.7f}, 0.0f};
    }
    /// The running game's emitters of one kind on the vehicles' layer (the manager's own sparks
    /// and impact puffs lie on another).
    template <class E>
    std::vector<E*> Listed() const
    {
        // Emitters that are stopping are left out because a released one can remain for a while
        // with that mark; counting it would add the exhausts of an earlier set-up to those of the
        // present one.
        std::vector<E*> out;
        for (SpecialEffectsBaseEmitter_G* e : effects->emitters)
            if (auto* typed = dynamic_cast<E*>(e); typed != nullptr && e->stopping == 0 && e->drawLayer == 21)
                out.push_back(typed);
        return out;
    }
    /// The running damage effects of the game particle manager, by name.
    std::string RunningDamage() const
    {
        // The names come in the order of the outer list, and an effect running in two pool entries
        // is named twice. Comparing the string therefore also catches both levels running at once,
        // which would read "FX_CAR_Damage01 FX_CAR_Damage03".
        std::string names;
        for (const char* name : {"FX_CAR_Damage01", "FX_CAR_Damage03"})
            for (const GameParticleMgr_G::Entry* e = particles->GetEntries();
                 e != particles->GetEntries() + GameParticleMgr_G::kPoolSize; ++e)
                if (e->running != 0 && e->key == NameKeyOf(name))
                    names += std::string(names.empty() ? "" : " ") + name;
        return names;
    }

    // Members are destroyed from the last to the first: the vehicle goes before the shell, the
    // mesh and the skeleton it points to, and the class manager and this table go last.
    SmokeParameters parameters;
    TestClassManager classes;
    SpecialEffectsManager_G* effects = nullptr;
    GameParticleMgr_G* particles = nullptr;
    Skel_Z skel;
    MarkerMesh shellMesh;
    Node_Z shell;
    MVehicle_G vehicle;
};

TEST_F(VehicleEffectsTest, EveryExhaustMarkerFoundGivesOneExhaustWithSmokeAndFlame)
{
    struct Case {
        std::vector<const char*> markers;
        int32_t exhausts;
    };
    // Markers need not be consecutive: 1 and 3 give two exhausts. The last row fixes the end of
    // the range, as number 16 counts and 17 does not, and the fire marker adds no exhaust.
    const Case cases[] = {
        {{"SFX_EXHAUST1", "SFX_EXHAUST3"}, 2},
        {{}, 0},
        {{"SFX_EXHAUST16", "SFX_EXHAUST17", "SFX_FIRE1"}, 1},
    };
    // The markers are replaced before InitEffects, which looks them up. ReleaseEffects comes first
    // so that the counts belong to this row alone; on the first pass it has to cope with nothing
    // having been set up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exhausts);
        shellMesh.points.clear();
        AddMarkers(c.markers);
        vehicle.ReleaseEffects();
        vehicle.InitEffects();
        EXPECT_EQ(vehicle.ExhaustCount(), c.exhausts);
        EXPECT_EQ(vehicle.hasExhaustMounts, c.exhausts > 0 ? 1 : 0);
        EXPECT_EQ(Listed<Smoke>().size(), static_cast<size_t>(c.exhausts));
        EXPECT_EQ(Listed<SpecialEffectsFlameEmitter_G>().size(), static_cast<size_t>(c.exhausts));
    }
    // Read after the loop, so it speaks for the last row, the only one with SFX_FIRE1.
    EXPECT_EQ(vehicle.hasFireMount, 1);
}

TEST_F(VehicleEffectsTest, SmokeFadesLinearlyWithSpeedAndStopsAt15)
{
    AddMarkers({"SFX_EXHAUST1"});
    vehicle.InitEffects();
    Smoke* smoke = vehicle.exhaustSmoke[0].Get();
    ASSERT_NE(smoke, nullptr);
    struct Case {
        float speed;
        bool running;
        float alpha;
    };
    // The alpha is 0.6 x (1 - speed / 15): 7.5 gives 0.3, and 14.9 gives 0.6 x 0.1 / 15 = 0.004.
    // At exactly 15 the emitter is paused, and the alpha in such rows is not compared.
    const Case cases[] = {{0.0f, true, 0.6f}, {7.5f, true, 0.3f}, {14.9f, true, 0.004f}, {15.0f, false, 0.0f},
                          {30.0f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        vehicle.velocity = Vec3f(0.0f, 0.0f, c.speed);
        vehicle.UpdateExhaustAndDamageFx(0.05f);
        EXPECT_EQ(smoke->paused == 0, c.running);
        if (c.running) {
            EXPECT_NEAR(smoke->colour.minimum.w, c.alpha, 1e-5f);
        }
    }
    // Hidden from the camera or switched off in the debug menu, no smoke.
    vehicle.velocity = Vec3f();
    // The speed is 0 again, where the first row had smoke, so only the camera flag can keep the
    // emitter paused.
    vehicle.visibleToCamera = 0;
    vehicle.UpdateExhaustAndDamageFx(0.05f);
    EXPECT_NE(smoke->paused, 0);
    vehicle.visibleToCamera = 1;
    gFxDebugFlags.exhaustSmoke = 0;
    vehicle.UpdateExhaustAndDamageFx(0.05f);
    EXPECT_NE(smoke->paused, 0);
}

TEST_F(VehicleEffectsTest, FlamesRunFromFlameLevelPointOneAndFollowTheExhaust)
{
    AddMarkers({"SFX_EXHAUST1"});
    vehicle.InitEffects();
    SpecialEffectsFlameEmitter_G* flame = vehicle.exhaustFlame[0].Get();
    ASSERT_NE(flame, nullptr);
    // The limit itself counts as burning, hence the pair 0.1 and 0.099. The length grows with the
    // square of the level: 0.1 gives 0.005 and 1.0 gives 0.5.
    for (const auto& [level, running] : {std::pair{0.1f, true}, {0.099f, false}, {1.0f, true}, {0.0f, false}}) {
        SCOPED_TRACE(level);
        vehicle.backfireLevel = level;
        vehicle.UpdateExhaustAndDamageFx(0.05f);
        // The level is passed on even when it is too low for a flame.
        EXPECT_FLOAT_EQ(vehicle.flameLevel, level);
        EXPECT_EQ(flame->paused == 0, running);
        if (running) {
            EXPECT_FLOAT_EQ(flame->flameLength, level * level * 0.5f);
            EXPECT_NEAR(flame->flameDirection.z, -1.0f, 1e-5f) << "out of the back of the body";
            EXPECT_NEAR(flame->position.z, -1.7f, 1e-5f) << "at the marker";
        }
    }
}

TEST_F(VehicleEffectsTest, FourExhaustsAtTopSpeedEachBurstOnceIn64Frames)
{
    AddMarkers({"SFX_EXHAUST1", "SFX_EXHAUST2", "SFX_EXHAUST3", "SFX_EXHAUST4"});
    vehicle.InitEffects();
    vehicle.params[618] = 100.0f;
    // Chosen to land on the limit: 100 / 1.15 / 3.6 is about 24.15 m/s, or 86.96 km/h, and 1.15
    // times that is the 100 of entry 618.
    vehicle.velocity = Vec3f(0.0f, 0.0f, 100.0f / 1.15f / 3.6f);
    constexpr int kFrames = 6400;
    for (int frame = 0; frame < kFrames; ++frame)
        vehicle.UpdateExhaustAndDamageFx(1.0f / 60.0f);
    // 400 expected, a standard deviation of about 20.
    EXPECT_NEAR(vehicle.exhaustBursts, 4 * kFrames / 64, 80);

    // Below top speed a burst marks a gear change under load; a block without a top speed has none.
    vehicle.exhaustBursts = 0;
    vehicle.params[618] = 0.0f;
    vehicle.UpdateExhaustAndDamageFx(1.0f / 60.0f);
    EXPECT_EQ(vehicle.exhaustBursts, 0);
}

TEST_F(VehicleEffectsTest, TheDamageSmokeFollowsTheWorstZone)
{
    vehicle.InitEffects();
    struct Case {
        float damage;
        const char* running;
    };
    // The steps lie at 0.6, which already counts, and somewhere above 0.7 and up to 0.85. The
    // later rows check that smoke stops when the damage falls, and that 0.9 starts the heavier
    // effect straight from none, without the lighter one beside it.
    const Case cases[] = {{0.59f, ""},
                          {0.6f, "FX_CAR_Damage01"},
                          {0.7f, "FX_CAR_Damage01"},
                          {0.85f, "FX_CAR_Damage03"},
                          {0.59f, ""},
                          {0.9f, "FX_CAR_Damage03"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Only one zone is damaged, so the level has to come from the largest value; a mean over
        // the zones would stay lower.
        vehicle.damage[MVehicle_G::kDamageSet].zones[4] = c.damage;
        vehicle.UpdateExhaustAndDamageFx(0.05f);
        EXPECT_EQ(RunningDamage(), c.running);
    }
    // The last row left the heavier smoke running, so the release has something to stop.
    vehicle.ReleaseEffects();
    EXPECT_EQ(RunningDamage(), "");
    EXPECT_EQ(vehicle.damageLevel, 0);
}

TEST_F(VehicleEffectsTest, AScrapeFedForThreeFramesKeepsItsEmitterOneFrameMore)
{
    vehicle.InitEffects();
    PhysContact contact;
    contact.normal = Vec4f(0.0f, 0.0f, 1.0f, 0.0f);
    // Each frame the display update comes first; the contacts of the step come after it.
    for (int frame = 0; frame < 3; ++frame) {
        vehicle.UpdateExhaustAndDamageFx(0.05f);
        // The point moves along z through 0, 1 and 2. The emitter is later expected at 2 with no
        // display in between, so feeding the contact itself moves it.
        vehicle.FeedContactEffect(contact, 20.0f, Vec3f(0.0f, 0.5f, 1.0f * static_cast<float>(frame)));
    }
    ASSERT_EQ(vehicle.contactEffects.size(), 1u) << "the same two objects, one scrape";
    SpecialEffectsEmitter_G<SpecialEffectsRibbon_G>* emitter = vehicle.contactEffects[0].emitter.Get();
    ASSERT_NE(emitter, nullptr);
    EXPECT_FLOAT_EQ(emitter->position.z, 2.0f) << "it follows the contact point";
    EXPECT_LT(emitter->velocity.minimum.z, 0.0f) << "sparks fly back, away from the surface";
    // The contact was fed after the previous display, so this one still keeps the scrape. The next
    // display finds nothing fed since and drops it.
    vehicle.UpdateExhaustAndDamageFx(0.05f);
    EXPECT_EQ(vehicle.contactEffects.size(), 1u);
    EXPECT_EQ(emitter->stopping, 0);
    vehicle.UpdateExhaustAndDamageFx(0.05f);
    EXPECT_TRUE(vehicle.contactEffects.empty());
    EXPECT_EQ(emitter->stopping, 1) << "released to the manager";

    // Beyond 100 units no scrape is fed.
    vehicle.viewDistance = 101.0f;
    vehicle.FeedContactEffect(contact, 20.0f, Vec3f());
    EXPECT_TRUE(vehicle.contactEffects.empty());
}

TEST_F(VehicleEffectsTest, AWheelWhoseBitIsSetInEntry669NeverGetsAnEmitter)
{
    vehicle.InitEffects();
    vehicle.params[670] = vehicle.params[671] = vehicle.params[672] = vehicle.params[673] = 1.0f;
    struct Case {
        float entry669;
        const char* wheels;  ///< '1' where the wheel has its emitter
    };
    // Entry 669 is read as a bit mask with wheel 0 in the lowest bit. 5 is binary 0101, so wheels
    // 0 and 2 are skipped and the string, which starts at wheel 0, reads "0101"; 10 skips wheels 1
    // and 3.
    const Case cases[] = {{0.0f, "1111"}, {5.0f, "0101"}, {10.0f, "1010"}, {15.0f, "0000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry669);
        // Without a fresh set-up, emitters made in an earlier row would still be there and hide a
        // skipped wheel.
        vehicle.ReleaseEffects();
        vehicle.InitEffects();
        vehicle.params[669] = c.entry669;
        std::string wheels;
        for (int32_t w = 0; w < 4; ++w) {
            vehicle.wheelsPlaced = vehicle.moverStepped = 1;
            vehicle.wheelCompression[w] = 0.1f;
            vehicle.wheelContactFlags[w] = 1;
            vehicle.UpdateWheelEmitter(w);
            // The emitter of wheel w sits in slot w + 1.
            const SpecialEffectsWheelEmitter_G* e = vehicle.wheelEmitters[w + 1].Get();
            wheels += e != nullptr && e->paused == 0 ? '1' : '0';
            // Handling a wheel uses up its contact flags and leaves them 0; a skipped wheel keeps
            // the 1 put in above.
            EXPECT_EQ(vehicle.wheelContactFlags[w], wheels.back() == '1' ? 0u : 1u) << "a skipped wheel is left as it was";
        }
        EXPECT_EQ(wheels, c.wheels);
    }
    // A wheel off the ground, or a scrape this frame, stops its emitter; back on the ground it runs again.
    vehicle.params[669] = 0.0f;
    for (const auto& [compression, scrape, running] :
         {std::tuple{0.1f, 0, true}, {0.0f, 0, false}, {0.1f, 1, false}, {0.1f, 0, true}}) {
        vehicle.wheelsPlaced = vehicle.moverStepped = 1;
        vehicle.wheelCompression[1] = compression;
        vehicle.wheelContactFlags[1] = 1;
        vehicle.contactThisFrame = static_cast<uint8_t>(scrape);
        vehicle.UpdateWheelEmitter(1);
        // The emitter must exist in the stopped rows too: it is paused and kept, not destroyed, so
        // it can run again.
        ASSERT_NE(vehicle.wheelEmitters[2].Get(), nullptr);
        EXPECT_EQ(vehicle.wheelEmitters[2]->paused == 0, running) << compression << " " << scrape;
    }
}

} // namespace

TEST_F(VehicleEffectsTest, OnTheGeneratedWorldABodysWheelGroundIsSampledAtEveryStepHoweverFarTheCameraIs)
{
    // The ground under the wheels gives the body its grip: a sample left to the camera's slow rate
    // would drive the body differently with the camera elsewhere.
    vehicle.UpdateDisplay(0.5f);
    // Taken after a first display of 0.5 s; the three of 0.1 s that follow must not add to it.
    const int32_t slow = vehicle.slowUpdates;
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        // A vehicle other than the player's samples again once it has moved a little.
        vehicle.position.x += 10.0f;
        vehicle.bodyPosition.x += 10.0f;
        // A value the ground here cannot give, so finding 0 afterwards proves that a new sample
        // was written over it.
        vehicle.wheelWaterDepth[0] = 0.3f;
        vehicle.moverStepped = 1;
        vehicle.UpdateDisplay(0.1f);
        EXPECT_FLOAT_EQ(vehicle.viewDistance, MVehicle_G::kFarAway) << "no local camera: far away";
        EXPECT_EQ(vehicle.wheelWaterDepth[0], 0.0f) << "sampled again: the ground here holds no water";
    }
    EXPECT_EQ(vehicle.slowUpdates, slow) << "the rest of the slow part keeps its rate";
    // Neither the position nor moverStepped is touched before this display, so the value put in by
    // hand has to survive it.
    vehicle.wheelWaterDepth[0] = 0.3f;
    vehicle.UpdateDisplay(0.1f);
    EXPECT_EQ(vehicle.wheelWaterDepth[0], 0.3f) << "no step of the mover, no sample";
}
