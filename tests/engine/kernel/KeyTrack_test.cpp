/*
 * Checks scalar key tracks from the stored field up to moving cursors. Full searches find the
 * segment for a time on every call, while cursor forms start from the position returned last time
 * and move only forward, so going back in time needs a restart at 1. The tests build small tracks
 * from real numbers, sample them and compare both the value and the one-based segment, where the
 * key count means the last key.
 */
#include "engine/kernel/KeyTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

/// A key as real numbers, written into whichever layout a test needs.
struct RealKey {
    float time, value, inTangent, outTangent;
};

// Declared without a body, so using it for a layout without a specialisation fails at link time
// instead of yielding an empty key.
template <class Key>
Key MakeKey(const RealKey& k);

template <>
KeyFixed MakeKey<KeyFixed>(const RealKey& k)
{
    KeyFixed key{k.time, 0, 0, 0, 0};
    KeyTrack_SetFixedKey(key, k.value, k.inTangent, k.outTangent);
    return key;
}

template <>
KeyCubicFloat MakeKey<KeyCubicFloat>(const RealKey& k)
{
    return {k.time, k.value, k.inTangent, k.outTangent};
}

// This layout has no tangents, so those of the RealKey are dropped.
template <>
KeyFloat MakeKey<KeyFloat>(const RealKey& k)
{
    return {k.time, k.value};
}

// Keys are appended, not replaced, in the order given. The searches rely on ascending times, so a
// single track must be listed that way.
template <class Key>
void Build(KeyTrack<Key>& track, std::initializer_list<RealKey> keys, uint32_t flags = 0)
{
    track.flags = flags;
    for (const RealKey& k : keys)
        track.keys.Add(MakeKey<Key>(k));
}

// Three keys at 1, 2 and 4 s with values 0.5, 1.5 and -1.0 and flat tangents.
const std::initializer_list<RealKey> kThreeKeys = {
    {1.0f, 0.5f, 0.0f, 0.0f}, {2.0f, 1.5f, 0.0f, 0.0f}, {4.0f, -1.0f, 0.0f, 0.0f}};

} // namespace

TEST(KeyTrackFixed, StoresTruncatedAndSaturatedFields)
{
    struct Case { float value; int16_t field; };
    // One unit is 1/4096 and the fraction is cut toward zero: -0.0003 * 4096 = -1.23 becomes -1,
    // where rounding down would give -2. 8.0 would be 32768, one more than int16_t holds, so it
    // saturates at 32767. NaN has no nearest field and becomes 0.
    const Case cases[] = {
        {1.0f, 4096}, {-0.5f, -2048}, {0.0001f, 0}, {-0.0003f, -1}, {7.9999f, 32767},
        {0.3f, 1228}, {-0.3f, -1228}, {8.0f, 32767}, {1.0e9f, 32767}, {-8.0f, -32768}, {-9.5f, -32768},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(KeyTrack_ToFixed(c.value), c.field);
    }
    EXPECT_EQ(KeyTrack_FromFixed(4096), 1.0f);
    EXPECT_EQ(KeyTrack_FromFixed(-2048), -0.5f);
    EXPECT_EQ(KeyTrack_FromFixed(1), 0.000244140625f);

    KeyFixed key{0.0f, 0, 0, 0, 0};
    KeyTrack_SetFixedKey(key, 1.0f, -0.5f, 2.0f);
    EXPECT_EQ(key.value, 4096);
    EXPECT_EQ(key.inTangent, -2048);
    EXPECT_EQ(key.outTangent, 8192);
    // Setting the value alone must leave the tangents set before as they are.
    KeyTrack_SetFixedValue(key, 0.25f);
    EXPECT_EQ(key.value, 1024);
    EXPECT_EQ(key.inTangent, -2048);
}

