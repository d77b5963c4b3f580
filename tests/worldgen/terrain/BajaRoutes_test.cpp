// Baja race placement: the zig-zag routes, the direction cycle, skipped areas and the races of
// the sample generated world.

#include "worldgen/terrain/BajaRoutes.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/maths/CRandom.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"
#include "tests/worldgen/terrain/GenWorldFixture.h"
#include "tests/worldgen/terrain/TerrainContexts.h"
#include "tools/worldtool/NoiseImageDescription.h"
#include "tools/worldtool/NoiseImageWriter.h"
#include "tools/worldtool/WorldText.h"
#include "worldgen/terrain/NoiseImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The order matters: DirectionIndex returns a position in this table, and the tests predict a
// later direction by adding steps modulo 4.
const Vec3f kBajaDirectionCycle[4] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};

/// The first seed of the generator whose first draw makes a route of one leg, or of more.
uint32_t SeedForLegs(bool single)
{
    // A route has draw % 9 + 1 legs, so a first draw divisible by 9 means a single leg. The probe
    // is made anew for each seed so that the draw tested is the seed's first one. The loop has no
    // upper bound and ends only at a match.
    for (uint32_t seed = 1;; ++seed) {
        CRandom probe;
        probe.Seed(seed);
        if ((probe.Next() % 9 == 0) == single)
            return seed;
    }
}

Vec3f DirectionOf(const RaceDesc& race)
{
    // The ends of a race lie 1000 apart on the ground, so the division gives a unit vector in x
    // and z. The y part is the height difference over 1000 and need not be zero.
    return (race.endPosition - race.startPosition) / 1000.0f;
}

bool SameDirection(const Vec3f& a, const Vec3f& b)
{
    // Height is left out, so a sloping run still matches its compass direction. The tolerance
    // absorbs float rounding: near 45000 neighbouring floats are about 0.004 apart, which is 4e-6
    // after the division by 1000.
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

int32_t DirectionIndex(const Vec3f& direction)
{
    for (int32_t i = 0; i < 4; ++i) {
        if (SameDirection(direction, kBajaDirectionCycle[i]))
            return i;
    }
    // When neither of two compared races has a known direction, the cycle test still fails: -1
    // plus a carry of 1 to 3 gives 0 to 2, which never equals -1.
    return -1;
}

/// The sample generated world of the data root, loaded from its texts with its noise images
/// written from their descriptions, live around the origin.
class SampleBajaWorld : public GenWorldTest {
protected:
    // Returns null after recording a failure, so the caller has to stop on null itself;
    // ADD_FAILURE does not end the test.
    GenWorldTerrain_Z* LoadSampleWorld()
    {
        const std::string folder = TestDataDir() + "/../../data/GENWORLD/";
        WorldText text;
        std::string error;
        if (!WorldText::Parse(TempFolder::Read(folder + "SampleGenWorld.txt"), text, error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        GenWorldTerrain_Z& world = MakeWorld();
        // Load takes a ByteReader, so the parsed payload is first serialised into a buffer and
        // then read back from it.
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        text.payload.Write(w);
        ByteReader reader(bytes.data(), bytes.size());
        if (!world.Load(reader)) {
            ADD_FAILURE() << "the sample world's payload does not load";
            return nullptr;
        }
        for (int slot = 0; slot < TerrainText::kSlotCount; ++slot) {
            const std::string& name = text.terrain.images[size_t(slot)];
            // A slot without a name has no image and stays unbound.
            if (name.empty())
                continue;
            NoiseImageDescription description;
            // The bytes live in the fixture, not in this loop. When the outer vector grows it
            // moves the inner ones, which keep their heap buffers, so addresses inside earlier
            // images stay valid.
            std::vector<uint8_t>& image = images.emplace_back();
            NoiseImage header;
            // The steps run in order and stop at the first failure, as each uses the result of the
            // one before: description, image bytes, header, binding. Only the first two are handed
            // the error text, so the slot's name is what identifies a failed read or bind.
            if (!description.Parse(TempFolder::Read(folder + name + ".txt"), error)
                || !NoiseImageWriter::Write(description.layout, description.Values(), image, error)
                || !NoiseImage::Read(image.data(), image.size(), name.c_str(), header)
                || !world.BindNoiseImage(slot, header)) {
                ADD_FAILURE() << name << ": " << error;
                return nullptr;
            }
        }
        world.MakeLiveForTesting({0.0f, 0.0f, 0.0f});
        return &world;
    }

    // Owns the image bytes for as long as the fixture lives, beyond the return of LoadSampleWorld.
    std::vector<std::vector<uint8_t>> images;
};

} // namespace

TEST(BajaDirectionCycles, RunsPlusZMinusXMinusZPlusXInTurn)
{
    BajaDirections directions;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameDirection(directions.Take(), kBajaDirectionCycle[i % 4]));
    }
    // Nine takes are two full rounds and one step, 9 % 4 = 1, so the counter is kept wrapped and
    // does not run on to 9.
    EXPECT_EQ(directions.next, 1);
}

