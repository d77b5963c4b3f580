/*
 * Answers nearest-point and crossing queries on a spline's segments in the x-z plane, and can
 * build a straight-line network. The nearest queries work in two levels: the network search
 * filters segments by mark and hands each one to the chord search. The builder writes a spline
 * payload into memory and passes it to the spline's reader, so built networks get the same checks
 * as loaded ones.
 */
#include "engine/geometry/SplineNetwork.h"

#include "engine/io/StoredMaths.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Log_Z.h"
#include "engine/maths/Geometry2D.h"

#include <cstddef>

namespace {

Vec2f Ground(const Vec3f& v)
{
    return {v.x, v.z};
}

} // namespace

float SplineNetwork::NearestOnSegment(const SplineSegment& segment, const Vec2f& point, int32_t& span, Vec2f& out)
{
    float best = -1.0f;
    span = 0;
    for (int32_t k = 0; k < SplineSegment::kChords; ++k) {
        Vec2f on;
        const float d = ClosestPointOnSegment2D(Ground(segment.chords[k].start), Ground(segment.chords[k].end), point, on);
        // A negative best means nothing has been found yet; the strict comparison keeps the
        // earlier chord when two are equally near.
        if (best < 0.0f || d < best) {
            best = d;
            span = k;
            out = on;
        }
    }
    return best;
}

float SplineNetwork::NearestPoint(const Spline_Z& network, const Vec2f& point, uint32_t mark, SplinePlace& out)
{
    float best = -1.0f;
    out.segment = -1;
    for (uint32_t i = 0; i < network.GetSegmentCount(); ++i) {
        const SplineSegment& segment = network.GetSegment(i);
        // All bits of mark must be present: mark 24 refuses a segment that has only 8, while mark
        // 0 accepts every segment.
        if ((segment.mask & mark) != mark)
            continue;
        int32_t span = 0;
        Vec2f on;
        const float d = NearestOnSegment(segment, point, span, on);
        if (best < 0.0f || d < best) {
            best = d;
            out = {static_cast<int32_t>(i), span, on};
        }
    }
    return best;
}

float SplineNetwork::FirstCrossing(const Spline_Z& network, const Vec2f& from, const Vec2f& to, uint32_t mark,
                                   SplinePlace& out)
{
    // The search writes into a local, so out keeps its old content when there is no crossing.
    SplinePlace found;
    const float d = network.IntersectSegment2D(from, to, found.segment, found.span, found.point, mark);
    if (d >= 0.0f)
        out = found;
    return d;
}

bool SplineNetwork::BuildFromLines(Spline_Z& network, const std::vector<std::vector<Vec3f>>& lines)
{
    size_t segmentCount = 0;
    for (const std::vector<Vec3f>& line : lines) {
        if (line.size() < 2) {
            LogF(kLogChannel, 0, ">? spline network: a line of %zu points", line.size());
            return false;
        }
        segmentCount += line.size() - 1;
    }
    // Each straight segment stores its two knots and its two control points at a third and two
    // thirds, so that the curve is the straight line itself.
    if (segmentCount * 4 > 65535) {
        LogF(kLogChannel, 0, ">? spline network: %zu segments do not fit", segmentCount);
        return false;
    }
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.WriteU32(static_cast<uint32_t>(segmentCount * 4));
    for (const std::vector<Vec3f>& line : lines) {
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const Vec3f a = line[i];
            const Vec3f b = line[i + 1];
            WriteVec3(writer, a);
            WriteVec3(writer, a + (b - a) * (1.0f / 3.0f));
            WriteVec3(writer, a + (b - a) * (2.0f / 3.0f));
            WriteVec3(writer, b);
        }
    }
    writer.WriteU32(static_cast<uint32_t>(segmentCount));
    float total = 0.0f;
    // Index of the current segment's first point; it must advance in the same line and point order
    // as the loop that wrote the points.
    uint16_t first = 0;
    for (const std::vector<Vec3f>& line : lines) {
        for (size_t i = 0; i + 1 < line.size(); ++i, first = static_cast<uint16_t>(first + 4)) {
            const Vec3f a = line[i];
            const Vec3f step = (line[i + 1] - a) * (1.0f / SplineSegment::kChords);
            // The two knots come before the two control points: the second segment, starting at 4,
            // stores 4, 7, 5, 6.
            writer.WriteU16(first);
            writer.WriteU16(static_cast<uint16_t>(first + 3));
            writer.WriteU16(static_cast<uint16_t>(first + 1));
            writer.WriteU16(static_cast<uint16_t>(first + 2));
            writer.WriteU32(0);
            // The step is an eighth of the segment, so a segment 16 units long has chords of 2 and
            // stores 16 here.
            writer.WriteF32(step.Length() * SplineSegment::kChords);
            for (int32_t k = 0; k < SplineSegment::kChords; ++k) {
                // Both ends are computed from a rather than by adding up steps, so a chord's end
                // matches the next one's start and rounding does not build up.
                WriteVec3(writer, a + step * static_cast<float>(k));
                WriteVec3(writer, a + step * static_cast<float>(k + 1));
                writer.WriteF32(step.Length());
            }
            total += step.Length() * SplineSegment::kChords;
        }
    }
    for (int32_t i = 0; i < 4; ++i)
        writer.WriteU32(0);
    writer.WriteF32(total);
    ByteReader reader(bytes.data(), bytes.size());
    // The spline's own part of the payload: a spline graph's further lists stay as they are.
    return network.Spline_Z::Load(reader);
}
