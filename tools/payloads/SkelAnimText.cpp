/*
 * Builds a skeletal animation payload from text in which keys follow their track line. Line reads
 * one line at a time, and current records which kind of track takes the keys that follow. Tracks
 * share one pool per key type and hold only a first index and a count; this works because just the
 * last track started receives keys, so its run in each pool is unbroken. Bone events wait in
 * boneEvents until FlushBoneEvents moves them to their pool, at the next track line or at the end
 * of Parse.
 */
#include "tools/payloads/SkelAnimText.h"

#include "engine/kernel/NameKey_Z.h"
#include "tools/payloads/AnimEventText.h"
#include "tools/payloads/PayloadTextLine.h"

#include <limits>

namespace {

using Words = std::vector<std::string>;

enum class SkelAnimTrackKind { None, Bone, Part, Morph };

/// The parse: the track being filled and its events, kept apart until the next track line.
struct SkelAnimTextState {
    SkelAnimText result;
    SkelAnimTrackKind current = SkelAnimTrackKind::None;
    EventTrack boneEvents;

    /// Appends to a pool and widens the range; false past the 16-bit range.
    template <class Key>
    static bool AddPooled(DynArray_Z<Key, 8>& pool, PoolRange& range, const Key& key, std::string& what)
    {
        // Tested before adding, so a pool stops at 65535 keys and both the first index and the
        // count fit 16 bits.
        if (pool.GetCount() >= std::numeric_limits<uint16_t>::max()) {
            what = "more keys than a pool range reaches";
            return false;
        }
        // The start is fixed by the track's first key, not by its track line. With 10 keys already
        // in the pool, three more give first 10 and count 3.
        if (range.count == 0)
            range.first = static_cast<uint16_t>(pool.GetCount());
        pool.Add(key);
        ++range.count;
        return true;
    }

    // Writes to the last bone track, so it has to run before another bone is appended. Without
    // waiting events the bone keeps its default range.
    void FlushBoneEvents()
    {
        if (current != SkelAnimTrackKind::Bone || boneEvents.empty())
            return;
        AnimationPools& pools = result.payload.pools;
        BoneTrack& bone = result.payload.boneTracks.back();
        // Taken before the events move in, so that first is the index of the earliest one: with 4
        // events pooled and 2 waiting the range is 4, 2.
        bone.events = {static_cast<uint16_t>(pools.events.size()), static_cast<uint16_t>(boneEvents.size())};
        for (EventKey& key : boneEvents)
            pools.events.push_back(std::move(key));
        boneEvents.clear();
    }

