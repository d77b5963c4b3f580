#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// One point of a route path: the horizontal length of the segment to the next point (0 for the
/// last point until another is added), the horizontal distance along the path from the first
/// point, and the point itself. World units.
struct RoutePathPoint {
    float segmentLength = 0.0f;
    float distance = 0.0f;
    Vec3f position;
};

/// A polyline of world points that knows how far along it each point lies. Distances are
/// measured horizontally (x and z); heights ride along and are interpolated. The route arrows build
/// their guide lines from it and the AI drivers keep their planned routes in it. Owns its points;
/// main thread.
class RoutePath {
public:
    /// What Project answers when there is nothing to project on.
    static constexpr float kNoProjection = 1e14f;

    RoutePath() = default;
    RoutePath(const RoutePath&) = delete;
    RoutePath& operator=(const RoutePath&) = delete;

    /// Appends a point; the previous last point's segment reaches to it.
    void AddPoint(const Vec3f& position);
    /// Empties the path (keeping its storage while the spare count can hold it) and adds the
    /// positions in order.
    void SetPoints(int32_t count, const Vec3f* positions);
    /// Empties the path, keeping the storage while the spare count can hold it.
    void Clear() { points.Clear(); }
    /// Empties the path and frees its storage.
    void Free() { points.Free(); }
    /// Empties and frees this path, then copies the other path's points.
    void CopyFrom(const RoutePath& other);

    /// The distance of the last point; 0 for an empty path.
    float GetLength() const;
    /// The point at distance d along the path into out (d below 0 is taken as 0; past the end the
    /// last point). Returns the distance used: d, or the length past the end; -1 for an empty
    /// path, out untouched.
    float PointAtDistance(float d, Vec3f& out) const;
    /// The nearest point of the path to position, measured horizontally, into nearest, with its
    /// distance along the path into along; returns the horizontal distance to it. Segments of no
    /// horizontal length never win; kNoProjection, nothing written, when no segment can win.
    float Project(const Vec3f& position, float& along, Vec3f& nearest) const;

    int32_t GetCount() const { return static_cast<int32_t>(points.GetCount()); }
    const RoutePathPoint& operator[](int32_t index) const { return points[static_cast<uint32_t>(index)]; }
    const RoutePathPoint* begin() const { return points.begin(); }
    const RoutePathPoint* end() const { return points.end(); }

private:
    DynArray_Z<RoutePathPoint, 32> points;
};
