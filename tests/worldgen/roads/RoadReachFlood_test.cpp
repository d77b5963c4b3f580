/*
 * Tests a flood that decides whether a road search can reach a goal, by setting its answers beside
 * hand-written expectations and the search's own result. Small text maps drive it: each yields a
 * height function, a box store for its kept-out cells and a set of marks on a builder, and the
 * flood then runs between its start and end cells. Marks and box store belong to the builder, so a
 * map's must be in place before it is flooded or searched. The same search is also run with cost
 * functions the flood does not recognise, which gives a path to compare byte for byte.
 */
#include "worldgen/roads/RoadReachFlood.h"

#include "tests/worldgen/roads/RoadSearchFixtures.h"
#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadEdgeCostFamilies.h"
#include "worldgen/roads/RoadEdgeCosts.h"
#include "worldgen/roads/StockData.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A small map of cells: row z, column x. Heights: a digit d is 2d (so that 0 -> 4 -> 8 climbs
/// and 0 -> 8 is too steep for every sloped family, straight or diagonal), '#' is 100. Roles: 'a'
/// start, 'b' end, 'e' end on a blocked cell, 'B' blocked, 'N' blocked and then neutral, 'S'
/// source, 'T' target, 'X' target and then blocked, 'Y' target, blocked and target again, 'K' kept out. The search runs between the centres of the start and end
/// cells, inside a blocked ring around the map.
struct FloodMap {
    std::vector<std::string> heights;
    std::vector<std::string> roles;

    int32_t Width() const { return static_cast<int32_t>(heights[0].size()); }
    int32_t Depth() const { return static_cast<int32_t>(heights.size()); }

    // The sampling callback: data is the FloodMap that Function() handed over, so that map must
    // stay alive and in place while the callback is in use.
    static void Sample(void* data, float x, float z, RoadSample& out)
    {
        const FloodMap& map = *static_cast<const FloodMap*>(data);
        // Rounding down matters left of the map: x = -15 gives -0.5 and so column -1, outside,
        // where a plain cast would give 0 and read the first column.
        const auto cx = static_cast<int32_t>(std::floor(x / BuilderRoads::kCellSize));
        const auto cz = static_cast<int32_t>(std::floor(z / BuilderRoads::kCellSize));
        float height = 0.0f;
        // Points outside the map are level ground at height 0; it is the blocked ring laid by
        // MarkFloodMap, not a height, that keeps a search inside.
        if (cx >= 0 && cz >= 0 && cx < map.Width() && cz < map.Depth()) {
            const char c = map.heights[static_cast<size_t>(cz)][static_cast<size_t>(cx)];
            height = c == '#' ? 100.0f : 2.0f * static_cast<float>(c - '0');
        }
        // The weight is 1 everywhere, so these maps differ in cost by their heights alone.
        out = {x, height, z, 1.0f};
    }
    RoadSampleFunction Function() { return {&Sample, this}; }

    /// The world centre of the first cell with one of those roles.
    Vec2f Centre(const char* role) const
    {
        // Rows are read from z = 0 upwards and each row from the left. The y of the returned Vec2f
        // carries the world z.
        for (int32_t z = 0; z < Depth(); ++z) {
            // find_first_of matches any one character of role, so "be" finds an end cell whether
            // it is drawn open or blocked.
            const size_t x = roles[static_cast<size_t>(z)].find_first_of(role);
            // The cell at column 1, row 1 gives (45, 45). The 30 here has to agree with kCellSize,
            // by which Sample turns a point back into its cell.
            if (x != std::string::npos)
                return {static_cast<float>(x) * 30.0f + 15.0f, static_cast<float>(z) * 30.0f + 15.0f};
        }
        return {};
    }
};

