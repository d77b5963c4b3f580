/*
 * Checks the noise generator against formulas worked out in the tests, against stored digests and
 * against its own answers by other routes. A generator refines a coarse lattice of table bytes
 * octave by octave and keeps the current cell, a corner cache, the corners of its last path and,
 * if asked, finished cells. Sampling changes that state but must not change a value, so many tests
 * compare generators with different histories. Single, paired, grouped and lane queries must give
 * equal values. The byte table is shared by these tests, so another table seed would call for new
 * digests.
 */
#include "worldgen/terrain/ValueNoise.h"

#include "tests/support/BitsDigest.h"
#include "worldgen/terrain/ValueNoiseRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Table {
    uint8_t bytes[256];
    explicit Table(uint32_t seed)
    {
        // The standard fixes the output of mt19937, so a seed gives the same 256 bytes on every
        // platform; the cast below keeps the low byte of each draw.
        std::mt19937 random(seed);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
    }
};

const Table kTable(1234);

// The terrain's first detail generator: 3 octaves of wavelength 15.
std::unique_ptr<ValueNoise> MakeNoise(int32_t octaves = 3, float wavelength = 15.0f, float seed = 11.324f,
                                      float low = 0.025f, float high = 0.15f, float gain = 0.5f)
{
    auto noise = std::make_unique<ValueNoise>();
    EXPECT_TRUE(noise->Setup(kTable.bytes, octaves, wavelength, seed, low, high, gain));
    return noise;
}

// Value of lattice point (x, z) of a generator's coarse lattice.
double Lattice(int32_t seed, int32_t x, int32_t z)
{
    // Unsigned arithmetic lets negative coordinates and large products wrap modulo 2^32 instead of
    // overflowing. Bits 16 to 23 choose the byte, and dividing by 255 brings the value into 0 to
    // 1.
    const uint32_t h = (uint32_t(x) + uint32_t(seed)) * 267587u + uint32_t(z) * 291857u;
    return kTable.bytes[(h >> 16) & 255] / 255.0;
}

struct Point {
    float x;
    float z;
};

// Points over a few coarse cells, both signs, with many pairs that share a corner-cache entry.
std::vector<Point> ScatteredPoints()
{
    std::vector<Point> points;
    std::mt19937 random(77);
    std::uniform_real_distribution<float> coordinate(-40.0f, 40.0f);
    for (int i = 0; i < 400; ++i)
        points.push_back({coordinate(random), coordinate(random)});
    // Fine cells J and J + 64, K and K + 8 land on one entry.
    for (int i = 0; i < 20; ++i)
        points.push_back({0.3f + 64 * 1.875f * float(i % 2), 0.4f + 8 * 1.875f * float(i % 3)});
    // The step 1.875 is the fine size of MakeNoise's defaults, 15 / 2^3; a generator with another
    // fine size spreads the last 20 points over other cells. They are six distinct points,
    // repeated.
    return points;
}

std::vector<float> SampleAll(ValueNoise& noise, const std::vector<Point>& points)
{
    std::vector<float> values;
    for (const Point& p : points)
        values.push_back(noise.Sample(p.x, p.z));
    return values;
}

int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

} // namespace

TEST(ValueNoise, SetupWritesTheOctaveRecords)
{
    auto noise = MakeNoise(3, 15.0f, 11.324f, 0.025f, 0.15f, 0.5f);
    // 11.324 x 262897 is about 2977045.6, and its floor is the seed. Three halvings of 15 give the
    // fine size below: 15 / 8 = 1.875.
    EXPECT_EQ(noise->Seed(), 2977045);
    EXPECT_EQ(noise->HashStepX(), 3163 * 1024);
    EXPECT_EQ(noise->HashStepZ(), 2609 * 1024);
    EXPECT_FLOAT_EQ(noise->FineSize(), 1.875f);
    // Three octaves have four records, 0 to 3, the last at the fine size. Each level halves the
    // size and, very nearly, the amplitude: for k = 1 it is 0.5 x 0.5 x 1.00025 = 0.2500625.
    for (int k = 0; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const double ratio = std::ldexp(1.0, -k);
        const double amplitude = 0.5 * ratio * (1 + 0.0005 * ratio);
        const ValueNoise::OctaveRecord& record = noise->Record(k);
        EXPECT_FLOAT_EQ(record.size, float(15.0 * ratio));
        EXPECT_FLOAT_EQ(record.invSize, float(1 / (15.0 * ratio)));
        // 0.125 is high - low, that is 0.15 - 0.025. The division by 255 matches the byte offsets,
        // which are used unscaled when a point is displaced.
        EXPECT_NEAR(record.edgeSlope, amplitude * 0.125 / 255, 1e-9);
        EXPECT_NEAR(record.edgeBase, amplitude * 0.025 / 255, 1e-9);
        EXPECT_NEAR(record.centreSlope, std::sqrt(2.0) * amplitude * 0.125 / 255, 1e-9);
        // The centre's terms are added to the sum of four corners before the division by 4, so the
        // constant base carries a factor 4; the slope term gets it from the sum itself.
        EXPECT_NEAR(record.centreBase, 4 * std::sqrt(2.0) * amplitude * 0.025 / 255, 1e-9);
    }
}

