/*
 * Checks a machine that turns a grid of height samples into a smooth B-spline surface in world
 * coordinates, with normals and a search for the highest raw sample. A world point is scaled and
 * shifted onto the grid, the patch of its cell is kept in a cache, and cells beyond the grid are
 * answered by reflected ones. Results are held against a direct double-precision spline, finite
 * differences, a stored digest and a second machine, so that neither the cache nor the block form
 * may change an answer.
 */
#include "worldgen/terrain/FractalMachine.h"

#include "tests/support/BitsDigest.h"
#include "tests/worldgen/terrain/NoiseImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The four cubic B-spline weights for t from 0 to 1. They add up to 1, and at t = 0 they are 1/6,
// 4/6, 1/6 and 0, so the surface smooths the samples and need not pass through them.
double W0(double t) { return (1 - t) * (1 - t) * (1 - t) / 6; }
double W1(double t) { return (3 * t * t * t - 6 * t * t + 4) / 6; }
double W2(double t) { return (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6; }
double W3(double t) { return t * t * t / 6; }
double Weight(int a, double t) { return a == 0 ? W0(t) : a == 1 ? W1(t) : a == 2 ? W2(t) : W3(t); }

// The B-spline surface over the 4 x 4 samples around cell (cx, cz), optionally read backwards.
double Spline(const TestImage& image, int32_t cx, int32_t cz, double dx, double dz, bool reverseX = false,
              bool reverseZ = false)
{
    double sum = 0;
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            // Columns run from cx - 1 to cx + 2. Reversing changes which weight they get: for cx =
            // 3 the first weight goes to column 5 instead of column 2, while the fraction dx stays
            // as it is.
            const int32_t column = cx - 1 + (reverseX ? 3 - b : b);
            const int32_t row = cz - 1 + (reverseZ ? 3 - a : a);
            sum += Weight(a, dz) * Weight(b, dx) * image.Value(column, row);
        }
    }
    return sum;
}

// Machines are large: tests keep them on the heap.
struct Bound {
    TestImage image;
    std::unique_ptr<FractalMachine> machine = std::make_unique<FractalMachine>();
    float scale = 1.0f;

    explicit Bound(TestImage from, float s = 1.0f) : image(std::move(from)), scale(s)
    {
        EXPECT_TRUE(image.Bind(*machine, scale));
    }

    // The world x of grid coordinate u.
    float WorldX(float u) const { return (u - float(image.layout.width) / 2) / scale; }
    // The grid's middle is world zero here too: with 16 rows and scale 0.5, row 5 lies at (5 - 8)
    // / 0.5 = -6.
    float WorldZ(float v) const { return (v - float(image.layout.height) / 2) / scale; }
};

int CountLines(const std::string& text)
{
    int lines = 0;
    for (const char c : text)
        lines += c == '\n';
    return lines;
}

} // namespace

TEST(FractalMachine, EvaluatesTheBSplineSurfaceOfItsSamples)
{
    for (const uint8_t format : {uint8_t{1}, uint8_t{6}}) {
        SCOPED_TRACE(int(format));
        Bound bound(MakeRandomImage(32, 24, format, 7 + format));
        std::mt19937 random(3);
        // Ends at width - 3, as v ends at height - 3, because cells from there on are reflected
        // and the plain spline would not match them.
        std::uniform_real_distribution<float> u(1.0f, 29.0f);
        std::uniform_real_distribution<float> v(1.0f, 21.0f);
        for (int i = 0; i < 500; ++i) {
            const float gu = u(random);
            const float gv = v(random);
            const int32_t cx = int32_t(std::floor(gu));
            const int32_t cz = int32_t(std::floor(gv));
            const double expected = Spline(bound.image, cx, cz, gu - cx, gv - cz);
            EXPECT_NEAR(bound.machine->Evaluate(bound.WorldX(gu), bound.WorldZ(gv)), expected, 2e-3) << gu << "," << gv;
        }
    }
}

