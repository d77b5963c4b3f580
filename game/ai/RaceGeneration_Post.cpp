// The passes that complete the generated races: weather, scenario, opponents and timer,
// checkpoints along the route, orientations, lengths and the map zones crossed.

#include "game/ai/RaceGeneration.h"

#include "worldgen/roads/MapZoneSet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kTornadoKind = 17;
constexpr uint32_t kSmugglingKind = 18;
constexpr uint32_t kCatchKind = 19;
constexpr uint32_t kEditedKind = 28;
constexpr int32_t kWeatherBySubType[4] = {0, 2048, 3584, 3968};
constexpr float kCheckpointSpacing = 500.0f;
constexpr int32_t kMostCheckpoints = 5;
constexpr float kCheckpointClearOfEnd = 100.0f;

struct ScenarioWeight {
    int32_t scenario;
    int32_t weight;
};
// The weights add up to 95, the modulus of the draw in AssignRandomScenarios; change both
// together, or some draws pick nothing or some entries become unreachable. A weight of 0 is never
// drawn.
constexpr ScenarioWeight kScenarioWeights[] = {{1, 20}, {2, 20}, {3, 10}, {4, 20}, {5, 20}, {6, 0},
                                               {7, 0},  {8, 0},  {12, 5}, {13, 0}, {14, 0}};

Vec2f PostGround(const Vec3f& p)
{
    return {p.x, p.z};
}

float LegDistance(const Vec3f& a, const Vec3f& b)
{
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

/// The rotation about the vertical axis that faces the road's heading at from, along the route
/// toward toward (reversed when asked); (0, 0, 0, 1) without a route.
RaceOrientation RoadOrientation(RaceGeneratorContext& context, const Vec3f& from, const Vec3f& toward, bool reversed)
{
    RaceOrientation out;
    RoadRoute route;
    if (!context.graph->FindRoute(route, context.Measure(0), PostGround(from), PostGround(toward)))
        return out;
    // The first two route points are enough, since only the heading at the start of the route
    // matters.
    RoutePoint points[2];
    if (context.graph->GetRoutePoints(route, points, 2) < 2)
        return out;
    Vec2f heading{points[1].x - points[0].x, points[1].z - points[0].z};
    const float length = std::sqrt(heading.LengthSq());
    // Two coinciding points give no direction, and dividing by their distance would fail.
    if (length <= 0.000001f)
        return out;
    heading = heading / length;
    if (reversed)
        heading = -heading;
    // An angle in radians, with x as the first argument: a heading along +z gives 0, one along +x
    // gives half of pi.
    out.rotation = {0.0f, std::atan2(heading.x, heading.y), 0.0f};
    out.w = 1.0f;
    return out;
}

bool IsBaja(const RaceDesc& race)
{
    return race.raceScenario == 7 || race.raceScenario == 8;
}

/// The length of the road route of one leg searched under measure 0; its straight length without
/// one. (Measured by the graph's length function: measure 0 itself would count an invisible trail on
/// the way as 100000 units.)
float LegLength(RaceGeneratorContext& context, const Vec3f& a, const Vec3f& b)
{
    RoadRoute route;
    if (context.graph->FindRoute(route, context.Measure(0), PostGround(a), PostGround(b)))
        return context.graph->GetRouteCost(route, context.graph->DefaultCostFunction());
    return LegDistance(a, b);
}

} // namespace

// Sets the weather from the race's kind, sub-type and, for one kind, its index in the list. Races
// added after this pass keep the weather they came with, and edited races are left alone.
void AssignRaceWeather(RaceDescArray& races)
{
    for (size_t p = 0; p < races.size(); ++p) {
        RaceDesc& race = races[p];
        if (race.KindByte() == kEditedKind)
            continue;
        // Odd positions in the list get 1 and even ones 3969, so inserting or reordering races
        // before this pass changes their weather.
        if (race.KindByte() == kTornadoKind)
            race.weatherScenario = p % 2 == 1 ? 1 : 3969;
        else
            race.weatherScenario = kWeatherBySubType[race.SubType() & 3u];
    }
}

