/*
 * Turns the guide lines of a chain's spline blocks into one polyline on the ground, with points
 * spaced by the chord length walked. It follows the segment lists stored in those blocks, taking
 * the chords of a backward entry from last to first. The caller's array must hold
 * kMostSplinePolyline points.
 */
#include "engine/geometry/SplineNetwork.h"
#include "game/ai/IAPathBlockManager.h"

int32_t IAPathBlockManager::GetSplinePolyline(int32_t id, Vec2f* points)
{
    const PathCursor* cursor = CursorOf(id);
    if (cursor == nullptr || dynamic_cast<const Spline_Z*>(cursor->splineNetwork.Get()) == nullptr)
        return 0;
    const PathChain& chain = chains[static_cast<size_t>(id & (kMaxChains - 1))];
    int32_t count = 0;
    int32_t firstSegment = -1;
    float walked = 0.0f;
    bool laterBlock = false;
    for (const IAPathBlock* block = chain.head; block != nullptr; block = block->next) {
        if (block->kind != IAPathBlock::kSpline)
            continue;
        const auto& spline = static_cast<const IAPathBlockSpline&>(*block);
        const Spline_Z* network = spline.Network();
        if (network == nullptr)
            continue;
        for (int32_t i = 0; i < spline.counts[0]; ++i) {
            const int32_t segment = spline.lists[0][i] & ~IAPathBlockSpline::kBackward;
            const bool forward = (spline.lists[0][i] & IAPathBlockSpline::kBackward) == 0;
            if (segment < 0 || static_cast<uint32_t>(segment) >= network->GetSegmentCount())
                break;
            // A closed course comes back to where it began.
            if (laterBlock && segment == firstSegment)
                return count;
            const SplineSegment& s = network->GetSegment(static_cast<uint32_t>(segment));
            if (firstSegment < 0) {
                firstSegment = segment;
                const Vec3f& entry = forward ? SplineNetwork::FirstPoint(s) : SplineNetwork::LastPoint(s);
                points[count++] = {entry.x, entry.z};
            }
            for (int32_t k = 0; k < SplineSegment::kChords; ++k) {
                const SplineChord& chord = s.chords[forward ? k : SplineSegment::kChords - 1 - k];
                // The length carries over between segments and blocks, but any excess is dropped
                // at a point: chords of 0.4 steps reach 1.2 at the third, which places a point and
                // starts again from 0. A shorter remainder at the end gets no point.
                walked += chord.length;
                if (walked < kSplinePolylineStep)
                    continue;
                const Vec3f& far = forward ? chord.end : chord.start;
                points[count++] = {far.x, far.z};
                walked = 0.0f;
                if (count == kMostSplinePolyline)
                    return count;
            }
        }
        // Set only after a whole block, so a first segment listed twice within the first block
        // does not end the line.
        laterBlock = firstSegment >= 0;
    }
    return count;
}
