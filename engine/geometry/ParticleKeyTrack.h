#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/KeyTrack.h"
#include "engine/kernel/KeyTrackStore.h"

#include <cstdint>
#include <cstring>

/// Keys of the particle emitters' tracks: a time and N values (life factor and speed factor;
/// four rate or age factors; three colour components). The two-value key is the kernel's.
template <int N>
struct ParticleKeyOf {
    struct Key {
        float time;
        float values[N];
        /// One stored key for the shared track readers: the time and the N values.
        friend void KeyStore_Read(ByteReader& cursor, Key& key)
        {
            key.time = cursor.ReadF32();
            for (float& value : key.values)
                value = cursor.ReadF32();
        }
    };
    using type = Key;
};
template <>
struct ParticleKeyOf<2> {
    using type = Vec2Key;
};
template <int N>
using ParticleKey = typename ParticleKeyOf<N>::type;

static_assert(sizeof(ParticleKey<2>) == 12);
static_assert(sizeof(ParticleKey<3>) == 16);
static_assert(sizeof(ParticleKey<4>) == 20);

/// The most keys a particle track may hold: element cursors are 16-bit.
constexpr uint32_t kMaxParticleTrackKeys = 0xFFFF;

/// Samples a track of N-value keys at t, continuing from the cursor (1 to n; a cursor outside
/// is brought inside) and only moving forward: each value is interpolated linearly inside the
/// segment that holds t, or taken from the segment's first key on a step track (flag 8); at or
/// past the last key the last key's values. Returns the new cursor; an empty track gives zeros
/// and 0.
template <int N>
uint32_t KeyTrack_SampleVec(uint32_t cursor, float (&out)[N], const KeyTrack<ParticleKey<N>>& track, float t)
{
    const uint32_t n = track.keys.GetCount();
    if (n == 0) {
        for (float& value : out)
            value = 0.0f;
        return 0;
    }
    const ParticleKey<N>* keys = track.keys.GetArray();
    uint32_t i = cursor < 1 ? 1 : (cursor > n ? n : cursor);
    // From inside or past the cursor's segment the two-value track is the kernel's search; only
    // a time before that segment keeps its first key here.
    if constexpr (N == 2) {
        if (i == n || t >= keys[i - 1].time)
            return KeyTrack_SampleVec2At(i, track, out, t);
    }
    while (i < n && t >= keys[i].time)
        ++i;
    if (i == n) {
        std::memcpy(out, keys[n - 1].values, sizeof(out));
        return n;
    }
    const ParticleKey<N>& k0 = keys[i - 1];
    const ParticleKey<N>& k1 = keys[i];
    if ((track.flags & kKeyTrackStep) != 0) {
        std::memcpy(out, k0.values, sizeof(out));
        return i;
    }
    float s = (t - k0.time) / (k1.time - k0.time);
    if (!(s > 0.0f))
        s = 0.0f;
    for (int v = 0; v < N; ++v)
        out[v] = k0.values[v] + s * (k1.values[v] - k0.values[v]);
    return i;
}

inline uint32_t KeyTrack_SampleVec2(uint32_t cursor, float (&out)[2], const KeyTrack<ParticleKey<2>>& track, float t)
{
    return KeyTrack_SampleVec(cursor, out, track, t);
}

inline uint32_t KeyTrack_SampleVec3(uint32_t cursor, float (&out)[3], const KeyTrack<ParticleKey<3>>& track, float t)
{
    return KeyTrack_SampleVec(cursor, out, track, t);
}

inline uint32_t KeyTrack_SampleVec4(uint32_t cursor, float (&out)[4], const KeyTrack<ParticleKey<4>>& track, float t)
{
    return KeyTrack_SampleVec(cursor, out, track, t);
}

