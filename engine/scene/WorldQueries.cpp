/*
 * Tests shapes against a world by gathering candidate nodes from a grid and asking each
 * candidate's object. Apart from Sead_QuerySegment, which only gathers, each Sead_ query opens a
 * ScopedQuery, grows it by a rectangle or a segment, and visits the results with a lambda that
 * picks the object test and says whether to go on. Hits collect in the caller's report, which no
 * function here resets.
 */
#include "engine/scene/WorldQueries.h"

#include "engine/collision/ContactList.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"

#include <algorithm>
#include <optional>

namespace {

// Queries alive at once share the mark bit only while they are nested on the main thread; the
// count tells the grid code that marks are in use.
int32_t queriesInProgress = 0;

/// One query record on the stack for the lifetime of a query; its marks are cleared at the end.
class ScopedQuery {
public:
    explicit ScopedQuery(NodeWorld& world)
        : grid(world.GetCollisionGrid()), query(MakeSeadQuery(world.GetWorldIndex(), results, kSeadQueryCapacity))
    {
        ++queriesInProgress;
    }
    ~ScopedQuery()
    {
        // Marks go before the count drops, so a zero count means that no scoped query still holds
        // marks. Being in the destructor, this also covers visits that stop early.
        ClearSeadQueryMarks(query);
        --queriesInProgress;
    }
    // A copy would clear the marks a second time, and its record would still point into the first
    // object's results.
    ScopedQuery(const ScopedQuery&) = delete;
    ScopedQuery& operator=(const ScopedQuery&) = delete;

    void GatherRect(float minX, float minZ, float maxX, float maxZ)
    {
        // A world without a collision grid gathers nothing, and the query ends with the report as
        // it came.
        if (grid != nullptr)
            GrowSeadQueryRect(*grid, query, minX, minZ, maxX, maxZ);
    }
    void GatherSegment(const Segment& segment)
    {
        if (grid != nullptr)
            GrowSeadQueryBySegment(*grid, query, segment);
    }

    /// Calls test(object, result) on every used candidate with the queryable bit whose object
    /// has geometry tests, in the grid's order, until test answers false.
    template <class Test>
    void Visit(Test&& test)
    {
        for (int32_t i = 0; i < query.count; ++i) {
            const SeadResult& r = results[i];
            if (r.overlap == 0 || r.node == nullptr || (r.node->flags & Node_Z::kQueryable) == 0)
                continue;
            // The cast also gives null for a node without an object, so both cases are skipped.
            auto* object = dynamic_cast<NodeObject_Z*>(r.object);
            if (object != nullptr && !test(*object, r))
                return;
        }
    }

private:
    SeadHandle_Z* grid;
    // Declared before query, so the buffer is constructed before the record that points at it.
    SeadResult results[kSeadQueryCapacity];
    SeadQuery query;
};

ObjectTestArgs ArgsFor(const SeadResult& r, const void* shape, SeadHitReport& report, const uint32_t (&values)[4])
{
    // The values are copied for each object, while the report is passed by address and shared by
    // all of them.
    return ObjectTestArgs{r.node, r.datas, shape, &report, {values[0], values[1], values[2], values[3]}};
}

bool FirstHitOnly(const uint32_t (&values)[4]) { return (values[0] & kSeadFirstHit) != 0; }

uint8_t SegmentQuery(NodeWorld& world, const Segment& segment, SeadHitReport& report, const uint32_t (&values)[4],
                     SeadNodeFilter keep = nullptr, const void* context = nullptr)
{
    ScopedQuery q(world);
    q.GatherSegment(segment);
    q.Visit([&](NodeObject_Z& object, const SeadResult& r) {
        // True here passes over this node only; false would end the whole visit.
        if (keep != nullptr && !keep(*r.node, context))
            return true;
        object.Collide(ArgsFor(r, &segment, report, values));
        // The first-hit test looks at the report's running hit byte, not at a result of this one
        // object.
        return !(FirstHitOnly(values) && report.hit != 0);
    });
    return report.hit;
}

// The box lies in the x-z plane and ignores height. With origin x 10, direction x -1, length 4 and
// radius 1, the end is at 6 and the box runs from 5 to 11.
void SweptBox(const Segment& swept, float& minX, float& minZ, float& maxX, float& maxZ)
{
    const float endX = swept.origin.x + swept.direction.x * swept.length;
    const float endZ = swept.origin.z + swept.direction.z * swept.length;
    minX = std::min(swept.origin.x, endX) - swept.radius;
    minZ = std::min(swept.origin.z, endZ) - swept.radius;
    maxX = std::max(swept.origin.x, endX) + swept.radius;
    maxZ = std::max(swept.origin.z, endZ) + swept.radius;
}

} // namespace

