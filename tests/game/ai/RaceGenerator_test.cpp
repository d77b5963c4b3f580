/*
 * Checks race generation on small road layouts built in code: the 28 drive measures that score a
 * stretch of road, the generators that turn candidate places into point-to-point and circuit
 * races, and the passes that fill in details afterwards. Most tests set up a GeneratorScene, add
 * roads, call Finish and then run a generator function on it. Finish indexes and links the roads
 * and registers the measures, so roads have to be added before it. Expected values follow from the
 * layout, where distances are often plain differences of x.
 */
#include "game/ai/RaceGeneration.h"
#include "game/ai/RaceGenerator.h"

#include "worldgen/roads/MapZoneSet.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Ground that falls along x (height = slope x) with a mountain of 1600 beyond x = 5000, trees and
// rocks everywhere, and a remoteness of 0.5.
struct TestFields : RaceGenFields {
    float slope = 0.0f;
    // The step at 5000 falls within one segment: a road from x = 4900 to 5100 starts at slope *
    // 4900, which is 0 on flat ground, and ends at 1600.
    float BaseHeight(const Vec3f& p) override { return p.x > 5000.0f ? 1600.0f : slope * p.x; }
    float TreeDensity(const Vec3f&) override { return 1.0f; }
    float RockField(const Vec3f&) override { return 1.0f; }
    float RemotenessField(const Vec3f&) override { return 0.5f; }
};

// A road store with a race generator context on it; roads are added before Finish.
struct GeneratorScene {
    StockRoads store;
    TestFields fields;
    RaceDescArray races;
    MapZoneSet zones;
    RaceGeneratorContext context;
    std::vector<std::string> log;

    // Returns the road's index in the store. The check is an EXPECT because the ASSERT macros
    // return without a value and so need a void function.
    int32_t Road(std::vector<Vec2f> points, uint8_t type)
    {
        auto n = static_cast<int32_t>(points.size());
        const int32_t road = store.AddRoad(points.data(), n, type);
        EXPECT_GE(road, 0);
        return road;
    }

    /// A straight road along z = 0 from x0 to x1 in roads of 500 with points every 100.
    void StraightRoad(float x0, float x1, uint8_t type = 12)
    {
        // Neighbouring roads share their end point, which gives LinkJunctions something to join: 0
        // to 3000 becomes six roads of six points, the first ending and the second beginning at
        // 500.
        for (float x = x0; x < x1; x += 500.0f) {
            std::vector<Vec2f> points;
            for (float p = x; p <= std::min(x + 500.0f, x1); p += 100.0f)
                points.push_back({p, 0.0f});
            Road(points, type);
        }
    }

    /// A square loop of four roads of the given side from its corner (x, z).
    void Square(float x, float z, float side, uint8_t type = 12)
    {
        const Vec2f corners[4] = {{x, z}, {x + side, z}, {x + side, z + side}, {x, z + side}};
        for (int i = 0; i < 4; ++i)
            Road({corners[i], corners[(i + 1) % 4]}, type);
    }

    // Run after the last road is added. A failing ASSERT in here leaves only this helper, and the
    // calling test carries on.
    void Finish()
    {
        ASSERT_TRUE(store.BuildGrid(true));
        store.LinkJunctions();
        InitRaceGenerator(context, &store, &fields, &races, &zones, nullptr);
        // Set between the two calls, so the lines collected are those written while
        // BuildDriveGraphs registers the measures. The lambda keeps this scene's address, so the
        // scene must not be copied or moved afterwards.
        context.log = [this](const std::string& line) { log.push_back(line); };
        ASSERT_TRUE(BuildDriveGraphs(context));
    }

    // Scores the whole road, from point 0 over its full point count and with its own type, by
    // calling measure m by number. Direction 1 runs with the order of the points, 0 against it.
    float Measure(int32_t m, int32_t road, int32_t direction = 1)
    {
        return EvaluateDriveMeasure(m, store, road, 0, store.Road(road).Count(), store.Road(road).Type(), direction);
    }
};

