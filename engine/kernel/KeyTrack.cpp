/*
 * Samples keyframe tracks of three key types at a time t, either by scanning from the first key or
 * by starting at a cursor the caller kept from an earlier call. Both searches answer a segment
 * number: i stands for the span between keys i - 1 and i, the key count means the last key's value
 * is held, and 0 means an empty track. Fixed-point keys become floats when a Segment is built, so
 * the curve code handles a single form.
 */
#include "engine/kernel/KeyTrack.h"

#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/KeyTrackSearch.h"

#include <cmath>

namespace {

// 1.0 is stored as 4096, so a 16-bit field covers -8 to just under 8 in steps of 1/4096.
constexpr float kFixedScale = 4096.0f;
constexpr float kFixedUnit = 1.0f / kFixedScale;

/// One segment's two keys as real numbers; a is the first key's out-tangent, b the second
/// key's in-tangent, both already scaled to the segment.
struct Segment {
    float t0, t1, v0, v1, a, b;
};

Segment SegmentOf(const KeyFixed& k0, const KeyFixed& k1)
{
    return {k0.time, k1.time, KeyTrack_FromFixed(k0.value), KeyTrack_FromFixed(k1.value),
            KeyTrack_FromFixed(k0.outTangent), KeyTrack_FromFixed(k1.inTangent)};
}

Segment SegmentOf(const KeyCubicFloat& k0, const KeyCubicFloat& k1)
{
    return {k0.time, k1.time, k0.value, k1.value, k0.outTangent, k1.inTangent};
}

Segment SegmentOf(const KeyFloat& k0, const KeyFloat& k1)
{
    // These keys have no tangents; the zeros are not read, because KeyFloat tracks are sampled
    // with the linear curve.
    return {k0.time, k1.time, k0.value, k1.value, 0.0f, 0.0f};
}

float ValueOf(const KeyFixed& key) { return KeyTrack_FromFixed(key.value); }
float ValueOf(const KeyCubicFloat& key) { return key.value; }
float ValueOf(const KeyFloat& key) { return key.value; }

float InTangentOf(const KeyFixed& key) { return KeyTrack_FromFixed(key.inTangent); }

enum class Curve { Cubic, Linear };

float Fraction(const Segment& seg, float t)
{
    // Keys at 2 and 6 with t = 3 give 0.25; t = 1 gives -0.25, which becomes 0 and so yields the
    // first key's value.
    const float s = (t - seg.t0) / (seg.t1 - seg.t0);
    return s > 0.0f ? s : 0.0f;  // a cursor segment can start after t; NaN also lands here
}

float Interpolate(const Segment& seg, float s, Curve curve)
{
    if (curve == Curve::Linear)
        return seg.v0 + s * (seg.v1 - seg.v0);
    // Cubic Hermite coefficients: the curve meets v0 at s = 0 and v1 at s = 1, with slopes a and b
    // there. From 0 to 1 with flat tangents, c2 = 3 and c3 = -2, so s = 0.25 gives 0.15625.
    const float c2 = 3.0f * (seg.v1 - seg.v0) - 2.0f * seg.a - seg.b;
    const float c3 = 2.0f * (seg.v0 - seg.v1) + seg.a + seg.b;
    return seg.v0 + s * (seg.a + s * (c2 + s * c3));
}

bool IsRising(const Segment& seg, float s)
{
    const float c2 = 3.0f * (seg.v1 - seg.v0) - 2.0f * seg.a - seg.b;
    const float c3 = 2.0f * (seg.v0 - seg.v1) + seg.a + seg.b;
    // The derivative of the cubic by s; c2 and c3 must match those in Interpolate. A slope of
    // exactly 0 counts as rising.
    return seg.a + 2.0f * s * c2 + 3.0f * s * s * c3 >= 0.0f;
}

/// Value at t inside segment i (1 to n - 1); rising is written only for cubic curves.
template <class Key>
void SampleSegment(const Key* keys, uint32_t i, bool step, float t, Curve curve, float& value, bool& rising)
{
    rising = true;
    // A stepped track holds the first key's value until the second key's time and reports rising
    // as true.
    if (step) {
        value = ValueOf(keys[i - 1]);
        return;
    }
    const Segment seg = SegmentOf(keys[i - 1], keys[i]);
    const float s = Fraction(seg, t);
    value = Interpolate(seg, s, curve);
    if (curve == Curve::Cubic)
        rising = IsRising(seg, s);
}

template <class Key>
uint32_t FullSearch(const KeyTrack<Key>& track, float t, Curve curve, float& value, bool& rising)
{
    const uint32_t n = track.keys.GetCount();
    const Key* keys = track.keys.GetArray();
    rising = true;
    if (n == 0) {
        value = 0.0f;
        return 0;
    }
    if (n == 1) {
        value = ValueOf(keys[0]);
        return 1;
    }
    for (uint32_t i = 1; i < n; ++i) {
        // The span includes its first key and excludes its second, so a time exactly on a key
        // belongs to the segment that starts there.
        if (keys[i - 1].time <= t && t < keys[i].time) {
            SampleSegment(keys, i, (track.flags & kKeyTrackStep) != 0, t, curve, value, rising);
            return i;
        }
    }
    // Reached at or after the last key, but also for a time before the first key or a NaN, since
    // neither falls in a span.
    value = ValueOf(keys[n - 1]);
    return n;
}

/// How a cursor sampler treats a time before its cursor's segment.
enum class Before { SegmentStart, RunToEnd };

template <class Key>
uint32_t CursorSearch(uint32_t cursor, const Key* keys, uint32_t n, bool step, float t, Curve curve, float& value,
                      Before before = Before::SegmentStart)
{
    if (n == 0) {
        value = 0.0f;
        return 0;
    }
    // Start a new cursor at 1 and pass back the answer of the last call. The 0 answered for an
    // empty track is not valid once the track has keys, because keys[i - 1] is read below.
    ENGINE_CHECK(cursor >= 1 && cursor <= n, "key track cursor outside the track");
    uint32_t i = cursor;
    if (before == Before::RunToEnd)
        i = KeyTrack_FindSegment(keys, n, cursor, t, [](const Key& key) { return key.time; });
    else
        while (i < n && t >= keys[i].time)
            ++i;
    // At the end there is no keys[i] to interpolate towards, so the last value is held.
    if (i == n) {
        value = ValueOf(keys[n - 1]);
        return n;
    }
    bool rising = true;
    SampleSegment(keys, i, step, t, curve, value, rising);
    return i;
}

} // namespace

