/*
 * Evaluates vector, rotation, step and two-float tracks at a time t. Each sampler finds the
 * segment with KeyTrack_FindSegment, then gives the last key's value when there is none, the
 * earlier key's value on a hold, or a blend of the two keys. The track and pooled forms share
 * helpers that take the cursor by reference and move it, and the public functions return it for
 * the caller to pass in next time. The helpers need at least one key, so their callers deal with
 * empty tracks first.
 */
#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/KeyTrack.h"
#include "engine/kernel/KeyTrackSearch.h"

#include <cmath>

namespace {

// A power of two, so an i16 converts to float without rounding: 4096 gives 1.0 and -2048 gives
// -0.5.
constexpr float kVecFixedUnit = 1.0f / 4096.0f;
constexpr float kRotationScale = 2000.0f;
constexpr float kRotationUnit = 0.0005f;

Vec3f FixedToVec(const int16_t (&v)[3])
{
    return {v[0] * kVecFixedUnit, v[1] * kVecFixedUnit, v[2] * kVecFixedUnit};
}

// Cubic in u, evaluated by nested multiplication. It gives p0 at u = 0 and p1 at u = 1, with
// slopes t0 and t1 there, measured per whole segment. With p0 = 0, p1 = 1 and zero tangents, a =
// -2 and b = 3, so u = 0.25 gives 0.15625.
float HermiteOne(float p0, float t0, float p1, float t1, float u)
{
    const float a = 2.0f * p0 - 2.0f * p1 + t1 + t0;
    const float b = 3.0f * p1 - 3.0f * p0 - 2.0f * t0 - t1;
    return p0 + u * (t0 + u * (b + u * a));
}

/// The cubic value inside one segment; the tangents are the earlier key's out and the later
/// key's in, per segment.
Vec3f HermiteVec(const Vec3f& p0, const Vec3f& out0, const Vec3f& p1, const Vec3f& in1, float u)
{
    return {HermiteOne(p0.x, out0.x, p1.x, in1.x, u), HermiteOne(p0.y, out0.y, p1.y, in1.y, u),
            HermiteOne(p0.z, out0.z, p1.z, in1.z, u)};
}

template <class Key>
float VecKeyTime(const Key& key)
{
    return key.time;
}

float FrameKeyTime(const VectorKey& key)
{
    // Frame 30 gives about 0.5 s.
    return key.frame * kVectorKeyFrame;
}

Vec3f SampleFixedVecKeys(uint32_t& cursor, const FixedVectorKey* keys, uint32_t n, bool hold, float t)
{
    const uint32_t i = KeyTrack_FindSegment(keys, n, cursor, t, VecKeyTime<FixedVectorKey>);
    cursor = i;
    // Also taken for a single key, for which the search returns n at once.
    if (i >= n)
        return FixedToVec(keys[n - 1].value);
    const FixedVectorKey& k0 = keys[i - 1];
    const FixedVectorKey& k1 = keys[i];
    if (hold)
        return FixedToVec(k0.value);
    // A segment that was found has k0.time <= t < k1.time, so the divisor is above 0 even when
    // other keys share a time. Keys at 1.0 and 3.0 with t = 1.5 give u = 0.25.
    const float u = (t - k0.time) / (k1.time - k0.time);
    return HermiteVec(FixedToVec(k0.value), FixedToVec(k0.outTangent), FixedToVec(k1.value), FixedToVec(k1.inTangent), u);
}

// Works as SampleFixedVecKeys does, but on float keys, which need no conversion.
Vec3f SampleFloatVecKeys(uint32_t& cursor, const FloatVectorKey* keys, uint32_t n, bool hold, float t)
{
    const uint32_t i = KeyTrack_FindSegment(keys, n, cursor, t, VecKeyTime<FloatVectorKey>);
    cursor = i;
    if (i >= n)
        return keys[n - 1].value;
    const FloatVectorKey& k0 = keys[i - 1];
    const FloatVectorKey& k1 = keys[i];
    if (hold)
        return k0.value;
    const float u = (t - k0.time) / (k1.time - k0.time);
    return HermiteVec(k0.value, k0.outTangent, k1.value, k1.inTangent, u);
}

// Keys are unpacked only once chosen, so the search reads nothing but times. There is no hold
// case.
Quat SampleRotationKeys(uint32_t& cursor, const PackedRotationKey* keys, uint32_t n, float t)
{
    const uint32_t i = KeyTrack_FindSegment(keys, n, cursor, t, VecKeyTime<PackedRotationKey>);
    cursor = i;
    if (i >= n)
        return RotationKey_Unpack(keys[n - 1].q);
    const PackedRotationKey& k0 = keys[i - 1];
    const PackedRotationKey& k1 = keys[i];
    const float u = (t - k0.time) / (k1.time - k0.time);
    return KeyTrack_BlendRotation(RotationKey_Unpack(k0.q), RotationKey_Unpack(k1.q), u);
}

template <class Key>
const Key* PooledKeys(const Key* keys, uint32_t keyCount, uint32_t first, uint32_t count)
{
    // Subtracting instead of adding first + count avoids a 32-bit wrap, and the first test keeps
    // the subtraction from going below 0. With 10 keys, first = 8 and count = 3 fails because 3 >
    // 2.
    ENGINE_CHECK(first <= keyCount && count <= keyCount - first, "pooled key track outside its pool");
    return keys + first;
}

} // namespace