TEST(FractalMachine, NormalFollowsTheWorldSlope)
{
    // The world's scale: a 64-sample image over 140,000 units, heights up to 4000.
    const float scale = 64.0f / 140000.0f;
    Bound bound(MakeRandomImage(64, 64, 3, 11, 4000), scale);
    FractalMachine& machine = *bound.machine;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-60000.0f, 60000.0f);
    // The step of the central differences. Samples are 140000 / 64 = 2187.5 units apart, so 4
    // units stay close to the tangent, yet are far larger than the float rounding of a position
    // near 60000.
    const float h = 4.0f;
    for (int i = 0; i < 200; ++i) {
        const float x = coordinate(random);
        const float z = coordinate(random);
        Vec3f normal;
        const float value = machine.EvaluateWithNormal(x, z, normal);
        EXPECT_EQ(value, machine.Evaluate(x, z));
        const float ddx = (machine.Evaluate(x + h, z) - machine.Evaluate(x - h, z)) / (2 * h);
        const float ddz = (machine.Evaluate(x, z + h) - machine.Evaluate(x, z - h)) / (2 * h);
        // For a height field y = f(x, z) the upward normal is (-df/dx, 1, -df/dz) before it is
        // brought to length 1.
        Vec3f expected(-ddx, 1.0f, -ddz);
        expected.Normalize();
        EXPECT_NEAR(normal.x, expected.x, 2e-3) << x << "," << z;
        EXPECT_NEAR(normal.y, expected.y, 2e-3);
        EXPECT_NEAR(normal.z, expected.z, 2e-3);
        EXPECT_NEAR(normal.Length(), 1.0f, 1e-5);
    }
}

TEST(FractalMachine, PointOnAGridLineUsesTheCellToItsRight)
{
    Bound bound(MakeRandomImage(16, 16, 1, 4));
    // Two cells meet on a grid line, and the surface has the same value from both, so the entry's
    // keys are what show which one was used.
    const float value = bound.machine->Evaluate(bound.WorldX(10.0f), bound.WorldZ(6.0f));
    const FractalMachine::PatchEntry& entry = bound.machine->EntryFor(10);
    EXPECT_EQ(entry.keyX, 10);
    EXPECT_EQ(entry.keyZ, 6);
    EXPECT_NEAR(value, Spline(bound.image, 10, 6, 0.0, 0.0), 1e-3);
}

TEST(FractalMachine, NegativeGridCoordinatesFloorIntoTheLastCacheEntry)
{
    Bound bound(MakeRandomImage(16, 16, 1, 5));
    FractalMachine& machine = *bound.machine;
    // Puts cell 63 into entry 63 first, so that the next call has to replace a filled entry.
    machine.Evaluate(bound.WorldX(63.5f), bound.WorldZ(6.5f));
    ASSERT_EQ(machine.EntryFor(63).keyX, 63);
    // u = -0.25: cell -1 at dx 0.75, cached where cell 63 was; cell -1 reflects onto cell 3.
    const float value = machine.Evaluate(bound.WorldX(-0.25f), bound.WorldZ(6.5f));
    EXPECT_EQ(machine.EntryFor(63).keyX, -1);
    EXPECT_NEAR(value, Spline(bound.image, 3, 6, 0.75, 0.5, true), 1e-3);
}

TEST(FractalMachine, OutsideTheGridReadsReflectedCells)
{
    // In the cases here a cell c below the grid reads cell 2 - c, and one past a bound reads twice
    // the bound minus c: -3 gives 5, 15 gives 2 x 13 - 15 = 11, and row 11 gives 2 x 9 - 11 = 7.
    Bound bound(MakeRandomImage(16, 12, 6, 6));
    FractalMachine& machine = *bound.machine;
    // Three cells left of the grid: cell 5, each row reversed.
    EXPECT_NEAR(machine.Evaluate(bound.WorldX(-3.0f + 0.3f), bound.WorldZ(4.6f)),
                Spline(bound.image, 5, 4, 0.3, 0.6, true, false), 1e-3);
    // Beyond the column bound 13 and the row bound 9: cells 11 and 7, both reversed.
    EXPECT_NEAR(machine.Evaluate(bound.WorldX(15.2f), bound.WorldZ(11.9f)),
                Spline(bound.image, 11, 7, 0.2f, 0.9f, true, true), 1e-3);
}