/// The keep-out boxes of a map's 'K' cells, each around its cell's world point.
class FloodBoxStore : public StockData {
public:
    explicit FloodBoxStore(const FloodMap& map) : StockData(2)
    {
        for (int32_t z = 0; z < map.Depth(); ++z) {
            for (int32_t x = 0; x < map.Width(); ++x) {
                // Boxes are laid out 15 units to a cell, half the 30 world units that Centre uses:
                // column 5 gives a box from 74 to 76 in x. The order is low x, low z, high x, high
                // z.
                if (map.roles[static_cast<size_t>(z)][static_cast<size_t>(x)] == 'K')
                    boxes.push_back({static_cast<int16_t>(15 * x - 1), static_cast<int16_t>(15 * z - 1),
                                     static_cast<int16_t>(15 * x + 1), static_cast<int16_t>(15 * z + 1)});
            }
        }
        // The grid comes last, once boxes is complete. In this constructor's body a virtual call
        // reaches the overrides below, which it would not do from the base constructor.
        BuildGrid(true);
    }
    int32_t GetNbItems() const override { return static_cast<int32_t>(boxes.size()); }
    // The pointer leads into the vector's own storage, which stays put because boxes is not
    // changed after construction.
    const int16_t* GetItemBox(int32_t i) const override { return boxes[static_cast<size_t>(i)].data(); }

private:
    std::vector<std::array<int16_t, 4>> boxes;
};

// Replaces all marks of the builder with those of the map. Kept-out cells get no mark here: they
// come from the box store, which the caller sets separately.
void MarkFloodMap(BuilderRoads& builder, const FloodMap& map)
{
    const int32_t w = map.Width();
    const int32_t d = map.Depth();
    builder.ClearMarks();
    // The four lines share their corner cells, so the ring has no diagonal gap; around a map of 8
    // by 5 it runs from (-1, -1) to (8, 5). Without it a search could walk round a wall that spans
    // the map, over the level ground outside.
    builder.MarkLine(BuilderRoads::MARK_BLOCKED, -1, -1, w, -1, 0);
    builder.MarkLine(BuilderRoads::MARK_BLOCKED, w, -1, w, d, 0);
    builder.MarkLine(BuilderRoads::MARK_BLOCKED, w, d, -1, d, 0);
    builder.MarkLine(BuilderRoads::MARK_BLOCKED, -1, d, -1, -1, 0);
    for (int32_t z = 0; z < d; ++z) {
        for (int32_t x = 0; x < w; ++x) {
            switch (map.roles[static_cast<size_t>(z)][static_cast<size_t>(x)]) {
            case 'B':
            case 'e':
                builder.MarkCell(BuilderRoads::MARK_BLOCKED, x, z);
                break;
            // The order of the two marks is the point of this role: the neutral one comes second
            // and has to open the cell again.
            case 'N':
                builder.MarkCell(BuilderRoads::MARK_BLOCKED, x, z);
                builder.MarkCell(BuilderRoads::MARK_NEUTRAL, x, z);
                break;
            case 'S':
                builder.MarkCell(BuilderRoads::MARK_SOURCE, x, z);
                break;
            case 'T':
                builder.MarkCell(BuilderRoads::MARK_TARGET, x, z);
                break;
            // Both roles start as a target that is then blocked, which must cost the cell its
            // place as a goal. Only 'Y' is marked a third time and becomes a goal again.
            case 'X':
            case 'Y':
                builder.MarkCell(BuilderRoads::MARK_TARGET, x, z);
                builder.MarkCell(BuilderRoads::MARK_BLOCKED, x, z);
                if (map.roles[static_cast<size_t>(z)][static_cast<size_t>(x)] == 'Y')
                    builder.MarkCell(BuilderRoads::MARK_TARGET, x, z);
                break;
            // Here fall the open cells, the start, the unblocked end and 'K'.
            default:
                break;
            }
        }
    }
}

// The same costs behind pointers the search has no loop of its own for: the search alone.
template <const roadedgecost::Family& kFamily>
float Unflooded(const RoadSample& from, const RoadSample& to, float turn)
{
    // Each family makes its own instance with its own address. The flood tells costs apart by
    // their pointer, so it does not know this one, though the numbers it returns are those of the
    // family.
    return roadedgecost::FamilyCost(kFamily, from, to, turn);
}
constexpr RoadCostFunction UnfloodedRoute = &Unflooded<roadedgecost::kRoute>;
constexpr RoadCostFunction UnfloodedTrail = &Unflooded<roadedgecost::kTrail>;
constexpr RoadCostFunction UnfloodedHidden = &Unflooded<roadedgecost::kHidden>;