int16_t KeyTrack_ToFixed(float value)
{
    // NaN would pass both range tests below, and converting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // Cuts toward zero instead of rounding: 1.5 becomes 6144, and both 0.0001 and -0.0001 become
    // 0.
    const double scaled = std::trunc(static_cast<double>(value) * kFixedScale);
    // The limits are applied before the cast, which is undefined out of range; 8.0 scales to 32768
    // and is stored as 32767.
    if (scaled >= 32767.0)
        return 32767;
    if (scaled <= -32768.0)
        return -32768;
    return static_cast<int16_t>(scaled);
}

float KeyTrack_FromFixed(int16_t field)
{
    return static_cast<float>(field) * kFixedUnit;
}

void KeyTrack_SetFixedKey(KeyFixed& key, float value, float inTangent, float outTangent)
{
    key.value = KeyTrack_ToFixed(value);
    key.inTangent = KeyTrack_ToFixed(inTangent);
    key.outTangent = KeyTrack_ToFixed(outTangent);
}

void KeyTrack_SetFixedValue(KeyFixed& key, float value)
{
    key.value = KeyTrack_ToFixed(value);
}

uint32_t KeyTrack_SampleFixed(const KeyTrack<KeyFixed>& track, float t, float& value, bool& rising)
{
    const uint32_t result = FullSearch(track, t, Curve::Cubic, value, rising);
    // A single key has no segment to take a slope from, so the sign of its in-tangent decides. The
    // count is tested as well because 1 is also the answer for the first segment of a longer
    // track.
    if (result == 1 && track.keys.GetCount() == 1)
        rising = InTangentOf(track.keys[0]) >= 0.0f;
    return result;
}

uint32_t KeyTrack_SampleCubicFloat(const KeyTrack<KeyCubicFloat>& track, float t, float& value)
{
    bool rising = true;
    return FullSearch(track, t, Curve::Cubic, value, rising);
}

uint32_t KeyTrack_SampleLinearFixed(const KeyTrack<KeyFixed>& track, float t, float& value)
{
    bool rising = true;
    // The stored tangents are ignored here, but the step flag still applies.
    return FullSearch(track, t, Curve::Linear, value, rising);
}

uint32_t KeyTrack_SampleFixedFrom(uint32_t cursor, float& value, const KeyTrack<KeyFixed>& track, float t)
{
    return CursorSearch(cursor, track.keys.GetArray(), track.keys.GetCount(), (track.flags & kKeyTrackStep) != 0, t,
                        Curve::Cubic, value, Before::RunToEnd);
}

uint32_t KeyTrack_SampleFixedAt(uint32_t cursor, const KeyTrack<KeyFixed>& track, uint32_t endIndex,
                                float& value, uint32_t firstIndex, float t)
{
    ENGINE_CHECK(firstIndex <= endIndex && endIndex <= track.keys.GetCount(), "key track range outside its keys");
    // The cursor and the answer count from firstIndex, and endIndex is exclusive: for keys 10 to
    // 13 pass 10 and 14, and cursor 2 then means the span between keys 11 and 12.
    return CursorSearch(cursor, track.keys.GetArray() + firstIndex, endIndex - firstIndex,
                        (track.flags & kKeyTrackStep) != 0, t, Curve::Cubic, value, Before::RunToEnd);
}

uint32_t KeyTrack_SampleFloat(uint32_t cursor, float& value, const KeyTrack<KeyFloat>& track, float t)
{
    // Uses the default SegmentStart, so unlike the fixed-point cursor samplers a time before the
    // cursor's segment gives that segment's first value.
    return CursorSearch(cursor, track.keys.GetArray(), track.keys.GetCount(), (track.flags & kKeyTrackStep) != 0, t,
                        Curve::Linear, value);
}
