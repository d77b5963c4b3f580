/*
 * Checks how Spline_Z builds Bezier segments from knots, answers distance, closest-point and
 * crossing queries, and loads its stored form. Most tests build a spline through Built and query
 * it directly, with knots on straight lines so that lengths and positions can be worked out by
 * hand. Payload turns a built spline into bytes, which the load tests read back or damage first
 * and the mask test edits to set segment masks. The last test places a spline through a scene node
 * and repeats some queries in world space.
 */
#include "engine/geometry/Spline_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/MathsExpect.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A spline object built through the knots (objects are neither copied nor moved).
struct Built {
    // Uses EXPECT because gtest's ASSERT macros return from the function, which a constructor does
    // not allow.
    Built(std::initializer_list<Vec3f> knots)
    {
        const std::vector<Vec3f> list(knots);
        EXPECT_TRUE(spline.BuildFromPoints(list.data(), static_cast<int32_t>(list.size())));
    }
    Spline_Z spline;
};

// A segment holds indices into the spline's shared point array, not positions, so the control is
// looked up in two steps.
Vec3f Control(const Spline_Z& spline, uint32_t segment, bool second)
{
    const SplineSegment& s = spline.GetSegment(segment);
    return spline.GetPoint(second ? s.c2 : s.c1);
}

void WriteVec3(ByteWriter& out, const Vec3f& v)
{
    out.WriteF32(v.x);
    out.WriteF32(v.y);
    out.WriteF32(v.z);
}

// The stored form of a spline built in memory, with the four stored values 1 to 4.
std::vector<uint8_t> Payload(const Spline_Z& spline)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    // The order must match what Load reads: counted points, counted segments, four stored values,
    // total length. The tests that patch bytes also compute their offsets from this order.
    out.WriteU32(spline.GetPointCount());
    for (uint32_t i = 0; i < spline.GetPointCount(); ++i)
        WriteVec3(out, spline.GetPoint(i));
    out.WriteU32(spline.GetSegmentCount());
    for (uint32_t i = 0; i < spline.GetSegmentCount(); ++i) {
        const SplineSegment& s = spline.GetSegment(i);
        // Four 16-bit indices take 8 bytes, which puts the mask at byte 8 of a segment record.
        out.WriteU16(s.p0);
        out.WriteU16(s.p3);
        out.WriteU16(s.c1);
        out.WriteU16(s.c2);
        out.WriteU32(s.mask);
        out.WriteF32(s.length);
        for (const SplineChord& chord : s.chords) {
            WriteVec3(out, chord.start);
            WriteVec3(out, chord.end);
            out.WriteF32(chord.length);
        }
    }
    for (uint32_t value = 1; value <= 4; ++value)
        out.WriteU32(value);
    out.WriteF32(spline.GetLength());
    return bytes;
}

} // namespace

TEST(SplineBuild, TwoPointsGiveOneSegmentWithSixthControls)
{
    const Vec3f p0(0.0f, 0.0f, 0.0f);
    const Vec3f p1(6.0f, 12.0f, -18.0f);
    Built splineBuilt{{p0, p1}};
    const Spline_Z& spline = splineBuilt.spline;
    ASSERT_EQ(spline.GetSegmentCount(), 1u);
    EXPECT_EQ(spline.GetPointCount(), 4u);
    // A sixth of the span is (1, 2, -3), so the controls lie at (1, 2, -3) and (5, 10, -15).
    ExpectNear(Control(spline, 0, false), p0 + (p1 - p0) / 6.0f);
    ExpectNear(Control(spline, 0, true), p1 - (p1 - p0) / 6.0f);
    // A straight segment: the chords add up to the distance between the knots.
    EXPECT_NEAR(spline.GetLength(), (p1 - p0).Length(), 1e-4f);
    EXPECT_NE(spline.flags & Spline_Z::kFlagBuilt, 0u);
    EXPECT_EQ(spline.type, static_cast<uint16_t>(ObjectType::Spline));
}

