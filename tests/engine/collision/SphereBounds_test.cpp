/*
 * Checks three ways to build a bounding sphere: around segments, by growing an existing sphere to
 * take in a point, and by a randomised search over a set of points. The search draws on a CRandom
 * passed in by the caller, so equal generator states must give equal spheres.
 */
#include "engine/collision/SphereBounds.h"
#include "engine/collision/SphereFitWeighted.h"
#include "tests/support/MathsExpect.h"

#include "engine/maths/BoundingSphere.h"

#include <gtest/gtest.h>
#include <vector>

TEST(BoundSegmentsSphere, CoversBothEndsOfEverySegment)
{
    Segment segments[2];
    Segment_Init(segments[0], {0, 0, 0}, {4, 0, 0});
    Segment_Init(segments[1], {1, 3, 0}, {1, -1, 0});
    Sphere s;
    // The ends span x 0..4 and y -1..3, so the centre is (2, 1, 0), and the ends lie √5 from it.
    BoundSegmentsSphere(segments, 2, s);
    ExpectNear(s.centre, {2, 1, 0});
    EXPECT_FLOAT_EQ(s.radius, std::sqrt(5.0f));

    Segment point;
    Segment_Init(point, {1, 2, 3}, {1, 2, 3});
    BoundSegmentsSphere(&point, 1, s);
    ExpectNear(s.centre, {1, 2, 3});
    EXPECT_EQ(s.radius, 0.0f);
}

TEST(MergePointIntoSphere, GrowsOnlyForOutsidePoints)
{
    Sphere s{{0, 0, 0}, 2};
    MergePointIntoSphere({1, 0, 0}, s);
    ExpectNear(s.centre, {0, 0, 0});
    EXPECT_FLOAT_EQ(s.radius, 2.0f);
    // The new sphere runs from the old far side at x = -2 to the point at x = 6: centre 2, radius
    // 4.
    MergePointIntoSphere({6, 0, 0}, s);
    ExpectNear(s.centre, {2, 0, 0});
    EXPECT_FLOAT_EQ(s.radius, 4.0f);
}

TEST(FitSphereWeighted, EnclosesThePointsNoLooserThanTheMeanAndRepeatsWithTheSeed)
{
    // A cluster with one outlier: the mean sits far from the middle, so the search has room.
    std::vector<Vec3f> points;
    for (int i = 0; i < 20; ++i)
        points.push_back({static_cast<float>(i % 5) * 0.1f, static_cast<float>(i / 5) * 0.1f, 0});
    points.push_back({10, 0, 0});

    Vec3f mean;
    for (const Vec3f& p : points)
        mean += p;
    mean /= static_cast<float>(points.size());
    float meanRadiusSq = 0.0f;
    for (const Vec3f& p : points)
        meanRadiusSq = MaxF(meanRadiusSq, (p - mean).LengthSq());

    CRandom random;
    Sphere fit;
    FitSphereWeighted(points.data(), static_cast<int>(points.size()), fit, random);
    for (const Vec3f& p : points)
        EXPECT_LE((p - fit.centre).Length(), fit.radius + 1e-5f);
    // The outlier is about 9.3 from the mean, while a centre near x = 5 needs only about 5, so a
    // 10% gain is well within reach.
    EXPECT_LT(fit.radius, std::sqrt(meanRadiusSq) * 0.9f);

    // A fresh generator is needed, because the first one has been used by the earlier fit.
    CRandom again;
    Sphere second;
    FitSphereWeighted(points.data(), static_cast<int>(points.size()), second, again);
    // Zero tolerance: the repeat must match exactly.
    ExpectNear(second.centre, fit.centre, 0.0f);
    EXPECT_EQ(second.radius, fit.radius);

    const Vec3f one[] = {{1, 2, 3}};
    FitSphereWeighted(one, 1, fit, random);
    ExpectNear(fit.centre, {1, 2, 3});
    EXPECT_EQ(fit.radius, 0.0f);
}
