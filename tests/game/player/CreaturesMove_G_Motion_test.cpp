/*
 * Calls the creature's state velocity step and footstep update directly, without running a game
 * frame, and also tests the particle manager that holds the effects. The fixture writes the fall
 * acceleration into the parameter table and creates the manager. Each test then sets flags, ground
 * material and wanted motion by hand, makes the call, and reads the commanded velocity or the
 * manager's pool.
 */
#include "tests/game/player/CreatureFixture.h"

#include "engine/agents/ParticlesAgent_Z.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/player/FootstepEffectTable.h"

#include <string>

namespace {

constexpr float kDt = 0.05f;
constexpr float kFall = 9.81f;

class CreatureMotionRoutineTest : public CreatureFixture {
protected:
    CreatureMotionRoutineTest()
    {
        // The velocity step takes its fall acceleration from entry 103 of the row. Using kFall
        // here lets the fall test compute its expected values from the same number.
        parameters.values[Creatures_G::kFirstParamRow + 103] = kFall;
        particles = Get<GameParticleMgr_G>(classes->NewObjectAutoName("GameParticleMgr_G"));
    }
    /// The names of the footstep effects that run on the mover's node, in table order.
    std::string Running(const CreaturesMove_G& move) const
    {
        // A pool entry counts when it is running, belongs to the mover's node and has the key of a
        // table name. The pool is the outer loop, so names come out in slot order, which matches
        // the table as long as the effects took their slots in that order.
        std::string names;
        for (const GameParticleMgr_G::Entry* e = particles->GetEntries();
             e != particles->GetEntries() + GameParticleMgr_G::kPoolSize; ++e)
            for (const FootstepEffect& effect : kFootstepEffectTable)
                if (e->running != 0 && e->owner == move.GetNode()->GetHandle() && e->key == NameKeyOf(effect.name))
                    names += std::string(names.empty() ? "" : " ") + effect.name;
        return names;
    }