TEST(BajaRoutes, CheckpointsZigZagOffTheLineFirstToTheSide)
{
    // At least two legs are needed, because the checks after the loop read points[0] and
    // orientations[0].
    const uint32_t seed = SeedForLegs(false);
    CRandom random;
    random.Seed(seed);
    // The copy is taken before the route is built, so it replays the same draws: first the number
    // of legs, then one draw per checkpoint in order.
    CRandom predicted = random;
    const int32_t legs = predicted.Next() % 9 + 1;
    DynArray_Z<Vec3f, 32> points;
    DynArray_Z<RaceOrientation, 32> orientations;
    points.Add({1, 2, 3});   // emptied first
    const Vec3f start{100, 0, 200};
    BuildBajaRoute(start, {100, 0, 1200}, random, points, orientations);
    ASSERT_EQ(points.GetCount(), uint32_t(legs - 1));
    ASSERT_EQ(orientations.GetCount(), uint32_t(legs - 1));
    // Checkpoints sit at the inner joints of equal legs. With 4 legs the step is 250, which puts
    // them at z 450, 700 and 950.
    const float step = 1000.0f / float(legs);
    for (int32_t k = 0; k + 1 < legs; ++k) {
        SCOPED_TRACE(k);
        // The distance from the line is 200, 300 or 400, and the sign flips at every checkpoint. A
        // draw with remainder 1 gives 300, so checkpoint 0 would stand at x = 100 - 300 = -200 and
        // an odd one at 400.
        const float offset = float((predicted.Next() % 3 + 2) * 100) * (k % 2 == 0 ? 1.0f : -1.0f);
        // Travelling +z, the side (-d.z, 0, d.x) points to -x.
        EXPECT_NEAR(points[uint32_t(k)].x, 100.0f - offset, 1e-3f);
        EXPECT_NEAR(points[uint32_t(k)].z, 200.0f + step * float(k + 1), 1e-2f);
        EXPECT_EQ(orientations[uint32_t(k)].w, 1.0f);
    }
    EXPECT_LT(points[0].x, 100.0f);
    // The first orientation turns (0, 0, -1) toward the start itself, a direction from the origin.
    const Vec3f expected = Quat::ToRotationVector(Quat::FromTwoVectors({0, 0, -1}, start));
    EXPECT_TRUE(orientations[0].rotation.NearlyEquals(expected));
}

TEST(BajaRoutes, ARouteOfOneLegHasNoCheckpoint)
{
    CRandom random;
    random.Seed(SeedForLegs(true));
    DynArray_Z<Vec3f, 32> points;
    DynArray_Z<RaceOrientation, 32> orientations;
    BuildBajaRoute({0, 0, 0}, {1000, 0, 0}, random, points, orientations);
    EXPECT_EQ(points.GetCount(), 0u);
    EXPECT_EQ(orientations.GetCount(), 0u);
}

TEST(BajaRoutes, WithoutAWorldHeightsAreZeroAndSkippedAreasHandOnTheirTurn)
{
    TerrainWorld terrain(0);
    BajaTerrain sources{*terrain.context, nullptr};
    constexpr uint32_t kSeed = 666;
    CRandom random;
    random.Seed(kSeed);
    BajaDirections directions;
    // Starting part-way through the cycle shows that the caller's position is used and not reset.
    directions.next = 2;
    RaceDescArray races;
    EXPECT_TRUE(GenerateBajaRaces(races, sources, random, directions));

    // Replays the draws: two per scored area, then per area its legs and one per checkpoint.
    CRandom replay;
    replay.Seed(kSeed);
    // All the scoring draws come before the first route is built, so they are skipped in one go.
    for (int i = 0; i < 2 * 157; ++i)
        replay.Next();
    std::vector<int32_t> directionOfRace;
    int32_t taken = 0;
    // Generation ends at 50 races or when the 157 areas run out, whichever comes first.
    for (int32_t area = 0; area < 157 && directionOfRace.size() < 50; ++area) {
        const int32_t legs = replay.Next() % 9 + 1;
        for (int32_t k = 0; k + 1 < legs; ++k)
            replay.Next();
        // An area with one leg has no checkpoints and yields no race, yet it uses up its
        // direction. If area 0 is skipped, the first race comes from area 1 and runs in direction
        // (2 + 1) % 4 = 3.
        if (legs > 1)
            directionOfRace.push_back((2 + area) % 4);
        taken = area + 1;
    }
    ASSERT_EQ(races.size(), directionOfRace.size());
    EXPECT_EQ(races.size(), 50u);
    // Without a skipped area the race index and the area index would agree, and the test could not
    // tell which of them drives the cycle.
    EXPECT_GT(taken, 50) << "the seed skips no area";
    EXPECT_EQ(directions.next, (2 + taken) % 4);
    for (size_t i = 0; i < races.size(); ++i) {
        SCOPED_TRACE(i);
        const RaceDesc& race = races[i];
        EXPECT_TRUE(SameDirection(DirectionOf(race), kBajaDirectionCycle[directionOfRace[i]]));
        EXPECT_EQ(race.startPosition.y, 0.0f);
        EXPECT_EQ(race.endPosition.y, 0.0f);
        EXPECT_EQ(race.type, 7u);
        EXPECT_EQ(race.kind, 27u);
        EXPECT_GT(race.checkpoints.GetCount(), 0u);
        EXPECT_EQ(race.checkpoints.GetCount(), race.orientations.GetCount());
        for (const Vec3f& p : race.checkpoints)
            EXPECT_EQ(p.y, 0.0f);
    }
}

