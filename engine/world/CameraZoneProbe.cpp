/*
 * Asks the world for the camera zone at a point and lets that zone place a camera, if a record
 * permits it.
 */
#include "engine/world/CameraZoneProbe.h"

#include "engine/world/CameraZone_Z.h"
#include "engine/world/World_Z.h"

namespace {

constexpr uint16_t kFlagViewpoint = 0x4;

} // namespace

bool ProbeFlaggedCameraZone(const World_Z& world, const Vec3f& point, Vec3f& position)
{
    CameraZoneHit hit;
    if (!world.FindZoneHit(point, hit, -1))
        return false;
    const auto* zone = dynamic_cast<const CameraZone_Z*>(hit.zone.Get());
    if (zone == nullptr)
        return false;
    // One flagged record among the hit's records is enough. position is written only on success,
    // so callers keep their old value otherwise.
    bool flagged = false;
    for (int32_t i = 0; i < hit.count; ++i)
        flagged = flagged || (hit.records[i].flags & kFlagViewpoint) != 0;
    CameraZonePlacement placement;
    if (!flagged || !zone->PlaceCamera(hit, point, point, placement))
        return false;
    position = placement.position;
    return true;
}