    GameParticleMgr_G* particles = nullptr;
};

TEST_F(CreatureMotionRoutineTest, InTheAirTheCommandedVelocityFallsByTheFallAccelerationDownToMinusFour)
{
    RecordingCreatureMove& move = NewCreature({});
    float expected = 0.0f;
    for (int step = 0; step < 12; ++step) {
        // No collision step runs here, so the test itself makes the estimate agree with the last
        // command, as if the creature had moved freely.
        move.estimatedVelocity = move.commandedVelocity;
        move.StepStateVelocity(kDt);
        // Each step takes off 9.81 * 0.05 = 0.4905. Eight steps reach -3.924, the ninth would
        // reach -4.4145 and is held at -4, and the last three show that it stays there.
        expected = std::max(expected - kFall * kDt, CreaturesMove_G::kLowestCommandedY);
        EXPECT_NEAR(move.commandedVelocity.y, expected, 1e-5f) << "step " << step;
    }
    EXPECT_FLOAT_EQ(move.commandedVelocity.y, -4.0f);

    move.moveFlags |= CreaturesMove_G::kOnGround;
    // The wanted motion is a fraction of the creature's speed, so a length of 1 means the full
    // 1.4.
    move.motionVectors[0] = Vec3f(1.0f, 0.0f, 0.0f);
    move.StepStateVelocity(kDt);
    EXPECT_EQ(move.commandedVelocity.y, 0.0f) << "on the ground the vertical part is 0";
    EXPECT_FLOAT_EQ(move.commandedVelocity.x, 1.4f) << "the wanted motion at the creature's speed";
}

TEST_F(CreatureMotionRoutineTest, APlayerBelowAThirdOfItsSpeedBothWaysStandsStill)
{
    PlayerMove_G& player = AddLocalPlayer({});
    player.moveFlags |= CreaturesMove_G::kOnGround;
    // A player's speed is entry 107 of its parameter row.
    parameters.values[Creatures_G::kFirstParamRow + 107] = 1.4f;
    struct Case {
        float commanded;
        float wanted;
        bool still;
    };
    // The player's speed is 1.4: a third of it is 0.462.
    for (const Case c : {Case{0.4f, 0.3f, true}, Case{0.5f, 0.3f, false}, Case{0.1f, 0.5f, false}}) {
        // The old command lies along x and the wanted motion along z, so the z part of the result
        // tells whether the wanted motion was taken. 0.4 and 0.3 are both below 0.462 and the
        // player stands. With 0.5 on either side it moves.
        player.commandedVelocity = Vec3f(c.commanded, 0.0f, 0.0f);
        player.motionVectors[0] = Vec3f(0.0f, 0.0f, c.wanted / 1.4f);
        player.StepStateVelocity(kDt);
        EXPECT_EQ(player.commandedVelocity.z == 0.0f, c.still) << c.commanded << " " << c.wanted;
    }
    RecordingCreatureMove& creature = NewCreature({3.0f, 0.0f, 0.0f});
    creature.moveFlags |= CreaturesMove_G::kOnGround;
    // A wanted speed of 0.1 * 1.4 = 0.14 is far below a third of 1.4 and would leave a player
    // standing.
    creature.motionVectors[0] = Vec3f(0.0f, 0.0f, 0.1f);
    creature.StepStateVelocity(kDt);
    EXPECT_NEAR(creature.commandedVelocity.z, 0.14f, 1e-6f) << "only players stand still";
}

TEST_F(CreatureMotionRoutineTest, FootstepEffectsFollowTheGroundClassAndTheDistanceToThePlayer)
{
    RecordingCreatureMove& move = NewCreature({});
    move.beyond15 = 0;
    struct Case {
        const char* name;
        uint32_t groundClass;
        bool onGround;
        const char* running;
    };
    // The order matters: a higher class runs the effects of the lower ones as well, so going down
    // from class 3 makes each case stop something that the case before it started.
    const Case cases[] = {
        {"class 3", 3, true, "FX_RunGrass FX_RunEarth FX_RunEarthMouse"},
        {"class 2", 2, true, "FX_RunEarth FX_RunEarthMouse"},
        {"class 1", 1, true, "FX_RunEarth"},
        {"in the air", 3, false, ""},
    };
    for (const Case& c : cases) {
        move.groundMaterial = c.groundClass << 16;
        move.moveFlags = c.onGround ? (move.moveFlags | CreaturesMove_G::kOnGround)
                                    : (move.moveFlags & ~CreaturesMove_G::kOnGround);
        // 0.13 s is just over the 0.125 s interval, so each call reaches an update of the effects.
        move.UpdateFootstepEffects(0.13f, 0, kFootstepStateRunning);
        EXPECT_EQ(Running(move), c.running) << c.name;
    }
    move.groundMaterial = 3u << 16;
    move.moveFlags |= CreaturesMove_G::kOnGround;
    move.UpdateFootstepEffects(0.2f, 0, kFootstepStateRunning);
    ASSERT_EQ(Running(move), "FX_RunGrass FX_RunEarth FX_RunEarthMouse");
    // The interval starts afresh after the 0.2 s call instead of carrying the excess over. 0.1 s
    // is therefore still too short, and the 0.03 s that follows brings the total to 0.13 and
    // triggers the stop.
    move.beyond15 = 1;
    move.UpdateFootstepEffects(0.1f, 0, kFootstepStateRunning);
    EXPECT_NE(Running(move), "") << "the stop waits for the next 0.125 s";
    move.UpdateFootstepEffects(0.03f, 0, kFootstepStateRunning);
    EXPECT_EQ(Running(move), "") << "beyond 15 units every effect stops";
    EXPECT_EQ(move.footstepRunning, 0u);
}

TEST_F(CreatureMotionRoutineTest, TheParticleManagerKeepsOneAgentPerEffectAndStopsOnlyWhatMatches)
{
    Node_Z& owner = PlacedNode({});
    EffectRequest grass;
    grass.key = NameKeyOf("FX_RunGrass");
    grass.owner = owner.GetHandle();
    ParticlesAgent_Z* made = particles->GetOrCreate(grass);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(particles->GetOrCreate(grass), made) << "the existing agent of the request";
    // Key, owner and bone together identify an effect. The copy differs in the bone alone and gets
    // an agent of its own.
    EffectRequest boned = grass;
    boned.bone = 2;
    EXPECT_NE(particles->GetOrCreate(boned), made) << "another bone is another effect";

    particles->PlayEffect(grass, false);
    particles->PlayEffect(boned, false);
    ASSERT_EQ(particles->CountRunning(owner.GetHandle()), 2);
    // The position is not part of an effect's identity, so this request still matches the running
    // grass effect and no third one starts.
    EffectRequest moved = grass;
    moved.position = Vec3f(5.0f, 0.0f, 0.0f);
    particles->PlayEffect(moved, true);
    EXPECT_EQ(particles->GetOrCreate(grass), made) << "the update only moves the running effect";
    EXPECT_EQ(particles->CountRunning(owner.GetHandle()), 2);

    EffectRequest other = grass;
    other.key = NameKeyOf("FX_RunEarth");
    particles->StopEffect(other);
    EXPECT_EQ(particles->CountRunning(owner.GetHandle()), 2) << "another name key stops nothing";
    particles->StopEffect(grass);
    EXPECT_EQ(particles->CountRunning(owner.GetHandle()), 1) << "the boned effect still runs";
    // Stopping by node needs neither key nor bone, so it also reaches the boned effect that the
    // stop before left running.
    particles->StopNodeEffects(owner.GetHandle(), true);
    EXPECT_EQ(particles->CountRunning(owner.GetHandle()), 0);
}

} // namespace
