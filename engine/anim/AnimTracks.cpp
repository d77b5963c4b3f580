/*
 * Samples the tracks of a skeletal animation at a given time and writes the results to bones,
 * skeleton parts, materials and morph weights. A track holds no keys, just ranges into the shared
 * pools, so track and pools must belong to the same animation. The bone functions share one
 * evaluator and differ in the rule they pass: the fewest keys a track needs, and whether the
 * search starts from the caller's cursor. Cursors are key indices relative to a range, counted
 * from 1, and are stored back so the next search resumes there.
 */
#include "engine/anim/AnimTracks.h"

#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/scene/Material_Z.h"

#include <cmath>

namespace {

/// How a bone-track evaluation searches and what it does with empty tracks.
struct BoneTrackRule {
    // A track with fewer keys is handled as empty. With 2, a track of one key is passed over and
    // the bone keeps the value it already has.
    uint32_t minKeys;
    bool fromCursor;
};

/// Qz·Qy·Qx of the three angles (radians).
Quat EulerToQuat(const Vec3f& angles)
{
    // A quaternion holds the sine and cosine of half the angle: a quarter turn about z gives about
    // (0, 0, 0.707, 0.707).
    const auto about = [](float angle, float ax, float ay, float az) {
        const float s = std::sin(angle * 0.5f);
        return Quat(ax * s, ay * s, az * s, std::cos(angle * 0.5f));
    };
    return Quat::Mul(Quat::Mul(about(angles.z, 0.0f, 0.0f, 1.0f), about(angles.y, 0.0f, 1.0f, 0.0f)),
                     about(angles.x, 1.0f, 0.0f, 0.0f));
}

void EvaluateBoneTrack(const BoneTrack& track, const AnimationPools& pools, float time, BoneNode_Z& bone,
                       const BoneNode_Z* reference, BoneCursor* cursor, BoneTrackRule rule)
{
    BoneCursor fresh;
    // Without a cursor, or when the rule ignores it, the key indices go to the local one and are
    // dropped, so the caller's cursor does not move.
    BoneCursor& c = cursor && rule.fromCursor ? *cursor : fresh;
    if (track.position.count >= rule.minKeys) {
        c.position = static_cast<uint16_t>(KeyTrack_SampleVec3FixedAt(
            c.position, pools.position.keys.GetArray(), pools.position.keys.GetCount(), track.position.first,
            track.position.count, pools.position.flags, time, bone.localPosition));
    } else if (reference && (track.flags & BoneTrack::kKeepPosition)) {
        bone.localPosition = reference->localPosition;
    }
    // Quaternion keys take precedence; Euler keys are looked at when there are too few of them.
    if (track.rotation.count >= rule.minKeys) {
        c.rotation = static_cast<uint16_t>(KeyTrack_SampleQuatAt(c.rotation, pools.rotation.GetArray(),
                                                                 pools.rotation.GetCount(), track.rotation.first,
                                                                 track.rotation.count, time, bone.localRotation));
    } else if (track.euler.count >= rule.minKeys) {
        Vec3f angles;
        // The Euler search can share the rotation cursor because the key counts and the rule
        // select the same one of the two branches each time. The 0 stands where the other pools
        // pass their flags, as the Euler pool has none.
        c.rotation = static_cast<uint16_t>(KeyTrack_SampleVec3At(c.rotation, pools.euler.GetArray(),
                                                                 pools.euler.GetCount(), track.euler.first,
                                                                 track.euler.count, 0, time, angles));
        bone.localRotation = EulerToQuat(angles);
    } else if (reference && (track.flags & BoneTrack::kKeepRotation)) {
        bone.localRotation = reference->localRotation;
    }
    if (track.scale.count >= rule.minKeys) {
        c.scale = static_cast<uint16_t>(KeyTrack_SampleVec3FixedAt(c.scale, pools.scale.keys.GetArray(),
                                                                   pools.scale.keys.GetCount(), track.scale.first,
                                                                   track.scale.count, pools.scale.flags, time,
                                                                   bone.localScale));
    } else if (reference && (track.flags & BoneTrack::kKeepScale)) {
        bone.localScale = reference->localScale;
    }
}

void CollectBoneWindow(const BoneTrack& track, const AnimationPools& pools, const BoneEventWindow* events)
{
    // Both the window and its list may be null, and then no events are collected.
    if (events && events->list)
        EventTrack_CollectAt(pools.events, track.events.first, track.events.count, events->from, events->to,
                             events->duration, *events->list, events->firer);
}

float SampleScalarRange(const KeyTrack<FixedScalarKey>& pool, const PoolRange& range, uint16_t& cursor, float time)
{
    float value = 0.0f;
    // The end is an index into the pool, not a count: a range with first 10 and count 4 passes 14,
    // one past its last key at 13. A cursor of 0 is raised to 1, the lowest valid index. Callers
    // must rule out an empty range beforehand.
    cursor = static_cast<uint16_t>(
        KeyTrack_SampleFixedAt(cursor < 1 ? 1 : cursor, pool, range.first + range.count, value, range.first, time));
    return value;
}

/// One scalar material range into field; untouched when the range is empty.
void ApplyMaterialScalar(const KeyTrack<FixedScalarKey>& pool, const PoolRange& range, uint16_t& cursor, float time,
                         float& field)
{
    if (range.count != 0)
        field = SampleScalarRange(pool, range, cursor, time);
}

/// One colour material range into the three components of colour.
void ApplyMaterialColour(const KeyTrack<FixedVectorKey>& pool, const PoolRange& range, uint16_t& cursor, float time,
                         float* colour)
{
    if (range.count == 0)
        return;
    // Sampled into a local because the target is a plain float array; anything after its third
    // component is left alone.
    Vec3f value;
    cursor = static_cast<uint16_t>(KeyTrack_SampleVec3FixedAt(cursor < 1 ? 1 : cursor, pool.keys.GetArray(),
                                                              pool.keys.GetCount(), range.first, range.count,
                                                              pool.flags, time, value));
    colour[0] = value.x;
    colour[1] = value.y;
    colour[2] = value.z;
}

void ApplyPartValue(const PartTrack& track, float value, Skel_Z& skel)
{
    const int32_t index = skel.FindPart(track.partName);
    // The skeleton may lack a part of this name, in which case the track has no effect.
    if (index < 0)
        return;
    // The test is exact, so a sampled value of 0.01 still shows the part.
    if (value == 0.0f)
        skel.HidePart(index, false);
    else
        skel.ShowPart(index, false);
}

} // namespace