TEST(ValueNoise, SeedIsTheFloorOfTheSinglePrecisionProduct)
{
    // 8.0985098f x 262897 is 2129073.93 exactly but 2129074 once rounded to single precision.
    auto noise = MakeNoise(1, 4.7f, 8.098509788513184f);
    EXPECT_EQ(noise->Seed(), 2129074);
    // -0.5 x 262897 is -131448.5, which truncation would turn into -131448.
    auto negative = MakeNoise(1, 4.7f, -0.5f);
    EXPECT_EQ(negative->Seed(), -131449);
}

TEST(ValueNoise, EqualLowAndHighGiveNoSlopeTerms)
{
    auto noise = MakeNoise(12, 4000.0f, 3.0f, 0.2f, 0.2f, 1.0f);
    for (int k = 0; k <= 12; ++k) {
        EXPECT_EQ(noise->Record(k).edgeSlope, 0.0f) << k;
        EXPECT_EQ(noise->Record(k).centreSlope, 0.0f) << k;
        EXPECT_GT(noise->Record(k).edgeBase, 0.0f) << k;
    }
}

TEST(ValueNoise, RefusesASetupItCannotHold)
{
    auto noise = MakeNoise();
    // A refused set-up must leave the generator working as before, so this value is compared
    // exactly after each refusal.
    const float before = noise->Sample(3.1f, -7.2f);
    struct Case { const char* what; int32_t octaves; float wavelength; float seed; };
    const Case cases[] = {
        {"13 octaves", 13, 15.0f, 1.0f},
        {"negative octaves", -1, 15.0f, 1.0f},
        {"zero wavelength", 3, 0.0f, 1.0f},
        {"infinite wavelength", 3, INFINITY, 1.0f},
        {"seed beyond 32 bits", 3, 15.0f, 1e6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(noise->Setup(kTable.bytes, c.octaves, c.wavelength, c.seed, 0.0f, 1.0f, 1.0f));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(log), 1) << log;
        EXPECT_EQ(log.rfind(">? ValueNoise::Setup: ", 0), 0u) << log;
        EXPECT_EQ(noise->Octaves(), 3);
        EXPECT_EQ(noise->Sample(3.1f, -7.2f), before);
    }
}

TEST(ValueNoise, ZeroOctavesIsTheBilinearLattice)
{
    auto noise = MakeNoise(0, 10.0f, 2.5f);
    const int32_t seed = noise->Seed();
    for (const Point p : {Point{0.0f, 0.0f}, Point{3.5f, 7.25f}, Point{-12.5f, 4.0f}, Point{-0.1f, -19.9f}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.z);
        // Floor, not truncation, picks the cell: -0.1 / 10 lies in cell -1 with tx = 0.99. At
        // (3.5, 7.25) the cell is (0, 0), tx = 0.35 and tz = 0.725, so the four weights are
        // 0.17875, 0.09625, 0.25375 and 0.47125, which add up to 1.
        const int32_t x = int32_t(std::floor(p.x / 10.0f));
        const int32_t z = int32_t(std::floor(p.z / 10.0f));
        const double tx = p.x / 10.0 - x;
        const double tz = p.z / 10.0 - z;
        const double expected = Lattice(seed, x, z) * (1 - tx) * (1 - tz) + Lattice(seed, x + 1, z) * tx * (1 - tz) +
                                Lattice(seed, x + 1, z + 1) * tx * tz + Lattice(seed, x, z + 1) * (1 - tx) * tz;
        EXPECT_NEAR(noise->Sample(p.x, p.z), expected, 1e-5);
    }
}