// One map with its expected answer. cost and unflooded must belong to the same family, or the two
// paths compared later would rest on different costs.
struct FloodCase {
    const char* name;
    FloodMap map;
    RoadCostFunction cost;
    RoadCostFunction unflooded;
    // True if any goal can be reached, be it the end cell or a target.
    bool reachable;
};

// Returned by value, so each test gets maps of its own that it may pass on as non-const, as
// Function() requires.
std::vector<FloodCase> FloodCases()
{
    const std::vector<std::string> flat = {"00000000", "00000000", "00000000", "00000000", "00000000"};
    // A plateau of height 16 holding the end, climbed only over the one cell of height 8 at its
    // lower left: every plateau cell the flood meets first is refused from the low ground.
    const std::vector<std::string> ramp = {"00000888", "00000888", "40000888", "88888888"};
    // Most cases come in pairs that differ in one detail, such as a ring with and without a gap,
    // so that a failure points to the rule concerned. In the wall of 7s, height 14, a straight
    // step has a slope of 0.47, which leaves only the diagonal one for the gentler families.
    return {
        {"open ground", {flat, {"........", ".a......", "........", "......b.", "........"}}, &EdgeCostRoute,
         UnfloodedRoute, true},
        {"start in a blocked ring", {flat, {"BBB.....", "BaB.....", "BBB.....", "......b.", "........"}},
         &EdgeCostRoute, UnfloodedRoute, false},
        {"end in a blocked ring", {flat, {"........", ".a......", ".....BBB", ".....BbB", ".....BBB"}},
         &EdgeCostRoute, UnfloodedRoute, false},
        {"a neutral mark on top of a blocked one opens the ring",
         {flat, {"........", ".a......", ".....BBB", ".....NbB", ".....BBB"}}, &EdgeCostRoute, UnfloodedRoute,
         true},
        {"a blocked end cell is entered all the same",
         {flat, {"........", ".a......", "........", "......e.", "........"}}, &EdgeCostRoute, UnfloodedRoute,
         true},
        {"kept-out ring", {flat, {"........", ".a......", ".....KKK", ".....KbK", ".....KKK"}}, &EdgeCostRoute,
         UnfloodedRoute, false},
        {"kept-out ring with a gap", {flat, {"........", ".a......", ".....K.K", ".....KbK", ".....KKK"}},
         &EdgeCostRoute, UnfloodedRoute, true},
        {"a wall too steep for a route", {{"00#0000", "00#0000", "00#0000"}, {".......", "a.....b", "......."}},
         &EdgeCostRoute, UnfloodedRoute, false},
        {"a hidden trail climbs any wall", {{"00#0000", "00#0000", "00#0000"}, {".......", "a.....b", "......."}},
         &EdgeCostHidden, UnfloodedHidden, true},
        // Its diagonal steps (slope 0.32998) are too steep for a route and a forest road only.
        {"a wall crossed by the gentler families alone",
         {{"0070000", "0070000", "0070000"}, {".......", "a.....b", "......."}}, &EdgeCostRoute, UnfloodedRoute,
         false},
        {"the plateau over its ramp", {ramp, {"a......b", "........", "........", "........"}}, &EdgeCostRoute,
         UnfloodedRoute, true},
        {"the plateau without its ramp", {ramp, {"a......b", "........", "B.......", "........"}}, &EdgeCostTrail,
         UnfloodedTrail, false},
        {"a target reached though the end is walled in",
         {flat, {"........", ".a......", "..T..BBB", ".....BbB", ".....BBB"}}, &EdgeCostRoute, UnfloodedRoute, true},
        {"a walled-in target beside a walled-in end",
         {flat, {"........", ".a...BBB", "BBB..BbB", "BTB..BBB", "BBB....."}}, &EdgeCostRoute, UnfloodedRoute, false},
        {"the start walled in with the end", {flat, {"BBBBB...", "Ba.bB...", "BBBBB...", "........", "........"}},
         &EdgeCostRoute, UnfloodedRoute, true},
        {"a target blocked afterwards is no goal",
         {flat, {"........", ".a......", "..X..BBB", ".....BbB", ".....BBB"}}, &EdgeCostRoute, UnfloodedRoute, false},
        {"a target marked again after its block is a goal",
         {flat, {"........", ".a......", "..Y..BBB", ".....BbB", ".....BBB"}}, &EdgeCostRoute, UnfloodedRoute, true},
        {"an end walled in but for the start", {flat, {"........", "....BBB.", "....abB.", "....BBB.", "........"}},
         &EdgeCostRoute, UnfloodedRoute, true},
        {"a kept-out target is no goal", {flat, {"........", ".a......", "..K..BBB", ".....BbB", ".....BBB"}},
         &EdgeCostRoute, UnfloodedRoute, false},
        {"a source outside the start's ring is never entered",
         {flat, {"BBB.....", "BaB..S..", "BBB.....", "......b.", "........"}}, &EdgeCostRoute, UnfloodedRoute,
         false},
        {"a source on the way", {flat, {"........", ".a.S....", "........", "......b.", "........"}}, &EdgeCostRoute,
         UnfloodedRoute, true},
    };
}

} // namespace

