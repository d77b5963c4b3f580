/*
 * Samples the same curve through several key layouts (fixed point, float, linear and
 * frame-numbered vectors) and expects them to agree within the precision of each. Samplers return
 * a one-based position: 1 is the first segment, and the key count stands for the last key, which
 * is also the answer for a time before the first key. Callers pass that position back in as a
 * cursor for the next, later time. Further tests cover packed rotations, step keys and
 * two-component keys with their slope.
 */
#include "engine/kernel/KeyTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// One vector key as real numbers: time, value, in- and out-tangent (the same on x, y, z
/// except that y is twice and z minus the value, so that components stay apart).
struct RealVecKey {
    float time, value, inTangent, outTangent;
};

// Distinct factors per component expose a sampler that mixes up x, y and z; 0.25 becomes (0.25,
// 0.5, -0.25).
Vec3f Spread(float v)
{
    return {v, 2.0f * v, -v};
}

// Taking the array by reference fixes its length at three, so an array of another size does not
// compile.
void SetFixed3(int16_t (&out)[3], const Vec3f& v)
{
    out[0] = KeyTrack_ToFixed(v.x);
    out[1] = KeyTrack_ToFixed(v.y);
    out[2] = KeyTrack_ToFixed(v.z);
}

/// The same keys in every vector kind.
struct VecTracks {
    KeyTrack<FixedVectorKey> fixed;
    KeyTrack<FloatVectorKey> floats;
    KeyTrack<LinearVectorKey> linear;
    DynArray_Z<VectorKey, 8> frames;

    VecTracks(const std::vector<RealVecKey>& keys, uint32_t flags)
    {
        fixed.flags = floats.flags = linear.flags = flags;
        for (const RealVecKey& k : keys) {
            FixedVectorKey f{k.time, {}, {}, {}, 0};
            SetFixed3(f.value, Spread(k.value));
            SetFixed3(f.inTangent, Spread(k.inTangent));
            SetFixed3(f.outTangent, Spread(k.outTangent));
            fixed.keys.Add(f);
            floats.keys.Add({k.time, Spread(k.value), Spread(k.inTangent), Spread(k.outTangent)});
            linear.keys.Add({k.time, Spread(k.value)});
            // Frame keys store time as a whole frame number at 60 per second, so 0.5 s becomes 30.
            // Rounding keeps a product that lands just under a whole number from dropping a frame.
            const auto frame = static_cast<int16_t>(std::lround(k.time * 60.0f));
            // This list has no track-wide flag word, so the step flag is copied into every key as
            // a hold flag.
            frames.Add({frame, static_cast<uint16_t>((flags & kKeyTrackStep) ? kVectorKeyHold : 0), Spread(k.value),
                        Spread(k.inTangent), Spread(k.outTangent)});
        }
    }
};

void ExpectVec(const Vec3f& got, const Vec3f& want, float tolerance)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Keys at 0.5, 1 and 2 s with values 0.25, 1.5, -1 and flat tangents.
const std::vector<RealVecKey> kVecKeys = {{0.5f, 0.25f, 0.0f, 0.0f}, {1.0f, 1.5f, 0.0f, 0.0f}, {2.0f, -1.0f, 0.0f, 0.0f}};

} // namespace