TEST(ValueNoise, OneLevelDisplacesEdgeMidpointsAndTheCentre)
{
    // One octave: the fine cell is half the coarse one; coarse cell (-1, 2) of wavelength 8.
    const float low = 0.1f;
    const float high = 0.6f;
    auto noise = MakeNoise(1, 8.0f, 4.0f, low, high, 0.75f);
    const int32_t seed = noise->Seed();
    // The corners run round the cell from (-8, 16): c0 and c1 end the south edge, c2 and c3 the
    // north one, so c0 to c2 and c1 to c3 are the diagonals used for the centre.
    const double c0 = Lattice(seed, -1, 2);
    const double c1 = Lattice(seed, 0, 2);
    const double c2 = Lattice(seed, 0, 3);
    const double c3 = Lattice(seed, -1, 3);
    const ValueNoise::OctaveRecord& record = noise->Record(0);
    // Gives an offset from -127.5 to 127.5. Unlike Lattice, the hash adds no seed and takes its
    // byte from bits 8 to 15.
    auto random = [&](int32_t px, int32_t pz) {
        const uint32_t h = uint32_t(px) * uint32_t(noise->HashStepX()) + uint32_t(pz) * uint32_t(noise->HashStepZ());
        return kTable.bytes[(h >> 8) & 255] - 127.5;
    };
    // South edge midpoint at fine lattice (-1, 4), world (-4, 16).
    const double m = (c0 + c1) / 2;
    // The displacement grows with the edge's own difference d = |c0 - c1|: the largest offset
    // times d / 510 is 127.5 x d / 510 = d / 4, to which the base and slope terms add their part.
    const double south = m + random(-1, 4) * (record.edgeBase + std::fabs(c0 - c1) / 510 + record.edgeSlope * m);
    EXPECT_NEAR(noise->Sample(-4.0f, 16.0f), south, 1e-5);
    // Centre at fine lattice (-1, 5), world (-4, 20).
    const double s = c0 + c1 + c2 + c3;
    const double centre =
        (s + random(-1, 5) * (record.centreBase + (std::fabs(c2 - c0) + std::fabs(c3 - c1)) / 255 + record.centreSlope * s)) / 4;
    EXPECT_NEAR(noise->Sample(-4.0f, 20.0f), centre, 1e-5);
    // Coarse corners are kept through the refinement.
    EXPECT_NEAR(noise->Sample(-8.0f, 16.0f), c0, 1e-6);
}

TEST(ValueNoise, NegativeCoordinatesFloorAndShiftArithmetically)
{
    auto noise = MakeNoise(3, 15.0f);
    const float fine = noise->FineSize();
    // Half a cell below zero floors to key -1, where truncation would give 0. The shift by three
    // octaves to the coarse cell must keep the sign too: -1 >> 3 is -1, while -1 / 8 is 0.
    noise->Sample(-0.5f * fine, 0.25f);
    EXPECT_EQ(noise->CurrentCell().keyX, -1);
    EXPECT_FLOAT_EQ(noise->CurrentCell().x0, -fine);
    // Fine cell -1 lies in coarse cell -1, whose corner (-1, 0) is the lattice value at x = -15.
    EXPECT_NEAR(noise->Sample(-15.0f, 0.0f), Lattice(noise->Seed(), -1, 0), 1e-6);
}

