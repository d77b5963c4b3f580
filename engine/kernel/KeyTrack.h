#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// Key tracks: curves over time given by keys, sampled at one time t (seconds) at a time, for
/// animation channels, material animation values, effect parameters and fades.
///
/// Fixed-point fields hold the real number × 4096 as an i16, so they cover [-8.0, 8.0) in
/// steps of 1/4096. Storing a value outside that range saturates it to the nearest end
/// (-8.0 or 32767/4096); a NaN stores 0.

/// Cubic key with fixed-point value and tangents; the linear fixed-point layout is the same
/// record with only time and value used.
struct KeyFixed {
    float time;
    int16_t value;
    int16_t inTangent;
    int16_t outTangent;
    uint16_t unused;
};
static_assert(sizeof(KeyFixed) == 12);
/// The scalar key of node, skeletal and material tracks.
using FixedScalarKey = KeyFixed;

struct KeyCubicFloat {
    float time;
    float value;
    float inTangent;
    float outTangent;
};
static_assert(sizeof(KeyCubicFloat) == 16);

struct KeyFloat {
    float time;
    float value;
};
static_assert(sizeof(KeyFloat) == 8);

/// Track flag: the value holds from one key until the next, with no interpolation.
constexpr uint32_t kKeyTrackStep = 0x8;

/// A track header: flags and the keys in increasing time order.
template <class Key>
struct KeyTrack {
    uint32_t flags = 0;
    DynArray_Z<Key, 8> keys;
};

/// A value that holds from its time until the next key (material modes and render flags).
struct StepKey {
    float time;
    uint32_t value;
};
static_assert(sizeof(StepKey) == 8);

/// A key of two floats (texture offsets and scales, particle life and speed factors).
struct Vec2Key {
    float time;
    float values[2];
};
static_assert(sizeof(Vec2Key) == 12);

// The two-value queries below search the keys (n at least 1) for the segment i with
// key(i - 1).time <= t < key(i).time, and answer from the last key when none holds t.

/// Writes the value in force at t: key i - 1's, returning i; the last key's, returning n, before
/// the first key, at or after the last one and for a single key.
uint32_t KeyTrack_FindStep(const StepKey* keys, uint32_t n, float t, uint32_t& out);
/// The (u, v) at t, searched forward from start (1 to n) and never back, so that a time before
/// the start's segment runs to the end; linear inside a segment, key i - 1's on a step track.
/// Returns the segment reached, which a caller keeps as its next start (n past the keys).
uint32_t KeyTrack_SampleVec2At(uint32_t start, const KeyTrack<Vec2Key>& track, float (&out)[2], float t);
/// The rate of change of (u, v) per unit of time at t: (0, 0) on a step track and outside the
/// keys, where the track holds a value.
void KeyTrack_SlopeVec2(const KeyTrack<Vec2Key>& track, float (&out)[2], float t);

/// Fixed-point conversions: value × 4096 truncated toward zero, saturated to the i16 range.
int16_t KeyTrack_ToFixed(float value);
float KeyTrack_FromFixed(int16_t field);

void KeyTrack_SetFixedKey(KeyFixed& key, float value, float inTangent, float outTangent);
void KeyTrack_SetFixedValue(KeyFixed& key, float value);

// Full-search samplers return the segment index i (key(i - 1).time <= t < key(i).time), or
// the key count n when no segment holds t (then the value is the last key's, both after the
// last key and before the first one). A one-key track gives its key's value and returns 1.
// An empty track gives 0 and returns 0.

/// Cubic fixed-point track; rising is true when the slope at t is 0 or more.
uint32_t KeyTrack_SampleFixed(const KeyTrack<KeyFixed>& track, float t, float& value, bool& rising);
uint32_t KeyTrack_SampleCubicFloat(const KeyTrack<KeyCubicFloat>& track, float t, float& value);
uint32_t KeyTrack_SampleLinearFixed(const KeyTrack<KeyFixed>& track, float t, float& value);

// Cursor samplers continue from the segment found last time (cursor 1 to n) and only move
// forward; they return the new cursor, n once t is at or past the last key. After a jump back
// in time the caller restarts with cursor 1. For KeyTrack_SampleFloat a t before the start of
// the cursor's segment gives that segment's first key value; the fixed-point cubic forms
// follow the animation tracks' rule below.

