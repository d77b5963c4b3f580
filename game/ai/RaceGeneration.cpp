/*
 * Builds point-to-point races, circuits and dirt tracks on the road network and appends them to
 * the caller's list. Each pass scores its candidates, collects the best in a BestRaceList and then
 * writes them out through AppendRace; the passes that draw on candidate lists also unlink the
 * places they used. Point-to-point scoring reads pair results cached in the context, so a pair met
 * again under another measure needs no new route search. Circuits and dirt tracks are laid at
 * height 0 until AppendRace sets the start and end.
 */
#include "game/ai/RaceGeneration.h"

#include "engine/maths/ShuffleRandom.h"
#include "worldgen/roads/BestRaceList.h"
#include "worldgen/roads/StockATVs.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/BajaRoutes.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr int32_t kEvaluationsPerRace = 500;
constexpr int32_t kCircuitsKept = 200;
constexpr int32_t kCircuitSearchLimit = 100000;
constexpr float kCircuitHalfBox = 1500.0f;
constexpr float kCircuitShortest = 1000.0f;
constexpr float kCircuitLongest = 4000.0f;
constexpr int32_t kDirtTracksKept = 2;
constexpr uint32_t kDirtTrackKind = 26;
constexpr int32_t kDeliveryMeasure = 26;
constexpr float kDeliveryBonus = 1000.0f;

Vec2f GroundOf(const Vec3f& p)
{
    return {p.x, p.z};
}

float PairDistance(const Vec3f& a, const Vec3f& b)
{
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

std::string EvaluatedLine(int evaluated, int added, uint32_t kind)
{
    char line[160];
    std::snprintf(line, sizeof line, "Evaluated %d races, added %d races: %s", evaluated, added, RaceKindName(kind));
    return line;
}

std::string AddedLine(int added, uint32_t kind)
{
    char line[160];
    std::snprintf(line, sizeof line, "Added %d races: %s", added, RaceKindName(kind));
    return line;
}

/// The base height at (x, z) of the context's world; 0 without one.
float HeightAt(RaceGeneratorContext& context, const Vec3f& p)
{
    return context.fields != nullptr ? context.fields->BaseHeight({p.x, p.y, p.z}) : 0.0f;
}

/// Appends a copy of race with its start and end set on the base heights.
RaceDesc& AppendRace(RaceGeneratorContext& context, RaceDescArray& out, const RaceDesc& race)
{
    out.push_back(race);
    RaceDesc& added = out.back();
    added.startPosition.y = HeightAt(context, added.startPosition);
    added.endPosition.y = HeightAt(context, added.endPosition);
    return added;
}

/// The unit direction from start toward the point one unit along the route under measure.
bool RouteDirection(RaceGeneratorContext& context, int32_t measure, const Vec3f& start, const Vec3f& end, Vec2f& out)
{
    RoadRoute route;
    if (!context.graph->FindRoute(route, context.Measure(measure), GroundOf(start), GroundOf(end)))
        return false;
    const RouteCursor cursor = context.graph->BeginRouteCursor(route);
    const float step = 1.0f;
    Vec2f point;
    if (context.graph->SampleRoute(cursor, &step, &point, 1) != 1)
        return false;
    const Vec2f d = point - GroundOf(start);
    const float length = std::sqrt(d.LengthSq());
    if (length <= 0.000001f)
        return false;
    out = d / length;
    return true;
}

bool IsCircuitStartType(uint8_t type)
{
    return type == 12 || type == 11 || type == 9 || type == 8;
}

} // namespace

