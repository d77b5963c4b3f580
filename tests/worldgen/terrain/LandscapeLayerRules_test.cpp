// The landscape's layer rules over 25 x 25 patches of the sample generated world, against the
// per-point evaluators at the same snapped points; their shaping steps; the height with a memo
// record; the soft ground cover of a packed sample.
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldTool.h"
#include "worldgen/terrain/CoarseCellSample.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/NoiseImage.h"
#include "worldgen/terrain/LandscapeLayerRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using landscaperules::kPatchPoints;

// The sample generated world, its images built from their descriptions, live around the origin;
// a few more layer slots take the humidity image so that every layer rule reads a bound machine.
class SampleWorldLayers : public testing::Test {
protected:
    TempFolder folder;
    WorldToolNodePool nodePool;
    // A NoiseImage points into the bytes it was read from, so these vectors have to outlive
    // whatever samples them. Members are destroyed in reverse order of declaration, so world goes
    // before images.
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;

    // Runs again for each test, so every test gets its own world and caches and may alter them.
    // The order matters: the images are written before the world is loaded beside them, and the
    // extra slots are bound once the world exists. A failed ASSERT here makes gtest skip the test
    // body.
    void SetUp() override
    {
        const std::string source = TestDataDir() + "/../../data/GENWORLD/";
        std::FILE* sink = std::fopen("/dev/null", "w");
        WorldTool tool(sink, sink);
        for (const char* image : {"Base", "Humidity", "Forest", "Occlusion", "Mask",
                                  "WeatherWind", "WeatherFog", "WeatherRain", "WeatherClouds"}) {
            const std::string description = std::string(image) + ".noise.txt";
            folder.Write(description, TempFolder::Read(source + description));
            ASSERT_EQ(tool.Run({"image", folder / description, folder / (std::string(image) + ".noise")}), 0);
        }
        std::fclose(sink);
        folder.Write("world.txt", TempFolder::Read(source + "SampleGenWorld.txt"));
        WorldText text;
        std::string error;
        ASSERT_TRUE(ReadWorldText(folder / "world.txt", text, error)) << error;
        ASSERT_TRUE(LoadWorldOfText(folder / "world.txt", text, Vec3f(0.0f, 0.0f, 0.0f), images, world, error)) << error;
        NoiseImage humidity;
        ASSERT_TRUE(NoiseImage::Read(images[2].data(), images[2].size(), "humidity", humidity));
        for (int slot : {3, 4, 5, 6, 7, 8, 9, 12, 13, 25})
            ASSERT_TRUE(world->BindNoiseImage(slot, humidity));
    }

    GenWorldContext& Context() { return world->ThreadContext(); }
};

// A patch is 25 x 25 points that start at origin, with step added between neighbours along x and
// z. A negative step walks down: -2 from x = 100 ends at 52 after 24 steps.
struct Patch {
    const char* what;
    Vec4f origin;
    float step;
};