TEST(ValueNoise, ValuesDoNotDependOnQueryOrderOrOnHeldCells)
{
    const std::vector<Point> points = ScatteredPoints();
    auto forward = MakeNoise();
    const std::vector<float> expected = SampleAll(*forward, points);
    std::vector<size_t> order(points.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The order that shuffle gives is up to the standard library; the test holds for any
    // permutation, since each value is compared by its point's index.
    std::shuffle(order.begin(), order.end(), std::mt19937(9));
    auto other = MakeNoise();
    for (const size_t i : order)
        EXPECT_EQ(other->Sample(points[i].x, points[i].z), expected[i]) << points[i].x << "," << points[i].z;
    // Asked again, each from whatever cell is current.
    EXPECT_EQ(SampleAll(*other, points), expected);
    // A generator that holds finished cells answers the same: the second pass mostly from held
    // cells, while the kept path stays that of the last cell it refined.
    auto held = MakeNoise();
    held->HoldFinishedCells();
    for (int pass = 0; pass < 2; ++pass) {
        for (const size_t i : order)
            ASSERT_EQ(held->Sample(points[i].x, points[i].z), expected[i])
                << pass << ": " << points[i].x << "," << points[i].z;
    }
    held->ResetCache();
    EXPECT_EQ(SampleAll(*held, points), expected);
}

TEST(ValueNoise, GeneratorsAskedInPairsAnswerAsTheyDoAlone)
{
    // A deep and a shallow generator, each paired at its own point and with itself, so that
    // either one may refine while the other's cell is current, cached or held.
    const std::vector<Point> points = ScatteredPoints();
    auto deep = MakeNoise(5, 64.0f, 7.0f, 0.2f, 0.9f, 1.0f);
    auto shallow = MakeNoise();
    const std::vector<float> deepValues = SampleAll(*deep, points);
    const std::vector<float> shallowValues = SampleAll(*shallow, points);
    auto a = MakeNoise(5, 64.0f, 7.0f, 0.2f, 0.9f, 1.0f);
    auto b = MakeNoise();
    b->HoldFinishedCells();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& p = points[i];
            // The stride of 7 moves the second point away from the first: i = 10 goes with point
            // 70, and i = 61 wraps round the 420 points to point 7.
            const Point& q = points[(i * 7) % points.size()];
            float va = 0.0f;
            float vb = 0.0f;
            ValueNoise::SamplePair(*a, p.x, p.z, va, *b, q.x, q.z, vb);
            ASSERT_EQ(va, deepValues[i]) << pass << ": " << i;
            ASSERT_EQ(vb, shallowValues[(i * 7) % points.size()]) << pass << ": " << i;
            // With one generator on both sides, refining for one point must not spoil the other.
            // The outputs are swapped here: vb belongs to p and va to q.
            ValueNoise::SamplePair(*b, p.x, p.z, vb, *b, q.x, q.z, va);
            ASSERT_EQ(vb, shallowValues[i]) << pass << ": " << i;
            ASSERT_EQ(va, shallowValues[(i * 7) % points.size()]) << pass << ": " << i;
        }
    }
}

