#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/world/OccludingSegment.h"
#include "engine/world/OcclusionView.h"
#include "engine/world/SplineZone_Z.h"
#include "engine/world/ViewOutline.h"
#include "engine/world/ZoneBitSet.h"

#include <cstdint>
#include <vector>

class Camera_Z;
struct SoundPathRecord;

/// A zone whose polygons describe walls and openings on the ground. Each frame it tells a camera
/// how far it can actually see and which polygons it cannot see at all (a 2D pass on the ground:
/// the view outline, a flood through the portals, the walls facing the camera that are tall
/// enough to hide what lies behind, and a sweep that keeps the outline in front of them). Sound
/// paths walk its portals too. Created by the big-file loader; owned by the class manager; main
/// thread. Distances in world units.
class Occluder_Z : public SplineZone_Z {
public:
    /// Walls collected in one pass; this many turns the shortening off for that frame.
    static constexpr uint32_t kMaxWalls = 512;
    /// Polygons the flood's stack holds; further pushes are ignored.
    static constexpr uint32_t kMaxStack = 1024;
    /// Bits 0 and 1 of a camera's hidden-polygon set belong to no polygon.
    static constexpr uint32_t kReservedBits = 2;

    Occluder_Z();

    /// Reads the zone payload, a stored array of 32-bit values and a sized block that is skipped;
    /// sizes the work sets. False, with a ">?" log line and the occluder unchanged, when anything
    /// runs past the payload.
    bool Load(ByteReader& cursor) override;
    void Minimize() override;
    /// Sizes the visited, done-edge and corner sets to the polygons, edges and points.
    void SizeWorkSets();

    /// The visible far distance of the camera, 0 when its outline is degenerate (nothing hidden),
    /// -1 when the camera stands in none of the polygons (outline and set left as they were, but
    /// for the outline's completion byte). Writes the outline seen past the walls and sets bit
    /// i + 2 of hidden for every polygon i that cannot be seen.
    float ComputeVisibility(const Camera_Z& camera, ViewOutline& outline, DynArray_Z<uint32_t, 8>& hidden);
    float ComputeVisibility(const OcclusionView& view, ViewOutline& outline, DynArray_Z<uint32_t, 8>& hidden);

    /// The shortest way from the polygon of start through the portals to the goal polygon, over
    /// the straight distance, into the record's distance factor. True when a way was found;
    /// false, with the record untouched, when start lies in the goal polygon; any other failure
    /// writes factor 1 and indices -1.
    bool FindSoundPath(const Vec3f& start, const Vec3f& goal, int32_t goalPolygon, SoundPathRecord& record);

    /// The camera's view outline on the ground before any wall, closed.
    static void BuildOutline(const OcclusionView& view, ViewOutline& outline);
    /// Keeps the part of outline in front of segments (the walls found) in out; returns the
    /// deepest point offered along the view direction, plus 1.
    static float SweepVisibleOutline(ViewOutline& out, const ViewOutline& outline, std::vector<OccludingSegment>& segments);

    /// Read from the payload and kept.
    DynArray_Z<uint32_t> values;
    ZoneBitSet visited;
    ZoneBitSet doneEdges;
    ZoneBitSet cornersTested;
    ZoneBitSet cornersInside;
    float defaultFar = 0.0f;
    /// The occluding segments of the last pass.
    std::vector<OccludingSegment> walls;

private:
    float ResolveVisibility(const OcclusionView& view, const ViewOutline& outline, ViewOutline& out,
                            DynArray_Z<uint32_t, 8>& hidden, int32_t cameraPolygon);
    void CollectWalls(const OcclusionView& view, const ViewOutline& outline, int32_t cameraPolygon);
    void ExamineEdge(const ZonePolygon& polygon, int32_t k, uint32_t portalRecord, const OcclusionView& view,
                     const ViewOutline& outline);
    void AddWallIfOccluding(const Vec3f& a, const Vec3f& b, const OcclusionView& view);
    bool PolygonSeen(const ZonePolygon& polygon, const ViewOutline& outline);
    bool CornerInside(uint32_t point, const ViewOutline& outline);
    uint32_t CornerPoint(const ZonePolygon& polygon, int32_t k) const;
    void MarkVisitedSeen(DynArray_Z<uint32_t, 8>& hidden) const;

    std::vector<uint16_t> stack;
};