TEST(RaceGenerator, RegistersTheTwentyEightDriveMeasuresInTheirOrderEachAfterItsLogLine)
{
    GeneratorScene scene;
    scene.Road({{0.0f, 0.0f}, {100.0f, 0.0f}}, 12);
    scene.Finish();
    ASSERT_EQ(scene.log.size(), 28u);
    EXPECT_EQ(scene.log[0], "init drive normal");
    EXPECT_EQ(scene.log[17], "init drive ridge");
    EXPECT_EQ(scene.log[23], "init drive medium");
    EXPECT_EQ(scene.log[24], "init drive cliff");
    EXPECT_EQ(scene.log[27], "init drive Catch IA");
    // Distinct registrations, even for the measures that compute the same values.
    for (int32_t m = 1; m < 28; ++m)
        EXPECT_NE(scene.context.Measure(m), scene.context.Measure(m - 1)) << m;
    EXPECT_EQ(scene.context.graph->CostFunctionSlot(scene.context.Measure(17)).option, 1);
    EXPECT_EQ(scene.context.graph->CostFunctionSlot(scene.context.Measure(18)).option, 0);
}

TEST(RaceGenerator, BuildingTheDriveGraphsWithoutARoadStoreFails)
{
    RaceGeneratorContext context;
    RaceDescArray races;
    InitRaceGenerator(context, nullptr, nullptr, &races, nullptr, nullptr);
    // Calling an empty std::function throws, so the context gets a log that drops its lines; the
    // failure must show as a false return.
    context.log = [](const std::string&) {};
    EXPECT_FALSE(BuildDriveGraphs(context));
}