// Every bit of the values pinned, for generators with and without slope terms (equal low and
// high), deep and shallow, at the edge of the amplitudes whose zero slope terms are left out and
// with negative ones, over a camera's ground and points far across the map.
TEST(ValueNoise, ValuesGiveTheStoredDigests)
{
    struct Case {
        const char* name;
        int32_t octaves;
        float wavelength;
        float seed;
        float low;
        float high;
        float gain;
        uint64_t digest;
    };
    const Case cases[] = {
        {"first detail", 3, 15.0f, 11.324f, 0.025f, 0.15f, 0.5f, 0x199F9E1B54C8375Eull},
        {"second detail", 1, 4.7f, 10.324f, 0.025f, 0.15f, 0.5f, 0x848AF4AACFE0CD4Eull},
        {"wide rocks", 6, 20000.0f, 95.99233f, 0.3f, 0.3f, 5.0f, 0x36BC4E6698F78FDEull},
        {"deep, equal amplitudes", 12, 4000.0f, 3.0f, 0.2f, 0.2f, 1.0f, 0x69160FBFCD82A8F0ull},
        {"sloped", 5, 64.0f, 7.0f, 0.2f, 0.9f, 1.0f, 0x89B4D9AF4A2439Aull},
        {"largest plain gain", 4, 100.0f, 2.0f, 0.5f, 0.5f, 1000000.0f, 0x6EB58689B818CEFCull},
        {"beyond the plain gain", 4, 100.0f, 2.0f, 0.5f, 0.5f, 2000000.0f, 0x94634388885D7B0Cull},
        {"negative", 4, 100.0f, 2.0f, -0.5f, -0.5f, -3.0f, 0x41F9AAD11D7748EAull},
        {"no octaves", 0, 10.0f, 2.5f, 0.1f, 0.6f, 0.75f, 0x60A086DC76245806ull},
    };
    std::vector<Point> points;
    // A 64 by 64 grid, slightly skewed, since each step in z also moves x by 0.03: i = 65 gives x
    // = -40 + 0.5 + 0.03 = -39.47 and z = 1.3 - 15 = -13.7.
    for (int i = 0; i < 4096; ++i)
        points.push_back({-40.0f + 0.5f * float(i / 64) + 0.03f * float(i % 64), 1.3f * float(i % 64) - 15.0f});
    std::mt19937 random(11);
    // The digests cover these points in this order, so a change of seed, range or count calls for
    // new digests in the table above.
    std::uniform_real_distribution<float> far(-60000.0f, 60000.0f);
    for (int i = 0; i < 4096; ++i)
        points.push_back({far(random), far(random)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto noise = MakeNoise(c.octaves, c.wavelength, c.seed, c.low, c.high, c.gain);
        BitsDigest digest;
        for (const Point& p : points)
            digest.Add(noise->Sample(p.x, p.z));
        const uint64_t hash = digest.Value();
        EXPECT_EQ(hash, c.digest) << std::hex << "0x" << hash;
    }
}

TEST(ValueNoise, GeneratorsAskedInGroupsAnswerAsTheyDoAlone)
{
    // Deep and shallow generators, with and without slope terms, each at its own point, so that
    // walks of different lengths run side by side while other cells are current, cached or held.
    const std::vector<Point> points = ScatteredPoints();
    struct Set {
        int32_t octaves;
        float wavelength;
        float low;
        float high;
    };
    const Set sets[4] = {{5, 64.0f, 0.2f, 0.9f}, {3, 15.0f, 0.025f, 0.15f}, {6, 200.0f, 0.3f, 0.3f}, {1, 4.7f, 0.3f, 0.3f}};
    std::vector<float> alone[4];
    std::unique_ptr<ValueNoise> grouped[4];
    for (int g = 0; g < 4; ++g) {
        auto noise = MakeNoise(sets[g].octaves, sets[g].wavelength, 7.0f + float(g), sets[g].low, sets[g].high);
        alone[g] = SampleAll(*noise, points);
        grouped[g] = MakeNoise(sets[g].octaves, sets[g].wavelength, 7.0f + float(g), sets[g].low, sets[g].high);
    }
    grouped[1]->HoldFinishedCells();
    const size_t n = points.size();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            // at[g] is the index of the point that generator g is asked for: i = 1 gives 1, 7, 18
            // and 2. The expected answers are then found as alone[generator][point].
            const size_t at[4] = {i, (i * 7) % n, (i * 13 + 5) % n, (i + 1) % n};
            ValueNoise::GroupQuery four[4];
            for (int g = 0; g < 4; ++g)
                four[g] = {grouped[g].get(), points[at[g]].x, points[at[g]].z};
            ValueNoise::SampleGroup(four);
            for (int g = 0; g < 4; ++g)
                ASSERT_EQ(four[g].value, alone[g][at[g]]) << pass << ": " << i << " generator " << g;
            ValueNoise::GroupQuery three[3] = {{grouped[2].get(), points[at[0]].x, points[at[0]].z},
                                               {grouped[0].get(), points[at[3]].x, points[at[3]].z},
                                               {grouped[3].get(), points[at[1]].x, points[at[1]].z}};
            ValueNoise::SampleGroup(three);
            ASSERT_EQ(three[0].value, alone[2][at[0]]) << pass << ": " << i;
            ASSERT_EQ(three[1].value, alone[0][at[3]]) << pass << ": " << i;
            ASSERT_EQ(three[2].value, alone[3][at[1]]) << pass << ": " << i;
            // One generator twice in a group keeps its path whole.
            ValueNoise::GroupQuery twice[3] = {{grouped[0].get(), points[at[1]].x, points[at[1]].z},
                                               {grouped[3].get(), points[at[2]].x, points[at[2]].z},
                                               {grouped[0].get(), points[at[2]].x, points[at[2]].z}};
            // Both queries of generator 0 may refine the same records, so running them side by
            // side without care would mix the corners of two paths.
            ValueNoise::SampleGroup(twice);
            ASSERT_EQ(twice[0].value, alone[0][at[1]]) << pass << ": " << i;
            ASSERT_EQ(twice[1].value, alone[3][at[2]]) << pass << ": " << i;
            ASSERT_EQ(twice[2].value, alone[0][at[2]]) << pass << ": " << i;
        }
    }
}

TEST(ValueNoise, CacheResetKeepsTheValues)
{
    const std::vector<Point> points = ScatteredPoints();
    auto noise = MakeNoise();
    const std::vector<float> expected = SampleAll(*noise, points);
    noise->ResetCache();
    EXPECT_EQ(SampleAll(*noise, points), expected);
    // This reaches the generator through the shared registry that it joined in Setup, rather than
    // by a direct call.
    ValueNoiseRegistry::ResetAllSharedCaches();
    EXPECT_EQ(SampleAll(*noise, points), expected);
}