    bool BoneKey(const Words& w, std::string& what);
    bool Line(const Words& w, std::string& what);
};

FixedVectorKey SkelTextFixedVec(float time, const float* v)
{
    FixedVectorKey key{time, {}, {}, {}, 0};
    for (int i = 0; i < 3; ++i)
        key.value[i] = KeyTrack_ToFixed(v[i]);
    return key;
}

// Line calls this only while a bone track is current, so back() is valid. The message set here
// covers a wrong word count or a bad number; AddPooled replaces it when a pool is full.
bool SkelAnimTextState::BoneKey(const Words& w, std::string& what)
{
    AnimationPools& pools = result.payload.pools;
    BoneTrack& bone = result.payload.boneTracks.back();
    float v[5];
    const std::string& k = w[0];
    what = k + " needs a time and its values";
    if (k == "rotation") {
        if (w.size() != 6 || !ParsePayloadFloats(w, 1, 5, v))
            return false;
        PackedRotationKey key{v[0], {}};
        RotationKey_Pack(Quat(v[1], v[2], v[3], v[4]), key.q);
        return AddPooled(pools.rotation, bone.rotation, key, what);
    }
    if (w.size() != 5 || !ParsePayloadFloats(w, 1, 4, v))
        return false;
    // Euler keys stay in floats, while position and scale keys are converted to fixed point.
    if (k == "euler")
        return AddPooled(pools.euler, bone.euler, FloatVectorKey{v[0], {v[1], v[2], v[3]}, {}, {}}, what);
    if (k == "position")
        return AddPooled(pools.position.keys, bone.position, SkelTextFixedVec(v[0], v + 1), what);
    // Scale is the only keyword left, as Line lets no others through.
    return AddPooled(pools.scale.keys, bone.scale, SkelTextFixedVec(v[0], v + 1), what);
}

bool SkelAnimTextState::Line(const Words& w, std::string& what)
{
    Animation_Z::Payload& p = result.payload;
    const std::string& k = w[0];
    if (k == "animation" && w.size() == 2) {
        result.name = w[1];
        return true;
    }
    if ((k == "duration" || k == "blend") && w.size() == 2)
        return ParsePayloadFloat(w[1], k == "duration" ? p.duration : p.blendScale);
    if (k == "flags" && w.size() == 2) {
        uint32_t flags = 0;
        if (!ParsePayloadU32(w[1], flags) || flags > 0xFFFF)
            return false;
        p.flags = static_cast<uint16_t>(flags);
        return true;
    }
    if ((k == "bone" && (w.size() == 2 || w.size() == 4)) || ((k == "part" || k == "morph") && w.size() == 2)) {
        // Has to come before the new track is added and current changes; otherwise the waiting
        // events would go to the wrong bone or stay behind.
        FlushBoneEvents();
        const NameKey_Z name = NameKeyOf(w[1].c_str());
        if (k == "bone") {
            BoneTrack& bone = p.boneTracks.emplace_back();
            bone.boneName = name;
            uint32_t keep = 0;
            // The flags are three bits, so 7 is the largest value; 5 combines position (1) and
            // scale (4). A bone line without keep stores 0.
            if (w.size() == 4 && (w[2] != "keep" || !ParsePayloadU32(w[3], keep) || keep > 7))
                return false;
            bone.flags = static_cast<uint16_t>(keep);
            current = SkelAnimTrackKind::Bone;
        } else if (k == "part") {
            p.partTracks.push_back({name, -1, {}});
            current = SkelAnimTrackKind::Part;
        } else {
            p.morphTracks.push_back({name, -1, {}});
            current = SkelAnimTrackKind::Morph;
        }
        return true;
    }
    // These keywords are tested apart from their track kind so that a misplaced one gets its own
    // message instead of "unknown line".
    if (k == "position" || k == "rotation" || k == "euler" || k == "scale" || k == "event") {
        what = k + " belongs to a bone track";
        if (current != SkelAnimTrackKind::Bone)
            return false;
        return k == "event" ? ParseAnimEventLine(w, boneEvents, what) : BoneKey(w, what);
    }
    if (k == "key" && w.size() == 3) {
        float v[2];
        what = "key needs a part or morph track, a time and a value";
        if (!ParsePayloadFloats(w, 1, 2, v) || (current != SkelAnimTrackKind::Part && current != SkelAnimTrackKind::Morph))
            return false;
        FixedScalarKey key{v[0], 0, 0, 0, 0};
        KeyTrack_SetFixedValue(key, v[1]);
        // Part and morph keys look the same in the text; the current track decides which pool and
        // range receive them.
        if (current == SkelAnimTrackKind::Part)
            return AddPooled(p.pools.part.keys, p.partTracks.back().range, key, what);
        return AddPooled(p.pools.morph.keys, p.morphTracks.back().range, key, what);
    }
    what = "unknown line " + k;
    return false;
}

} // namespace

bool SkelAnimText::Parse(std::string_view text, SkelAnimText& out, std::string& error)
{
    SkelAnimTextState state;
    if (!ForEachPayloadTextLine(text, error, [&state](const Words& w, std::string& what) { return state.Line(w, what); }))
        return false;
    // No track line follows the last bone, so its events are moved here, before the result is
    // handed over.
    state.FlushBoneEvents();
    if (state.result.name.empty()) {
        error = ">? the text names no animation (animation NAME)";
        return false;
    }
    out = std::move(state.result);
    return true;
}
