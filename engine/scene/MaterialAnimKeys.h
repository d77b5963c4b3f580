#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/KeyTrack.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

/// The key kinds of material animation tracks. Interpolated tracks are linear; step tracks
/// give their earlier key's value. Every sampler searches from the first key: the key pair
/// around t, the hold flag (kKeyTrackStep) keeping the earlier key, and the last key's value
/// outside the keys.

/// A scalar in units of 1/4096.
struct FixedLinearKey {
    float time;
    int16_t value;
    uint16_t unused;
};
static_assert(sizeof(FixedLinearKey) == 8);

using LinearVector2Key = Vec2Key;

struct LinearVector4Key {
    float time;
    float value[4];
};
static_assert(sizeof(LinearVector4Key) == 20);

/// A bitmap of the first texture layer from its time on: a pair of the key-track family, held
/// time first, its second word the stored name key until the handles are linked.
struct BitmapStepKey {
    float time;
    Handle_Z bitmap;            ///< the stored name key until the handles are linked
};
static_assert(sizeof(BitmapStepKey) == 8);

/// False (out untouched) for an empty track.
bool MaterialTrack_Sample(const KeyTrack<FixedLinearKey>& track, float t, float& out);
bool MaterialTrack_Sample(const KeyTrack<LinearVector2Key>& track, float t, float (&out)[2]);
bool MaterialTrack_Sample(const KeyTrack<LinearVectorKey>& track, float t, float (&out)[3]);
bool MaterialTrack_Sample(const KeyTrack<LinearVector4Key>& track, float t, float (&out)[4]);
/// The index of the step key in force at t (the last one outside the keys); -1 when empty.
int32_t MaterialTrack_StepIndex(const StepKey* keys, uint32_t count, float t);
int32_t MaterialTrack_StepIndex(const BitmapStepKey* keys, uint32_t count, float t);
