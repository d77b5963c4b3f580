/*
 * Answers one geometric question about the roads of a road text, such as the nearest road, a ray
 * hit, the roads in a box or the distance to a junction. The command reads the numbers, checks
 * their count against the query's name, loads the store and hands everything to one answering
 * function. That function indexes the numbers without checking, so a new query needs an entry in
 * the count table as well as a branch there.
 */
#include "tools/worldtool/WorldTool.h"

#include "tools/worldtool/WorldToolArgs.h"
#include "worldgen/roads/StockRoads.h"

#include <cmath>
#include <memory>

namespace {

/// Reads the numbers of args from index first on; false when one is not a number.
bool ReadToolNumbers(const std::vector<std::string>& args, size_t first, std::vector<float>& out)
{
    // Appends to out without clearing it, and numbers read before a bad one stay in it.
    for (size_t i = first; i < args.size(); ++i) {
        float v = 0.0f;
        if (!WorldToolArgs::ReadFloat(args[i], v))
            return false;
        out.push_back(v);
    }
    return true;
}

/// Prints the answer of one query to out; 0, or 1 with a ">?" line on err for a bad ring.
int AnswerRoadQuery(const StockRoads& store, const std::string& query, const std::vector<float>& n, std::FILE* out,
                    std::FILE* err)
{
    // Relies on the caller having matched the count of n to the query.
    RoadPosition at;
    if (query == "nearest" || query == "raycast") {
        // For nearest the third number is an optional limit passed to the search, 100 when absent.
        // A raycast takes two points and then a fifth number. A negative result means nothing was
        // found; otherwise it is printed as a squared distance.
        const float d = query == "nearest" ? store.FindNearestRoad({n[0], n[1]}, at, n.size() == 3 ? n[2] : 100.0f)
                                           : store.RayCastRoads({n[0], n[1]}, {n[2], n[3]}, n[4], at);
        if (d < 0.0f)
            std::fputs("none\n", out);
        else
            std::fprintf(out, "road %d segment %d point %g %g squared %g\n", at.road, at.segment,
                         double(at.point.x), double(at.point.y), double(d));
        return 0;
    }
    if (query == "ring") {
        // Tested as floats before the casts below, since casting an out-of-range float or NaN to
        // an integer is undefined. The index must be whole and below the road count: 2.5 fails
        // because its floor is 2.
        const bool known = n[0] >= 0.0f && n[0] < static_cast<float>(store.GetNbItems()) && std::floor(n[0]) == n[0]
                           && (n[1] == 0.0f || n[1] == 1.0f);
        if (!known) {
            std::fputs(">? worldtool: a ring is asked by a road index and an end 0 or 1\n", err);
            return 1;
        }
        const int32_t road = static_cast<int32_t>(n[0]);
        const int32_t end = static_cast<int32_t>(n[1]);
        // ListRingEnds is told no capacity, so both arrays must keep the size the store declares.
        int32_t roads[StockRoads::kMaxRingEnds];
        int32_t ends[StockRoads::kMaxRingEnds];
        const int32_t count = store.ListRingEnds(road, end, roads, ends);
        std::fputs("ring", out);
        for (int32_t k = 0; k < count; ++k)
            std::fprintf(out, " %d/%d", roads[k], ends[k]);
        std::fputs("\n", out);
        return 0;
    }
    if (query == "inside" || query == "touching") {
        // One entry more than there are roads, so the buffer is not empty even for a store without
        // roads.
        std::vector<int32_t> found(static_cast<size_t>(store.GetNbItems()) + 1);
        const int32_t capacity = static_cast<int32_t>(found.size());
        const int32_t count = query == "inside"
                                  ? store.RoadsInsideBox({n[0], n[1]}, {n[2], n[3]}, found.data(), capacity)
                                  : store.RoadsTouchingBox({n[0], n[1]}, {n[2], n[3]}, 0, found.data(), capacity);
        std::fprintf(out, "roads %d:", count);
        for (int32_t k = 0; k < count; ++k)
            std::fprintf(out, " %d", found[static_cast<size_t>(k)]);
        std::fputs("\n", out);
        return 0;
    }
    if (query == "follow") {
        // The words give the position first, but FollowRoad takes the direction first. What gets
        // printed is what both variables hold after the call.
        Vec2f position(n[0], n[1]);
        Vec2f direction(n[2], n[3]);
        const bool along = store.FollowRoad(direction, position);
        std::fprintf(out, "%s position %g %g direction %g %g\n", along ? "along" : "straight", double(position.x),
                     double(position.y), double(direction.x), double(direction.y));
        return 0;
    }
    // Reached by the junction query, the one name left that the caller lets through. A negative
    // distance prints none, one of 1e6 or more prints junction none, and a missing third number
    // means 20.
    const float d = store.DistanceToJunction({n[0], n[1]}, n.size() == 3 ? n[2] : 20.0f);
    if (d < 0.0f)
        std::fputs("none\n", out);
    else if (d >= 1e6f)
        std::fputs("junction none\n", out);
    else
        std::fprintf(out, "junction %g\n", double(d));
    return 0;
}

} // namespace

int WorldTool::Roads(const std::vector<std::string>& args)
{
    // roads <text> <query> numbers...
    if (args.size() < 3)
        return Usage();
    const std::string& query = args[2];
    std::vector<float> n;
    if (!ReadToolNumbers(args, 3, n))
        return Fail("bad number in the " + query + " query");
    // For nearest and junction the wanted count follows the given one: three numbers want 3 and
    // any other count wants 2, so one or four numbers fail the comparison below. An unknown query
    // wants 0, which is refused by itself.
    const size_t wanted = query == "nearest" || query == "junction" ? (n.size() == 3 ? 3 : 2)
                          : query == "ring"                            ? 2
                          : query == "inside" || query == "touching"   ? 4
                          : query == "raycast"                         ? 5
                          : query == "follow"                          ? 4
                                                                       : 0;
    if (wanted == 0 || n.size() != wanted)
        return Usage();

    // Loaded last, so a wrong command line is refused without reading the file.
    const std::unique_ptr<StockRoads> store = LoadRoadStore(args[1]);
    if (!store)
        return 1;
    return AnswerRoadQuery(*store, query, n, out, err);
}