TEST(FractalMachine, RowAndColumnWalksGiveIdenticalValues)
{
    const TestImage image = MakeRandomImage(128, 128, 6, 8);
    // Two machines, so that patches are built and replaced in different orders; a value that
    // depended on what the cache held before would differ.
    Bound byRows(image);
    Bound byColumns(image);
    const int steps = 90;
    std::vector<float> rowValues;
    std::vector<float> columnValues(steps * steps);
    for (int j = 0; j < steps; ++j) {
        for (int i = 0; i < steps; ++i)
            rowValues.push_back(byRows.machine->Evaluate(byRows.WorldX(0.7f * i), byRows.WorldZ(0.7f * j)));
    }
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < steps; ++j)
            columnValues[size_t(j * steps + i)] =
                byColumns.machine->Evaluate(byColumns.WorldX(0.7f * i), byColumns.WorldZ(0.7f * j));
    }
    EXPECT_EQ(rowValues, columnValues);
}

// Values and normals pinned bit for bit: a faster evaluation must round every step as this one
// does, inside the grid and in its reflections, with a height scale and a world scale that are not 1.
TEST(FractalMachine, ValuesAndNormalsGiveTheStoredDigest)
{
    const TestImage image = MakeRandomImage(64, 48, 6, 21);
    NoiseImage header;
    auto held = std::make_unique<FractalMachine>();
    FractalMachine& machine = *held;
    ASSERT_TRUE(NoiseImage::Read(image.bytes.data(), image.bytes.size(), "digest image", header));
    ASSERT_TRUE(header.Bind(machine, 0.37f, 0.013f, image.layout.format));
    std::mt19937 random(5);
    // At 0.37 grid units per world unit, 300 is 111 grid units from the middle, far past the edges
    // of a 64 x 48 grid, so many points fall in reflections.
    std::uniform_real_distribution<float> coordinate(-300.0f, 300.0f);
    BitsDigest digest;
    for (int i = 0; i < 8192; ++i) {
        // Drawn in separate statements because C++ does not fix the order in which function
        // arguments are evaluated, and swapped draws would change the digest.
        const float x = coordinate(random);
        const float z = coordinate(random);
        Vec3f normal;
        digest.Add(machine.EvaluateWithNormal(x, z, normal));
        digest.Add(normal.x);
        digest.Add(normal.y);
        digest.Add(normal.z);
        digest.Add(machine.Evaluate(z, x));
    }
    const uint64_t hash = digest.Value();
    EXPECT_EQ(hash, 0x12950BA9821B3CD0ull) << std::hex << "0x" << hash;
}

