/*
 * Wraps the world's ray and sweep queries so that a mover gets one nearest hit and a yes or no,
 * and boils a list of sphere contacts down to a single push.
 */
#include "engine/physics/MoverQueries.h"

#include "engine/maths/Segment.h"
#include "engine/collision/ContactList.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/WorldQueries.h"

bool CastMoverRay(NodeWorld& world, const Vec3f& from, const Vec3f& to, MoveHit& hit, const uint32_t (&values)[4])
{
    Segment segment;
    Segment_Init(segment, from, to);
    // The reset limits the hit to the segment's length and clears `valid`, so a reused record
    // cannot report an old hit.
    hit.Reset(segment.length);
    SeadHitReport report;
    report.nearest = &hit;
    Sead_RayCast(world, segment, report, values);
    return hit.valid != 0;
}

bool SweepMoverSphere(NodeWorld& world, const Vec3f& from, const Vec3f& direction, float length, float radius,
                      MoveHit& hit, const uint32_t (&values)[4])
{
    Segment swept;
    swept.origin = from;
    swept.direction = direction;
    swept.length = length;
    swept.radius = radius;
    hit.Reset(length);
    SeadHitReport report;
    report.nearest = &hit;
    Sead_QuerySwept(world, swept, report, values);
    return hit.valid != 0;
}

void SummarizeSphereContacts(ContactList& contacts, const Sphere& sphere, ContactSummary& out)
{
    out = ContactSummary();
    if (contacts.count <= 0)
        return;
    // The merge turns the raw contacts into at most ten pushes; their depth-weighted sum is
    // the one push that the partner test applies.
    ContactList merged;
    MergeContacts(sphere, contacts, merged);
    Vec3f sum;
    for (int32_t i = 0; i < merged.count; ++i) {
        const Contact& c = merged.contacts[i];
        sum += c.normal * c.depth;
        // Depth is the largest single one, not the sum: pushes of 0.2 along x and 0.1 along y give
        // 0.2 and a normal near (0.89, 0.45, 0).
        out.depth = out.depth > c.depth ? out.depth : c.depth;
    }
    out.count = merged.count;
    // Opposite pushes can cancel to zero, which has no direction; the first merged normal then
    // stands in.
    if (!sum.SetLength(1.0f) && merged.count > 0)
        sum = merged.contacts[0].normal;
    out.normal = sum;
}