TEST(DriveMeasures, ScoreFixtureStretchesAsTheirRaceKindsWant)
{
    GeneratorScene scene;
    const int32_t trail = scene.Road({{0.0f, 0.0f}, {100.0f, 0.0f}}, 0);
    const int32_t shortPaved = scene.Road({{0.0f, 100.0f}, {100.0f, 100.0f}}, 11);
    // Segments of 400 and 500 units: 900 in length, and 400 * 400 + 500 * 500 = 410000 for the
    // speed measure, which adds the squares of long segments.
    const int32_t straightPaved = scene.Road({{0.0f, 200.0f}, {400.0f, 200.0f}, {900.0f, 200.0f}}, 12);
    const int32_t bend = scene.Road({{0.0f, 300.0f}, {100.0f, 300.0f}, {100.0f, 400.0f}}, 11);
    // The first segment of 30 is too short to count as speed and the second of 70 counts, leaving
    // 70 * 70 = 4900.
    const int32_t forest = scene.Road({{0.0f, 500.0f}, {30.0f, 500.0f}, {100.0f, 500.0f}}, 8);
    const int32_t peak = scene.Road({{4900.0f, 0.0f}, {5100.0f, 0.0f}}, 12);
    scene.Finish();
    const float pi = 3.14159265f;
    struct Case {
        const char* what;
        int32_t measure;
        int32_t road;
        float expected;
    } cases[] = {
        {"measure 0 sinks an invisible trail", 0, trail, 100000.0f},
        {"measure 1 keeps its length", 1, trail, 100.0f},
        {"tarmac curves of two points", 9, shortPaved, 0.0f},
        {"tarmac curves of a straight paved road", 9, straightPaved, 0.0f},
        {"tarmac curves of a right-angle bend", 9, bend, pi / 2.0f},
        {"dirt curves leave paved roads", 10, bend, 0.0f},
        {"trees along a forest road", 16, forest, 100.0f},
        {"rocks along a forest road", 21, forest, 100.0f},
        {"only long segments make speed", 23, forest, 70.0f * 70.0f},
        {"paved speed of two long segments", 22, straightPaved, 400.0f * 400.0f + 500.0f * 500.0f},
        {"a tornado race over the mountain sinks", 25, peak, -1000000.0f},
        {"the paved length as road", 14, straightPaved, 900.0f},
        {"a forest road is no road", 14, forest, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(scene.Measure(c.measure, c.road), c.expected, 0.01f) << c.what;
}

TEST(DriveMeasures, ADescentClimbsNegativelyAndDownhillIsItsExactNegative)
{
    struct Case {
        float slope;
        bool counted;
    } cases[] = {{-0.1f, true}, {-0.04f, false}, {0.1f, true}};
    for (const Case& c : cases) {
        GeneratorScene scene;
        scene.fields.slope = c.slope;
        const int32_t road = scene.Road({{0.0f, 0.0f}, {100.0f, 0.0f}, {200.0f, 0.0f}, {300.0f, 10.0f}}, 6);
        scene.Finish();
        // Reversing the direction swaps climb and descent. With slope -0.1, direction 1 goes
        // downhill and measure 20 is negative, while direction 0 goes uphill and it is positive;
        // slope 0.1 gives the opposite signs.
        for (int32_t direction : {0, 1}) {
            const float up = scene.Measure(20, road, direction);
            // When up is 0 this compares 0 with -0, which are equal as floats, so the uncounted
            // slope passes too.
            EXPECT_EQ(scene.Measure(8, road, direction), -up) << c.slope;
            if (!c.counted)
                EXPECT_EQ(up, 0.0f) << c.slope;
            else if ((c.slope < 0.0f) == (direction == 1))
                EXPECT_LT(up, 0.0f) << c.slope;
            else
                EXPECT_GT(up, 0.0f) << c.slope;
        }
    }
}

TEST(DriveMeasures, MediumAndDeliveryAreCurvesCliffAndRidgeSummed)
{
    GeneratorScene scene;
    scene.fields.slope = 0.3f;
    const int32_t road = scene.Road({{0.0f, 0.0f}, {200.0f, 50.0f}, {300.0f, 250.0f}, {500.0f, 260.0f}}, 12);
    scene.Finish();
    // The terms keep this order because the comparisons below are exact and float sums can round
    // differently when terms are swapped.
    const float sum = scene.Measure(10, road) + scene.Measure(9, road) + scene.Measure(17, road) + scene.Measure(18, road);
    EXPECT_GT(scene.Measure(9, road), 0.0f);
    EXPECT_EQ(scene.Measure(24, road), sum);
    EXPECT_EQ(scene.Measure(26, road), sum);
}

// A start and an end on a straight road, the start at x = 0.
struct PairCase {
    int32_t distanceClass;
    float distance;
    bool accepted;
};

TEST(RaceGeneration, DistanceClassesAcceptPairsBetweenTheirMinimumAndMaximum)
{
    constexpr float kMaximum[8] = {1500.0f, 2000.0f, 2500.0f, 3000.0f, 4000.0f, 5000.0f, 7000.0f, 10000.0f};
    // The minimum passed below is maximum - 1000000 / maximum: 1500 - 666.7 = 833.3 for class 0,
    // so 833 is refused and 834 taken, and 10000 - 100 = 9900 for class 7. Both limits are
    // exclusive, as 9900, 1500 and 10000 are refused.
    const PairCase cases[] = {{0, 833.0f, false},   {0, 834.0f, true},    {0, 1499.0f, true}, {0, 1500.0f, false},
                              {7, 9900.0f, false}, {7, 9950.0f, true}, {7, 10000.0f, false}};
    for (const PairCase& c : cases) {
        GeneratorScene scene;
        scene.StraightRoad(0.0f, 10500.0f);
        scene.Finish();
        RaceCandidateList starts;
        RaceCandidateList ends;
        starts.Append({0.0f, 0.0f, 0.0f});
        ends.Append({c.distance, 0.0f, 0.0f});
        const float maximum = kMaximum[c.distanceClass];
        GeneratePointToPointRaces(scene.context, scene.races, starts, ends, 1, 6, 14, maximum,
                                  maximum - 1000000.0f / maximum);
        EXPECT_EQ(scene.races.size(), c.accepted ? 1u : 0u) << c.distance;
        if (c.accepted) {
            EXPECT_EQ(scene.races[0].kind, 6u);
            EXPECT_NEAR(scene.races[0].score, c.distance, 0.5f);
            EXPECT_EQ(starts.Count(), 0);
        }
        EXPECT_EQ(scene.log.back(), std::string("Evaluated ") + (c.accepted ? "1" : "0") + " races, added "
                                        + (c.accepted ? "1" : "0") + " races: road");
    }
}

TEST(RaceGeneration, AStartServesOneRaceAndAnEndSeveral)
{
    GeneratorScene scene;
    scene.StraightRoad(0.0f, 3000.0f);
    scene.Finish();
    RaceCandidateList starts;
    RaceCandidateList ends;
    starts.Append({0.0f, 0.0f, 0.0f});
    starts.Append({300.0f, 0.0f, 0.0f});
    ends.Append({1800.0f, 0.0f, 0.0f});
    // The route lengths are 1800 and 1500, both within 1000 to 2000. Kind 6 uses up the start at 0
    // and kind 5 the one at 300; kind 4 finds no start left, so the third call adds nothing.
    GeneratePointToPointRaces(scene.context, scene.races, starts, ends, 1, 6, 14, 2000.0f, 1000.0f);
    GeneratePointToPointRaces(scene.context, scene.races, starts, ends, 1, 5, 14, 2000.0f, 1000.0f);
    GeneratePointToPointRaces(scene.context, scene.races, starts, ends, 1, 4, 14, 2000.0f, 1000.0f);
    ASSERT_EQ(scene.races.size(), 2u);
    // The longer road race takes the farther start; the next kind gets the other one.
    EXPECT_EQ(scene.races[0].startPosition.x, 0.0f);
    EXPECT_EQ(scene.races[1].startPosition.x, 300.0f);
    EXPECT_EQ(scene.races[0].endPosition.x, 1800.0f);
    EXPECT_EQ(scene.races[1].endPosition.x, 1800.0f);
    EXPECT_EQ(starts.Count(), 0);
    EXPECT_EQ(ends.Count(), 1);
}

TEST(RaceGeneration, CircuitsFrom1000To4000LongGetLapsByTheirLength)
{
    struct Case {
        float perimeter;
        int32_t laps;   ///< 0: refused
    } cases[] = {{999.0f, 0}, {1000.0f, 5}, {4000.0f, 2}, {4004.0f, 0}};
    for (const Case& c : cases) {
        GeneratorScene scene;
        const float side = c.perimeter / 4.0f;
        scene.Square(0.0f, 0.0f, side);
        scene.Finish();
        RaceCandidateList centres;
        centres.Append({side / 2.0f, 0.0f, side / 2.0f});
        GenerateCircuitRaces(centres, scene.context, scene.races, 24, 22);
        ASSERT_EQ(scene.races.size(), c.laps != 0 ? 1u : 0u) << c.perimeter;
        if (c.laps == 0)
            continue;
        const RaceDesc& race = scene.races[0];
        EXPECT_EQ(race.lapCount, c.laps);
        EXPECT_EQ(race.raceScenario, 6);
        EXPECT_EQ(race.kind, 24u);
        EXPECT_NEAR(race.length, c.perimeter, 0.01f);
        // A circuit starts and ends at the same place. For the checkpoint count, 1000 * 0.002
        // gives 2 and 4000 * 0.002 gives 8.
        EXPECT_EQ(race.startPosition.x, race.endPosition.x);
        // One checkpoint per started 500 units of the loop, evenly spaced.
        EXPECT_EQ(race.checkpoints.GetCount(), static_cast<uint32_t>(std::floor(c.perimeter * 0.002f)));
        EXPECT_EQ(centres.Count(), 0);
    }
}

TEST(RaceGeneration, CheckpointsAlongTheRouteEvery500StopShortOfTheEnd)
{
    // At 2400 the last checkpoint stands 400 before the end and is kept; at 2050 the one due at
    // 2000 would be only 50 before it and is dropped. A route of 450 is too short for a first one.
    struct Case {
        float length;
        std::vector<float> checkpoints;
    } cases[] = {{2400.0f, {500.0f, 1000.0f, 1500.0f, 2000.0f}}, {2050.0f, {500.0f, 1000.0f, 1500.0f}}, {450.0f, {}}};
    for (const Case& c : cases) {
        GeneratorScene scene;
        scene.StraightRoad(0.0f, 3000.0f);
        scene.Finish();
        RaceDesc race;
        race.endPosition = {c.length, 0.0f, 0.0f};
        AddCheckpointsAlongRoute(scene.context, race);
        ASSERT_EQ(race.checkpoints.GetCount(), c.checkpoints.size()) << c.length;
        for (size_t i = 0; i < c.checkpoints.size(); ++i)
            EXPECT_NEAR(race.checkpoints[static_cast<uint32_t>(i)].x, c.checkpoints[i], 0.01f) << c.length;
    }
}

TEST(RaceGeneration, PostPassesSetScenarioWeatherOpponentsAndLengths)
{
    GeneratorScene scene;
    scene.StraightRoad(0.0f, 3000.0f);
    scene.Finish();
    RaceDescArray races(4);
    races[0].kind = 18;                   // smuggling
    races[1].kind = 17;                   // tornado race at an odd place
    races[2].kind = 2 * 256 + 6;          // road, sub-type 2
    races[3].kind = 28;                   // edited: weather kept
    races[3].weatherScenario = 77;
    for (RaceDesc& r : races)
        r.endPosition = {1200.0f, 0.0f, 0.0f};
    races[2].checkpoints.Add({600.0f, 0.0f, 0.0f});
    SetSmugglingScenario(races);
    AssignRaceWeather(races);
    EXPECT_EQ(races[0].raceScenario, 12);
    EXPECT_EQ(races[1].raceScenario, 0);
    EXPECT_EQ(races[0].weatherScenario, 0);
    EXPECT_EQ(races[1].weatherScenario, 1);
    EXPECT_EQ(races[2].weatherScenario, 3584);
    EXPECT_EQ(races[3].weatherScenario, 77);
    races[1].raceScenario = 1;
    races[2].raceScenario = 2;
    races[3].raceScenario = 4;
    races[3].lapCount = 2;
    // Lengths come first, as the timers checked below follow from them: race 3 gets 2 laps * 1200
    // / 12 = 200 and race 0 gets 1200 / 12 = 100.
    SetRaceLengths(scene.context, races);
    SetupRaceScenario(races);
    EXPECT_EQ(races[1].aiCount, 3);
    EXPECT_EQ(races[2].aiCount, 4);
    EXPECT_EQ(races[2].needsCheckpoints, 1);
    EXPECT_EQ(races[3].aiCount, 0);
    EXPECT_NEAR(races[3].timer, 2.0f * 1200.0f / 12.0f, 0.01f);
    EXPECT_NEAR(races[0].timer, 100.0f, 0.01f);
    EXPECT_NEAR(races[2].length, 1200.0f, 0.5f);
}

TEST(RaceGeneration, RacesFaceTheRoadTowardTheirNextPoint)
{
    GeneratorScene scene;
    scene.StraightRoad(0.0f, 3000.0f);
    scene.Finish();
    RaceDescArray races(1);
    races[0].startPosition = {150.0f, 0.0f, 0.0f};
    races[0].endPosition = {1350.0f, 0.0f, 0.0f};
    races[0].checkpoints.Add({750.0f, 0.0f, 0.0f});
    SetRaceOrientations(scene.context, races);
    // A quarter turn about y faces +x, the way the race runs. The end has no next point and still
    // takes this heading.
    const float east = 3.14159265f / 2.0f;
    EXPECT_NEAR(races[0].startRotation.rotation.y, east, 1e-4f);
    ASSERT_EQ(races[0].orientations.GetCount(), 1u);
    EXPECT_NEAR(races[0].orientations[0].rotation.y, east, 1e-4f);
    EXPECT_NEAR(races[0].endRotation.rotation.y, east, 1e-4f);
    EXPECT_EQ(races[0].endRotation.w, 1.0f);
}

TEST(RaceGeneration, ZoneCrossingsListTheStartZoneThenADifferentEndZone)
{
    MapZoneSet zones;
    // Numbers the points in pairs: 0 and 1 at x = 0, 2 and 3 at x = 10, 4 and 5 at x = 20, even
    // ones at z = 0 and odd ones at z = 10.
    for (float x : {0.0f, 10.0f, 20.0f}) {
        zones.AddPoint(x, 0.0f);
        zones.AddPoint(x, 10.0f);
    }
    for (auto [a, b] : {std::pair{0, 2}, {2, 3}, {3, 1}, {1, 0}, {2, 4}, {4, 5}, {5, 3}})
        zones.AddEdge(a, b);
    zones.AddZone("WEST", {0, 1, 2, 3});
    // The zones are two squares of side 10 that share edge 1 at x = 10. EAST names its edges out
    // of order, so BuildOutlines has to put them into a closed line.
    zones.AddZone("EAST", {1, 5, 4, 6});
    zones.BuildOutlines();
    struct Case {
        float startX;
        float endX;
        std::vector<int32_t> zones;
    } cases[] = {{15.0f, 5.0f, {1, 0}}, {5.0f, 6.0f, {0}}, {30.0f, 15.0f, {1}}, {30.0f, 40.0f, {}}};
    for (const Case& c : cases) {
        RaceDescArray races(1);
        // A leftover entry that the pass has to remove: in the case with both points outside the
        // zones the list must end up empty.
        races[0].zoneCrossIdx.Add(9);
        races[0].startPosition = {c.startX, 0.0f, 5.0f};
        races[0].endPosition = {c.endX, 0.0f, 5.0f};
        SetZoneCrossings(zones, races);
        ASSERT_EQ(races[0].zoneCrossIdx.GetCount(), c.zones.size()) << c.startX;
        for (size_t i = 0; i < c.zones.size(); ++i)
            EXPECT_EQ(races[0].zoneCrossIdx[static_cast<uint32_t>(i)], c.zones[i]);
    }
}

TEST(RaceGeneration, CandidatesSnapOntoRoadsAndShuffleTheSameWayEachTime)
{
    GeneratorScene scene;
    scene.StraightRoad(-1000.0f, 1000.0f, 11);
    scene.Road({{0.0f, 3000.0f}, {100.0f, 3000.0f}}, 5);   // a trail: never a grid place
    scene.Finish();
    Vec3f far{0.0f, 0.0f, 60000.0f};
    // The trail at z = 3000 is nearer, but only type 11 is allowed here, so the point goes on to z
    // = 0. The temporary array lives until the call has returned.
    ASSERT_TRUE(SnapToNearestRoad(scene.context, 1, std::array<uint8_t, 1>{11}.data(), far));
    EXPECT_EQ(far.z, 0.0f);
    Vec3f none{0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(SnapToNearestRoad(scene.context, 1, std::array<uint8_t, 1>{9}.data(), none));

    RaceCandidateList list;
    BuildCandidateGrid(scene.context, list, 20000.0f);
    EXPECT_EQ(list.Count(), 31);
    for (int32_t n = list.First(); n != 0; n = list.At(n).next)
        EXPECT_EQ(list.At(n).position.z, 0.0f);
    for (int32_t i = 0; i < 5; ++i)
        list.Append({float(i), 0.0f, 0.0f});
    // The copy begins in the same state, so equal results show that the shuffle does not depend on
    // a random sequence running on between calls.
    RaceCandidateList again = list;
    ShuffleCandidates(list);
    ShuffleCandidates(again);
    for (int32_t n = 1; n <= list.Count(); ++n)
        EXPECT_EQ(list.At(n).position.x, again.At(n).position.x);
}

TEST(RaceCandidateList, UnlinkedNodesAreTakenAgainBeforeNewOnes)
{
    RaceCandidateList list;
    for (int i = 0; i < 4; ++i)
        list.Append({float(i), 0.0f, 0.0f});
    EXPECT_EQ(list.Capacity(), 6);
    // Node 1 now links to 3. Number 2 is handed out again by the next Append but joins at the end,
    // so node numbers do not give the order of the list.
    list.Unlink(2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(1).next, 3);
    EXPECT_EQ(list.Append({9.0f, 0.0f, 0.0f}), 2);
    EXPECT_EQ(list.Last(), 2);
    list.Clear();
    EXPECT_EQ(list.Append({1.0f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(list.Capacity(), 6);
}

} // namespace