// The block form against EvaluateWithNormal point by point on a twin machine: value and normal
// bits, and every patch entry after each batch. The points revisit cells, share cache entries with
// other rows, lie in reflections, far out and on NaN; batches of 1 to 11 cross the block size.
TEST(FractalMachine, PointsAskedAsABlockAnswerAsOneByOne)
{
    const TestImage image = MakeRandomImage(64, 48, 6, 21);
    NoiseImage header;
    ASSERT_TRUE(NoiseImage::Read(image.bytes.data(), image.bytes.size(), "block image", header));
    auto block = std::make_unique<FractalMachine>();
    auto single = std::make_unique<FractalMachine>();
    ASSERT_TRUE(header.Bind(*block, 0.37f, 0.013f, image.layout.format));
    ASSERT_TRUE(header.Bind(*single, 0.37f, 0.013f, image.layout.format));
    std::mt19937 random(8);
    std::uniform_real_distribution<float> coordinate(-300.0f, 300.0f);
    std::vector<Vec3f> points;
    for (int i = 0; i < 400; ++i) {
        const float x = coordinate(random);
        const float z = coordinate(random);
        points.emplace_back(x, 0.0f, z);
        if (i % 5 == 0)
            points.emplace_back(x + 0.5f, 0.0f, z);            // the same cell again
        // 64 / 0.37 world units are 64 rows, so the column stays the same while the row key
        // differs.
        if (i % 7 == 0)
            points.emplace_back(x, 0.0f, z + 64.0f / 0.37f);   // the same entry, another row
    }
    for (const float odd : {0.0f, -0.0f, 5e4f, -3e9f, 1e30f, NAN})
        points.emplace_back(odd, 0.0f, 0.5f);
    auto entriesMatch = [&] {
        for (int e = 0; e < FractalMachine::kPatchCount; ++e) {
            const FractalMachine::PatchEntry& a = block->EntryFor(e);
            const FractalMachine::PatchEntry& b = single->EntryFor(e);
            // memcmp compares the coefficients as bits, so NaN ones can still match.
            if (a.keyX != b.keyX || a.keyZ != b.keyZ || std::memcmp(a.c, b.c, sizeof a.c) != 0)
                return false;
        }
        return true;
    };
    size_t at = 0;
    // Batch sizes run from 1 to 11 and start again, since 11 % 11 + 1 is 1; the last batch is cut
    // to the points left.
    for (int n = 1; at < points.size(); n = n % 11 + 1) {
        const int count = std::min(n, int(points.size() - at));
        float values[11];
        Vec3f normals[11];
        block->EvaluateWithNormals(points.data() + at, count, values, normals);
        for (int i = 0; i < count; ++i) {
            const Vec3f& p = points[at + size_t(i)];
            Vec3f normal;
            // The twin is asked in the same order, because which patch an entry holds after the
            // batch depends on the cell that used it last.
            const float value = single->EvaluateWithNormal(p.x, p.z, normal);
            ASSERT_EQ(std::bit_cast<uint32_t>(values[i]), std::bit_cast<uint32_t>(value)) << p.x << " " << p.z;
            ASSERT_EQ(std::bit_cast<uint32_t>(normals[i].x), std::bit_cast<uint32_t>(normal.x));
            ASSERT_EQ(std::bit_cast<uint32_t>(normals[i].y), std::bit_cast<uint32_t>(normal.y));
            ASSERT_EQ(std::bit_cast<uint32_t>(normals[i].z), std::bit_cast<uint32_t>(normal.z));
        }
        ASSERT_TRUE(entriesMatch()) << "after the batch at " << at;
        at += size_t(count);
    }
}

TEST(FractalMachine, HeightScaleMultipliesTheField)
{
    const TestImage image = MakeRandomImage(16, 16, 1, 9);
    auto plain = std::make_unique<FractalMachine>();
    auto scaled = std::make_unique<FractalMachine>();
    NoiseImage header;
    ASSERT_TRUE(NoiseImage::Read(image.bytes.data(), image.bytes.size(), "image", header));
    ASSERT_TRUE(header.Bind(*plain, 0.5f, 1.0f, 1));
    ASSERT_TRUE(header.Bind(*scaled, 0.5f, 2.5f, 1));
    // Near, not equal: scaling a finished result and scaling inside the evaluation may round
    // differently.
    EXPECT_NEAR(scaled->Evaluate(3.3f, -2.1f), 2.5f * plain->Evaluate(3.3f, -2.1f), 1e-3);
}

TEST(FractalMachine, FindsTheHighestSampleOfARectangle)
{
    // A single peak of 200 at column 9, row 5 over a floor of whole random values below 100.
    for (const uint8_t format : {uint8_t{1}, uint8_t{2}, uint8_t{5}, uint8_t{6}}) {
        SCOPED_TRACE(int(format));
        std::mt19937 random(format);
        const TestImage image = MakeImage(16, 16, format, [&](int32_t x, int32_t z) {
            return x == 9 && z == 5 ? 200.0f : float(random() % 100);
        });
        Bound bound(image, 0.5f);
        Vec3f at;
        // The search returns the raw sample and not the smoothed surface. At this point the
        // surface gives the peak a weight of only 4/9, so it reaches at most 200 x 4/9 + 99 x 5/9,
        // about 144.
        const float best = bound.machine->FindHighestSample(bound.WorldX(6.0f), bound.WorldZ(4.0f),
                                                            bound.WorldX(11.0f), bound.WorldZ(7.0f), at);
        EXPECT_EQ(best, 200.0f);
        EXPECT_FLOAT_EQ(at.x, bound.WorldX(9.0f));
        EXPECT_FLOAT_EQ(at.y, 200.0f);
        EXPECT_FLOAT_EQ(at.z, bound.WorldZ(5.0f));
    }
}

