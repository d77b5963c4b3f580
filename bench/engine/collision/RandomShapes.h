#pragma once

#include "engine/maths/CRandom.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"
#include "engine/collision/OrientedBox.h"

#include <benchmark/benchmark.h>

#include <vector>

/// 100,000 random pairs of shapes in a 20-unit cube (boxes 1 to 6 units a side in any turn,
/// spheres up to radius 3, segments between two random points), so that both answers and
/// every early exit occur. Seeded, so every run times the same pairs.
class RandomShapes {
public:
    static constexpr int kPairs = 100000;

    RandomShapes()
    {
        for (int i = 0; i < kPairs; ++i) {
            boxes.push_back(Box());
            otherBoxes.push_back(Box());
            spheres.push_back({Point(), Unit() * 3.0f});
            Segment s;
            Segment_Init(s, Point(), Point());
            segments.push_back(s);
        }
    }

    /// Reports the time of one pair (seconds per pair) beside the time of the whole pass.
    static void CountPairs(benchmark::State& state)
    {
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPairs);
        state.counters["per_pair"] =
            benchmark::Counter(kPairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    std::vector<OrientedBox> boxes;
    std::vector<OrientedBox> otherBoxes;
    std::vector<Sphere> spheres;
    std::vector<Segment> segments;

private:
    float Unit() { return static_cast<float>(random.Next()) / static_cast<float>(CRandom::kMax); }
    Vec3f Point() { return {Unit() * 20.0f, Unit() * 20.0f, Unit() * 20.0f}; }

    OrientedBox Box()
    {
        Quat turn(Unit() - 0.5f, Unit() - 0.5f, Unit() - 0.5f, Unit() - 0.5f);
        turn.Normalize();
        OrientedBox box;
        OrientedBoxFromQuat(box, turn, Point(), {1 + Unit() * 5.0f, 1 + Unit() * 5.0f, 1 + Unit() * 5.0f});
        return box;
    }

    CRandom random;
};
