#pragma once

#include "engine/anim/EventTrack.h"
#include "engine/kernel/KeyTrack.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

class BoneNode_Z;
class Material_Z;
class Skel_Z;

/// A track's keys inside one pool of its animation: the first key's index and the key count.
struct PoolRange {
    uint16_t first = 0;
    uint16_t count = 0;
};

/// The keys of one skeletal animation, every track's keys in a few shared arrays.
struct AnimationPools {
    uint16_t word = 0;                                 ///< kept with the pools, read by nothing
    KeyTrack<FixedVectorKey> position;
    DynArray_Z<PackedRotationKey, 8> rotation;
    DynArray_Z<FloatVectorKey, 8> euler;               ///< Euler angles in radians, no track flags
    KeyTrack<FixedVectorKey> scale;
    EventTrack events;
    KeyTrack<FixedScalarKey> part;
    KeyTrack<FixedScalarKey> material1;
    KeyTrack<FixedScalarKey> material2;
    KeyTrack<FixedVectorKey> material3;
    KeyTrack<FixedVectorKey> material4;
    KeyTrack<FixedScalarKey> material5;
    KeyTrack<FixedScalarKey> morph;
};

/// One animated bone. Flags keep the bind pose where a track is empty (Sample and Seek).
struct BoneTrack {
    static constexpr uint16_t kKeepPosition = 0x1;
    static constexpr uint16_t kKeepRotation = 0x2;
    static constexpr uint16_t kKeepScale = 0x4;

    NameKey_Z boneName = 0;
    int16_t boneSlot = -1;      ///< bone-name slot, set after loading
    uint16_t flags = 0;
    PoolRange position;
    PoolRange rotation;
    PoolRange euler;
    PoolRange scale;
    PoolRange events;
};

/// One animated material: five ranges in material pools 1, 3, 4, 5 and 2 (stored order).
struct MaterialTrack {
    NameKey_Z materialName = 0;
    int16_t materialSlot = -1;
    PoolRange pool1;
    PoolRange pool3;
    PoolRange pool4;
    PoolRange pool5;
    PoolRange pool2;
};

/// Visibility of a skeleton part; its name also takes a morph-name slot.
struct PartTrack {
    NameKey_Z partName = 0;
    int16_t slot = -1;
    PoolRange range;
};

/// Per material track of a player: key indices relative to each range, from 1, in the order the
/// channels are sampled: pools 1, 2, 4, 3 and 5.
struct MaterialCursor {
    uint16_t index[5] = {1, 1, 1, 1, 1};
};

struct MorphTrack {
    NameKey_Z morphName = 0;
    int16_t morphSlot = -1;
    PoolRange range;
};

/// Per bone track of a player: key indices relative to each range, from 1.
struct BoneCursor {
    uint16_t position = 1;
    uint16_t rotation = 1;
    uint16_t scale = 1;
};

/// An event window of a bone track and where its fired records go.
struct BoneEventWindow {
    float from = 0.0f;
    float to = 0.0f;
    float duration = 0.0f;
    FiredEventList* list = nullptr;
    FiredEventRecord firer;
};

/// From key 1, cursors untouched; tracks of one key or more; empty tracks under their keep flag
/// take the reference bone's value; no events.
void BoneTrack_Sample(const BoneTrack& track, const AnimationPools& pools, float time, BoneNode_Z& bone,
                      const BoneNode_Z* reference);
/// From the cursors (updated); only tracks of two keys or more; no defaults.
void BoneTrack_Step(const BoneTrack& track, const AnimationPools& pools, float time, BoneNode_Z& bone,
                    BoneCursor& cursor, const BoneEventWindow* events);
/// As Sample, with the window's events collected when given.
void BoneTrack_Seek(const BoneTrack& track, const AnimationPools& pools, float time, BoneNode_Z& bone,
                    const BoneNode_Z* reference, const BoneEventWindow* events);
/// As Step, but tracks of one key count too.
void BoneTrack_StepAny(const BoneTrack& track, const AnimationPools& pools, float time, BoneNode_Z& bone,
                       BoneCursor& cursor, const BoneEventWindow* events);
/// The track's events over [time, duration]; the index of the first record appended.
int32_t BoneTrack_CollectEvents(const BoneTrack& track, const AnimationPools& pools, float time, float duration,
                                FiredEventList& list, const FiredEventRecord& firer);

/// Samples the part pool; on the skeleton's part of that name, 0 hides it and any other value
/// shows it (neither overrides a lock).
void PartTrack_Apply(float time, const PartTrack& track, const AnimationPools& pools, uint16_t& cursor, Skel_Z& skel);
void PartTrack_ApplyLast(const PartTrack& track, const AnimationPools& pools, Skel_Z& skel);
/// Samples the five channels in the order pools 1, 2, 4, 3, 5, each from its cursor (moved on):
/// pools 1, 2 and 5 into the target's first, second and third animated factors, pool 4 into its
/// first colour and pool 3 into its second; a channel of no keys is skipped and leaves its field.
/// Then refreshes the target once.
void AnimChannels_Sample(float time, const AnimationPools& pools, const MaterialTrack& channels,
                         MaterialCursor& cursors, Material_Z& target);
/// The material track's channels sampled into its material (AnimChannels_Sample).
void MaterialTrack_Apply(float time, const MaterialTrack& track, const AnimationPools& pools, MaterialCursor& cursor,
                         Material_Z& material);
/// Samples the morph pool into the skeleton's morph weight of the track's slot.
void MorphTrack_Apply(float time, const MorphTrack& track, const AnimationPools& pools, uint16_t& cursor, Skel_Z& skel);
