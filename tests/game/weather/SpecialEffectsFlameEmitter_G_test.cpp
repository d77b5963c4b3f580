/*
 * Checks the geometry, texture coordinates, colours and life cycle of an exhaust flame made of
 * three quads: quad 0 is the cap across the flame, quads 1 and 2 are the sheets along it. Setters
 * change stored values, and the corners show them after the next manager update, so the tests set,
 * update and then read. The manager owns the fixture's flame and deletes it after it is stopped
 * for good.
 */
#include "game/weather/SpecialEffectsFlameEmitter_G.h"

#include "tests/game/weather/EffectsFixture.h"
#include "tests/support/MathsExpect.h"

#include <cmath>
#include <limits>

namespace {

// The corner offsets of a flame of size 0.3 along -z: 0.3 / sqrt(2) on x and y.
constexpr float kSide = 0.21213203f;

/// An exhaust flame of three quads and size 0.3 at (1, 2, 3) pointing along -z, on a material
/// whose rectangle is (0.5, 0.25, 0.5, 0.5), listed with the manager and started.
class FlameTest : public EffectsTest {
protected:
    SpecialEffectsFlameEmitter_G* flame = new SpecialEffectsFlameEmitter_G;

    void SetUp() override
    {
        EffectsTest::SetUp();
        manager.fxMaterials.push_back({Handle_Z(), {0.5f, 0.25f, 0.5f, 0.5f}});
        flame->SetMaterial(0);
        flame->SetParticlesPerSpawn(3);
        flame->SetSizeRange(0.3f, 0.3f);
        flame->SetPosition({1.0f, 2.0f, 3.0f});
        manager.AddEmitter(true, flame);
        flame->Start();
    }
    // Reads the live quads, so it needs an update since the last start; a paused flame has no
    // quads to index.
    const SpecialEffectsQuad_G::Corner& Corner(size_t quad, int k) const { return flame->Particles()[quad].corners[k]; }
};

// Corners 0 and 1 of a sheet are its base and corners 2 and 3 its far end, so at length zero 2
// falls on 0 and 3 on 1. The cap does not depend on the length.
TEST_F(FlameTest, ALengthOfZeroCollapsesBothSheetsToTheirBaseLinesWhileTheCapIsStillDrawn)
{
    manager.Update(0.1f);
    ASSERT_EQ(flame->ParticleCount(), 3);
    for (size_t sheet : {1u, 2u}) {
        SCOPED_TRACE(sheet);
        ExpectNear(Corner(sheet, 2).position, Corner(sheet, 0).position);
        ExpectNear(Corner(sheet, 3).position, Corner(sheet, 1).position);
    }
    // The sheets' bases stand 0.05 behind the emitter, the cap 0.05 ahead, both 0.3 across.
    ExpectNear(Corner(1, 0).position, Vec3f{1.0f + kSide, 2.0f - kSide, 3.05f});
    ExpectNear(Corner(2, 1).position, Vec3f{1.0f - kSide, 2.0f - kSide, 3.05f});
    ExpectNear(Corner(0, 0).position, Vec3f{1.0f + kSide, 2.0f - kSide, 2.95f});
    ExpectNear(Corner(0, 1).position, Vec3f{1.0f - kSide, 2.0f - kSide, 2.95f});
    ExpectNear(Corner(0, 2).position, Vec3f{1.0f + kSide, 2.0f + kSide, 2.95f});

    flame->SetFlameLength(2.0f);
    manager.Update(0.1f);
    // The length swings by a tenth with the clock, which stands at 0.2 after two updates: 2.0 * (1
    // + 0.1 * sin(1.6)) is about 2.2.
    const float length = 2.0f * (1.0f + 0.1f * std::sin(8.0f * 0.2f));
    for (size_t sheet : {1u, 2u})
        for (int k : {0, 1})
            ExpectNear(Corner(sheet, k + 2).position, Corner(sheet, k).position + Vec3f{0.0f, 0.0f, -length});

    flame->SetFlameDirection({1.0f, 0.0f, 0.0f});
    manager.Update(0.1f);
    SCOPED_TRACE("a flame along x has quads of no width");
    ExpectNear(Corner(0, 0).position, Corner(0, 3).position);
    ExpectNear(Corner(1, 0).position, Corner(1, 1).position);
}

TEST_F(FlameTest, TheCapTakesTheRightHalfOfTheTextureAndTheSheetsTheLeftBasesAtTheBottom)
{
    manager.Update(0.1f);
    // The material rectangle spans 0.5 to 1.0 across and 0.25 to 0.75 down, so the halves meet at
    // 0.5 + 0.5 / 2 = 0.75.
    const Vec2f cap[4] = {{0.75f, 0.25f}, {1.0f, 0.25f}, {0.75f, 0.75f}, {1.0f, 0.75f}};
    const Vec2f sheet[4] = {{0.5f, 0.75f}, {0.75f, 0.75f}, {0.5f, 0.25f}, {0.75f, 0.25f}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(Corner(0, k).uv.x, cap[k].x);
        EXPECT_FLOAT_EQ(Corner(0, k).uv.y, cap[k].y);
        for (size_t s : {1u, 2u}) {
            EXPECT_FLOAT_EQ(Corner(s, k).uv.x, sheet[k].x);
            EXPECT_FLOAT_EQ(Corner(s, k).uv.y, sheet[k].y);
        }
    }
}

TEST_F(FlameTest, SetBoostSwitchesTheColourOfEveryCorner)
{
    const Float4 normal{2.0f, 1.6f, 0.4f, 1.0f};
    const Float4 boosted{1.2f, 1.2f, 3.0f, 1.0f};
    // Going on, off and on again shows that the colours are rewritten in both directions, not just
    // at the first setup.
    for (uint8_t boost : {1, 0, 1}) {
        SCOPED_TRACE(boost);
        flame->SetBoost(boost);
        manager.Update(0.1f);
        for (size_t q = 0; q < 3; ++q)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(Corner(q, k).colour, boost != 0 ? boosted : normal);
    }
}

TEST_F(FlameTest, AStoppedFlameDoesNothingUntilStartedAndAReleasedOneIsDeleted)
{
    manager.Update(0.1f);
    flame->Pause();
    EXPECT_EQ(flame->ParticleCount(), 0) << "stopping empties the quads";
    for (int frame = 0; frame < 3; ++frame)
        manager.Update(0.1f);
    EXPECT_EQ(flame->ParticleCount(), 0);
    // One update before the pause and three during it make 4 * 0.1 = 0.4.
    EXPECT_NEAR(flame->flameClock, 0.4f, 1e-5f) << "only the clock runs";
    flame->Start();
    manager.Update(0.1f);
    ASSERT_EQ(flame->ParticleCount(), 3);
    EXPECT_FLOAT_EQ(Corner(0, 1).uv.x, 1.0f) << "set up again";

    flame->Stop();
    manager.Update(0.1f);
    manager.Update(0.1f);
    EXPECT_EQ(manager.emitters.GetCount(), 0u);
}

// The cases share one flame and depend on their order: the zero vector must leave (0, 1, 0) from
// the case before, and the NaN must leave the third result. There (3, 0, -4) has length 5 and is
// stored as (0.6, 0, -0.8).
TEST(FlameDirection, IsStoredAtLengthOneAndAZeroVectorKeepsThePreviousOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { Vec3f given; Vec3f stored; };
    const Case cases[] = {
        {{0.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{3.0f, 0.0f, -4.0f}, {0.6f, 0.0f, -0.8f}},
        {{nan, 0.0f, 0.0f}, {0.6f, 0.0f, -0.8f}},
    };
    SpecialEffectsFlameEmitter_G flame;
    ExpectNear(flame.flameDirection, Vec3f{0.0f, 0.0f, -1.0f});
    for (const Case& c : cases) {
        flame.SetFlameDirection(c.given);
        ExpectNear(flame.flameDirection, c.stored);
    }
}

} // namespace