// Gives a weighted random scenario to races that have none yet. A race with a scenario already set
// is skipped without a draw, so setting one beforehand also shifts the results of the races after
// it.
void AssignRandomScenarios(RaceGeneratorContext& context, RaceDescArray& races)
{
    for (RaceDesc& race : races) {
        if (race.raceScenario != 0)
            continue;
        const int32_t draw = context.random.Next() % 95;
        int32_t sum = 0;
        for (const ScenarioWeight& w : kScenarioWeights) {
            // The first running sum above the draw wins: a draw of 45 passes 20 and 40 and stops
            // at 50, which is scenario 3.
            sum += w.weight;
            if (sum > draw) {
                race.raceScenario = w.scenario;
                break;
            }
        }
    }
}

// Derives opponents, timer and the checkpoint wish from the scenario. It overwrites these fields
// from the race's present state, so it can be run again once the length has changed.
void SetupRaceScenario(RaceDescArray& races)
{
    for (size_t p = 0; p < races.size(); ++p) {
        RaceDesc& race = races[p];
        switch (race.raceScenario) {
        case 1: case 6: case 7: case 8: case 2: case 3:
            // Cycles through 2 to 15 opponents by position in the list.
            race.aiCount = static_cast<int32_t>(p % 14) + 2;
            race.timer = 0.0f;
            race.checkTimeBonus = 0.0f;
            race.needsCheckpoints = race.raceScenario == 2 || race.raceScenario == 3 ? 1 : 0;
            break;
        case 4: case 12: case 5:
            race.aiCount = 0;
            // Allows one second for every 12 units, with a lap count of 0 taken as one lap: 6000
            // units give 500. The length must be set before this result is of use.
            race.timer = float(std::max(race.lapCount, 1)) * race.length / 12.0f;
            race.checkTimeBonus = 0.0f;
            race.needsCheckpoints = race.raceScenario == 5 ? 1 : 0;
            break;
        case 13: case 14:
            race.aiCount = race.raceScenario == 13 ? 1 : 2;
            race.timer = 0.0f;
            race.checkTimeBonus = 0.0f;
            race.needsCheckpoints = 0;
            break;
        // Other scenarios keep the values they have.
        default:
            break;
        }
    }
}

void AddCheckpointsAlongRoute(RaceGeneratorContext& context, RaceDesc& race)
{
    // Checkpoints that the race already has are kept, which also makes a second call harmless.
    if (race.checkpoints.GetCount() != 0)
        return;
    RoadRoute route;
    if (!context.graph->FindRoute(route, context.Measure(0), PostGround(race.startPosition), PostGround(race.endPosition)))
        return;
    // The route's length: the checkpoints are laid at distances along it.
    const float cost = context.graph->GetRouteCost(route, context.graph->DefaultCostFunction());
    // One checkpoint per full 500 units: a route of 1800 gives 3, at 500, 1000 and 1500.
    auto count = static_cast<int32_t>(std::trunc(cost * 0.002f));
    float spacing = kCheckpointSpacing;
    if (count > kMostCheckpoints) {
        count = kMostCheckpoints;
        // Longer routes are cut into fifths: 4000 units would give 8, so 5 are laid 800 apart. The
        // fifth then falls on the end of the route and is normally dropped by the distance test
        // below.
        spacing = cost * 0.2f;
    }
    if (count <= 0)
        return;
    float steps[kMostCheckpoints];
    Vec2f points[kMostCheckpoints];
    // Each entry is the distance from the checkpoint before it, not from the start, hence the
    // equal values.
    std::fill(steps, steps + count, spacing);
    // All or nothing: if the route yields fewer points than asked for, the race gets no
    // checkpoints.
    if (context.graph->SampleRoute(context.graph->BeginRouteCursor(route), steps, points, count) != count)
        return;
    for (int32_t i = 0; i < count; ++i) {
        const Vec3f p{points[i].x, 0.0f, points[i].y};
        // Measured in a straight line. The first point this close to the end also stops all later
        // ones.
        if (LegDistance(p, race.endPosition) < kCheckpointClearOfEnd)
            break;
        race.checkpoints.Add(p);
    }
}

