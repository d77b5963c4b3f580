/*
 * Times the contact routines for box against box and box against triangle, with Bullet's box
 * detector as an optional yardstick. The inputs are built once by rejection: random shapes are
 * drawn until enough of them pass the engine's own touch test. All benches read that one set and
 * run through it whole in each iteration, so their times per pair can be compared.
 */
#include "engine/maths/CRandom.h"
#include "engine/maths/Quat.h"
#include "engine/collision/BoxBoxContacts.h"
#include "engine/collision/BoxTriangleContacts.h"

#include <benchmark/benchmark.h>

#include <vector>

#if RIDGE_BENCH_BULLET
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#endif

namespace {

/// 10,000 random touching pairs (boxes 0.5 to 3 units a side in any turn, the second placed
/// about the summed half sizes away in a random direction, kept only when they touch), and as
/// many boxes resting into random large triangles. Seeded, so every run times the same pairs.
class TouchingPairs {
public:
    static constexpr int kPairs = 10000;

    TouchingPairs()
    {
        while (static_cast<int>(first.size()) < kPairs) {
            const OrientedBoxFrame a = Box(Vec3f());
            // For half sizes of (1, 1, 1) this is (1.73 + 1) * 0.6, about 1.64. It is near enough
            // for many pairs to touch and far enough to avoid deep overlap in most; the loop draws
            // again when they miss.
            const float reach = (a.halfExtents.Length() + 1.0f) * 0.6f;
            const OrientedBoxFrame b = Box(Direction() * reach);
            Vec4f points[256];
            float depths[256];
            BoxBoxWorkspace work{{}, &a, &b, points, depths, 1};
            if (CollideBoxBox(work) == 0)
                continue;
            first.push_back(a);
            second.push_back(b);
        }
        while (static_cast<int>(boxes.size()) < kPairs) {
            const OrientedBoxFrame box = Box(Vec3f());
            ColTriangle triangle;
            const Vec3f n = Direction();
            // The plane lies 0.3 to 0.9 of the box's half diagonal from its centre. A box turned
            // flat to it may still fall short, which the axis test below sorts out.
            const Vec3f centre = n * (box.halfExtents.Length() * (0.3f + 0.6f * Unit()));
            // Crossing with a fixed slanted vector gives a direction in the plane. It has to be
            // normalised, while v needs no such step, being the cross of two unit vectors at right
            // angles.
            Vec3f u = Vec3f::Cross(n, Vec3f(0.3f, 1.0f, 0.2f));
            u.Normalize();
            const Vec3f v = Vec3f::Cross(n, u);
            // A triangle 10 wide and 10 high, large beside a box whose half diagonal is at most
            // 2.6. Its corners turn so that the cross of its edges points along n, away from the
            // box centre at the origin.
            SetColTriangleVertices(triangle, Vec4f(centre - u * 5.0f - v * 5.0f, 1.0f),
                                   Vec4f(centre + u * 5.0f - v * 5.0f, 1.0f), Vec4f(centre + v * 5.0f, 1.0f));
            Vec4f points[256];
            float depths[256];
            BoxTriangleWorkspace work{{}, &box, &triangle, points, depths, 0};
            if (!TestBoxTriangleAxes(work))
                continue;
            boxes.push_back(box);
            triangles.push_back(triangle);
        }
    }