namespace {

/// The pair's route and direction check, searched once per run.
const RaceGeneratorContext::PairRoute& PairRouteOf(RaceGeneratorContext& context, const Vec3f& start, const Vec3f& end)
{
    // The key is the ground position of both ends in order: the way back is an entry of its own,
    // and height plays no part. An entry holds only while the road network stays the same.
    auto [entry, added] = context.pairRoutes.try_emplace({start.x, start.z, end.x, end.z});
    RaceGeneratorContext::PairRoute& pair = entry->second;
    if (!added)
        return pair;
    Vec2f base;
    Vec2f other;
    // Measures 2 to 7 give every road the same cost, so their routes are one route: its direction
    // stands for all six.
    pair.directionsAgree = RouteDirection(context, 0, start, end, base) && RouteDirection(context, 2, start, end, other)
                           && Vec2f::Dot(other, base) >= 0.0f;
    // Searched even when the directions disagree, since EvaluateRace reads found and the route
    // without looking at directionsAgree.
    pair.found = context.graph->FindRoute(pair.route, context.Measure(0), GroundOf(start), GroundOf(end));
    return pair;
}

} // namespace

bool EvaluateRace(RaceGeneratorContext& context, const Vec3f& start, const Vec3f& end, int32_t measure, float& score)
{
    const RaceGeneratorContext::PairRoute& pair = PairRouteOf(context, start, end);
    if (!pair.found)
        return false;
    // The route is the one found under measure 0; the given measure only prices it, which is why
    // one cached route serves them all.
    score = context.graph->GetRouteCost(pair.route, context.Measure(measure));
    if (measure == kDeliveryMeasure && context.fields != nullptr)
        score += kDeliveryBonus * context.fields->RemotenessField(start)
                 + kDeliveryBonus * context.fields->RemotenessField(end);
    return true;
}

bool CheckStartDirections(RaceGeneratorContext& context, const Vec3f& start, const Vec3f& end)
{
    return PairRouteOf(context, start, end).directionsAgree;
}

void GeneratePointToPointRaces(RaceGeneratorContext& context, RaceDescArray& out, RaceCandidateList& starts,
                               RaceCandidateList& ends, int32_t count, int32_t kind, int32_t measure,
                               float maximum, float minimum)
{
    // Only scored pairs count; those dropped for distance, direction or a missing route are free.
    // For 10 races the budget is 5000, and as the loops test with <=, the search ends after 5001.
    const int32_t budget = kEvaluationsPerRace * count;
    int32_t evaluations = 0;
    BestRaceList kept;
    // Walks from the last candidate to the first. The list must stay unchanged until the walk is
    // over, because unlinking a node hands its links to the free chain.
    for (int32_t s = starts.Last(); s != 0 && evaluations <= budget; s = starts.At(s).prev) {
        const Vec3f start = starts.At(s).position;
        bool found = false;
        float best = 0.0f;
        Vec3f bestEnd;
        for (int32_t e = ends.Last(); e != 0 && evaluations <= budget; e = ends.At(e).prev) {
            const Vec3f end = ends.At(e).position;
            const float d = PairDistance(start, end);
            // The distance comes first because it is cheap, while the direction check may have to
            // search routes. Both limits are exclusive.
            if (!(minimum < d && d < maximum) || !CheckStartDirections(context, start, end))
                continue;
            float score = 0.0f;
            if (!EvaluateRace(context, start, end, measure, score))
                continue;
            ++evaluations;
            // On a tie the end met first stays, which is the one nearer the tail of the list.
            if (!found || score > best) {
                found = true;
                best = score;
                bestEnd = end;
            }
        }
        if (found)
            InsertBestRace(kept, start, bestEnd, best, count, s);
    }
    for (uint32_t j = 0; j < kept.Count(); ++j) {
        // A start that got a race is taken out, so a later pass over the same list cannot use it
        // again; the ends stay available.
        starts.Unlink(kept.values[j]);
        RaceDesc race;
        race.startPosition = kept.races[j].startPosition;
        race.endPosition = kept.races[j].endPosition;
        race.lapCount = 0;
        race.score = kept.scores[j];
        // The place in the kept list goes above the low byte, the kind into it: j 2 and kind 5
        // give 517.
        race.kind = j * 256u + static_cast<uint32_t>(kind);
        AppendRace(context, out, race);
    }
    context.Log(EvaluatedLine(evaluations, int(kept.Count()), static_cast<uint32_t>(kind)));
}