TEST(SplineBuild, InnerKnotTakesTwoThirdsBeforeAndOneThirdAfter)
{
    Built splineBuilt{{{0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}}};
    const Spline_Z& spline = splineBuilt.spline;
    ASSERT_EQ(spline.GetSegmentCount(), 2u);
    // Three knots plus two controls for each of the two segments.
    EXPECT_EQ(spline.GetPointCount(), 7u);
    // Around the knot at 3 the handles are uneven: the control before it lies 2 units back, at 1,
    // and the one after it 1 unit ahead, at 4.
    ExpectNear(Control(spline, 0, true), {3.0f - 2.0f, 0.0f, 0.0f});
    ExpectNear(Control(spline, 1, false), {3.0f + 1.0f, 0.0f, 0.0f});
    // The outer controls keep the rule of a sixth: 3 / 6 = 0.5 in from each end.
    ExpectNear(Control(spline, 0, false), {0.5f, 0.0f, 0.0f});
    ExpectNear(Control(spline, 1, true), {5.5f, 0.0f, 0.0f});
    EXPECT_NEAR(spline.GetLength(), 6.0f, 1e-4f);
}

TEST(SplineBuild, RefusesFewerThanTwoPoints)
{
    TestConsole console;
    Spline_Z spline;
    const Vec3f one(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(spline.BuildFromPoints(&one, 1));
    EXPECT_EQ(spline.GetSegmentCount(), 0u);
    // The refusal must also be reported: the console history has to contain the ">?" mark.
    EXPECT_NE(std::string(console->History()).find(">?"), std::string::npos);
}

TEST(SplineQuery, OneSegmentMapsTheFractionStraightToTheParameter)
{
    // A segment whose controls bunch up near the start: parameter and arc length differ.
    Built splineBuilt{{{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}}};
    const Spline_Z& spline = splineBuilt.spline;
    const BezierCoefficients c = spline.GetSegmentCoefficients(0);
    Vec3f point;
    const float d = spline.GetPointAtDistance(0.25f, point);
    // The fraction is used as the curve parameter. With controls at 10/6 and 50/6 the point lies
    // at x = 2.03, although the returned distance is a quarter of the length, about 2.5. Callers
    // cannot take the two as the same place on the curve.
    ExpectNear(point, c.At(0.25f));
    EXPECT_FLOAT_EQ(d, 0.25f * spline.GetLength());
}

TEST(SplineQuery, TwoSegmentsMapTheFractionByArcLength)
{
    // A short first segment and a long second one: the middle of the length lies in the second.
    Built splineBuilt{{{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}}};
    const Spline_Z& spline = splineBuilt.spline;
    const float first = spline.GetSegment(0).length;
    Vec3f point;
    const float g = spline.GetPointAtDistance(0.5f, point);
    // The return value is the distance inside the segment that was hit, not along the whole
    // spline: half of 12 is 6, less the first segment's 2 gives about 4.
    EXPECT_NEAR(g, 0.5f * spline.GetLength() - first, 1e-4f);
    // Along a straight line the arc length is the x distance, within the chord approximation.
    EXPECT_NEAR(point.x, 0.5f * spline.GetLength(), 0.05f);
    EXPECT_EQ(spline.GetSegmentAt(0.5f), 1);
    // 0.05 of the length is about 0.6, still inside the first segment, which is about 2 long.
    EXPECT_EQ(spline.GetSegmentAt(0.05f), 0);
}

TEST(SplineQuery, FractionAboveOneEndsAtTheLastKnot)
{
    const Vec3f last(5.0f, 1.0f, 7.0f);
    Built oneBuilt{{{0.0f, 0.0f, 0.0f}, last}};
    const Spline_Z& one = oneBuilt.spline;
    Built twoBuilt{{{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 3.0f}, last}};
    const Spline_Z& two = twoBuilt.spline;
    // One and two segments are both tried because the fraction is mapped differently in the two
    // cases.
    for (const Spline_Z* spline : {&one, &two}) {
        Vec3f point;
        spline->GetPointAtDistance(1.5f, point);
        ExpectNear(point, last);
        EXPECT_EQ(spline->GetSegmentAt(1.5f), static_cast<int32_t>(spline->GetSegmentCount()) - 1);
    }
    // Fractions above one are held at the last segment, but a negative one yields no segment at
    // all.
    EXPECT_EQ(two.GetSegmentAt(-0.1f), -1);
}

TEST(SplineQuery, EmptySplineAnswersSafely)
{
    const Spline_Z spline;
    Vec3f point(7.0f, 7.0f, 7.0f);
    // With no segments the distance queries return 0 and leave the output point as it was.
    EXPECT_EQ(spline.GetPointAtDistance(0.5f, point), 0.0f);
    EXPECT_EQ(spline.GetPointBeyondEnd(2.0f, point), 0.0f);
    ExpectNear(point, {7.0f, 7.0f, 7.0f});
    EXPECT_EQ(spline.GetSegmentAt(0.5f), -1);

    float best = 3.0f;
    int32_t segment = -5;
    Vec3f chord;
    // The 3D search still resets the segment to 0 but keeps the caller's best distance, so a
    // result of 0 with segment 0 does not prove that a point was found.
    EXPECT_EQ(spline.FindClosestPoint(point, best, segment, chord, false), 0.0f);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(best, 3.0f);

    int32_t chordIndex = 0;
    Vec2f out;
    // All mask bits are set, so the -1 comes from having no segments and not from the filter. The
    // 2D queries signal "nothing found" by a negative result, since squared distances cannot be
    // negative.
    EXPECT_EQ(spline.FindClosestPoint2D(0.0f, 0.0f, ~0u, segment, chordIndex, out), -1.0f);
    EXPECT_EQ(segment, -1);
    EXPECT_EQ(spline.IntersectSegment2D({0.0f, 0.0f}, {1.0f, 1.0f}, segment, chordIndex, out, 0), -1.0f);
}

TEST(SplineQuery, ExtrapolationStopsAtTheControlPointMirror)
{
    Built splineBuilt{{{0.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}}};
    const Spline_Z& spline = splineBuilt.spline;
    // The end tangent reaches 2 units (a sixth of 12) past each end.
    Vec3f point;
    // A fraction of 1.1 asks for 0.1 * 12 = 1.2 units past the end, which is under the limit of 2
    // and gives x = 13.2.
    EXPECT_FLOAT_EQ(spline.GetPointBeyondEnd(1.1f, point), 1.2f);
    ExpectNear(point, {13.2f, 0.0f, 0.0f}, 1e-4f);
    // Below zero the distance is counted back from the start and returned as a positive number:
    // 0.05 * 12 = 0.6.
    EXPECT_FLOAT_EQ(spline.GetPointBeyondEnd(-0.05f, point), 0.6f);
    ExpectNear(point, {-0.6f, 0.0f, 0.0f}, 1e-4f);
    // This asks for 24 units past the end, but the point stops at 12 + 2 = 14.
    spline.GetPointBeyondEnd(3.0f, point);
    ExpectNear(point, {14.0f, 0.0f, 0.0f}, 1e-4f);
}

TEST(SplineQuery, ClosestPointNearestAndFarthest)
{
    Built splineBuilt{{{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}}};
    const Spline_Z& spline = splineBuilt.spline;
    // The best distance is both input and output: the search compares against the value passed in,
    // so nearest mode needs a large start value.
    float best = 1e9f;
    int32_t segment = -1;
    Vec3f chord;
    const float e = spline.FindClosestPoint({15.0f, 3.0f, 0.0f}, best, segment, chord, false);
    // The result is a fraction of the whole length, 15 / 20, while best is a plain distance and
    // not a squared one as in the 2D queries.
    EXPECT_NEAR(e, 0.75f, 1e-3f);
    EXPECT_NEAR(best, 3.0f, 1e-4f);
    EXPECT_EQ(segment, 1);
    EXPECT_GT(chord.x, 0.0f);

    // Farthest mode takes the first chord even when it is nearer than the start value; from the
    // last knot no later chord is farther.
    best = 1e9f;
    const float far = spline.FindClosestPoint({20.0f, 0.0f, 0.0f}, best, segment, chord, true);
    const SplineChord& first = spline.GetSegment(0).chords[0];
    EXPECT_EQ(segment, 0);
    // Seen from x = 20, the point of the first chord that counts is its near end. The result is
    // therefore one chord length along the spline and not 0, even though the knot at 0 is farther
    // away.
    EXPECT_NEAR(far, first.length / spline.GetLength(), 1e-5f);
    EXPECT_NEAR(best, 20.0f - first.end.x, 1e-4f);
}

TEST(SplineQuery, GroundPlaneQueriesHonourSegmentMasks)
{
    TestConsole console;
    Built splineBuilt{{{0.0f, 5.0f, 0.0f}, {10.0f, 5.0f, 0.0f}, {20.0f, 5.0f, 0.0f}}};
    Spline_Z& spline = splineBuilt.spline;
    std::vector<uint8_t> bytes = Payload(spline);
    // Give segment 0 mask 1 and segment 1 mask 2 in the stored form.
    const size_t firstSegment = 4 + spline.GetPointCount() * 12 + 4;
    bytes[firstSegment + 8] = 1;
    bytes[firstSegment + SplineSegment::kStoredBytes + 8] = 2;
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(spline.Load(reader));

    int32_t segment = -1;
    int32_t chord = -1;
    Vec2f out;
    // The height of 5 is ignored, and the result is a squared distance on the ground plane: 2 * 2
    // = 4.
    EXPECT_NEAR(spline.FindClosestPoint2D(2.5f, 2.0f, 1, segment, chord, out), 4.0f, 1e-3f);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(chord, 3);
    EXPECT_NEAR(out.x, 2.5f, 1e-3f);
    // The second component of the 2D output is world z.
    EXPECT_NEAR(out.y, 0.0f, 1e-4f);
    // Only segment 1 qualifies: its start is the nearest point it has.
    EXPECT_NEAR(spline.FindClosestPoint2D(2.5f, 2.0f, 2, segment, chord, out), 60.25f, 1e-2f);
    EXPECT_EQ(segment, 1);
    // Chord indices start again at 0 in each segment.
    EXPECT_EQ(chord, 0);
    // Mask 4 shares no bit with 1 or 2, so no segment is searched.
    EXPECT_EQ(spline.FindClosestPoint2D(2.5f, 2.0f, 4, segment, chord, out), -1.0f);

    // The crossing nearest to A; mask 0 takes every segment.
    EXPECT_NEAR(spline.IntersectSegment2D({15.0f, -4.0f}, {15.0f, 4.0f}, segment, chord, out, 0), 16.0f, 1e-2f);
    EXPECT_EQ(segment, 1);
    EXPECT_NEAR(out.x, 15.0f, 1e-4f);
    // The crossing lies on segment 1, whose mask is 2, so mask 1 filters it out.
    EXPECT_EQ(spline.IntersectSegment2D({15.0f, -4.0f}, {15.0f, 4.0f}, segment, chord, out, 1), -1.0f);
    // From z = 1 to z = 4 the line never reaches the spline at z = 0.
    EXPECT_EQ(spline.IntersectSegment2D({15.0f, 1.0f}, {15.0f, 4.0f}, segment, chord, out, 0), -1.0f);
}

TEST(SplineArcLength, ChordsGiveLengthUpToT)
{
    Built splineBuilt{{{0.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}}};
    const Spline_Z& spline = splineBuilt.spline;
    const BezierCoefficients c = spline.GetSegmentCoefficients(0);
    // At t = 1 the sum over chords must agree with the length stored when the spline was built.
    EXPECT_NEAR(Spline_Z::BezierArcLength(c, 1.0f), spline.GetLength(), 1e-5f);
    EXPECT_NEAR(Spline_Z::BezierArcLength(c, 0.0f), 0.0f, 1e-6f);
    // On a straight segment the arc length to t is the x of B(t) within the chord approximation.
    EXPECT_NEAR(Spline_Z::BezierArcLength(c, 0.3f), c.At(0.3f).x, 0.02f);
}

TEST(SplineLoad, ReadsBackWhatWasStored)
{
    Built builtBuilt{{{0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.0f}, {6.0f, 0.0f, 2.0f}}};
    const Spline_Z& built = builtBuilt.spline;
    const std::vector<uint8_t> bytes = Payload(built);
    Spline_Z loaded;
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.Load(reader));
    // Nothing left over means that Load reads exactly the fields Payload writes.
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(loaded.GetPointCount(), built.GetPointCount());
    ASSERT_EQ(loaded.GetSegmentCount(), 2u);
    EXPECT_EQ(loaded.GetSegment(1).c2, built.GetSegment(1).c2);
    EXPECT_FLOAT_EQ(loaded.GetSegment(1).chords[7].length, built.GetSegment(1).chords[7].length);
    EXPECT_FLOAT_EQ(loaded.GetLength(), built.GetLength());
    EXPECT_EQ(loaded.storedValues[3], 4u);

    // Set by hand, so that the check below shows Minimize clearing the flag together with the
    // arrays.
    loaded.flags |= Spline_Z::kFlagArrays;
    loaded.Minimize();
    EXPECT_EQ(loaded.GetSegmentCount(), 0u);
    EXPECT_EQ(loaded.GetPointCount(), 0u);
    EXPECT_EQ(loaded.flags & Spline_Z::kFlagArrays, 0u);
}