TEST(BajaRoutes, TheCycleContinuesAcrossCalls)
{
    TerrainWorld terrain(0);
    BajaTerrain sources{*terrain.context, nullptr};
    // A seed whose first call leaves the cycle part-way, so that the second call starts elsewhere.
    for (uint32_t seed = 1; seed < 20; ++seed) {
        BajaDirections directions;
        // The generator is reseeded on every call while directions is captured by reference, so
        // the position in the cycle is all that differs between two calls.
        const auto generate = [&] {
            CRandom random;
            random.Seed(seed);
            RaceDescArray races;
            GenerateBajaRaces(races, sources, random, directions);
            return races;
        };
        const RaceDescArray first = generate();
        const int32_t carried = directions.next;
        // With no carry the second call would repeat the first one exactly and show nothing, so
        // the next seed is tried.
        if (carried == 0)
            continue;
        const RaceDescArray second = generate();
        // The same draws again: each race turns by as many steps of the cycle as the first call took.
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(first[i].startPosition.x, second[i].startPosition.x);
            // With a carry of 3, a race that ran in direction 1 now runs in (1 + 3) % 4 = 0.
            EXPECT_EQ((DirectionIndex(DirectionOf(first[i])) + carried) % 4, DirectionIndex(DirectionOf(second[i])));
        }
        return;
    }
    FAIL() << "no seed ends part-way through the cycle";
}

TEST_F(SampleBajaWorld, RacesOfTheSampleWorldAreFixedByTheSeed)
{
    GenWorldTerrain_Z* world = LoadSampleWorld();
    ASSERT_NE(world, nullptr);
    BajaTerrain sources{world->MainContext(), world};
    const auto generate = [&] {
        CRandom random;
        random.Seed(666);
        BajaDirections directions;
        RaceDescArray races;
        GenerateBajaRaces(races, sources, random, directions);
        return races;
    };
    const RaceDescArray races = generate();
    ASSERT_EQ(races.size(), 50u);
    for (const RaceDesc& race : races) {
        // The comparison is exact because the stored height has to be the very value the world
        // returns for that position.
        EXPECT_EQ(race.startPosition.y, world->GetBaseFractal(race.startPosition));
        EXPECT_EQ(race.endPosition.y, world->GetBaseFractal(race.endPosition));
    }
    // The second run uses the same live world, so it also shows that generating races does not
    // alter what the next run gets.
    const RaceDescArray again = generate();
    ASSERT_EQ(again.size(), races.size());
    for (size_t i = 0; i < races.size(); ++i) {
        EXPECT_EQ(again[i].startPosition.x, races[i].startPosition.x);
        EXPECT_EQ(again[i].startPosition.z, races[i].startPosition.z);
        EXPECT_EQ(again[i].checkpoints.GetCount(), races[i].checkpoints.GetCount());
    }
    // Frozen: the areas chosen, their runs and heights, and the number of checkpoints.
    struct Frozen { size_t race; Vec3f start; Vec3f end; uint32_t checkpoints; };
    // Races 0 to 2 run +z, -x and -z, so no area was skipped before them. Race 49 runs +x,
    // direction 3, where 49 % 4 = 1, so the number of areas skipped by then leaves 2 when divided
    // by 4.
    const Frozen frozen[] = {
        {0, {-76.0f, 2.937f, -4724.0f}, {-76.0f, 2.931f, -3724.0f}, 7},
        {1, {-19557.0f, 121.367f, -4989.0f}, {-20557.0f, 249.333f, -4989.0f}, 5},
        {2, {280.0f, 8.894f, 45387.0f}, {280.0f, 9.738f, 44387.0f}, 6},
        {49, {-138.0f, 0.0f, -34527.0f}, {862.0f, 0.029f, -34527.0f}, 7},
    };
    for (const Frozen& f : frozen) {
        SCOPED_TRACE(f.race);
        const RaceDesc& r = races[f.race];
        EXPECT_NEAR(r.startPosition.x, f.start.x, 1e-3f);
        // Heights get a wider tolerance than x and z because they are written here to three
        // decimals.
        EXPECT_NEAR(r.startPosition.y, f.start.y, 2e-3f);
        EXPECT_NEAR(r.startPosition.z, f.start.z, 1e-3f);
        EXPECT_NEAR(r.endPosition.x, f.end.x, 1e-3f);
        EXPECT_NEAR(r.endPosition.y, f.end.y, 2e-3f);
        EXPECT_NEAR(r.endPosition.z, f.end.z, 1e-3f);
        EXPECT_EQ(r.checkpoints.GetCount(), f.checkpoints);
    }
}
