/*
 * Smooths a polyline in a single in-place pass, carrying one saved point along instead of copying
 * the array.
 */
#include "worldgen/roads/SmoothPolyline.h"

void SmoothPolyline(Vec2f* points, int32_t n, float maxMove)
{
    if (n < 4)
        return;
    Vec2f previous = points[0];
    for (int32_t i = 1; i < n - 1; ++i) {
        const Vec2f original = points[i];
        const Vec2f smoothed = (previous + original * 2.0f + points[i + 1]) * 0.25f;
        const Vec2f move = smoothed - original;
        const float length = move.Length();
        points[i] = length > maxMove ? original + move * (maxMove / length) : smoothed;
        // points[i] is already overwritten, so the next step takes its unsmoothed place from here.
        previous = original;
    }
}
