/*
 * Turns a key track and a time into a value or a key index. The interpolated overloads end in
 * SampleMatLinear, except the two-value one, which goes through the kernel's own sampler; the step
 * overloads give an index and leave reading the key to the caller. Nothing is cached between
 * calls, so times may come in any order.
 */
#include "engine/scene/MaterialAnimKeys.h"

#include "engine/kernel/KeyTrackSearch.h"

namespace {

template <class Key>
float MatKeyTime(const Key& key)
{
    return key.time;
}

float MatComponent(const FixedLinearKey& key, int) { return KeyTrack_FromFixed(key.value); }
float MatComponent(const LinearVector4Key& key, int c) { return key.value[c]; }
float MatComponent(const LinearVectorKey& key, int c) { return c == 0 ? key.value.x : (c == 1 ? key.value.y : key.value.z); }

/// Linear blend of n components between keys i - 1 and i, or the held or last key's value.
template <class Key>
bool SampleMatLinear(const KeyTrack<Key>& track, float t, int n, float* out)
{
    const uint32_t count = track.keys.GetCount();
    if (count == 0)
        return false;
    const Key* keys = track.keys.GetArray();
    const uint32_t i = KeyTrack_FindSegment(keys, count, 1, t, MatKeyTime<Key>);
    // The search starts at key 1, so a found i has a valid key i - 1 before it; i >= count means
    // that no pair encloses t.
    if (i >= count || (track.flags & kKeyTrackStep)) {
        const Key& held = keys[i >= count ? count - 1 : i - 1];
        for (int c = 0; c < n; ++c)
            out[c] = MatComponent(held, c);
        return true;
    }
    // Keys of value 10 at time 1 and 20 at time 3, sampled at 1.5, give u = 0.25 and 12.5.
    const float u = (t - keys[i - 1].time) / (keys[i].time - keys[i - 1].time);
    for (int c = 0; c < n; ++c) {
        const float a = MatComponent(keys[i - 1], c);
        out[c] = a + u * (MatComponent(keys[i], c) - a);
    }
    return true;
}

template <class Key>
int32_t MatStepIndex(const Key* keys, uint32_t count, float t)
{
    if (count == 0)
        return -1;
    const uint32_t i = KeyTrack_FindSegment(keys, count, 1, t, MatKeyTime<Key>);
    return static_cast<int32_t>(i >= count ? count - 1 : i - 1);
}

} // namespace

bool MaterialTrack_Sample(const KeyTrack<FixedLinearKey>& track, float t, float& out)
{
    return SampleMatLinear(track, t, 1, &out);
}

bool MaterialTrack_Sample(const KeyTrack<LinearVector2Key>& track, float t, float (&out)[2])
{
    if (track.keys.GetCount() == 0)
        return false;
    KeyTrack_SampleVec2At(1, track, out, t);
    return true;
}

bool MaterialTrack_Sample(const KeyTrack<LinearVectorKey>& track, float t, float (&out)[3])
{
    return SampleMatLinear(track, t, 3, out);
}

bool MaterialTrack_Sample(const KeyTrack<LinearVector4Key>& track, float t, float (&out)[4])
{
    return SampleMatLinear(track, t, 4, out);
}

int32_t MaterialTrack_StepIndex(const StepKey* keys, uint32_t count, float t)
{
    if (count == 0)
        return -1;
    uint32_t value = 0;
    // The search result is one above the key's index, hence the - 1; the value it also returns is
    // not needed here.
    return static_cast<int32_t>(KeyTrack_FindStep(keys, count, t, value)) - 1;
}

int32_t MaterialTrack_StepIndex(const BitmapStepKey* keys, uint32_t count, float t)
{
    return MatStepIndex(keys, count, t);
}