// With flat tangents and times that fall on keys or in held segments, the linear and cubic kinds
// must give the same value, so one table serves all of them.
TEST(KeyTrackVectors, KeysBoundsAndHoldAsTheSearchRuleSays)
{
    struct Case {
        const char* what;
        float t;
        uint32_t flags;
        float value;     // every kind agrees here
        uint32_t cursor;
    };
    const Case cases[] = {
        {"on the first key", 0.5f, 0, 0.25f, 1},
        {"on a middle key", 1.0f, 0, 1.5f, 2},
        {"on the last key", 2.0f, 0, -1.0f, 3},
        {"after the last key", 5.0f, 0, -1.0f, 3},
        {"before the first key: the forward search runs to the end", 0.1f, 0, -1.0f, 3},
        {"held between keys", 1.75f, kKeyTrackStep, 1.5f, 2},
        {"held on the first segment", 0.9f, kKeyTrackStep, 0.25f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VecTracks tracks(kVecKeys, c.flags);
        Vec3f out;
        EXPECT_EQ(KeyTrack_SampleVec3Fixed(1, tracks.fixed, c.t, out), c.cursor);
        // The tolerance is two fixed-point units of 1/4096, because fields are cut to whole units
        // when stored.
        ExpectVec(out, Spread(c.value), 1.0f / 2048.0f);
        EXPECT_EQ(KeyTrack_SampleVec3(tracks.floats, c.t, out), c.cursor);
        ExpectVec(out, Spread(c.value), 1e-6f);
        EXPECT_EQ(KeyTrack_SampleVec3Linear(1, tracks.linear, c.t, out), c.cursor);
        ExpectVec(out, Spread(c.value), 1e-6f);
        EXPECT_EQ(KeyTrack_SampleVec3Frames(tracks.frames, c.t, out), c.cursor);
        ExpectVec(out, Spread(c.value), 1e-5f);
    }
}

TEST(KeyTrackVectors, AFrameKeyHoldsByItsOwnFlagNotTheTracks)
{
    VecTracks tracks(kVecKeys, 0);
    // Key 1 starts the segment from 1 s to 2 s, so its flag governs that segment: at 1.5 s the
    // value is still 1.5. The first segment belongs to key 0 and stays a curve.
    tracks.frames[1].flags = kVectorKeyHold;
    Vec3f out;
    KeyTrack_SampleVec3Frames(tracks.frames, 1.5f, out);
    ExpectVec(out, Spread(1.5f), 1e-6f);
    KeyTrack_SampleVec3Frames(tracks.frames, 0.75f, out);
    EXPECT_GT(out.x, 0.25f) << "the first segment still blends";
}

TEST(KeyTrackVectors, TangentsArePerSegmentAndNotScaledByItsLength)
{
    // One segment of 2 s from 0 to 0 with an out-tangent of 1: at u = 0.5,
    // A = 1, B = -2 and the value is 0.5 (1 + 0.5 (-2 + 0.5)) = 0.125.
    const VecTracks tracks({{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 0.0f, 0.0f}}, 0);
    Vec3f out;
    KeyTrack_SampleVec3(tracks.floats, 1.0f, out);
    // Multiplying the tangent by the 2 s length would give 0.25 here instead of 0.125.
    ExpectVec(out, Spread(0.125f), 1e-6f);
    KeyTrack_SampleVec3Fixed(1, tracks.fixed, 1.0f, out);
    ExpectVec(out, Spread(0.125f), 1.0f / 2048.0f);
}

// The shared array holds the same three keys at indices 1 to 3, with a foreign key on either side.
// Sampling outside the range would bring in values of 7 or 3.
TEST(KeyTrackVectors, PooledFormsReadTheirRangeOfTheSharedArray)
{
    const VecTracks own(kVecKeys, 0);
    const VecTracks shared({{9.0f, 7.0f, 0.0f, 0.0f}, {0.5f, 0.25f, 0.0f, 0.0f}, {1.0f, 1.5f, 0.0f, 0.0f},
                            {2.0f, -1.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f, 0.0f}},
                           0);
    uint32_t ownCursor = 1;
    uint32_t pooledCursor = 1;
    uint32_t fixedCursor = 1;
    // The step of 0.125 is exact in binary, so the loop lands precisely on the keys at 1 s and 2 s
    // and then goes on past the last one.
    for (float t = 0.5f; t < 2.5f; t += 0.125f) {
        SCOPED_TRACE(t);
        Vec3f want;
        Vec3f got;
        ownCursor = KeyTrack_SampleVec3From(ownCursor, own.floats, t, want);
        pooledCursor = KeyTrack_SampleVec3At(pooledCursor, shared.floats.keys.GetArray(), 5, 1, 3, 0, t, got);
        // The returned position counts from the start of the range, not of the shared array, so it
        // can be compared with the track's own cursor.
        EXPECT_EQ(pooledCursor, ownCursor);
        // Both float forms must produce identical results, hence no tolerance at all.
        ExpectVec(got, want, 0.0f);
        fixedCursor = KeyTrack_SampleVec3FixedAt(fixedCursor, shared.fixed.keys.GetArray(), 5, 1, 3, 0, t, got);
        EXPECT_EQ(fixedCursor, ownCursor);
        ExpectVec(got, want, 1.0f / 2048.0f);
    }
}

TEST(KeyTrackVectors, ScalarCursorsRunToTheEndForATimeBeforeTheirSegment)
{
    KeyTrack<KeyFixed> track;
    for (float time : {0.0f, 1.0f, 2.0f}) {
        KeyFixed key{time, 0, 0, 0, 0};
        KeyTrack_SetFixedValue(key, time + 0.5f);
        track.keys.Add(key);
    }
    float value = 0.0f;
    // Cursor 2 stands on the segment from 1 s to 2 s and 0.5 s lies before it. The forward search
    // finds no segment and ends on key 3, whose value is 2.5; KeyTrack_SampleFloat instead stays
    // on its segment.
    EXPECT_EQ(KeyTrack_SampleFixedFrom(2, value, track, 0.5f), 3u);
    EXPECT_FLOAT_EQ(value, 2.5f) << "the last key, not the cursor segment's first";
    EXPECT_EQ(KeyTrack_SampleFixedAt(2, track, 3, value, 0, 0.5f), 3u);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

// One stored unit is 0.0005, so 1.0 packs to 2000. Packing rounds to the nearest unit, unlike the
// truncating fixed-point fields: 0.00026 is 0.52 units and becomes 1, while 0.00024 is 0.48 units
// and becomes 0.
TEST(KeyTrackRotation, PacksAndUnpacksByTheStoredUnit)
{
    struct Case {
        float component;
        int16_t packed;
    };
    const Case cases[] = {{0.5f, 1000}, {-0.5f, -1000}, {0.70710677f, 1414}, {0.0f, 0}, {1.0f, 2000},
                          {-1.0f, -2000}, {0.00024f, 0}, {0.00026f, 1}, {-0.00026f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        int16_t packed[4];
        // Most of these inputs are not unit quaternions; the components are expected back as
        // given, so packing must not normalise them.
        RotationKey_Pack(Quat(c.component, 0.0f, 0.0f, c.component), packed);
        EXPECT_EQ(packed[0], c.packed);
        EXPECT_EQ(packed[3], c.packed);
        EXPECT_FLOAT_EQ(RotationKey_Unpack(packed).x, c.packed * 0.0005f);
    }
    const int16_t stored[4] = {0, 0, 1414, 1414};
    const Quat q = RotationKey_Unpack(stored);
    // 1414 units are exactly 0.707, a little less than the square root of one half. Renormalising
    // would move the value back up.
    EXPECT_FLOAT_EQ(q.z, 0.707f) << "not renormalised";
}

TEST(KeyTrackRotation, BlendsAlongTheShorterArcAndKeepsIdenticalKeys)
{
    // Packs the given rotations into keys one second apart, starting at 0 s, so a time below 1 is
    // also the blend factor of the first segment.
    const auto track = [](std::vector<Quat> rotations) {
        DynArray_Z<PackedRotationKey, 8> keys;
        float time = 0.0f;
        for (const Quat& q : rotations) {
            PackedRotationKey key{time, {}};
            RotationKey_Pack(q, key.q);
            keys.Add(key);
            time += 1.0f;
        }
        return keys;
    };
    const float h = std::sqrt(0.5f);
    // Identity, then a quarter turn about y stored with w < 0: the blend goes the short way.
    const auto turn = track({Quat(0.0f, 0.0f, 0.0f, 1.0f), Quat(0.0f, -h, 0.0f, -h)});
    Quat out;
    KeyTrack_SampleQuat(1, turn, 0.5f, out);
    // Half of a quarter turn is 45 degrees, and a quaternion holds the sine and cosine of half the
    // angle, hence pi / 8.
    const float eighth = std::sin(3.14159265f / 8.0f);
    EXPECT_NEAR(out.y, eighth, 1e-3f);
    EXPECT_NEAR(out.w, std::cos(3.14159265f / 8.0f), 1e-3f);
    KeyTrack_SampleQuat(1, turn, 0.0f, out);
    EXPECT_EQ(out.w, 1.0f) << "u = 0 is the first key exactly";

    const auto same = track({Quat(0.0f, h, 0.0f, h), Quat(0.0f, h, 0.0f, h)});
    // The angle between equal keys is zero, where a plain spherical blend would divide by the sine
    // of zero.
    KeyTrack_SampleQuat(1, same, 0.25f, out);
    EXPECT_NEAR(out.y, 0.707f, 1e-3f);
    EXPECT_NEAR(out.y, out.w, 1e-6f);
    const Quat a(0.0f, h, 0.0f, h);
    const Quat b = KeyTrack_BlendRotation(a, a, 0.3f);
    EXPECT_NEAR(b.y, a.y, 1e-6f) << "identical keys return the key";
    EXPECT_EQ(KeyTrack_BlendRotation(a, Quat(), 1.0f).w, 1.0f) << "u = 1 is the second key exactly";
}

TEST(KeyTrackTwoValues, FindStepGivesTheValueInForce)
{
    const StepKey keys[] = {{0.0f, 10}, {1.0f, 11}, {2.0f, 12}};
    struct Case {
        float t;
        uint32_t value;
        uint32_t position;
    };
    // The position is one past the index of the key in force: at 1.0 s that is key 1, so position
    // 2. A time before the first key gives the last key's value, 12.
    const Case cases[] = {{0.5f, 10, 1}, {1.0f, 11, 2}, {2.0f, 12, 3}, {7.0f, 12, 3}, {-1.0f, 12, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        uint32_t value = 0;
        EXPECT_EQ(KeyTrack_FindStep(keys, 3, c.t, value), c.position);
        EXPECT_EQ(value, c.value);
    }
    // With one key there is no segment to search, and its value holds at a time well past it.
    uint32_t single = 0;
    EXPECT_EQ(KeyTrack_FindStep(keys, 1, 5.0f, single), 1u);
    EXPECT_EQ(single, 10u);
}

TEST(KeyTrackTwoValues, SampleAndSlopeOfTwoKeys)
{
    KeyTrack<Vec2Key> track;
    track.keys.Add({0.0f, {0.0f, 0.0f}});
    track.keys.Add({2.0f, {4.0f, 8.0f}});
    struct Case {
        uint32_t start;
        float t;
        bool step;
        float u, v;
        uint32_t position;
        float du, dv;
    };
    // Between the keys the slope is the rise over the time: 4 / 2 = 2 and 8 / 2 = 4 per second. A
    // step track has no slope, and neither has a time outside the segment.
    const Case cases[] = {
        {1, 1.0f, false, 2.0f, 4.0f, 1, 2.0f, 4.0f},
        {1, 1.0f, true, 0.0f, 0.0f, 1, 0.0f, 0.0f},
        {1, 2.0f, false, 4.0f, 8.0f, 2, 0.0f, 0.0f},    // at the last key: its value, no slope
        {2, 0.5f, false, 4.0f, 8.0f, 2, 2.0f, 4.0f},    // start 2: the last key for any time
        {1, -1.0f, false, 4.0f, 8.0f, 2, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        track.flags = c.step ? kKeyTrackStep : 0;
        // The -1 fill differs from every expected result, so an expected zero proves that the
        // function wrote it.
        float out[2] = {-1.0f, -1.0f};
        EXPECT_EQ(KeyTrack_SampleVec2At(c.start, track, out, c.t), c.position);
        EXPECT_FLOAT_EQ(out[0], c.u);
        EXPECT_FLOAT_EQ(out[1], c.v);
        float slope[2] = {-1.0f, -1.0f};
        // The slope takes no start position and searches for itself, so the case with start 2
        // still reports 2 and 4.
        KeyTrack_SlopeVec2(track, slope, c.t);
        EXPECT_FLOAT_EQ(slope[0], c.du);
        EXPECT_FLOAT_EQ(slope[1], c.dv);
    }
}