uint32_t SeadWorldMask(int16_t worldIndex)
{
    constexpr uint32_t kHiddenMask = 0x40000;
    // Twelve is the last index whose bit fits: 0x100000 shifted by 11 is 0x80000000, and one more
    // would leave the 32 bits. World 1 gives 0x140000 and world 3 gives 0x440000.
    if (worldIndex <= 0 || worldIndex > 12)
        return kHiddenMask;
    return kHiddenMask | (0x100000u << (worldIndex - 1));
}

int32_t SeadQueriesInProgress() { return queriesInProgress; }

SeadQuery MakeSeadQuery(int16_t worldIndex, SeadResult* buffer, int32_t capacity)
{
    return SeadQuery(buffer, capacity, kSeadCategoryMask, SeadWorldMask(worldIndex), kSeadQueryMarkBit);
}

uint8_t Sead_CallHits(NodeWorld& world, const Segment& segment, SeadHitReport& report, const uint32_t (&values)[4])
{
    return SegmentQuery(world, segment, report, values);
}

uint8_t Sead_RayCast(NodeWorld& world, const Segment& segment, SeadHitReport& report, const uint32_t (&values)[4])
{
    return SegmentQuery(world, segment, report, values);
}

uint8_t Sead_RayCastKeeping(NodeWorld& world, const Segment& segment, SeadHitReport& report,
                            const uint32_t (&values)[4], SeadNodeFilter keep, const void* context)
{
    return SegmentQuery(world, segment, report, values, keep, context);
}

uint8_t Sead_QueryPoint(NodeWorld& world, const Sphere& sphere, SeadHitReport& report, const uint32_t (&values)[4])
{
    ScopedQuery q(world);
    // Both corners are the centre, so the radius plays no part in the gathering, only in the
    // object's test.
    q.GatherRect(sphere.centre.x, sphere.centre.z, sphere.centre.x, sphere.centre.z);
    q.Visit([&](NodeObject_Z& object, const SeadResult& r) {
        object.CollideSphere(ArgsFor(r, &sphere, report, values));
        return !(FirstHitOnly(values) && report.hit != 0);
    });
    return report.hit;
}

uint8_t Sead_QueryBox(NodeWorld& world, const Sphere& sphere, SeadHitReport& report, const uint32_t (&values)[4])
{
    ScopedQuery q(world);
    q.GatherRect(sphere.centre.x - sphere.radius, sphere.centre.z - sphere.radius, sphere.centre.x + sphere.radius,
                 sphere.centre.z + sphere.radius);
    ContactList* callerList = report.contacts;
    const bool merge = (values[0] & kSeadMergeContacts) != 0 && callerList != nullptr;
    // Built only when merging; otherwise the tests write straight into the caller's list.
    std::optional<ContactList> local;
    if (merge)
        report.contacts = &local.emplace();
    q.Visit([&](NodeObject_Z& object, const SeadResult& r) {
        object.CollideBox(ArgsFor(r, &sphere, report, values));
        // Merging needs the contacts of every candidate, so it overrides kSeadFirstHit. Without it
        // the stop depends on the contact count, not on the hit byte.
        return merge || !(FirstHitOnly(values) && report.contacts != nullptr && report.contacts->count > 0);
    });
    if (merge) {
        // The caller's pointer must be back before the return, as the local list dies with this
        // function.
        report.contacts = callerList;
        MergeContacts(sphere, *local, *callerList);
    }
    return report.hit;
}

