/*
 * Checks the ground fields, which turn a constant bound to a machine slot, and for some fields a
 * noise value, into a number at a ground point. The plain forms compute afresh from the parameter
 * block on each call. The forms that take a record store their result there with a flag bit, and
 * later calls with the same record return the stored value. Each test builds its own world and
 * binds its constants before it asks for the block.
 */
#include "worldgen/terrain/GroundFields.h"

#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/GroundQuery.h"

#include <gtest/gtest.h>

namespace {

const Vec3f kGroundPoint(321.0f, 55.0f, -87.0f);

} // namespace

TEST(GroundFields, ClampedFieldsAndPopulationFollowTheirMachine)
{
    struct Case {
        float machine;
        float clamped;
    };
    const Case cases[] = {{1.4f, 1.0f}, {-0.3f, 0.0f}, {0.6f, 0.6f}};
    for (const Case& c : cases) {
        TerrainWorld world(0);
        // All five slots get the same value, so this test covers the clamping and not which slot
        // feeds which field. Population is the one left unclamped: a machine value of 1.4 stays
        // 1.4 there, while the other four give 1.0.
        for (const int slot : {16, 15, 13, 14, 8})
            world.BindConstant(slot, c.machine);
        DecorObjectParameters& block = world.context->Parameters();
        EXPECT_NEAR(groundfields::Sanded(kGroundPoint, block), c.clamped, 1e-5f) << c.machine;
        EXPECT_NEAR(groundfields::Flooded(kGroundPoint, block), c.clamped, 1e-5f) << c.machine;
        EXPECT_NEAR(groundfields::Incinerated(kGroundPoint, block), c.clamped, 1e-5f) << c.machine;
        EXPECT_NEAR(groundfields::Stormed(kGroundPoint, block), c.clamped, 1e-5f) << c.machine;
        EXPECT_NEAR(groundfields::Population(kGroundPoint, block), c.machine, 1e-5f) << c.machine;
    }
}

TEST(GroundFields, FractalFieldsCombineTheirMachineAndNoise)
{
    struct Case {
        const char* field;
        GroundFieldFractal form;
        float machine;
        float noise;
        float expected;
    };
    const GroundFieldFractal volcano{5, 12, 1.2f, 0.1f, 0.05f};
    const GroundFieldFractal fieldD{4, 10, 1.3f, 0.15f, 0.1f};
    // Each result is a * machine - b + c * noise, held to 0..1. Volcano at 0.5 and 1.0 gives 0.6 -
    // 0.1 + 0.05 = 0.55. With both inputs 0 it is -0.1, held at 0, and with both 1 it is 1.15,
    // held at 1. The fieldD row gives 0.39 - 0.15 + 0.07 = 0.31.
    const Case cases[] = {{"Volcano", volcano, 0.5f, 1.0f, 0.55f},
                          {"Volcano", volcano, 0.0f, 0.0f, 0.0f},
                          {"Volcano", volcano, 1.0f, 1.0f, 1.0f},
                          {"fieldD", fieldD, 0.3f, 0.7f, 0.31f}};
    for (const Case& c : cases) {
        TerrainWorld world(0);
        world.BindConstant(c.form.machine, c.machine);
        DecorObjectParameters& block = world.context->Parameters();
        const float noise = block.NoiseAt(c.form.noise).Sample(kGroundPoint.x, kGroundPoint.z);
        // The same combination with the generator's own value at the point.
        const float raw = c.form.a * c.machine - c.form.b + c.form.c * noise;
        EXPECT_NEAR(c.form.Evaluate(kGroundPoint, block), raw < 0 ? 0.0f : raw > 1 ? 1.0f : raw, 1e-5f) << c.field;
        // With the noise value of the case.
        const float chosen = c.form.a * c.machine - c.form.b + c.form.c * c.noise;
        EXPECT_NEAR(chosen < 0 ? 0.0f : chosen > 1 ? 1.0f : chosen, c.expected, 1e-5f) << c.field;
    }
}

TEST(GroundFields, NamedFieldsReadTheirOwnSources)
{
    TerrainWorld world(0);
    world.BindConstant(5, 0.5f);
    world.BindConstant(6, 0.6f);
    world.BindConstant(3, 0.7f);
    world.BindConstant(4, 0.4f);
    DecorObjectParameters& block = world.context->Parameters();
    auto sample = [&](int k) { return block.NoiseAt(k).Sample(kGroundPoint.x, kGroundPoint.z); };
    // The expected values leave out the clamp because the machine parts, 0.5, 0.62, 0.74 and 0.37,
    // lie well inside 0..1 and the noise term is small. Four different constants make a mixed-up
    // machine slot show.
    EXPECT_NEAR(groundfields::Volcano(kGroundPoint, block), 1.2f * 0.5f - 0.1f + 0.05f * sample(12), 1e-5f);
    EXPECT_NEAR(groundfields::Chalk(kGroundPoint, block), 1.2f * 0.6f - 0.1f + 0.05f * sample(11), 1e-5f);
    EXPECT_NEAR(groundfields::Clay(kGroundPoint, block), 1.2f * 0.7f - 0.1f + 0.05f * sample(9), 1e-5f);
    EXPECT_NEAR(groundfields::FieldD(kGroundPoint, block), 1.3f * 0.4f - 0.15f + 0.1f * sample(10), 1e-5f);
}

TEST(GroundFields, MemoisedFormsEvaluateOncePerRecord)
{
    TerrainWorld world(0);
    world.BindConstant(8, 0.9f);
    world.BindConstant(13, 0.8f);
    world.BindConstant(5, 0.5f);
    DecorObjectParameters& block = world.context->Parameters();
    GroundQuery record;
    EXPECT_NEAR(GroundFieldB::Evaluate(kGroundPoint, block, record), 0.9f, 1e-5f);
    EXPECT_NEAR(groundfields::Incinerated(record, kGroundPoint, block), 0.8f, 1e-5f);
    const float volcano = groundfields::Volcano(record, kGroundPoint, block);
    groundfields::Chalk(record, kGroundPoint, block);
    groundfields::Clay(record, kGroundPoint, block);
    groundfields::FieldD(record, kGroundPoint, block);
    // Compared for equality, so a missing flag fails the test and so does an extra one.
    EXPECT_EQ(record.memo, GroundQuery::kPopulation | GroundQuery::kIncinerated | GroundQuery::kVolcano |
                               GroundQuery::kChalk | GroundQuery::kClay | GroundQuery::kFieldD);
    // Stored values answer whatever the point.
    record.population = -3.0f;
    record.volcano = 0.125f;
    const Vec3f elsewhere(-9000.0f, 0.0f, 4000.0f);
    EXPECT_EQ(GroundFieldB::Evaluate(elsewhere, block, record), -3.0f);
    EXPECT_EQ(groundfields::Volcano(record, elsewhere, block), 0.125f);
    // Shows that 0.125 is not what the field computed at first, so the match above must come from
    // the stored value.
    EXPECT_NE(volcano, 0.125f);
}

TEST(GroundTemperature, FallsWithHeight)
{
    // The three points lie on one line that drops a degree every 150 units and crosses zero at
    // 2500: (2500 - 1000) / 150 = 10.
    EXPECT_NEAR(GroundTemperature(2500.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(GroundTemperature(1000.0f), 10.0f, 1e-5f);
    EXPECT_NEAR(GroundTemperature(4000.0f), -10.0f, 1e-5f);
}
