#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Object_Z.h"

#include <cstdint>

/// One chord of a segment: the straight piece between the curve points at k/8 and (k + 1)/8.
struct SplineChord {
    Vec3f start;
    Vec3f end;
    float length = 0.0f;
};
static_assert(sizeof(SplineChord) == 28);

/// One cubic Bézier piece of a spline: point indices into the spline's point array, a mask that
/// the ground-plane query tests, and eight chords for arc-length work. 240 bytes, as stored.
struct SplineSegment {
    static constexpr int kChords = 8;
    static constexpr size_t kStoredBytes = 240;

    uint16_t p0 = 0;     ///< start knot
    uint16_t p3 = 0;     ///< end knot
    uint16_t c1 = 0;     ///< first control point
    uint16_t c2 = 0;     ///< second control point
    uint32_t mask = 0;
    float length = 0.0f; ///< sum of the chord lengths
    SplineChord chords[kChords];
};
static_assert(sizeof(SplineSegment) == SplineSegment::kStoredBytes);

/// Polynomial form of a segment: B(t) = p0 + t L + t² Q + t³ K.
struct BezierCoefficients {
    Vec3f p0;
    Vec3f l;
    Vec3f q;
    Vec3f k;

    /// The curve point at t, in Horner form.
    Vec3f At(float t) const { return p0 + (l + (q + k * t) * t) * t; }
};

/// A curve resource: a chain of cubic Bézier segments over a shared point array, each segment
/// with eight precomputed chords so that distance queries never integrate. Loaded from big files
/// as a placed object or built at run time from points (camera paths). Owned by the class manager;
/// main thread. Positions in the local space of the node that places it; fractions run from 0 at
/// the first knot to 1 at the last, by arc length.
class Spline_Z : public Object_Z {
public:
    static constexpr uint32_t kFlagSpline = 0x8u;          ///< set by the constructor
    static constexpr uint32_t kFlagBuilt = 0x400000u;      ///< built from points at run time
    static constexpr uint32_t kFlagArrays = 0x800000u;     ///< cleared when Minimize empties the arrays
    /// Point indices are 16-bit: 3n - 2 points must stay addressable.
    static constexpr int32_t kMaxBuildPoints = 21845;

    Spline_Z();
    ~Spline_Z() override;

    /// Reads points, segments (chords included), the four stored values and the length. False,
    /// logged and unchanged when the bytes run short or a segment names a point that is not there.
    bool Load(ByteReader& cursor) override;
    /// Empties both arrays and clears kFlagArrays.
    void Minimize() override;

    /// Rebuilds the spline through points[0..count-1] (count >= 2); false, logged and unchanged
    /// for fewer than 2 or more than kMaxBuildPoints points.
    bool BuildFromPoints(const Vec3f* points, int32_t count);
    /// Recomputes the chords and the length of one segment from its points.
    void BuildSegmentSamples(uint32_t segmentIndex);
    /// length = sum of the segment lengths.
    void UpdateLength();

    BezierCoefficients GetSegmentCoefficients(uint32_t segmentIndex) const;
    /// Arc length from 0 to t (in [0, 1]) of the curve given by its coefficients, by eight chords.
    static float BezierArcLength(const BezierCoefficients& coefficients, float t);

    /// Local point at the fraction f of the length; answers the distance into the segment
    /// reached. An empty spline answers 0 and leaves out unchanged.
    float GetPointAtDistance(float f, Vec3f& out) const;
    /// Extrapolation before the start (x < 0, by |x| lengths) or after the end (x >= 0, by
    /// |x - 1| lengths) along the end tangent, stopping at the control point's mirror. Answers
    /// the distance moved; 0 with out unchanged on an empty spline.
    float GetPointBeyondEnd(float x, Vec3f& out) const;
    /// Index of the segment holding the arc length f × length; the last past the end, -1 for a
    /// negative distance or an empty spline.
    int32_t GetSegmentAt(float f) const;

    /// Fraction of the nearest (or, with farthest, the farthest) chord point to point. The first
    /// chord is always taken; best receives its distance, segmentIndex and chordVector its
    /// segment and chord. An empty spline answers 0 with segment 0 and leaves the rest.
    float FindClosestPoint(const Vec3f& point, float& best, int32_t& segmentIndex, Vec3f& chordVector,
                           bool farthest) const;
    /// Nearest point in the ground plane (x, z) over the segments whose mask shares a bit with
    /// mask; answers its squared distance, or -1 with segment and chord -1 when none qualifies.
    float FindClosestPoint2D(float x, float z, uint32_t mask, int32_t& segmentIndex, int32_t& chordIndex,
                             Vec2f& out) const;
    /// Crossing of the ground-plane segment a-b with the spline nearest to a, over the segments
    /// whose mask shares a bit with mask (0 takes all); answers its squared distance from a, or -1
    /// with segment and chord -1 when there is none.
    float IntersectSegment2D(const Vec2f& a, const Vec2f& b, int32_t& segmentIndex, int32_t& chordIndex, Vec2f& out,
                             uint32_t mask) const;

    /// GetPointAtDistance through the world matrix of the node that places the spline; answers
    /// the distance into the segment times the node's scale. 0, out unchanged, when the node does
    /// not resolve or the spline is empty.
    float GetWorldPointAt(Handle_Z node, float f, Vec3f& out) const;
    /// Sum of all chord lengths times the node's scale; 0 when the node does not resolve.
    float GetWorldLength(Handle_Z node) const;
    /// The first and the last knot through the node's world matrix; false, nothing written, when
    /// the length is 0 or the node does not resolve.
    bool GetWorldEnds(Handle_Z node, Vec3f& start, Vec3f& end) const;

    uint32_t GetSegmentCount() const { return segments.GetCount(); }
    const SplineSegment& GetSegment(uint32_t index) const { return segments[index]; }
    /// The mark word that the ground-plane queries test (race courses mark their lanes in it).
    void SetSegmentMask(uint32_t index, uint32_t mask) { segments[index].mask = mask; }
    uint32_t GetPointCount() const { return points.GetCount(); }
    const Vec3f& GetPoint(uint32_t index) const { return points[index]; }
    float GetLength() const { return length; }

    /// Read and written with the spline; their meaning belongs to the classes that use them.
    uint32_t storedValues[4] = {0, 0, 0, 0};

private:
    /// The segment holding the arc length d and the length before it; count must not be 0.
    uint32_t FindSegmentOfDistance(float d, float& before) const;

    DynArray_Z<Vec3f, 8> points;
    DynArray_Z<SplineSegment, 8> segments;
    float length = 0.0f;
};