void BoneTrack_Sample(const BoneTrack& track, const AnimationPools& pools, float time, BoneNode_Z& bone,
                      const BoneNode_Z* reference)
{
    // The null cursor and the false both mean a search from key 1, so this can be called for any
    // time without disturbing playback.
    EvaluateBoneTrack(track, pools, time, bone, reference, nullptr, {1, false});
}

void BoneTrack_Step(const BoneTrack& track, const AnimationPools& pools, float time, BoneNode_Z& bone,
                    BoneCursor& cursor, const BoneEventWindow* events)
{
    // With no reference bone, the keep flags do nothing here. Tracks of one key must already have
    // been written to the bone by another call, such as BoneTrack_Seek.
    EvaluateBoneTrack(track, pools, time, bone, nullptr, &cursor, {2, true});
    CollectBoneWindow(track, pools, events);
}

void BoneTrack_Seek(const BoneTrack& track, const AnimationPools& pools, float time, BoneNode_Z& bone,
                    const BoneNode_Z* reference, const BoneEventWindow* events)
{
    // Being independent of the cursors, this also suits a jump backwards in time. It does not set
    // them for a later BoneTrack_Step.
    EvaluateBoneTrack(track, pools, time, bone, reference, nullptr, {1, false});
    CollectBoneWindow(track, pools, events);
}

void BoneTrack_StepAny(const BoneTrack& track, const AnimationPools& pools, float time, BoneNode_Z& bone,
                       BoneCursor& cursor, const BoneEventWindow* events)
{
    // The minimum of 1 lets single-key tracks write their value on each call, which helps when the
    // bone may have been changed in between.
    EvaluateBoneTrack(track, pools, time, bone, nullptr, &cursor, {1, true});
    CollectBoneWindow(track, pools, events);
}

int32_t BoneTrack_CollectEvents(const BoneTrack& track, const AnimationPools& pools, float time, float duration,
                                FiredEventList& list, const FiredEventRecord& firer)
{
    // duration serves as both the window's end and the animation length: at time 1.5 of a 2 second
    // animation the window runs from 1.5 to 2.
    return EventTrack_CollectAt(pools.events, track.events.first, track.events.count, time, duration, duration, list,
                                firer);
}

void PartTrack_Apply(float time, const PartTrack& track, const AnimationPools& pools, uint16_t& cursor, Skel_Z& skel)
{
    if (track.range.count == 0)
        return;
    ApplyPartValue(track, SampleScalarRange(pools.part, track.range, cursor, time), skel);
}

void PartTrack_ApplyLast(const PartTrack& track, const AnimationPools& pools, Skel_Z& skel)
{
    if (track.range.count == 0)
        return;
    // Reads the final key directly, with no search or cursor: first 10 and count 4 give index 13.
    // With a count of 0 this would land on the key before the range, hence the test above.
    const FixedScalarKey& last = pools.part.keys[track.range.first + track.range.count - 1u];
    ApplyPartValue(track, KeyTrack_FromFixed(last.value), skel);
}

void AnimChannels_Sample(float time, const AnimationPools& pools, const MaterialTrack& channels,
                         MaterialCursor& cursors, Material_Z& target)
{
    ApplyMaterialScalar(pools.material1, channels.pool1, cursors.index[0], time, target.factor1);
    ApplyMaterialScalar(pools.material2, channels.pool2, cursors.index[1], time, target.factor2);
    // Cursor slots follow the sampling order, not the pool numbers: pool 4 uses slot 2 and pool 3
    // uses slot 3. Swapping them would start each search from the other channel's key.
    ApplyMaterialColour(pools.material4, channels.pool4, cursors.index[2], time, target.colour);
    ApplyMaterialColour(pools.material3, channels.pool3, cursors.index[3], time, target.colour2);
    ApplyMaterialScalar(pools.material5, channels.pool5, cursors.index[4], time, target.factor3);
    // Comes last so that it sees all the new values, and runs even when the five ranges are empty.
    target.UpdateFlags();
}

void MaterialTrack_Apply(float time, const MaterialTrack& track, const AnimationPools& pools, MaterialCursor& cursor,
                         Material_Z& material)
{
    AnimChannels_Sample(time, pools, track, cursor, material);
}

void MorphTrack_Apply(float time, const MorphTrack& track, const AnimationPools& pools, uint16_t& cursor, Skel_Z& skel)
{
    // An empty range leaves the skeleton's current weight in place instead of setting it to 0.
    if (track.range.count == 0)
        return;
    skel.SetMorphWeight(track.morphSlot, SampleScalarRange(pools.morph, track.range, cursor, time));
}
