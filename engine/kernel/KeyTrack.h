#pragma once

#include "engine/kernel/DynArray_Z.h"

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
// in time the caller restarts with cursor 1. A t before the start of the cursor's segment
// gives that segment's first key value.

/// Cubic fixed-point track.
uint32_t KeyTrack_SampleFixedFrom(uint32_t cursor, float& value, const KeyTrack<KeyFixed>& track, float t);
/// Cubic fixed-point track whose keys are track.keys[firstIndex] up to (not including)
/// track.keys[endIndex]; the cursor counts from firstIndex.
uint32_t KeyTrack_SampleFixedAt(uint32_t cursor, const KeyTrack<KeyFixed>& track, uint32_t endIndex,
                                float& value, uint32_t firstIndex, float t);
/// Linear float track.
uint32_t KeyTrack_SampleFloat(uint32_t cursor, float& value, const KeyTrack<KeyFloat>& track, float t);