/// Cubic fixed-point track.
uint32_t KeyTrack_SampleFixedFrom(uint32_t cursor, float& value, const KeyTrack<KeyFixed>& track, float t);
/// Cubic fixed-point track whose keys are track.keys[firstIndex] up to (not including)
/// track.keys[endIndex]; the cursor counts from firstIndex.
uint32_t KeyTrack_SampleFixedAt(uint32_t cursor, const KeyTrack<KeyFixed>& track, uint32_t endIndex,
                                float& value, uint32_t firstIndex, float t);
/// Linear float track.
uint32_t KeyTrack_SampleFloat(uint32_t cursor, float& value, const KeyTrack<KeyFloat>& track, float t);


// Animation tracks (node, skeletal, material and cut-scene animations). Their cursor search
// differs from the samplers above: it also moves only forward, but a time before the
// cursor's segment finds no segment at all and gives the last key's value, as a time before
// the first key does from cursor 1. KeyTrack_SampleFixedFrom and KeyTrack_SampleFixedAt
// follow this rule; KeyTrack_SampleFloat and the particle samplers keep the rule above.
// Cubic kinds use per-segment tangents, not scaled by the segment's length.

/// Cubic key of three fixed-point components.
struct FixedVectorKey {
    float time;
    int16_t value[3];
    int16_t inTangent[3];
    int16_t outTangent[3];
    uint16_t unused;
};
static_assert(sizeof(FixedVectorKey) == 24);

struct FloatVectorKey {
    float time;
    Vec3f value;
    Vec3f inTangent;
    Vec3f outTangent;
};
static_assert(sizeof(FloatVectorKey) == 40);

/// A cubic key timed in frames of 1/60 s; key flag kVectorKeyHold holds its value up to the
/// next key (the track flags are not read).
struct VectorKey {
    int16_t frame;
    uint16_t flags;
    Vec3f value;
    Vec3f inTangent;
    Vec3f outTangent;
};
static_assert(sizeof(VectorKey) == 40);
constexpr uint16_t kVectorKeyHold = 0x80;
constexpr float kVectorKeyFrame = 0.016666668f;

struct LinearVectorKey {
    float time;
    Vec3f value;
};
static_assert(sizeof(LinearVectorKey) == 16);

/// A unit quaternion in units of 0.0005 per component; rotation tracks carry no flags and
/// never hold.
struct PackedRotationKey {
    float time;
    int16_t q[4];
};
static_assert(sizeof(PackedRotationKey) == 12);

/// Each component × 2000 + 0.5, rounded down.
void RotationKey_Pack(const Quat& rotation, int16_t (&out)[4]);
/// Each component × 0.0005, not renormalised.
Quat RotationKey_Unpack(const int16_t (&packed)[4]);
/// The rotation blend of the key samplers: the exact keys at u = 0 and 1, the shorter arc,
/// a normalised linear blend when the keys coincide.
Quat KeyTrack_BlendRotation(const Quat& q0, const Quat& q1, float u);

// Each sampler returns the new cursor (n, the key count, once no segment holds t); an empty
// track gives a zero value (identity rotation) and returns 0.

uint32_t KeyTrack_SampleVec3Fixed(uint32_t cursor, const KeyTrack<FixedVectorKey>& track, float t, Vec3f& out);
/// Pooled form: the track's count keys start at first in keys, which holds keyCount keys.
uint32_t KeyTrack_SampleVec3FixedAt(uint32_t cursor, const FixedVectorKey* keys, uint32_t keyCount, uint32_t first,
                                    uint32_t count, uint32_t flags, float t, Vec3f& out);
/// From cursor 1.
uint32_t KeyTrack_SampleVec3(const KeyTrack<FloatVectorKey>& track, float t, Vec3f& out);
uint32_t KeyTrack_SampleVec3From(uint32_t cursor, const KeyTrack<FloatVectorKey>& track, float t, Vec3f& out);
uint32_t KeyTrack_SampleVec3At(uint32_t cursor, const FloatVectorKey* keys, uint32_t keyCount, uint32_t first,
                               uint32_t count, uint32_t flags, float t, Vec3f& out);
/// From cursor 1.
uint32_t KeyTrack_SampleVec3Frames(const DynArray_Z<VectorKey, 8>& keys, float t, Vec3f& out);
uint32_t KeyTrack_SampleVec3Linear(uint32_t cursor, const KeyTrack<LinearVectorKey>& track, float t, Vec3f& out);
uint32_t KeyTrack_SampleQuat(uint32_t cursor, const DynArray_Z<PackedRotationKey, 8>& keys, float t, Quat& out);
uint32_t KeyTrack_SampleQuatAt(uint32_t cursor, const PackedRotationKey* keys, uint32_t keyCount, uint32_t first,
                               uint32_t count, float t, Quat& out);