// Every rule over the patch against the per-point evaluators with a fresh record per point; when
// batchFirst the batch runs on the cold caches, otherwise the per-point pass does.
void ExpectRulesMatchPerPoint(GenWorldContext& context, const Patch& patch, bool batchFirst)
{
    const Vec4f step(patch.step, patch.step, patch.step, patch.step);
    std::vector<float> xs(kPatchPoints), zs(kPatchPoints);
    // The per-point pass needs these snapped points; computing origin + i * step instead could
    // land on other places than the batch does.
    landscaperules::PatchPoints(patch.origin, step, xs.data(), zs.data());
    for (int rule = 1; rule <= landscaperules::kRuleCount; ++rule) {
        std::vector<float> batch(kPatchPoints), scratch(kPatchPoints), single(kPatchPoints);
        std::vector<Vec4f> normals(kPatchPoints);
        // New records for each rule, because a term left behind by an earlier rule would be read
        // back instead of computed.
        std::vector<GroundQuery> records(kPatchPoints);
        auto runBatch = [&] {
            EvalLandscapeRule(context, rule, patch.origin, step, batch.data(), scratch.data(), normals.data());
        };
        auto runSingle = [&] {
            for (int i = 0; i < kPatchPoints; ++i)
                single[size_t(i)] = EvalLandscapeRuleAt(context, rule, xs[size_t(i)], zs[size_t(i)], records[size_t(i)]);
        };
        // Both passes share the context, so the first one fills caches that the second may read.
        // Running both orders exercises each form without the other's help.
        if (batchFirst) {
            runBatch();
            runSingle();
        } else {
            runSingle();
            runBatch();
        }
        int mismatches = 0;
        for (int i = 0; i < kPatchPoints; ++i) {
            const size_t k = size_t(i);
            // Compares bit patterns rather than values: 0.0 and -0.0 count as different, while two
            // NaNs with the same bits agree.
            bool same = std::memcmp(&batch[k], &single[k], sizeof(float)) == 0;
            if (rule == 1)
                same = same && normals[k].x == records[k].normal.x && normals[k].y == records[k].normal.y &&
                       normals[k].z == records[k].normal.z && normals[k].w == records[k].normalW;
            // The counter moves only for a point that differs, and the first three are reported,
            // so a rule that is off everywhere does not print 625 failures.
            if (!same && ++mismatches <= 3)
                ADD_FAILURE() << patch.what << ", rule " << rule << " at (" << xs[k] << ", " << zs[k]
                              << "): batch " << batch[k] << ", per point " << single[k];
        }
        // The patch is not trivial: the rule's values vary or the rule is a shaped constant.
        if (rule == 1) {
            for (const Vec4f& n : normals)
                EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-6f);
        }
    }
}

} // namespace

TEST_F(SampleWorldLayers, EveryRuleEqualsThePerPointValuesBitForBitOnColdAndWarmCaches)
{
    // With 24 steps the first patch runs from x = 212 to 188 and from z = 12 to -12. In the
    // fractional patch x takes about -18.7 and then -19.4, and both snap to -19 by floor(x + 0.5).
    const Patch patches[] = {
        // Decor noise 1 and 14 have top cells of 200 units: this one crosses x = 200 and z = 0.
        {"across a top cell", Vec4f(212.0f, 0.0f, 12.0f, 1.0f), -1.0f},
        // Whole steps from a whole origin: every point lies on fine cell bounds of the noises.
        {"on cell bounds", Vec4f(400.0f, 0.0f, 400.0f, 1.0f), -4.0f},
        {"at negative coordinates", Vec4f(-3000.0f, 0.0f, -5000.0f, 1.0f), -100.0f},
        // Fractional steps: the snapped points repeat and the single-precision sums show.
        {"fractional steps", Vec4f(-17.3f, 0.0f, 33.6f, 1.0f), -0.7f},
        {"a large cell", Vec4f(4800.0f, 0.0f, -4800.0f, 1.0f), -400.0f},
    };
    for (const Patch& patch : patches)
        ExpectRulesMatchPerPoint(Context(), patch, true);
    // The same patches again, now on warm caches, with the per-point pass first on a far patch.
    for (const Patch& patch : patches)
        ExpectRulesMatchPerPoint(Context(), patch, false);
    ExpectRulesMatchPerPoint(Context(), {"cold per point", Vec4f(-20000.0f, 0.0f, 30000.0f, 1.0f), -50.0f}, false);
}