/// A flood of the map from the centre of its cell "a" to that of its cell "be", under cost.
RoadReachFlood::Reach FloodAcrossMap(RoadReachFlood& flood, const BuilderRoads& builder, FloodMap& map,
                                     RoadCostFunction cost)
{
    const Vec2f a = map.Centre("a");
    const Vec2f b = map.Centre("be");
    const RoadSampleFunction sample = map.Function();
    // Both end samples come from the same function the flood steps with, so their heights match
    // those of their neighbours.
    RoadSample startSample;
    RoadSample endSample;
    sample(a.x, a.y, startSample);
    sample(b.x, b.y, endSample);
    // The two -1 arguments leave the directions at start and end free; with a fixed one the flood
    // would answer Unknown.
    return flood.Flood(builder, sample, cost, -1, -1, BuilderRoads::CellIndex(a.x), BuilderRoads::CellIndex(a.y),
                       startSample, BuilderRoads::CellIndex(b.x), BuilderRoads::CellIndex(b.y), endSample);
}

TEST(RoadReachFlood, AgreesWithTheSearchOnWhetherAGoalCanBeReached)
{
    // Noise changes what a step costs but must not change whether a goal can be reached, so each
    // case runs on a builder without it and on one with default settings.
    const std::unique_ptr<BuilderRoads> builders[2] = {QuietBuilder(), std::make_unique<BuilderRoads>()};
    for (FloodCase& c : FloodCases()) {
        for (const std::unique_ptr<BuilderRoads>& builder : builders) {
            SCOPED_TRACE(std::string(c.name) + (builder->noiseAmplitude > 0.0f ? " with cost noise" : ""));
            const FloodBoxStore boxes(c.map);
            // The store is local to this pass of the loop, so the builder has to be given the new
            // one before anything is flooded or searched.
            builder->boxStoreA = &boxes;
            MarkFloodMap(*builder, c.map);
            RoadReachFlood flood;
            const RoadReachFlood::Reach reach = FloodAcrossMap(flood, *builder, c.map, c.cost);
            EXPECT_EQ(reach, c.reachable ? RoadReachFlood::Reach::Some : RoadReachFlood::Reach::None);

            const Vec2f a = c.map.Centre("a");
            const Vec2f b = c.map.Centre("be");
            const RoadSampleFunction sample = c.map.Function();

            std::vector<Vec2f> flooded(BuilderRoads::kPathCapacity);
            std::vector<Vec2f> searched(BuilderRoads::kPathCapacity);
            // The counter runs on over the builder's whole life, so only its growth from here on
            // says anything about this case.
            const int64_t ruledOut = builder->RuledOutSearches();
            const int32_t n = builder->FindPath(flooded.data(), BuilderRoads::kPathCapacity, sample, c.cost, -1, -1,
                                                a.x, a.y, b.x, b.y);
            // A goal out of reach must be ruled out by the flood exactly once; a reachable one
            // must not be.
            EXPECT_EQ(builder->RuledOutSearches() - ruledOut, c.reachable ? 0 : 1);
            const int32_t m = builder->FindPath(searched.data(), BuilderRoads::kPathCapacity, sample, c.unflooded,
                                                -1, -1, a.x, a.y, b.x, b.y);
            // Still measured from before the first search: the total has not moved, so the search
            // with the unknown cost ruled out nothing by flood and found its answer itself.
            EXPECT_EQ(builder->RuledOutSearches() - ruledOut, c.reachable ? 0 : 1);
            EXPECT_EQ(m > 0, c.reachable);
            // Has to stop the test on failure, since n sets how many points are compared next.
            // With no path both counts are 0 and the comparison of no bytes succeeds.
            ASSERT_EQ(n, m);
            EXPECT_EQ(std::memcmp(flooded.data(), searched.data(), sizeof(Vec2f) * static_cast<size_t>(n)), 0);
        }
    }
}

