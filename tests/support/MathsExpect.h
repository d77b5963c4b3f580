/*
 * Each overload feeds one gtest EXPECT_NEAR per component, so a mismatch is reported without
 * ending the test and the remaining components are still checked. The rotation check settles the
 * sign first, then hands over to the quaternion overload.
 */
#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"

#include <gtest/gtest.h>

// Component-wise comparisons within a tolerance for the maths types.

inline void ExpectNear(const Vec2f& actual, const Vec2f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(const Vec3f& actual, const Vec3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(const Quat& actual, const Quat& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

/// The same rotation: q and -q are both accepted.
inline void ExpectSameRotation(const Quat& actual, const Quat& expected, float tolerance = 1e-5f)
{
    // A negative dot product means the two quaternions lie in opposite halves, so actual is
    // negated first: (0, 0, 0, -1) against (0, 0, 0, 1) gives -1 and then matches exactly.
    ExpectNear(Quat::Dot(actual, expected) < 0.0f ? -actual : actual, expected, tolerance);
}

inline void ExpectNear(const Mat4x4& actual, const Mat4x4& expected, float tolerance = 1e-5f)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], tolerance) << "row " << row << " column " << column;
}