// The batch rules and the altitude query meet in the GroundQuery: StoreRule writes a patch's
// values into its records and marks them in memo, and the query then takes the marked terms
// instead of computing them.
TEST_F(SampleWorldLayers, StoredRulesAreWhatTheAltitudeAndTheQueryRead)
{
    GenWorldContext& context = Context();
    const Vec4f origin(100.0f, 0.0f, 100.0f, 1.0f);
    const Vec4f step(-2.0f, -2.0f, -2.0f, -2.0f);
    std::vector<GroundQuery> records(kPatchPoints);
    std::vector<float> values(kPatchPoints), scratch(kPatchPoints);
    std::vector<Vec4f> normals(kPatchPoints);
    for (int rule = 1; rule <= landscaperules::kRuleCount; ++rule) {
        EvalLandscapeRule(context, rule, origin, step, values.data(), scratch.data(), normals.data());
        landscaperules::StoreRule(rule, values.data(), normals.data(), records.data());
    }
    // Bits 0, 1, 4 and 10 to 30 are set. Comparing the whole word also catches a rule that marks a
    // bit that is not its own, which would make a query read a term nobody stored.
    EXPECT_EQ(records[0].memo, 0x7ffffc13u) << "every rule's bit, none of the form marks or 0x80000000";
    std::vector<float> xs(kPatchPoints), zs(kPatchPoints);
    landscaperules::PatchPoints(origin, step, xs.data(), zs.data());
    // The first corner, the centre and the last corner: 312 is row 12, column 12, the point (76,
    // 76), and 624 is (52, 52).
    for (int i : {0, 312, 624}) {
        GroundQuery fresh;
        GroundQuery stored = records[size_t(i)];
        const Vec3f p(xs[size_t(i)], 0.0f, zs[size_t(i)]);
        EXPECT_EQ(context.Altitude().Source().ComputeTerrainAltitudeQuery(p, stored),
                  context.Altitude().Source().ComputeTerrainAltitudeQuery(p, fresh))
            << "the altitude from stored terms equals the altitude computed afresh";
    }
}

TEST_F(SampleWorldLayers, AHumiditySlotThatIsSetIsReadWithoutSamplingAndTheCellNoiseFieldHasItsOwnBit)
{
    GenWorldContext& context = Context();
    GroundQuery record;
    // Store sets the value together with its memo bit, and the bit is what makes later readers
    // take the value as known.
    record.Store(record.humidity, GroundQuery::kHumidity, 0.25f);
    EXPECT_EQ(EvalLandscapeRuleAt(context, 18, 10.0f, 10.0f, record), 0.25f);
    // The cell noise field reads the same machine unclamped, under 0x80000000, beside the humidity.
    const float cell = GenCell::EvalNoiseField(record, 10.0f, 10.0f, context.Parameters());
    EXPECT_EQ(record.memo, GroundQuery::kHumidity | GroundQuery::kCellNoiseField);
    EXPECT_EQ(record.humidity, 0.25f);
    EXPECT_EQ(cell, context.Parameters().MachineAt(2).Evaluate(10.0f, 10.0f));
    // The record does not remember its point, so asking at (50, 50) returns the value of (10, 10).
    // Callers need a fresh record for each point.
    EXPECT_EQ(GenCell::EvalNoiseField(record, 50.0f, 50.0f, context.Parameters()), cell) << "read back, not sampled";
    GroundQuery fresh;
    GenCell::EvalNoiseField(fresh, 10.0f, 10.0f, context.Parameters());
    // This record holds just the field, so rule 18 has to get the humidity itself, and its result
    // is clamped while the field is not.
    EXPECT_EQ(EvalLandscapeRuleAt(context, 18, 10.0f, 10.0f, fresh), landscaperules::Clamp01(cell))
        << "a set cell noise field does not stand for the humidity";
}