TEST(FractalMachine, EmptyRectangleGivesZeroAtTheGridCorner)
{
    Bound bound(MakeRandomImage(16, 12, 6, 10), 0.25f);
    Vec3f at(9.0f, 9.0f, 9.0f);
    // The first corner lies to the right of the second, so no sample is inside. The point is then
    // the world position of grid corner (0, 0), here x = -32 and z = -24, and the preset 9s must
    // be overwritten.
    EXPECT_EQ(bound.machine->FindHighestSample(10.0f, 0.0f, -10.0f, 0.0f, at), 0.0f);
    EXPECT_FLOAT_EQ(at.x, (0.0f - 8.0f) / 0.25f);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_FLOAT_EQ(at.z, (0.0f - 6.0f) / 0.25f);
}

TEST(FractalMachine, FarRectanglesStayInsideTheGrid)
{
    Bound bound(MakeRandomImage(16, 16, 1, 12));
    Vec3f at;
    // The rectangle reaches about a billion cells past the grid on all four sides, so the search
    // has to be cut down to the 16 x 16 samples.
    const float best = bound.machine->FindHighestSample(-1e9f, -1e9f, 1e9f, 1e9f, at);
    EXPECT_GE(best, 0.0f);
    EXPECT_LE(best, 255.0f);
}

TEST(FractalMachine, UnboundMachineEvaluatesToZero)
{
    auto machine = std::make_unique<FractalMachine>();
    Vec3f normal;
    Vec3f at(1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(machine->IsValid());
    EXPECT_EQ(machine->Evaluate(12.0f, -5.0f), 0.0f);
    EXPECT_EQ(machine->EvaluateWithNormal(12.0f, -5.0f, normal), 0.0f);
    EXPECT_EQ(normal.y, 1.0f);
    const Vec3f points[2] = {{12.0f, 0.0f, -5.0f}, {3.0f, 0.0f, 4.0f}};
    // Starts at 1, so that the zero checked below must have been written by the call.
    float values[2] = {1.0f, 1.0f};
    Vec3f normals[2];
    machine->EvaluateWithNormals(points, 2, values, normals);
    EXPECT_EQ(values[1], 0.0f);
    EXPECT_EQ(normals[1].y, 1.0f);
    EXPECT_EQ(machine->FindHighestSample(-1.0f, -1.0f, 1.0f, 1.0f, at), 0.0f);
    EXPECT_EQ(at.x, 0.0f);
}

TEST(FractalMachine, RefusedImageLeavesTheMachineInvalidWithOneLogLine)
{
    Bound bound(MakeRandomImage(8, 8, 6, 13));
    FractalMachine& machine = *bound.machine;
    ASSERT_TRUE(machine.IsValid());
    NoiseImage header;
    ASSERT_TRUE(NoiseImage::Read(bound.image.bytes.data(), bound.image.bytes.size(), "image", header));
    struct Case { const char* what; size_t bytes; float scale; int32_t side; };
    const Case cases[] = {
        {"samples cut short", header.sampleBytes - 2, 1.0f, 8},
        {"scale zero", header.sampleBytes, 0.0f, 8},
        {"side not a multiple of 4", header.sampleBytes, 1.0f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bound anew for each case, so that the refused Init has a valid state to clear and not
        // one already invalid from the case before.
        ASSERT_TRUE(bound.image.Bind(machine));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(machine.Init(header.samples, c.bytes, 0, c.side, 8, c.scale, 1.0f, 6));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(log), 1) << log;
        EXPECT_EQ(log.rfind(">? FractalMachine: ", 0), 0u) << log;
        EXPECT_FALSE(machine.IsValid());
        EXPECT_EQ(machine.Evaluate(0.5f, 0.5f), 0.0f);
    }
}

TEST(FractalMachine, FarAndOddPointsAreAnsweredWithoutOverflow)
{
    Bound bound(MakeRandomImage(16, 16, 6, 14));
    // 3e9 is beyond the largest 32-bit integer, 2147483647, and converting such a float directly
    // to int32_t is undefined in C++, so these points cannot simply be floored into a cell number.
    for (const float x : {3e9f, -3e9f})
        EXPECT_TRUE(std::isfinite(bound.machine->Evaluate(x, 0.5f))) << x;
    bound.machine->Evaluate(1e30f, -1e30f);
    EXPECT_TRUE(std::isnan(bound.machine->Evaluate(NAN, 0.5f)));
}