uint8_t Sead_QuerySwept(NodeWorld& world, const Segment& swept, SeadHitReport& report, const uint32_t (&values)[4])
{
    ScopedQuery q(world);
    float minX, minZ, maxX, maxZ;
    SweptBox(swept, minX, minZ, maxX, maxZ);
    q.GatherRect(minX, minZ, maxX, maxZ);
    q.Visit([&](NodeObject_Z& object, const SeadResult& r) {
        object.CollideQueryA(ArgsFor(r, &swept, report, values));
        // Always goes on, so kSeadFirstHit does not shorten this loop.
        return true;
    });
    return report.hit;
}

bool Sead_QuerySweptAny(NodeWorld& world, const Segment& swept, SeadHitReport& report, const uint32_t (&values)[4])
{
    ScopedQuery q(world);
    float minX, minZ, maxX, maxZ;
    SweptBox(swept, minX, minZ, maxX, maxZ);
    q.GatherRect(minX, minZ, maxX, maxZ);
    bool any = false;
    q.Visit([&](NodeObject_Z& object, const SeadResult& r) {
        // The call stands left of the "or" so that it runs even after an earlier hit; swapped,
        // later objects would not be tested.
        any = object.CollideQueryB(ArgsFor(r, &swept, report, values)) || any;
        return true;
    });
    return any;
}

// The four values have no effect here, since TestPoint is given only the node, its data, the
// sphere and the report.
uint8_t Sead_QueryOverlap(NodeWorld& world, const Sphere& sphere, SeadHitReport& report, const uint32_t (&)[4])
{
    ScopedQuery q(world);
    q.GatherRect(sphere.centre.x - sphere.radius, sphere.centre.z - sphere.radius, sphere.centre.x + sphere.radius,
                 sphere.centre.z + sphere.radius);
    q.Visit([&](NodeObject_Z& object, const SeadResult& r) {
        object.TestPoint(*r.node, r.datas, &sphere, &report);
        return true;
    });
    return report.hit;
}

int32_t Sead_QueryCount(NodeWorld& world, const Sphere& sphere, const Vec3f& direction, float distance, int32_t maximum,
                        SeadHitReport& report, const uint32_t (&values)[4])
{
    ScopedQuery q(world);
    const Vec3f end = sphere.centre + direction * distance;
    q.GatherRect(std::min(sphere.centre.x, end.x) - sphere.radius, std::min(sphere.centre.z, end.z) - sphere.radius,
                 std::max(sphere.centre.x, end.x) + sphere.radius, std::max(sphere.centre.z, end.z) + sphere.radius);
    int32_t sum = 0;
    q.Visit([&](NodeObject_Z& object, const SeadResult& r) {
        // Each object gets what is left of the budget: with a maximum of 8 and 5 already counted,
        // the next may add 3. The limit is checked after the call, so even a maximum of 0 asks the
        // first candidate.
        sum += object.CollideQueryF(ArgsFor(r, &sphere, report, values), direction, distance, maximum - sum);
        return sum < maximum;
    });
    return sum;
}

int32_t Sead_QuerySegment(NodeWorld& world, const Vec2f& a, const Vec2f& b, SeadQuery& query)
{
    Segment segment;
    // The y of a 2D point is the world's z; height is left at 0.
    Segment_Init(segment, Vec3f(a.x, 0.0f, a.y), Vec3f(b.x, 0.0f, b.y));
    // One record collects from all three grids, so they share its capacity. The in-progress count
    // is not raised, although marks stay until the caller clears them.
    for (SeadHandle_Z* grid : {world.GetCollisionGrid(), world.GetGeneratedGrid(), world.GetDecorGrid()})
        if (grid != nullptr)
            GrowSeadQueryBySegment(*grid, query, segment);
    return query.count;
}