// A flood also reports the highest slope limit up to which its answer holds. For each family this
// floods anew with every steeper family within that bound and expects the same answer.
TEST(RoadReachFlood, FloodsOfHigherLimitsUpToTheOneItGivesAnswerAsItDid)
{
    struct Family {
        RoadCostFunction cost;
        float limit;
    };
    // The limits repeat those of the cost families, in rising order. The hidden trail has none,
    // hence infinity.
    const Family families[] = {{&EdgeCostRoute, 0.3f}, {&EdgeCostForest, 0.32f}, {&EdgeCostPath, 0.33f},
                               {&EdgeCostTrail, 0.35f}, {&EdgeCostHidden, INFINITY}};
    auto builder = QuietBuilder();
    // Two floods for every case: each holds maps of the whole grid.
    RoadReachFlood first;
    RoadReachFlood second;
    for (FloodCase& c : FloodCases()) {
        SCOPED_TRACE(c.name);
        const FloodBoxStore boxes(c.map);
        builder->boxStoreA = &boxes;
        MarkFloodMap(*builder, c.map);
        const auto flood = [&](RoadReachFlood& f, RoadCostFunction cost) { return FloodAcrossMap(f, *builder, c.map, cost); };
        bool keptOut = false;
        // One 'K' anywhere is enough: in these maps each flood is expected to meet the kept-out
        // cells, whatever its family.
        for (const std::string& row : c.map.roles)
            keptOut = keptOut || row.find('K') != std::string::npos;
        for (const Family& f : families) {
            const RoadReachFlood::Reach reach = flood(first, f.cost);
            // An answer must hold at least for the limit it was found with.
            EXPECT_GE(first.SameAnswerUpTo(), f.limit);
            EXPECT_EQ(first.KeptCellsOut(), keptOut);
            for (const Family& g : families) {
                // Gentler limits are passed over, as the bound says nothing of them. At the wall
                // of 7s a route finds no way, but a path gets over at 0.32998; the route's bound
                // must therefore stay below 0.33, which leaves only the forest road to compare.
                if (g.limit <= f.limit || g.limit > first.SameAnswerUpTo())
                    continue;
                EXPECT_EQ(flood(second, g.cost), reach) << f.limit << " " << g.limit;
            }
        }
    }
}

TEST(RoadReachFlood, LeavesFixedDirectionsAndOtherCostsToTheSearch)
{
    auto builder = QuietBuilder();
    TestRoadTerrain terrain;
    // The samples are the centres of cells 0 and 10: 10 * 30 + 15 = 315. The terrain is level, so
    // slope cannot be behind any of the answers.
    const RoadSample start{15.0f, 0.0f, 15.0f, 1.0f};
    const RoadSample end{315.0f, 0.0f, 15.0f, 1.0f};
    using Reach = RoadReachFlood::Reach;
    struct Case { RoadCostFunction cost; int32_t startDir; int32_t endDir; Reach reach; };
    // The first row is the control, with a known family and both directions free. Each other row
    // changes one thing, a direction or the cost, and that alone must turn the answer into
    // Unknown.
    const Case cases[] = {
        {&EdgeCostTrail, -1, -1, Reach::Some},      {&EdgeCostTrail, 2, -1, Reach::Unknown},
        {&EdgeCostTrail, -1, 2, Reach::Unknown},    {&EdgeCostHighway, -1, -1, Reach::Unknown},
        {&TestDistanceCost, -1, -1, Reach::Unknown},
    };
    RoadReachFlood flood;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startDir * 10 + c.endDir);
        EXPECT_EQ(flood.Flood(*builder, terrain.Function(), c.cost, c.startDir, c.endDir, 0, 0, start, 10, 0, end),
                  c.reach);
    }
}

