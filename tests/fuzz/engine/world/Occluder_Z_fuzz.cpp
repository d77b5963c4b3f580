// Feeds arbitrary bytes to the occluder's payload reader; a payload it accepts is then walked by
// the visibility pass and a sound path query.

#include "engine/kernel/ByteReader.h"
#include "engine/world/Occluder_Z.h"
#include "engine/world/SoundPathRecord.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>

namespace {

// Builds a view that starts close to the loaded geometry, using the first point as its base. A
// zone without points falls back to a default vector, so element 0 is never read from an empty
// array.
OcclusionView ViewFrom(const Occluder_Z& zone)
{
    OcclusionView view;
    const Vec3f at = zone.points.GetCount() > 0 ? zone.points[0] : Vec3f();
    view.eye = at + Vec3f(0.5f, 1.7f, 0.5f);
    view.lookAt = view.eye + Vec3f(0.0f, -1.0f, 10.0f);
    view.farLimit = 200.0f;
    // Agrees with the slope of lookAt, which drops 1 over a forward distance of 10.
    view.viewDirectionY = -0.1f;
    const float signs[4][2] = {{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const Vec3f d(signs[i][0] * 0.47f, signs[i][1] * 0.35f, 1.0f);
        // Entries 0 to 3 are the near corners and 4 to 7 the far ones, in the same sign order. For
        // i = 0 the offsets from the eye are (-0.047, 0.035, 0.1) and (-94, 70, 200), so the far
        // depth equals farLimit.
        view.corners[i] = view.eye + d * 0.1f;
        view.corners[i + 4] = view.eye + d * 200.0f;
    }
    return view;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes = FuzzClassManager({{"Occluder_Z", &Construct<Occluder_Z>}});
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("Occluder_Z"), 1);
    auto* zone = static_cast<Occluder_Z*>(classes.Resolve(handle));
    ByteReader reader(data, size);
    if (zone->Load(reader)) {
        ViewOutline outline;
        DynArray_Z<uint32_t, 8> hidden;
        zone->ComputeVisibility(ViewFrom(*zone), outline, hidden);
        SoundPathRecord record;
        record.straightDistance = 10.0f;
        const Vec3f start = zone->points.GetCount() > 0 ? zone->points[0] : Vec3f();
        // The last polygon's index is passed. The count is cast to signed before the subtraction,
        // so a zone without polygons passes -1 rather than a huge unsigned number.
        zone->FindSoundPath(start + Vec3f(0.1f, 0.0f, 0.1f), start + Vec3f(20.0f, 0.0f, 20.0f),
                            static_cast<int32_t>(zone->polygons.GetCount()) - 1, record);
    }
    classes.Delete(handle, false);
    return 0;
}
