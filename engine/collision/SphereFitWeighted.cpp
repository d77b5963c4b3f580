/*
 * Searches for a small enclosing sphere with a genetic algorithm whose candidates are sets of
 * weights, one per point. A generation turns the sets in current into spheres, ranks them by
 * radius, breeds new sets into bred and swaps the buffers, while best keeps the smallest sphere so
 * far. A candidate's radius is measured to its farthest point, so poor weights cost size and not
 * coverage. Results repeat only while the number and order of draws from random stay the same.
 */
#include "engine/collision/SphereFitWeighted.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kCandidates = 32;
constexpr int kGenerations = 32;
constexpr int kParents = 8;                  // breeding draws both parents from the best eight
constexpr int32_t kMutationBelow = 4095;     // one draw in eight replaces a weight

float RandomUnit(CRandom& random)
{
    return static_cast<float>(random.Next()) / static_cast<float>(CRandom::kMax);
}

// The generator's scaled index: value · n / 32767, which reaches n itself on the top value.
int RandomIndex(CRandom& random, int n)
{
    // Multiplying before the integer division keeps the fraction: 20000 · 8 / 32767 is 4.
    return random.Next() * n / CRandom::kMax;
}

Sphere WeightedSphere(const Vec3f* points, int count, const float* weights)
{
    Vec3f sum;
    float total = 0.0f;
    for (int i = 0; i < count; ++i) {
        sum += points[i] * weights[i];
        total += weights[i];
    }
    // With weights from 0 to 1 this means that all are zero; dividing by 1 instead avoids a
    // division by zero.
    if (total == 0.0f)
        total = 1.0f;
    const Vec3f centre = sum / total;
    float largestSq = 0.0f;
    for (int i = 0; i < count; ++i)
        largestSq = MaxF(largestSq, (points[i] - centre).LengthSq());
    return {centre, largestSq};        // the radius field holds the squared radius until the end
}

} // namespace

void FitSphereWeighted(const Vec3f* points, int count, Sphere& out, CRandom& random)
{
    if (count <= 0) {
        out = Sphere();
        return;
    }
    const size_t stride = static_cast<size_t>(count);
    std::vector<float> current(kCandidates * stride, 1.0f);
    std::vector<float> bred(kCandidates * stride);
    // Starts after the first row, which stays all ones and so gives the plain mean of the points.
    for (size_t i = stride; i < current.size(); ++i)
        current[i] = RandomUnit(random);

    Sphere best = WeightedSphere(points, count, current.data());
    for (int generation = 0; generation < kGenerations; ++generation) {
        struct Ranked {
            Sphere sphere;
            int candidate;
        };
        Ranked ranked[kCandidates];
        for (int c = 0; c < kCandidates; ++c)
            ranked[c] = {WeightedSphere(points, count, &current[c * stride]), c};
        // Stable, so equal radii keep their candidate order and the choice of parents is
        // repeatable.
        std::stable_sort(std::begin(ranked), std::end(ranked),
                         [](const Ranked& a, const Ranked& b) { return a.sphere.radius < b.sphere.radius; });
        if (ranked[0].sphere.radius < best.radius)
            best = ranked[0].sphere;

        for (int c = 0; c < kCandidates; ++c) {
            // The index can reach kParents itself, so ranked must hold more than kParents entries.
            const int first = RandomIndex(random, kParents);
            int second = RandomIndex(random, kParents);
            while (second == first)
                second = RandomIndex(random, kParents);
            const float* mother = &current[ranked[first].candidate * stride];
            const float* father = &current[ranked[second].candidate * stride];
            // With five points and a cut of 2, the child takes weights 0 and 1 from mother and 2
            // to 4 from father.
            const int cut = RandomIndex(random, count);
            float* child = &bred[c * stride];
            for (int i = 0; i < count; ++i) {
                child[i] = i < cut ? mother[i] : father[i];
                if (random.Next() < kMutationBelow)
                    child[i] = RandomUnit(random);
            }
        }
        current.swap(bred);
    }
    // The last generation was bred after the last ranking, so it is measured here.
    for (int c = 0; c < kCandidates; ++c) {
        const Sphere last = WeightedSphere(points, count, &current[c * stride]);
        if (last.radius < best.radius)
            best = last;
    }
    out.centre = best.centre;
    out.radius = SqrtF(best.radius);
}