TEST(RoadReachFlood, AnswersAWalledInStartBeforeFloodingFromTheGoals)
{
    // The end is walled in by kept-out cells and a cell too steep to step down from; the start is
    // walled in by blocked ones, or has a gap in its wall.
    const std::vector<std::string> heights = {"00000000", "00000000", "00000000", "0000000#", "00000000"};
    struct Case {
        const char* name;
        std::vector<std::string> roles;
        // Whether the flood from the goals is expected to run; it serves as the expected value for
        // both checks on what that flood met.
        bool goalsFlooded;
    };
    // The answer is None in both cases, so only the flood's side results can show which end
    // settled it.
    const Case cases[] = {
        {"start walled in", {"BBB.....", "BaB.....", "BBB..KKK", ".....Kb.", ".....KKK"}, false},
        {"start with a gap", {"BBB.....", "Ba......", "BBB..KKK", ".....Kb.", ".....KKK"}, true},
    };
    auto builder = QuietBuilder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloodMap map{heights, c.roles};
        const FloodBoxStore boxes(map);
        builder->boxStoreA = &boxes;
        MarkFloodMap(*builder, map);
        RoadReachFlood flood;
        EXPECT_EQ(FloodAcrossMap(flood, *builder, map, &EdgeCostRoute), RoadReachFlood::Reach::None);
        // A start walled in by blocked cells alone answers for every family, the hidden trail's
        // too: the flood from the goals, which would meet the kept-out cells and the steep one,
        // never takes a step.
        EXPECT_EQ(flood.KeptCellsOut(), c.goalsFlooded);
        // The bound stays infinite while no step has been refused for its slope. Once the goals
        // are flooded, the step at the 100 is refused and the bound becomes finite.
        EXPECT_EQ(flood.SameAnswerUpTo() < INFINITY, c.goalsFlooded);
        // Nor does the hidden trail's search find a way out.
        const Vec2f a = map.Centre("a");
        const Vec2f b = map.Centre("b");
        std::vector<Vec2f> path(BuilderRoads::kPathCapacity);
        // The hidden trail may cross the steep cell, but that cell is a dead end between kept-out
        // cells and the blocked ring round the map. So even with the gap at the start there is no
        // path.
        EXPECT_EQ(builder->FindPath(path.data(), BuilderRoads::kPathCapacity, map.Function(), UnfloodedHidden, -1, -1,
                                    a.x, a.y, b.x, b.y),
                  0);
    }
}