bool EvaluateCircuitAt(RaceGeneratorContext& context, const Vec3f& centre, int32_t measure, RaceDesc& race,
                       float& score)
{
    RoadGraph& graph = *context.graph;
    const StockRoads& roads = *context.roads;
    RoadLoop loop;
    const Vec2f c = GroundOf(centre);
    if (graph.FindLoop(c - Vec2f{kCircuitHalfBox, kCircuitHalfBox}, c + Vec2f{kCircuitHalfBox, kCircuitHalfBox}, loop)
        <= 3)
        return false;
    const int32_t n = loop.count;
    // Divides the loop into equal steps of about 500 at most, then stretches them by 0.1 percent
    // so that the last falls just past the end instead of back on the beginning. A length of 2600
    // gives 6 parts of 433.8, together 2602.6.
    const float spacing = loop.length / (std::floor(loop.length * 0.002f) + 1.0f) * 1.001f;
    int32_t first = 0;
    while (first < n && !IsCircuitStartType(roads.Road(loop.roads[static_cast<size_t>(first)]).Type()))
        ++first;
    if (first == n)
        return false;
    std::vector<int32_t> order(static_cast<size_t>(n));
    // Turns the loop so that it begins at the road found above: with 5 roads and first 3 the order
    // is 3, 4, 0, 1, 2.
    for (int32_t i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = loop.roads[static_cast<size_t>((first + i) % n)];

    // Each road runs from the end away from the next road to the end that joins it.
    std::vector<Vec2f> from(static_cast<size_t>(n));
    std::vector<Vec2f> to(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t road = order[static_cast<size_t>(i)];
        const bool forward = roads.IsJoinedAtEnd(order[static_cast<size_t>((i + 1) % n)], road);
        from[static_cast<size_t>(i)] = roads.GetEndPoint(road, forward ? 0 : 1);
        to[static_cast<size_t>(i)] = roads.GetEndPoint(road, forward ? 1 : 0);
    }
    race = RaceDesc();
    Vec2f start = from[0];
    RoadRoute route;
    if (graph.FindRoute(route, context.Measure(0), from[0], to[0])) {
        // Half the straight distance, but measured along the road, so on a bent road the start
        // lies before the middle. Without a route or a sample the start stays at the beginning of
        // the first road.
        const float half = std::sqrt((to[0] - from[0]).LengthSq()) * 0.5f;
        Vec2f point;
        if (graph.SampleRoute(graph.BeginRouteCursor(route), &half, &point, 1) == 1)
            start = point;
    }

    float length = 0.0f;
    // The distance from the beginning of the current road to the next checkpoint; it keeps the
    // spacing even across the joints.
    float carry = spacing;
    score = 0.0f;
    std::vector<float> steps;
    std::vector<Vec2f> points;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t road = order[static_cast<size_t>(i)];
        if (!graph.MakeRouteFromRoads(route, &road, 1, from[static_cast<size_t>(i)], to[static_cast<size_t>(i)]))
            continue;
        const float q = graph.GetRouteCost(route, context.Measure(2));
        length += q;
        int32_t laid = 0;
        if (carry <= q) {
            // With q 1000, carry 200 and spacing 400 this is floor(800 / 400) + 1 = 3: checkpoints
            // at 200, 600 and 1000 along the road.
            const auto wanted = static_cast<int32_t>(std::floor((q - carry) / spacing)) + 1;
            steps.assign(static_cast<size_t>(wanted), spacing);
            steps[0] = carry;
            points.resize(static_cast<size_t>(wanted));
            laid = graph.SampleRoute(graph.BeginRouteCursor(route), steps.data(), points.data(), wanted);
            for (int32_t k = 0; k < laid; ++k)
                race.checkpoints.Add({points[static_cast<size_t>(k)].x, 0.0f, points[static_cast<size_t>(k)].y});
        }
        // Counts the points laid, not those wanted. In the example above, 200 - 1000 + 3 x 400
        // leaves 400 for the next road; with none laid the carry just shrinks by q.
        carry = carry - q + spacing * float(laid);
        score += graph.GetRouteCost(route, context.Measure(measure));
    }
    race.startPosition = {start.x, 0.0f, start.y};
    race.endPosition = race.startPosition;
    race.length = length;
    // The race and score are already filled in when this is false, so a caller must go by the
    // result.
    return length >= kCircuitShortest && length <= kCircuitLongest;
}