TEST_F(SampleWorldLayers, HeightWithSampleCachesInsideTheWindowAndComputesOutside)
{
    AltitudeCache& cache = Context().Altitude();
    GroundQuery record;
    const AltitudeKey inside{12, 0, -7, 0};
    const float h = cache.GetHeightWithSample(inside, record);
    EXPECT_TRUE(cache.Holds(inside));
    EXPECT_EQ(h, cache.GetHeight(inside));
    EXPECT_NE(record.memo & (GroundQuery::kBaseValue | GroundQuery::kNormal), 0u) << "the record took the terms";
    // The record's terms are reused: a record whose base value is forced gives its own height off the cache.
    GroundQuery forced;
    // Marks the base value as known, so the height is built on 5000 rather than on the terrain's
    // own value. The flat normal is given in the same way.
    forced.Store(forced.baseValue, GroundQuery::kBaseValue, 5000.0f);
    forced.SetNormal(Vec3f(0.0f, 1.0f, 0.0f), 0.0f);
    const AltitudeKey other{13, 0, -7, 0};
    const float fromForced = cache.GetHeightWithSample(other, forced);
    EXPECT_GT(fromForced, 4000.0f);
    // A record filled for another point would therefore leave its height in the cache for later
    // callers. The record passed in has to be empty or belong to the key's point.
    EXPECT_EQ(cache.GetHeight(other), fromForced) << "the cache keeps what the record's terms gave";
    // With floor(v + 0.5), 12.4 gives 12 and -6.6 gives floor(-6.1) = -7, the key asked for first.
    EXPECT_EQ(cache.GetHeightWithSample(Vec3f(12.4f, 0.0f, -6.6f), record), h) << "a float point snaps first";
    // x below -200000: the biased sum wraps as an unsigned value and the point lies outside.
    const AltitudeKey far{-200001, 0, 0, 0};
    GroundQuery farRecord;
    // A point outside the window is still answered, but its height is not kept.
    const float farHeight = cache.GetHeightWithSample(far, farRecord);
    EXPECT_FALSE(cache.Holds(far));
    EXPECT_EQ(farHeight, Context().Altitude().Source().ComputeTerrainAltitude(Vec3f(-200001.0f, 0.0f, 0.0f), 0));
}