TEST(ValueNoise, UpperBoundOfTheCurrentCellMatchesAFreshGenerator)
{
    // A power-of-two fine size keeps the bound exact.
    auto walked = MakeNoise(3, 16.0f);
    const float fine = walked->FineSize();
    // The fine size is 16 / 8 = 2, so this samples (5, 7) and makes cell 2 current, with x1 = 6.
    walked->Sample(2.5f * fine, 3.5f * fine);
    const float upper = walked->CurrentCell().x1;
    // x = 6 is still answered by cell 2, so the current cell includes its upper bound, whereas a
    // generator without a current cell floors 6 / 2 to cell 3. The two cells interpolate
    // separately, hence the tolerance in the last check.
    const float fromCell = walked->Sample(upper, 3.5f * fine);
    EXPECT_EQ(walked->CurrentCell().keyX, 2);
    auto fresh = MakeNoise(3, 16.0f);
    const float fromNext = fresh->Sample(upper, 3.5f * fine);
    EXPECT_EQ(fresh->CurrentCell().keyX, 3);
    EXPECT_NEAR(fromCell, fromNext, 1e-5);
}

TEST(ValueNoise, FieldIsContinuousAcrossFineCells)
{
    auto noise = MakeNoise(5, 64.0f, 7.0f, 0.2f, 0.9f, 1.0f);
    const float fine = noise->FineSize();
    // The edges lie 64 / 32 = 2 units apart, from -140 to 138, and every 32nd is also the edge of
    // a coarse cell. The two samples are 0.002 apart, a thousandth of a cell, so the tolerance
    // leaves room for the slope but not for a visible step.
    for (int j = -70; j < 70; ++j) {
        const float edge = float(j) * fine;
        const float left = noise->Sample(edge - 1e-3f, 0.37f * fine);
        const float right = noise->Sample(edge + 1e-3f, 0.37f * fine);
        EXPECT_NEAR(left, right, 5e-3) << j;
    }
}

TEST(ValueNoise, UnsetGeneratorSamplesZero)
{
    auto noise = std::make_unique<ValueNoise>();
    EXPECT_EQ(noise->Sample(4.0f, 5.0f), 0.0f);
    auto released = MakeNoise();
    released->Release();
    EXPECT_EQ(released->Sample(4.0f, 5.0f), 0.0f);
}

TEST(ValueNoise, FarPointsAreAnsweredWithoutOverflow)
{
    auto noise = MakeNoise();
    // 1e12 / 1.875 is about 5.3e11 cells, more than a 32-bit key can hold; 3e9 / 1.875 = 1.6e9
    // still fits, although the coordinate itself does not.
    for (const float x : {1e12f, -1e12f, 3e9f})
        EXPECT_TRUE(std::isfinite(noise->Sample(x, -x))) << x;
    // No value is expected for NaN, only that the call returns.
    noise->Sample(NAN, 1.0f);
}

