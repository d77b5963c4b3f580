/*
 * Draws the zone's edges into a top-down map, taking world X to pixel columns and world Z to pixel
 * rows and ignoring height.
 */
#include "engine/world/CameraZone_Z.h"

#include "engine/scene/Bitmap_Z.h"

#include <cmath>

void CameraZone_Z::DrawIntoBitmap(Bitmap_Z& map, const float (&area)[4], float scale) const
{
    const BitmapColor black{0.0f, 0.0f, 0.0f, 1.0f};
    const auto pixelX = [&](const Vec3f& p) {
        // Floor keeps points just outside the map negative: -0.5 becomes -1, where a plain cast
        // would give 0 and pull them onto the border.
        return static_cast<int32_t>(std::floor((p.x + area[3] - area[0]) * scale));
    };
    const auto pixelY = [&](const Vec3f& p) {
        return static_cast<int32_t>(std::floor((p.z + area[3] - area[2]) * scale));
    };
    for (uint32_t i = 0; i < edges.GetCount(); ++i) {
        const ZoneEdge& edge = edges[i];
        if (edge.pointA >= points.GetCount() || edge.pointB >= points.GetCount())
            continue;
        const Vec3f& a = points[edge.pointA];
        const Vec3f& b = points[edge.pointB];
        map.DrawLine(pixelX(a), pixelY(a), pixelX(b), pixelY(b), black);
    }
}