void GenerateCircuitRaces(RaceCandidateList& centres, RaceGeneratorContext& context, RaceDescArray& out,
                          int32_t kind, int32_t measure)
{
    BestRaceList kept;
    int32_t qualified = 0;
    for (int32_t c = centres.Last(); c != 0 && qualified <= kCircuitSearchLimit; c = centres.At(c).prev) {
        RaceDesc race;
        float score = 0.0f;
        if (!EvaluateCircuitAt(context, centres.At(c).position, measure, race, score))
            continue;
        ++qualified;
        InsertSpacedBestRace(kept, race, score, kCircuitsKept, c);
    }
    for (uint32_t j = 0; j < kept.Count(); ++j) {
        centres.Unlink(kept.values[j]);
        RaceDesc& race = AppendRace(context, out, kept.races[j]);
        race.raceScenario = 6;
        race.score = kept.scores[j];
        race.kind = j * 256u + static_cast<uint32_t>(kind);
        // Shorter circuits get more laps: a length of 1000 gives 3 + 2 = 5, 1600 gives 3 and 4000
        // gives 2. EvaluateCircuitAt refuses lengths under 1000, so the divisor is not 0.
        race.lapCount = static_cast<int32_t>(std::floor(3000.0f / race.length)) + 2;
    }
    context.Log(EvaluatedLine(qualified, int(kept.Count()), static_cast<uint32_t>(kind)));
}

namespace {

/// The race of the VAV roads of one dirt-track area; false when the area holds none.
bool BuildDirtTrackRace(RaceGeneratorContext& context, const AtvPark& park, RaceDesc& race)
{
    RoadLoop loop;
    // The park's box is doubled to get the search corners: a side at 100 is searched at 200.
    const Vec2f a{2.0f * park.box[0], 2.0f * park.box[1]};
    const Vec2f b{2.0f * park.box[2], 2.0f * park.box[3]};
    if (context.graph->CollectAtvRoads(a, b, loop) == 0)
        return false;
    const StockRoads& roads = *context.roads;
    // The joint of the first two roads picks the end used for all of them: if the second joins the
    // first at its end 1, each road gives its end 0. A lone road gives its end 1.
    const bool atFirstEnd = loop.count > 1 && roads.IsJoinedAtEnd(loop.roads[1], loop.roads[0]);
    race = RaceDesc();
    for (int32_t i = 0; i < loop.count; ++i) {
        const int32_t road = loop.roads[static_cast<size_t>(i)];
        const Vec2f p = roads.GetEndPoint(road, atFirstEnd ? 0 : 1);
        if (i == 0)
            race.startPosition = {p.x, 0.0f, p.y};
        else
            race.checkpoints.Add({p.x, 0.0f, p.y});
    }
    race.endPosition = race.startPosition;
    race.length = loop.length;
    // The length doubles as the score, so a longer track ranks higher.
    race.score = loop.length;
    return true;
}

} // namespace

void GenerateDirtTrackRaces(RaceGeneratorContext& context, RaceDescArray& out)
{
    BestRaceList kept;
    // Without a set of parks the pass adds no race but still logs its line.
    const int32_t areas = context.dirtTracks != nullptr ? context.dirtTracks->GetNbItems() : 0;
    for (int32_t i = 0; i < areas; ++i) {
        RaceDesc race;
        if (!BuildDirtTrackRace(context, context.dirtTracks->Park(i), race))
            break;
        InsertSpacedBestRace(kept, race, race.score, kDirtTracksKept, i);
    }
    for (uint32_t j = 0; j < kept.Count(); ++j) {
        RaceDesc& race = AppendRace(context, out, kept.races[j]);
        race.kind = j * 256u + kDirtTrackKind;
        race.lapCount = 3;
    }
    context.Log(AddedLine(int(kept.Count()), kDirtTrackKind));
}