namespace {

bool SameEntry(const ValueNoise::CornerEntry& a, const ValueNoise::CornerEntry& b)
{
    // Comparing bytes tells 0.0 from -0.0 and lets a NaN match itself; padding bytes, if there are
    // any, count as well.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Everything a later query reads: the current cell, the corner cache, the held cells and the kept
// path, bit for bit.
void ExpectSameState(const ValueNoise& alone, const ValueNoise& lanes)
{
    ASSERT_EQ(alone.CurrentIndex(), lanes.CurrentIndex());
    ASSERT_TRUE(SameEntry(alone.CurrentCell(), lanes.CurrentCell()));
    for (int i = 0; i < ValueNoise::kCornerEntries; ++i)
        ASSERT_TRUE(SameEntry(alone.CacheEntry(i), lanes.CacheEntry(i))) << "entry " << i;
    // HeldEntry(0) is null for a generator that holds no cells, which ends the loop at once. The
    // condition looks at alone only, so both generators must be in the same mode.
    for (int i = 0; i < ValueNoise::kHeldEntries && alone.HeldEntry(0); ++i)
        ASSERT_TRUE(SameEntry(*alone.HeldEntry(i), *lanes.HeldEntry(i))) << "held " << i;
    for (int r = 0; r <= alone.Octaves(); ++r)
        ASSERT_EQ(std::memcmp(alone.Record(r).corners, lanes.Record(r).corners, sizeof alone.Record(r).corners), 0)
            << "level " << r;
}

// Points in the orders that give the lanes their cases: scattered cells, runs along one row (the
// last point's cell, shared cells, walks that start at different levels of the kept path), cells
// that share a corner-cache entry and points on cell bounds.
std::vector<Point> LanePoints()
{
    std::vector<Point> points = ScatteredPoints();
    // Steps of 0.37 put about five points in each fine cell of 1.875, and z stays between 3.1 and
    // 3.4, inside one row.
    for (int i = 0; i < 300; ++i)
        points.push_back({-12.0f + 0.37f * float(i), 3.1f + 0.05f * float(i % 7)});
    for (int i = 0; i < 40; ++i)
        points.push_back({0.3f + 64 * 1.875f * float(i % 3), 0.4f + 8 * 1.875f * float((i / 3) % 3)});
    // Multiples of 1.875 are exact in a float and fall right on the bounds, where the current cell
    // and a floored key can name different cells.
    for (int i = 0; i < 40; ++i)
        points.push_back({1.875f * float(i % 9), 3.75f * float(i / 9)});
    points.push_back({NAN, 2.0f});
    points.push_back({1e12f, -3e9f});
    return points;
}

} // namespace

TEST(ValueNoise, PointsAskedInLanesAnswerAsOneByOne)
{
    struct Case {
        const char* name;
        int32_t octaves;
        float wavelength;
        float low;
        float high;
        bool held;
    };
    const Case cases[] = {
        {"first detail", 3, 15.0f, 0.025f, 0.15f, false}, {"first detail, held", 3, 15.0f, 0.025f, 0.15f, true},
        {"deep, sloped", 5, 64.0f, 0.2f, 0.9f, false},   {"no slope terms", 6, 200.0f, 0.3f, 0.3f, false},
        {"shallow, held", 2, 15.0f, 0.3f, 0.3f, true},   {"no octaves", 0, 10.0f, 0.1f, 0.6f, false},
    };
    const std::vector<Point> points = LanePoints();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alone = MakeNoise(c.octaves, c.wavelength, 7.0f, c.low, c.high);
        auto lanes = MakeNoise(c.octaves, c.wavelength, 7.0f, c.low, c.high);
        if (c.held) {
            alone->HoldFinishedCells();
            lanes->HoldFinishedCells();
        }
        // Two passes, the second from cached and held cells, in batches of 1 to 11 points.
        for (int pass = 0; pass < 2; ++pass) {
            size_t at = 0;
            // The size runs from 1 to 11 and starts over. The second pass starts at 2, so its
            // batches are cut at other points than those of the first, and min shortens the last
            // one to what is left.
            for (int n = 1 + pass; at < points.size(); n = n % 11 + 1) {
                const int count = int(std::min<size_t>(size_t(n), points.size() - at));
                float x[11];
                float z[11];
                float values[11];
                for (int i = 0; i < count; ++i) {
                    x[i] = points[at + size_t(i)].x;
                    z[i] = points[at + size_t(i)].z;
                }
                lanes->SampleLanes(x, z, values, count);
                for (int i = 0; i < count; ++i) {
                    // By the end of this loop both generators have seen the same points in the
                    // same order, which the comparison of their states after it relies on.
                    const float expected = alone->Sample(x[i], z[i]);
                    // Compared as bits because a NaN does not equal itself as a float, and -0.0
                    // would pass for 0.0.
                    ASSERT_EQ(std::bit_cast<uint32_t>(values[i]), std::bit_cast<uint32_t>(expected))
                        << pass << ": point " << at + size_t(i) << " of a batch of " << count;
                }
                ExpectSameState(*alone, *lanes);
                // A failed ASSERT inside ExpectSameState returns only from that function, so the
                // test has to stop itself here.
                if (HasFatalFailure())
                    return;
                at += size_t(count);
            }
        }
    }
}

TEST(ValueNoise, UnsetGeneratorAnswersZeroInLanes)
{
    ValueNoise unset;
    const float x[3] = {4.0f, -7.5f, 1e9f};
    const float z[3] = {5.0f, 2.0f, -3.0f};
    // The values start as ones so that an answer left unwritten would show.
    float values[3] = {1.0f, 1.0f, 1.0f};
    unset.SampleLanes(x, z, values, 3);
    for (const float v : values)
        EXPECT_EQ(v, 0.0f);
}