void AddCheckpointsAlongRoute(RaceGeneratorContext& context, RaceDescArray& races)
{
    for (RaceDesc& race : races) {
        // Needs SetupRaceScenario to have run, as that pass sets needsCheckpoints. Races with laps
        // and the two excluded kinds are passed over.
        if (race.lapCount == 0 && race.KindByte() != kSmugglingKind && race.KindByte() != kCatchKind
            && race.needsCheckpoints != 0)
            AddCheckpointsAlongRoute(context, race);
    }
}

// Must follow the checkpoint pass, because the checkpoints decide which way each point faces.
void SetRaceOrientations(RaceGeneratorContext& context, RaceDescArray& races)
{
    for (RaceDesc& race : races) {
        if (race.orientationFlag == 0)
            continue;
        const uint32_t n = race.checkpoints.GetCount();
        // Each point faces the road toward the race's next point; the end faces the way it is
        // reached, the road from its previous point.
        race.startRotation = RoadOrientation(context, race.startPosition, n > 0 ? race.checkpoints[0] : race.endPosition,
                                             false);
        // Adds one orientation per checkpoint in the same order, so both arrays share their index.
        for (uint32_t i = 0; i < n; ++i)
            race.orientations.Add(
                RoadOrientation(context, race.checkpoints[i], i + 1 < n ? race.checkpoints[i + 1] : race.endPosition, false));
        // The route is searched from the end back to the previous point, so its heading points
        // against the direction of travel and has to be reversed.
        race.endRotation =
            RoadOrientation(context, race.endPosition, n > 0 ? race.checkpoints[n - 1] : race.startPosition, true);
    }
}

void SetRaceLengths(RaceGeneratorContext& context, RaceDescArray& races)
{
    for (RaceDesc& race : races) {
        const uint32_t n = race.checkpoints.GetCount();
        // Without checkpoints the length is the straight line from start to end, whatever the
        // roads do.
        if (n == 0) {
            race.length = LegDistance(race.startPosition, race.endPosition);
            continue;
        }
        float length = 0.0f;
        Vec3f previous = race.startPosition;
        // Runs one step past the last checkpoint to add the leg to the end: 3 checkpoints make 4
        // legs.
        for (uint32_t i = 0; i <= n; ++i) {
            const Vec3f next = i < n ? race.checkpoints[i] : race.endPosition;
            // Baja legs are measured straight, the others along the road.
            length += IsBaja(race) ? LegDistance(previous, next) : LegLength(context, previous, next);
            previous = next;
        }
        race.length = length;
    }
}

// Overwrites any earlier scenario. It has to run before AssignRandomScenarios, which then leaves
// these races alone.
void SetSmugglingScenario(RaceDescArray& races)
{
    for (RaceDesc& race : races) {
        if (race.KindByte() == kSmugglingKind)
            race.raceScenario = 12;
    }
}

// Records the zones of the two end points, start first; the route between them is not tested. The
// list holds no, one or two indices.
void SetZoneCrossings(const MapZoneSet& zones, RaceDescArray& races)
{
    for (RaceDesc& race : races) {
        race.zoneCrossIdx.SetCount(0, false);
        int32_t startZone = -1;
        // Stops at the first zone that holds the start, so zone order decides where zones overlap.
        for (int32_t z = 0; z < zones.ZoneCount() && startZone < 0; ++z) {
            if (zones.IsPointInZone(z, race.startPosition.x, race.startPosition.z))
                startZone = z;
        }
        if (startZone >= 0)
            race.zoneCrossIdx.Add(startZone);
        for (int32_t z = 0; z < zones.ZoneCount(); ++z) {
            if (zones.IsPointInZone(z, race.endPosition.x, race.endPosition.z)) {
                // A race that starts and ends in the same zone lists it once.
                if (z != startZone)
                    race.zoneCrossIdx.Add(z);
                break;
            }
        }
    }
}