TEST(LandscapeShaping, ContrastRampBlendAndMix)
{
    struct Case {
        const char* what;
        float got;
        float want;
        // With a tolerance of 0, EXPECT_NEAR demands the exact float.
        float tolerance;
    };
    using namespace landscaperules;
    // The ramp climbs from 0 at 1.3 to 1 at 1.4, so 1.35 gives (1.35 - 1.3) / 0.1 = 0.5; 1.3 and
    // 1.4 have no exact float, hence the small tolerances. Mix is the mean of its arguments: (3 +
    // 1) / 2 = 2 and (-1 - 0.5) / 2 = -0.75.
    const Case cases[] = {
        {"contrast 0", Contrast(0.0f), 0.0f, 0.0f},
        {"contrast 0.5", Contrast(0.5f), 0.5f, 0.0f},
        {"contrast 1", Contrast(1.0f), 1.0f, 0.0f},
        {"contrast 0.75", Contrast(0.75f), 0.998f, 0.0005f},
        // Outside [0, 1] the curve turns back and its result clamps: 1.5 gives 0.5 unclamped.
        {"contrast 1.5", Contrast(1.5f), 0.5f, 0.0f},
        {"contrast 2 clamps to 0", Contrast(2.0f), 0.0f, 0.0f},
        {"contrast -1 clamps to 1", Contrast(-1.0f), 1.0f, 0.0f},
        {"ramp 1.3", Ramp(1.3f), 0.0f, 1e-6f},
        {"ramp 1.35", Ramp(1.35f), 0.5f, 1e-5f},
        {"ramp 1.4", Ramp(1.4f), 1.0f, 1e-5f},
        {"ramp below", Ramp(0.2f), 0.0f, 0.0f},
        {"blend 1.2 (0.5, 1)", Blend12(0.5f, 1.0f), 0.55f, 1e-6f},
        {"blend 1.2 (1, 0) clamps", Blend12(1.0f, 0.0f), 1.0f, 0.0f},
        {"blend 1.3 (0, 1) clamps", Blend13(0.0f, 1.0f), 0.0f, 0.0f},
        {"mix is not clamped", Mix(3.0f, 1.0f), 2.0f, 0.0f},
        {"mix below 0", Mix(-1.0f, -0.5f), -0.75f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, c.tolerance) << c.what;
}

TEST(LandscapePatch, PointsAddTheirStepsInSinglePrecisionAndSnap)
{
    std::vector<float> xs(kPatchPoints), zs(kPatchPoints);
    landscaperules::PatchPoints(Vec4f(10.0f, 0.0f, -3.0f, 1.0f), Vec4f(-0.3f, -0.3f, -0.3f, -0.3f), xs.data(), zs.data());
    // The expected x is summed step by step in float, since 10 - 24 * 0.3 in one go can round
    // differently. The sum is near 2.8 and snaps to 3.
    float x = 10.0f;
    for (int c = 0; c < 24; ++c)
        x = x + -0.3f;
    EXPECT_EQ(xs[24], std::floor(x + 0.5f));
    EXPECT_EQ(xs[25], 10.0f) << "each row starts again at the origin";
    // Index 25 opens the second row, so z has moved one step: -3.3 + 0.5 = -2.8, whose floor is
    // -3.
    EXPECT_EQ(zs[25], std::floor(-3.3f + 0.5f));
    EXPECT_EQ(xs[1], 10.0f) << "9.7 snaps to 10";
}

TEST(SoftGroundCover, SumsTheSoftMaterialsAndTheRoadByte)
{
    struct Case {
        const char* what;
        uint8_t ids[4];
        uint8_t weights[4];
        uint8_t road;
        float want;
    };
    // Cover is the soft weights over 255 plus the road byte over 64, with no cap at 1: (100 + 100
    // + 50 + 5) / 255 + 32 / 64 = 1.5. Weights 200 and 51 under one index give 51 / 255, not their
    // sum.
    const Case cases[] = {
        {"no soft material, no road", {0, 1, 2, 3}, {100, 100, 55, 0}, 0, 0.0f},
        {"soft weights summing to 255 and a road byte", {6, 24, 36, 39}, {100, 100, 50, 5}, 32, 1.5f},
        {"an index listed twice counts its last weight", {8, 8, 1, 2}, {200, 51, 4, 0}, 0, 51.0f / 255.0f},
        {"road only", {0, 0, 0, 0}, {0, 0, 0, 0}, 64, 1.0f},
    };
    for (const Case& c : cases) {
        CoarseCellSample sample;
        for (int i = 0; i < 4; ++i) {
            sample.materialIds[i] = c.ids[i];
            sample.materialWeights[i] = c.weights[i];
        }
        sample.road = c.road;
        EXPECT_NEAR(GetSoftGroundCover(sample), c.want, 1e-6f) << c.what;
    }
    CoarseCellSample sample;
    sample.materialIds[0] = 8;
    sample.materialWeights[0] = 9;
    sample.materialIds[2] = 8;
    sample.materialWeights[2] = 70;
    // The last slot that lists the index decides, so the 70 of slot 2 replaces the 9 of slot 0. An
    // index in no slot weighs 0.
    EXPECT_EQ(GetGroundMaterialWeight(sample, 8), 70);
    EXPECT_EQ(GetGroundMaterialWeight(sample, 9), 0);
    SetVertexCoverByte(sample, 0.5f);
    EXPECT_EQ(sample.grassShade, 32);
    // The byte holds the cover times 64 and does not saturate: 0.5 gives 32, and 4.5 gives 288,
    // which wraps to 288 - 256 = 32.
    SetVertexCoverByte(sample, 4.5f);
    EXPECT_EQ(sample.grassShade, 32) << "288: the low 8 bits";
}

TEST_F(SampleWorldLayers, TheLandscapeGettersReadTheContext)
{
    GenWorldContext& context = Context();
    EXPECT_EQ(GetGrassSizeLimit(context), 30.0f);
    EXPECT_EQ(GetSplitRange(context, 100.0f), 412.5f) << "twice the size times the split factor 2.0625";
    // The pointer is taken out to reach the case without a store, then put back so that the world
    // is torn down as it was loaded.
    StockLakes* lakes = context.BigLake().lakes;
    context.BigLake().lakes = nullptr;
    EXPECT_FALSE(ContainsLakePoint(context, Vec3f(0.0f, 0.0f, 0.0f))) << "no lake store";
    context.BigLake().lakes = lakes;
}