TEST(KeyTrackFullSearch, FindsTheSegmentOrTheLastKey)
{
    // Linear layouts give exact values at the segment ends and midpoints.
    struct Case { float t; uint32_t segment; float value; };
    const Case cases[] = {
        {0.0f, 3, -1.0f},   // before the first key: the last key's value
        {1.0f, 1, 0.5f},    // exactly at a key: the segment that starts there
        {1.5f, 1, 1.0f},
        {2.0f, 2, 1.5f},
        {3.0f, 2, 0.25f},
        {4.0f, 3, -1.0f},   // at the last key
        {9.0f, 3, -1.0f},
    };
    KeyTrack<KeyFixed> fixed;
    Build(fixed, kThreeKeys);
    KeyTrack<KeyCubicFloat> cubic;
    // Tangents are rises over the whole segment, not per second: the second segment falls by 2.5
    // in 2 s and its tangent is -2.5, not -1.25.
    Build(cubic, {{1.0f, 0.5f, 1.0f, 1.0f}, {2.0f, 1.5f, 1.0f, -2.5f}, {4.0f, -1.0f, -2.5f, 0.0f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        float value = 0.0f;
        EXPECT_EQ(KeyTrack_SampleLinearFixed(fixed, c.t, value), c.segment);
        EXPECT_FLOAT_EQ(value, c.value);
        // Tangents equal to the segment's rise make the cubic curve a straight line.
        EXPECT_EQ(KeyTrack_SampleCubicFloat(cubic, c.t, value), c.segment);
        EXPECT_NEAR(value, c.value, 1e-6f);
    }
}

TEST(KeyTrackFullSearch, OneKeyTrackHoldsItsValue)
{
    // With one key there is no segment to take a slope from, so the rising flag follows the sign
    // of the in-tangent, and zero counts as rising.
    for (float inTangent : {-0.25f, 0.0f}) {
        KeyTrack<KeyFixed> track;
        Build(track, {{3.0f, -0.75f, inTangent, 0.0f}});
        for (float t : {-1.0f, 3.0f, 100.0f}) {
            float value = 0.0f;
            bool rising = false;
            EXPECT_EQ(KeyTrack_SampleFixed(track, t, value, rising), 1u);
            EXPECT_EQ(value, -0.75f);
            EXPECT_EQ(rising, inTangent >= 0.0f);
        }
    }
    KeyTrack<KeyFloat> empty;
    float value = 5.0f;
    EXPECT_EQ(KeyTrack_SampleFloat(1, value, empty, 0.0f), 0u);
    // An empty track returns segment 0 and overwrites the caller's 5 with 0 rather than leaving
    // it.
    EXPECT_EQ(value, 0.0f);
}

TEST(KeyTrackFullSearch, CubicFixedFollowsTheHermiteCurveAndItsSlope)
{
    // v0 = v1 = 0 with both tangents 1: value s - 3s^2 + 2s^3, slope 1 - 6s + 6s^2.
    KeyTrack<KeyFixed> track;
    Build(track, {{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f, 0.0f}});
    struct Case { float t; float value; bool rising; };
    // The segment lasts 2 s, so t = 0.4 is s = 0.2: the value is 0.2 - 0.12 + 0.016 = 0.096 and
    // the slope 0.04, still rising. At t = 1 the slope is 1 - 3 + 1.5 = -0.5, and at t = 1.8 it is
    // 0.46 again although the value is negative.
    const Case cases[] = {{0.0f, 0.0f, true}, {0.4f, 0.096f, true}, {1.0f, 0.0f, false}, {1.8f, -0.072f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        float value = 0.0f;
        bool rising = false;
        EXPECT_EQ(KeyTrack_SampleFixed(track, c.t, value, rising), 1u);
        EXPECT_NEAR(value, c.value, 1e-6f);
        EXPECT_EQ(rising, c.rising);
    }
}

TEST(KeyTrackFullSearch, StepTrackHoldsTheValueUntilTheNextKey)
{
    KeyTrack<KeyFixed> track;
    Build(track, kThreeKeys, kKeyTrackStep);
    struct Case { float t; float value; };
    const Case cases[] = {{1.0f, 0.5f}, {1.99f, 0.5f}, {2.0f, 1.5f}, {3.9f, 1.5f}, {4.0f, -1.0f}, {0.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        float value = 0.0f;
        bool rising = false;
        KeyTrack_SampleFixed(track, c.t, value, rising);
        EXPECT_EQ(value, c.value);
        // A step track reports rising throughout, even between 2 s and 4 s where the next key is
        // lower.
        EXPECT_TRUE(rising);
        KeyTrack_SampleLinearFixed(track, c.t, value);
        EXPECT_EQ(value, c.value);
    }
}

TEST(KeyTrackCursor, MovesOnlyForward)
{
    KeyTrack<KeyFloat> track;
    Build(track, kThreeKeys);
    struct Step { float t; uint32_t cursor; float value; };
    // The order matters, because each row starts from the cursor the row before left behind. 1.5 s
    // appears three times with three results: 1.0 on its own segment, 1.5 clamped to the start of
    // segment 2, and -1.0 at the end.
    const Step steps[] = {
        {0.5f, 1, 0.5f},   // before the first key: the segment's first key value
        {1.5f, 1, 1.0f},
        {3.0f, 2, 0.25f},
        {1.5f, 2, 1.5f},   // back in time: the cursor stays on its segment
        {4.0f, 3, -1.0f},
        {1.5f, 3, -1.0f},  // at the end it stays there
    };
    uint32_t cursor = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        float value = 0.0f;
        cursor = KeyTrack_SampleFloat(cursor, value, track, s.t);
        EXPECT_EQ(cursor, s.cursor);
        EXPECT_FLOAT_EQ(value, s.value);
    }
    float value = 0.0f;
    EXPECT_EQ(KeyTrack_SampleFloat(1, value, track, 1.5f), 1u);  // a restart finds it again
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST(KeyTrackCursor, FixedFormsAgreeWithTheFullSearch)
{
    KeyTrack<KeyFixed> track;
    Build(track, {{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f, -0.5f}, {3.0f, 1.0f, 0.25f, 0.0f}});
    KeyTrack<KeyFixed> shared;  // the same keys behind two others in a shared array
    Build(shared, {{9.0f, 7.0f, 0.0f, 0.0f}, {10.0f, 7.0f, 0.0f, 0.0f}});
    for (const KeyFixed& key : track.keys)
        shared.keys.Add(key);
    // A foreign key behind the range, at time 0, catches a search that runs past the end of the
    // range.
    shared.keys.Add(MakeKey<KeyFixed>({0.0f, 5.0f, 0.0f, 0.0f}));

    uint32_t from = 1;
    uint32_t at = 1;
    for (float t = 0.0f; t < 3.5f; t += 0.125f) {
        SCOPED_TRACE(t);
        float expected = 0.0f;
        bool rising = false;
        const uint32_t segment = KeyTrack_SampleFixed(track, t, expected, rising);
        float value = 0.0f;
        from = KeyTrack_SampleFixedFrom(from, value, track, t);
        EXPECT_EQ(from, segment);
        // Exact equality is intended: the cursor form must reach the same result as the full
        // search, not merely a close one.
        EXPECT_EQ(value, expected);
        // The 5 and the 2 bound the range, keys 2 to 4 of the six in the array. The cursor is
        // relative to that range, so it matches the segment in the track of its own.
        at = KeyTrack_SampleFixedAt(at, shared, 5, value, 2, t);
        EXPECT_EQ(at, segment);
        EXPECT_EQ(value, expected);
    }
}