TEST(SplineLoad, BadPayloadLeavesTheSplineAsItWas)
{
    TestConsole console;
    Built builtBuilt{{{0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.0f}, {6.0f, 0.0f, 2.0f}}};
    const Spline_Z& built = builtBuilt.spline;
    const std::vector<uint8_t> good = Payload(built);

    // Cuts into the final float, so the failure comes only after all points and segments have been
    // read.
    std::vector<uint8_t> shortened(good.begin(), good.end() - 1);
    std::vector<uint8_t> badIndex = good;
    // Index 200 points past the 7 points, so the record has the right size but cannot be used.
    badIndex[4 + built.GetPointCount() * 12 + 4] = 200;  // segment 0's start knot
    std::vector<uint8_t> hugeCount = good;
    // Sets the top byte of the point count, making it 0x40000007. Multiplied by 12 in 32 bits this
    // wraps to 84, the true size of the point data, so a size check done in 32 bits would let it
    // through.
    hugeCount[3] = 0x40;

    for (const std::vector<uint8_t>* bytes : {&shortened, &badIndex, &hugeCount}) {
        // A fresh spline for each payload, with a shape unlike the stored one, so that anything
        // taken over from the failed load would show in the counts or the length.
        Built splineBuilt{{{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}};
        Spline_Z& spline = splineBuilt.spline;
        const float before = spline.GetLength();
        ByteReader reader(bytes->data(), bytes->size());
        EXPECT_FALSE(spline.Load(reader));
        EXPECT_EQ(spline.GetSegmentCount(), 1u);
        EXPECT_EQ(spline.GetPointCount(), 4u);
        EXPECT_FLOAT_EQ(spline.GetLength(), before);
    }
    EXPECT_NE(std::string(console->History()).find(">? Spline_Z"), std::string::npos);
}

namespace {

class SplineWorldTest : public SceneTest {
protected:
    // The node is attached and placed before the root's update, so that the update takes in both
    // the new parent and the placement.
    void SetUp() override
    {
        Node_Z::AttachTo(node.GetHandle(), root, false);
        node.SetPositionRotation(Vec3f(10.0f, 0.0f, 0.0f), Quat(), 2.0f);
        root.Update();
    }

    Node_Z& root = MakeNode("root");
    Node_Z& node = MakeNode("placing");
};

} // namespace

TEST_F(SplineWorldTest, WorldQueriesGoThroughThePlacingNode)
{
    Built straight{{{0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}}};
    const Spline_Z& spline = straight.spline;
    Vec3f start;
    Vec3f end;
    ASSERT_TRUE(spline.GetWorldEnds(node.GetHandle(), start, end));
    // The node scales by 2 and shifts x by 10, so the ends 0 and 6 land at 10 and 22 and the
    // length doubles to 12.
    ExpectNear(start, {10.0f, 0.0f, 0.0f});
    ExpectNear(end, {22.0f, 0.0f, 0.0f});
    EXPECT_NEAR(spline.GetWorldLength(node.GetHandle()), 12.0f, 1e-4f);
    Vec3f middle;
    // The distance comes back in world units: a quarter of 12 is 3, which puts the point near x =
    // 13.
    EXPECT_NEAR(spline.GetWorldPointAt(node.GetHandle(), 0.25f, middle), 3.0f, 1e-4f);
    ExpectNear(middle, {13.0f, 0.0f, 0.0f}, 0.05f);

    // A handle that resolves to nothing, or an empty spline, writes nothing.
    const Spline_Z empty;
    EXPECT_FALSE(empty.GetWorldEnds(node.GetHandle(), start, end));
    EXPECT_FALSE(spline.GetWorldEnds(Handle_Z(), start, end));
    EXPECT_EQ(spline.GetWorldLength(Handle_Z()), 0.0f);
    EXPECT_EQ(spline.GetWorldPointAt(Handle_Z(), 0.5f, middle), 0.0f);
    // The last point is still the one found through the valid handle.
    ExpectNear(middle, {13.0f, 0.0f, 0.0f}, 0.05f);
}