void RotationKey_Pack(const Quat& rotation, int16_t (&out)[4])
{
    const float components[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
    // Adding 0.5 before floor rounds to the nearest step for negative values too: -0.7071 becomes
    // -1414.2, then -1413.7, and is stored as -1414. A component of a unit quaternion stays within
    // ±2000, well inside an i16.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<int16_t>(std::floor(components[i] * kRotationScale + 0.5f));
}

Quat RotationKey_Unpack(const int16_t (&packed)[4])
{
    return {packed[0] * kRotationUnit, packed[1] * kRotationUnit, packed[2] * kRotationUnit, packed[3] * kRotationUnit};
}

Quat KeyTrack_BlendRotation(const Quat& q0, const Quat& q1, float u)
{
    // The ends return the keys untouched. Without the test for u = 1, a pair with a negative dot
    // product would end on -q1 instead of q1.
    if (u == 0.0f)
        return q0;
    if (u == 1.0f)
        return q1;
    float d = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
    // Unpacked keys are not exactly of unit length, so the dot product can pass 1, where acos
    // would give NaN.
    d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
    Quat second = q1;
    // q and -q are the same rotation, so negating one key turns the blend onto the shorter arc: a
    // dot product of -0.5 becomes 0.5, and the angle between the quaternions drops from 120 to 60
    // degrees.
    if (d < 0.0f) {
        second = -q1;
        d = -d;
    }
    // Spherical blend. Below 1 the angle is not 0, so s can divide. At 60 degrees and u = 0.5 both
    // weights are sin 30 / sin 60, about 0.577.
    if (d < 1.0f) {
        const float w = std::acos(d);
        const float s = std::sin(w);
        return q0 * (std::sin((1.0f - u) * w) / s) + second * (std::sin(u * w) / s);
    }
    Quat blend = q0 * (1.0f - u) + second * u;
    const float length = std::sqrt(blend.x * blend.x + blend.y * blend.y + blend.z * blend.z + blend.w * blend.w);
    // A length this close to 0 cannot be normalised, so the default quaternion is returned.
    if (length < 1e-6f)
        return Quat();
    return blend * (1.0f / length);
}

uint32_t KeyTrack_SampleVec3Fixed(uint32_t cursor, const KeyTrack<FixedVectorKey>& track, float t, Vec3f& out)
{
    const uint32_t n = track.keys.GetCount();
    if (n == 0) {
        out = Vec3f();
        return 0;
    }
    // cursor is this function's own copy; the helper moves it to the segment found, and the next
    // line returns it.
    out = SampleFixedVecKeys(cursor, track.keys.GetArray(), n, (track.flags & kKeyTrackStep) != 0, t);
    return cursor;
}

uint32_t KeyTrack_SampleVec3FixedAt(uint32_t cursor, const FixedVectorKey* keys, uint32_t keyCount, uint32_t first,
                                    uint32_t count, uint32_t flags, float t, Vec3f& out)
{
    // An empty track returns before the pool check, so its first index is never examined.
    if (count == 0) {
        out = Vec3f();
        return 0;
    }
    out = SampleFixedVecKeys(cursor, PooledKeys(keys, keyCount, first, count), count, (flags & kKeyTrackStep) != 0, t);
    return cursor;
}

uint32_t KeyTrack_SampleVec3(const KeyTrack<FloatVectorKey>& track, float t, Vec3f& out)
{
    return KeyTrack_SampleVec3From(1, track, t, out);
}

uint32_t KeyTrack_SampleVec3From(uint32_t cursor, const KeyTrack<FloatVectorKey>& track, float t, Vec3f& out)
{
    const uint32_t n = track.keys.GetCount();
    if (n == 0) {
        out = Vec3f();
        return 0;
    }
    out = SampleFloatVecKeys(cursor, track.keys.GetArray(), n, (track.flags & kKeyTrackStep) != 0, t);
    return cursor;
}

uint32_t KeyTrack_SampleVec3At(uint32_t cursor, const FloatVectorKey* keys, uint32_t keyCount, uint32_t first,
                               uint32_t count, uint32_t flags, float t, Vec3f& out)
{
    if (count == 0) {
        out = Vec3f();
        return 0;
    }
    out = SampleFloatVecKeys(cursor, PooledKeys(keys, keyCount, first, count), count, (flags & kKeyTrackStep) != 0, t);
    return cursor;
}

// Searches from the first segment on every call, so a caller may go back in time freely.
uint32_t KeyTrack_SampleVec3Frames(const DynArray_Z<VectorKey, 8>& keys, float t, Vec3f& out)
{
    const uint32_t n = keys.GetCount();
    if (n == 0) {
        out = Vec3f();
        return 0;
    }
    const VectorKey* k = keys.GetArray();
    const uint32_t i = KeyTrack_FindSegment(k, n, 1, t, FrameKeyTime);
    if (i >= n) {
        out = k[n - 1].value;
        return n;
    }
    // The earlier key of the segment decides, so held and curved segments can mix in one list.
    if (k[i - 1].flags & kVectorKeyHold) {
        out = k[i - 1].value;
        return i;
    }
    // Uses the same conversion as the search, so t - t0 cannot be negative here.
    const float t0 = FrameKeyTime(k[i - 1]);
    const float u = (t - t0) / (FrameKeyTime(k[i]) - t0);
    out = HermiteVec(k[i - 1].value, k[i - 1].outTangent, k[i].value, k[i].inTangent, u);
    return i;
}

uint32_t KeyTrack_SampleVec3Linear(uint32_t cursor, const KeyTrack<LinearVectorKey>& track, float t, Vec3f& out)
{
    const uint32_t n = track.keys.GetCount();
    if (n == 0) {
        out = Vec3f();
        return 0;
    }
    const LinearVectorKey* k = track.keys.GetArray();
    const uint32_t i = KeyTrack_FindSegment(k, n, cursor, t, VecKeyTime<LinearVectorKey>);
    if (i >= n) {
        out = k[n - 1].value;
        return n;
    }
    if (track.flags & kKeyTrackStep) {
        out = k[i - 1].value;
        return i;
    }
    const float u = (t - k[i - 1].time) / (k[i].time - k[i - 1].time);
    // Values 2 and 6 at u = 0.25 give 3.
    out = k[i - 1].value + (k[i].value - k[i - 1].value) * u;
    return i;
}

uint32_t KeyTrack_SampleQuat(uint32_t cursor, const DynArray_Z<PackedRotationKey, 8>& keys, float t, Quat& out)
{
    const uint32_t n = keys.GetCount();
    if (n == 0) {
        out = Quat();
        return 0;
    }
    out = SampleRotationKeys(cursor, keys.GetArray(), n, t);
    return cursor;
}

uint32_t KeyTrack_SampleQuatAt(uint32_t cursor, const PackedRotationKey* keys, uint32_t keyCount, uint32_t first,
                               uint32_t count, float t, Quat& out)
{
    if (count == 0) {
        out = Quat();
        return 0;
    }
    // The cursor counts from first, not from the start of the pool.
    out = SampleRotationKeys(cursor, PooledKeys(keys, keyCount, first, count), count, t);
    return cursor;
}

uint32_t KeyTrack_FindStep(const StepKey* keys, uint32_t n, float t, uint32_t& out)
{
    const uint32_t i = KeyTrack_FindSegment(keys, n, 1, t, [](const StepKey& k) { return k.time; });
    // With keys at 0 and 2, t = 1 gives i = 1 and reads key 0, while t = 5 or t = -1 gives i = 2
    // and reads key 1. With n = 0 the index would wrap, so at least one key is required.
    out = keys[i < n ? i - 1 : n - 1].value;
    return i;
}

uint32_t KeyTrack_SampleVec2At(uint32_t start, const KeyTrack<Vec2Key>& track, float (&out)[2], float t)
{
    const uint32_t n = track.keys.GetCount();
    const Vec2Key* keys = track.keys.GetArray();
    const uint32_t i = KeyTrack_FindSegment(keys, n, start, t, [](const Vec2Key& k) { return k.time; });
    if (i >= n) {
        out[0] = keys[n - 1].values[0];
        out[1] = keys[n - 1].values[1];
        return n;
    }
    const Vec2Key& k0 = keys[i - 1];
    const Vec2Key& k1 = keys[i];
    // A step track uses f = 0, which reduces the blend below to k0's values.
    const float f = (track.flags & kKeyTrackStep) != 0 ? 0.0f : (t - k0.time) / (k1.time - k0.time);
    for (int c = 0; c < 2; ++c)
        out[c] = k0.values[c] + f * (k1.values[c] - k0.values[c]);
    return i;
}

void KeyTrack_SlopeVec2(const KeyTrack<Vec2Key>& track, float (&out)[2], float t)
{
    // Set first, so that each early return below leaves a slope of (0, 0).
    out[0] = out[1] = 0.0f;
    const uint32_t n = track.keys.GetCount();
    const Vec2Key* keys = track.keys.GetArray();
    if ((track.flags & kKeyTrackStep) != 0)
        return;
    const uint32_t i = KeyTrack_FindSegment(keys, n, 1, t, [](const Vec2Key& k) { return k.time; });
    // Covers an empty track as well: the search returns 0 without reading a key.
    if (i >= n)
        return;
    const float span = keys[i].time - keys[i - 1].time;
    // The slope is constant within a segment: a rise of 1 over 0.5 s gives 2 per second.
    for (int c = 0; c < 2; ++c)
        out[c] = (keys[i].values[c] - keys[i - 1].values[c]) / span;
}