    static void CountPairs(benchmark::State& state)
    {
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPairs);
        // The rate is pairs per second, and inverting it gives seconds per pair: an iteration of 2
        // ms shows as 200 ns.
        state.counters["per_pair"] =
            benchmark::Counter(kPairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    std::vector<OrientedBoxFrame> first;
    std::vector<OrientedBoxFrame> second;
    std::vector<OrientedBoxFrame> boxes;
    std::vector<ColTriangle> triangles;

private:
    float Unit() { return static_cast<float>(random.Next()) / static_cast<float>(CRandom::kMax); }
    Vec3f Direction()
    {
        Vec3f d(Unit() - 0.5f, Unit() - 0.5f, Unit() - 0.5f);
        const float length = d.Length();
        // A vector too short to divide by gives way to straight up, so the result has unit length
        // in either case.
        return length > 1e-3f ? d / length : Vec3f(0, 1, 0);
    }
    OrientedBoxFrame Box(const Vec3f& centre)
    {
        // Components from -0.5 to 0.5 reach turns of both signs; normalising makes a rotation of
        // them.
        Quat turn(Unit() - 0.5f, Unit() - 0.5f, Unit() - 0.5f, Unit() - 0.5f);
        turn.Normalize();
        OrientedBoxFrame box;
        // Half sizes run from 0.25 to 1.5, which gives the sides of 0.5 to 3 units.
        MakeOrientedBoxFrame(box, Quat::RotateVector(turn, Vec3f(1, 0, 0)), Quat::RotateVector(turn, Vec3f(0, 1, 0)),
                             Quat::RotateVector(turn, Vec3f(0, 0, 1)), centre,
                             Vec3f(0.25f + Unit() * 1.25f, 0.25f + Unit() * 1.25f, 0.25f + Unit() * 1.25f));
        return box;
    }

    // The single source for all shapes, so an extra draw anywhere changes every shape made after
    // it and with that the timed set.
    CRandom random;
};

const TouchingPairs& Pairs()
{
    // Built on the first call and then shared. The benches call this before their timed loops, so
    // the search for pairs is not measured.
    static const TouchingPairs pairs;
    return pairs;
}

} // namespace

// Contacts of one touching box pair, as the narrow phase asks for them.
static void BM_CollideBoxBox(benchmark::State& state)
{
    const TouchingPairs& pairs = Pairs();
    // Allocated once and overwritten by each pair, which keeps allocation out of the timing.
    std::vector<Vec4f> points(256);
    std::vector<float> depths(256);
    for (auto _ : state) {
        int32_t contacts = 0;
        for (int i = 0; i < TouchingPairs::kPairs; ++i) {
            BoxBoxWorkspace work{{}, &pairs.first[static_cast<size_t>(i)], &pairs.second[static_cast<size_t>(i)],
                                 points.data(), depths.data(), 0};
            contacts += CollideBoxBox(work);
        }
        benchmark::DoNotOptimize(contacts);
    }
    TouchingPairs::CountPairs(state);
}
BENCHMARK(BM_CollideBoxBox);

#if RIDGE_BENCH_BULLET
namespace {

// Bullet reports contacts through this callback. Counting them is enough to match the totals taken
// in the engine's own bench.
struct BulletContactCount : btDiscreteCollisionDetectorInterface::Result {
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar) override { ++count; }
    int count = 0;
};

btTransform BulletPose(const OrientedBoxFrame& box)
{
    const Vec3f x = box.axes.Row(0);
    const Vec3f y = box.axes.Row(1);
    const Vec3f z = box.axes.Row(2);
    // Bullet's basis holds the box axes as columns.
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(basis, btVector3(box.centre.x, box.centre.y, box.centre.z));
}

} // namespace

// Bullet's box-box detector on the same pairs, for comparison.
static void BM_BulletBoxBoxDetector(benchmark::State& state)
{
    const TouchingPairs& pairs = Pairs();
    std::vector<btBoxShape> shapesA;
    std::vector<btBoxShape> shapesB;
    std::vector<btDiscreteCollisionDetectorInterface::ClosestPointInput> inputs(TouchingPairs::kPairs);
    // Room for all shapes up front, so that adding one does not move those already there.
    shapesA.reserve(TouchingPairs::kPairs);
    shapesB.reserve(TouchingPairs::kPairs);
    for (int i = 0; i < TouchingPairs::kPairs; ++i) {
        const OrientedBoxFrame& a = pairs.first[static_cast<size_t>(i)];
        const OrientedBoxFrame& b = pairs.second[static_cast<size_t>(i)];
        shapesA.emplace_back(btVector3(a.halfExtents.x, a.halfExtents.y, a.halfExtents.z));
        shapesB.emplace_back(btVector3(b.halfExtents.x, b.halfExtents.y, b.halfExtents.z));
        // Zero margin on both boxes, so that no collision margin plays a part in the comparison.
        shapesA.back().setMargin(0.0f);
        shapesB.back().setMargin(0.0f);
        inputs[static_cast<size_t>(i)].m_transformA = BulletPose(a);
        inputs[static_cast<size_t>(i)].m_transformB = BulletPose(b);
    }
    for (auto _ : state) {
        BulletContactCount result;
        for (int i = 0; i < TouchingPairs::kPairs; ++i) {
            // A detector is bound to its two shapes, so one is made per pair inside the timing;
            // the shapes and poses were prepared outside it.
            btBoxBoxDetector detector(&shapesA[static_cast<size_t>(i)], &shapesB[static_cast<size_t>(i)]);
            detector.getClosestPoints(inputs[static_cast<size_t>(i)], result, nullptr);
        }
        benchmark::DoNotOptimize(result.count);
    }
    TouchingPairs::CountPairs(state);
}
BENCHMARK(BM_BulletBoxBoxDetector);
#endif

// Axis test and contacts of one box against a triangle it reaches.
static void BM_ClipBoxTriangle(benchmark::State& state)
{
    const TouchingPairs& pairs = Pairs();
    std::vector<Vec4f> points(256);
    std::vector<float> depths(256);
    for (auto _ : state) {
        int32_t contacts = 0;
        for (int i = 0; i < TouchingPairs::kPairs; ++i) {
            BoxTriangleWorkspace work{{}, &pairs.boxes[static_cast<size_t>(i)], &pairs.triangles[static_cast<size_t>(i)],
                                      points.data(), depths.data(), 0};
            // The stored pairs have passed this test before, but the clipper is handed the
            // workspace the test has just been run on, so the two calls stay together and are
            // timed as one.
            if (TestBoxTriangleAxes(work))
                contacts += ClipBoxTriangle(work);
        }
        benchmark::DoNotOptimize(contacts);
    }
    TouchingPairs::CountPairs(state);
}
BENCHMARK(BM_ClipBoxTriangle);