// Sets the quick check StartWalledIn against the full flood and the search. The check may only say
// yes when the start's own neighbours shut it in; any other case it leaves open.
TEST(RoadReachFlood, AStartWalledInIsAnsweredAsTheFloodAndTheSearchAnswerIt)
{
    const std::vector<std::string> flat = {"00000000", "00000000", "00000000", "00000000", "00000000"};
    struct Case {
        const char* name;
        std::vector<std::string> roles;
        bool walledIn;
        bool reachable;
    };
    // The third case tells the two answers apart: the start has an open neighbour, so it does not
    // count as walled in, yet that neighbour leads nowhere and the goal is out of reach. In the
    // fourth the only neighbour not shut is the blocked end cell, which may be entered all the
    // same.
    const Case cases[] = {
        {"start walled in", {"BBB.....", "BaB.....", "BBB.....", "......b.", "........"}, true, false},
        {"start with one open neighbour", {"BBB.....", "Ba......", "BBB.....", "......b.", "........"}, false, true},
        {"its one open neighbour walled in", {"BBBB....", "Ba.B....", "BBBB....", "......b.", "........"}, false,
         false},
        {"a blocked end cell beside a walled-in start", {"BBB.....", "BaeB....", "BBBB....", "........", "........"},
         false, true},
    };
    // The blocks as kept lines, read square by square, or laid at once.
    const auto markKept = [](BuilderRoads& builder, const FloodMap& map) {
        builder.ClearMarks();
        // Must come before the lines below, so that they are kept instead of being laid at once.
        builder.DeferMarks();
        for (int32_t z = 0; z < map.Depth(); ++z) {
            for (int32_t x = 0; x < map.Width(); ++x) {
                const char role = map.roles[static_cast<size_t>(z)][static_cast<size_t>(x)];
                // 'B' and 'e' are the only roles in these cases that need a mark. Each becomes a
                // line from a cell to itself, and no ring is laid round the map.
                if (role == 'B' || role == 'e')
                    builder.MarkLine(BuilderRoads::MARK_BLOCKED, x, z, x, z, 0);
            }
        }
    };
    for (const Case& c : cases) {
        for (const bool kept : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (kept ? " (kept lines)" : ""));
            FloodMap map{flat, c.roles};
            const auto mark = [&](BuilderRoads& builder) {
                if (kept)
                    markKept(builder, map);
                else
                    MarkFloodMap(builder, map);
            };
            const Vec2f a = map.Centre("a");
            const Vec2f b = map.Centre("be");
            const int32_t sx = BuilderRoads::CellIndex(a.x);
            const int32_t sz = BuilderRoads::CellIndex(a.y);
            const int32_t ex = BuilderRoads::CellIndex(b.x);
            const int32_t ez = BuilderRoads::CellIndex(b.y);
            auto builder = QuietBuilder();

            mark(*builder);
            RoadReachFlood full;
            const RoadReachFlood::Reach reach = FloodAcrossMap(full, *builder, map, &EdgeCostRoute);
            EXPECT_EQ(reach, c.reachable ? RoadReachFlood::Reach::Some : RoadReachFlood::Reach::None);
            // The marks are laid afresh so that the quick check meets kept lines as they were
            // first given, not in whatever state the full flood left them.
            mark(*builder);
            // A separate object, so that nothing the full flood recorded can show up in the
            // results of the quick check.
            RoadReachFlood quick;
            ASSERT_EQ(quick.StartWalledIn(*builder, &EdgeCostRoute, -1, -1, sx, sz, ex, ez), c.walledIn);
            // Only a yes from the quick check stands in for a full flood, and then its bound and
            // its kept-out flag must be the same as well.
            if (c.walledIn) {
                EXPECT_EQ(quick.SameAnswerUpTo(), full.SameAnswerUpTo());
                EXPECT_EQ(quick.KeptCellsOut(), full.KeptCellsOut());
            }
            // Fixed directions and costs the flood does not know are left to the search.
            EXPECT_FALSE(quick.StartWalledIn(*builder, &EdgeCostRoute, 2, -1, sx, sz, ex, ez));
            EXPECT_FALSE(quick.StartWalledIn(*builder, &EdgeCostRoute, -1, 2, sx, sz, ex, ez));
            EXPECT_FALSE(quick.StartWalledIn(*builder, UnfloodedRoute, -1, -1, sx, sz, ex, ez));

            // The search with the flood, and the search alone, find the same path or none.
            const RoadSampleFunction sample = map.Function();
            std::vector<Vec2f> flooded(BuilderRoads::kPathCapacity);
            std::vector<Vec2f> searched(BuilderRoads::kPathCapacity);
            const int64_t ruledOut = builder->RuledOutSearches();
            const int32_t n = builder->FindPath(flooded.data(), BuilderRoads::kPathCapacity, sample, &EdgeCostRoute,
                                                -1, -1, a.x, a.y, b.x, b.y);
            EXPECT_EQ(builder->RuledOutSearches() - ruledOut, c.reachable ? 0 : 1);
            if (!c.reachable) {
                // FindPath leaves the result of its flood in the builder. After a search has been
                // ruled out, the bound and flag read there must equal those of a flood run on its
                // own.
                EXPECT_EQ(builder->ReachFlood().SameAnswerUpTo(), full.SameAnswerUpTo());
                EXPECT_EQ(builder->ReachFlood().KeptCellsOut(), full.KeptCellsOut());
            }
            // Laid again for the same reason as before the quick check: the search alone must
            // start from untouched marks.
            mark(*builder);
            const int32_t m = builder->FindPath(searched.data(), BuilderRoads::kPathCapacity, sample, UnfloodedRoute,
                                                -1, -1, a.x, a.y, b.x, b.y);
            EXPECT_EQ(m > 0, c.reachable);
            ASSERT_EQ(n, m);
            // Compares the bytes of the points, so even the last bit of a coordinate must agree.
            EXPECT_EQ(std::memcmp(flooded.data(), searched.data(), sizeof(Vec2f) * static_cast<size_t>(n)), 0);
        }
    }
}
