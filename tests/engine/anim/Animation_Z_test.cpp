/*
 * Builds small animations in memory, writes them to bytes, loads them back and checks what
 * sampling, events and material tracks make of them. MakeWalk gives the common payload: its tracks
 * hold ranges into shared key pools, and PostLink turns their names into slots with the animation
 * manager that the fixture puts in gData. Bone tests load the payload and step, seek or sample a
 * track into a BoneNode_Z, while material tests fill the pools by hand. Event tests collect into
 * local fired lists or use the manager's write and read lists.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "engine/anim/Animation_Z.h"
#include "engine/anim/EventTrack.h"
#include "engine/scene/Material_Z.h"

#include <cmath>

namespace {

// Only the time and the value are set; the other members stay zero. The value is stored in fixed
// point and may come back rounded, hence the tolerance of 1e-3 in many comparisons.
FixedVectorKey FixedVecKey(float time, const Vec3f& v)
{
    FixedVectorKey key{time, {}, {}, {}, 0};
    key.value[0] = KeyTrack_ToFixed(v.x);
    key.value[1] = KeyTrack_ToFixed(v.y);
    key.value[2] = KeyTrack_ToFixed(v.z);
    return key;
}

PackedRotationKey RotKey(float time, const Quat& q)
{
    PackedRotationKey key{time, {}};
    RotationKey_Pack(q, key.q);
    return key;
}

// The tests look at the time and the code; the event's other fields are zero and its handle is
// empty.
EventKey OneEvent(float time, int32_t code)
{
    EventKey key;
    key.time = time;
    key.events.push_back({code, 0, 0, 0.0f, 0, Handle_Z()});
    return key;
}

/// An animation of HIPS (position over two keys, one rotation key) and TETE (scale only), with a
/// part track and a morph track; the scale pool holds a decoy first so ranges start inside it.
Animation_Z::Payload MakeWalk()
{
    Animation_Z::Payload p;
    p.duration = 2.0f;
    p.blendScale = 0.5f;
    p.flags = Animation_Z::kFlagLoops;
    p.pools.word = 0x1234;
    p.pools.position.keys.Add(FixedVecKey(0.0f, {0.0f, 1.0f, 0.0f}));
    p.pools.position.keys.Add(FixedVecKey(2.0f, {2.0f, 1.0f, 0.0f}));
    p.pools.rotation.Add(RotKey(0.0f, Quat(0.0f, 0.0f, 0.0f, 1.0f)));
    p.pools.scale.keys.Add(FixedVecKey(0.0f, {7.0f, 7.0f, 7.0f}));
    p.pools.scale.keys.Add(FixedVecKey(0.0f, {2.0f, 2.0f, 2.0f}));
    // One event at the start, one in the middle and one exactly at the duration of 2.0, so both
    // ends of a window can be tested.
    p.pools.events = {OneEvent(0.0f, 5), OneEvent(1.0f, Animation_Z::kMarkerCode), OneEvent(2.0f, 6)};
    FixedScalarKey part{0.0f, 0, 0, 0, 0};
    p.pools.part.keys.Add(part);
    KeyTrack_SetFixedValue(part, 0.5f);
    p.pools.morph.keys.Add(part);

    BoneTrack hips;
    hips.boneName = NameKeyOf("HIPS");
    // A range is {first key, number of keys} in its pool. The hips use position keys 0 and 1; the
    // head's scale range {1, 1} picks the second scale key, 2.0, past the decoy of 7.0.
    hips.position = {0, 2};
    hips.rotation = {0, 1};
    hips.events = {0, 3};
    BoneTrack head;
    head.boneName = NameKeyOf("TETE");
    head.flags = BoneTrack::kKeepRotation;
    head.scale = {1, 1};
    p.boneTracks = {hips, head};
    // The slot stays -1 until PostLink fills it from the name. All five key ranges are empty, as
    // this track is here for its name.
    p.materialTracks.push_back({NameKeyOf("GLASS"), -1, {}, {}, {}, {}, {}});
    p.partTracks.push_back({NameKeyOf("BODY"), -1, {0, 1}});
    p.morphTracks.push_back({NameKeyOf("SMILE"), -1, {0, 1}});
    return p;
}

std::vector<uint8_t> WriteAnimation(const Animation_Z::Payload& payload)
{
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    Animation_Z::WritePayload(writer, payload);
    return bytes;
}

// Passes on the answer of Load, so a test can expect a refusal as well as a success.
bool LoadAnimation(Animation_Z& animation, const std::vector<uint8_t>& bytes)
{
    ByteReader cursor(bytes.data(), bytes.size());
    return animation.Load(cursor);
}

class AnimationTest : public AnimTest {};

TEST_F(AnimationTest, APayloadLoadsItsPoolsAndPostLinksItsSlots)
{
    Animation_Z animation;
    ASSERT_TRUE(LoadAnimation(animation, WriteAnimation(MakeWalk())));
    EXPECT_FLOAT_EQ(animation.duration, 2.0f);
    EXPECT_FLOAT_EQ(animation.blendScale, 0.5f);
    EXPECT_EQ(animation.pools.word, 0x1234);
    ASSERT_EQ(animation.pools.scale.keys.GetCount(), 2u);
    EXPECT_EQ(animation.pools.scale.keys[1].value[0], KeyTrack_ToFixed(2.0f)) << "the scale pool read before the position pool";
    ASSERT_EQ(animation.pools.position.keys.GetCount(), 2u);
    EXPECT_EQ(animation.pools.rotation.GetCount(), 1u);
    EXPECT_EQ(animation.pools.events.size(), 3u);

    animation.PostLink();
    // Slots follow from the names: HIPS gets 25 and TETE 0. FindBoneTrack takes such a slot and
    // answers the index of the track, so slot 0 gives track 1, and slot 3, which neither track
    // has, gives -1.
    EXPECT_EQ(animation.boneTracks[0].boneSlot, 25);
    EXPECT_EQ(animation.boneTracks[1].boneSlot, 0);
    EXPECT_EQ(animation.materialTracks[0].materialSlot, 6) << "a new material name goes after FACE";
    EXPECT_EQ(animations.MorphNames().Find(NameKeyOf("BODY")), animation.partTracks[0].slot)
        << "a part track's name lands in the morph table";
    EXPECT_EQ(animation.morphTracks[0].morphSlot, animations.MorphNames().Find(NameKeyOf("SMILE")));
    EXPECT_EQ(animation.FindBoneTrack(0), 1);
    EXPECT_EQ(animation.FindBoneTrack(3), -1);
    // The marker event lies at time 1.0. The argument -1 finds it, while 0 finds none and the
    // answer is then -1.
    EXPECT_FLOAT_EQ(animation.FindMarkerTime(-1), 1.0f);
    EXPECT_FLOAT_EQ(animation.FindMarkerTime(0), -1.0f);
}

TEST_F(AnimationTest, BadPayloadsAreRefusedAndLeaveTheAnimation)
{
    Animation_Z animation;
    // A good load comes first, so the animation has contents to lose; the counts at the end show
    // that the three refused loads left them alone.
    ASSERT_TRUE(LoadAnimation(animation, WriteAnimation(MakeWalk())));
    std::vector<uint8_t> bytes = WriteAnimation(MakeWalk());
    // Three bytes are cut from the end, so the data runs out late, after a good part of it could
    // be read.
    bytes.resize(bytes.size() - 3);
    EXPECT_FALSE(LoadAnimation(animation, bytes)) << "short";
    Animation_Z::Payload outside = MakeWalk();
    // First key 1 and a count of 2 would need keys 1 and 2, but the pool holds only keys 0 and 1.
    outside.boneTracks[0].position = {1, 2};
    EXPECT_FALSE(LoadAnimation(animation, WriteAnimation(outside))) << "a range past its pool";
    std::vector<uint8_t> huge = WriteAnimation(MakeWalk());
    // These offsets depend on the layout that WritePayload produces: a change to what comes before
    // the rotation pool's count must move them too.
    huge[12] = 0xFF;  // the rotation pool's count
    huge[13] = 0xFF;
    EXPECT_FALSE(LoadAnimation(animation, huge)) << "a count past the bytes left";
    EXPECT_EQ(animation.boneTracks.size(), 2u);
    EXPECT_EQ(animation.pools.position.keys.GetCount(), 2u);
}

TEST_F(AnimationTest, StepIgnoresOneKeyTracksThatSeekAndStepAnyUse)
{
    Animation_Z animation;
    ASSERT_TRUE(LoadAnimation(animation, WriteAnimation(MakeWalk())));
    const BoneTrack& head = animation.boneTracks[1];
    BoneNode_Z bone;
    BoneCursor cursor;
    // The head has a single scale key, 2.0. Step passes over it and the scale stays 1, while
    // StepAny and Seek apply it.
    BoneTrack_Step(head, animation.pools, 0.5f, bone, cursor, nullptr);
    EXPECT_FLOAT_EQ(bone.localScale.x, 1.0f);
    BoneTrack_StepAny(head, animation.pools, 0.5f, bone, cursor, nullptr);
    EXPECT_FLOAT_EQ(bone.localScale.x, 2.0f);
    // Back to 1, so the 2.0 expected next has to come from Seek and not from the StepAny before
    // it.
    bone.localScale = {1.0f, 1.0f, 1.0f};
    BoneTrack_Seek(head, animation.pools, 0.5f, bone, nullptr, nullptr);
    EXPECT_FLOAT_EQ(bone.localScale.x, 2.0f);

    const BoneTrack& hips = animation.boneTracks[0];
    // Time 1.0 is halfway between the keys at 0 and 2, whose x is 0 and 2, so x becomes 1. The
    // cursor then names key 1, the end of that span.
    BoneTrack_Step(hips, animation.pools, 1.0f, bone, cursor, nullptr);
    EXPECT_NEAR(bone.localPosition.x, 1.0f, 1e-3f) << "two keys: Step uses them";
    EXPECT_EQ(cursor.position, 1);
}

TEST_F(AnimationTest, AMissingRotationKeepsTheBindRotationOnlyWhereDefaultsAreCopied)
{
    Animation_Z animation;
    ASSERT_TRUE(LoadAnimation(animation, WriteAnimation(MakeWalk())));
    const BoneTrack& head = animation.boneTracks[1];
    BoneNode_Z reference;
    // The reference has y = 1 and the bone's own rotation has x = 1, so one component tells which
    // of the two the bone ended up with.
    reference.localRotation = Quat(0.0f, 1.0f, 0.0f, 0.0f);
    const Quat own(1.0f, 0.0f, 0.0f, 0.0f);
    BoneNode_Z bone;
    bone.localRotation = own;
    BoneTrack_Sample(head, animation.pools, 0.5f, bone, &reference);
    EXPECT_EQ(bone.localRotation.y, 1.0f);
    // Restored before each call, because the call before replaced it with the reference rotation.
    bone.localRotation = own;
    BoneTrack_Seek(head, animation.pools, 0.5f, bone, &reference, nullptr);
    EXPECT_EQ(bone.localRotation.y, 1.0f);
    bone.localRotation = own;
    BoneCursor cursor;
    BoneTrack_Step(head, animation.pools, 0.5f, bone, cursor, nullptr);
    EXPECT_EQ(bone.localRotation.x, 1.0f) << "Step keeps what the bone held";
}

TEST_F(AnimationTest, EulerAnglesTurnZThenYThenX)
{
    Animation_Z::Payload p = MakeWalk();
    // Empties the quaternion range, so the Euler key alone supplies the rotation.
    p.boneTracks[0].rotation = {0, 0};
    p.pools.euler.Add({0.0f, {0.0f, 0.0f, 3.14159265f / 2.0f}, {}, {}});
    p.boneTracks[0].euler = {0, 1};
    Animation_Z animation;
    ASSERT_TRUE(LoadAnimation(animation, WriteAnimation(p)));
    BoneNode_Z bone;
    BoneTrack_Seek(animation.boneTracks[0], animation.pools, 0.0f, bone, nullptr, nullptr);
    // A quarter turn about Z has a half angle of 45 degrees, so z is its sine and w its cosine,
    // both sqrt(0.5) or about 0.7071.
    EXPECT_NEAR(bone.localRotation.z, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(bone.localRotation.w, std::sqrt(0.5f), 1e-6f);
}

TEST_F(AnimationTest, EventWindowsAreHalfOpenClosedAtTheDurationAndWrap)
{
    EventTrack track = {OneEvent(0.0f, 1), OneEvent(0.5f, 2), OneEvent(1.0f, 3)};
    struct Case {
        float from, to;
        std::vector<int32_t> codes;
    };
    // A window takes in its start but not its end, so an event on a seam fires once: the one at
    // 0.5 is left out of 0.25 to 0.5 and fired by 0.5 to 0.75. An end at the duration is taken in,
    // or the event at 1.0 would be lost there.
    const Case cases[] = {
        {0.0f, 0.5f, {1}},
        {0.5f, 0.75f, {2}},
        {0.25f, 0.5f, {}},
        {0.75f, 1.0f, {3}},        // the end reaches the duration: closed
        {0.9f, 0.25f, {3, 1}},     // wrapped: [0.9, 1] then [0, 0.25)
        {1.5f, 0.25f, {1}},        // a start past the duration wraps once, not for ever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        FiredEventList list(8);
        FiredEventRecord firer;
        // The firer acts as a template: its bone slot has to reappear in each collected record,
        // next to the event's own code.
        firer.boneSlot = 7;
        EXPECT_EQ(EventTrack_Collect(track, c.from, c.to, 1.0f, list, firer), 0);
        ASSERT_EQ(list.GetCount(), static_cast<int32_t>(c.codes.size()));
        for (size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(list[static_cast<int32_t>(i)].code, c.codes[i]);
            EXPECT_EQ(list[static_cast<int32_t>(i)].boneSlot, 7);
        }
    }
    AnimEvent found;
    float time = 0.0f;
    EXPECT_TRUE(EventTrack_Find(track, 0.1f, 0.6f, 1.0f, 2, 0, found, time));
    EXPECT_FLOAT_EQ(time, 0.5f);
    // Code 1 lies at time 0, which Collect does reach with this same window.
    EXPECT_FALSE(EventTrack_Find(track, 0.9f, 0.25f, 1.0f, 1, 0, found, time)) << "never wraps";
}

TEST_F(AnimationTest, FiredListsSwapBothPairsAndDropAppendsBeyondTheirBlock)
{
    FiredEventRecord record;
    record.code = 9;
    // 600 appends meet room for 512, so the last 88 are dropped.
    for (int i = 0; i < 600; ++i)
        animations.WriteList().Append(record);
    EXPECT_EQ(animations.WriteList().GetCount(), 512);
    animations.SecondWriteList().Append(record);
    EXPECT_EQ(animations.GetFiredRecord(0).code, 0) << "nothing read before the swap";
    // One swap turns the write lists of both pairs into read lists, so what is appended in one
    // round can be read in the next.
    animations.SwapFiredLists();
    EXPECT_EQ(animations.GetFiredRecord(511).code, 9);
    EXPECT_EQ(animations.GetFiredRecord(512).code, 0) << "the blank record";
    EXPECT_EQ(animations.GetFiredRecord(-1).code, 0);
    EXPECT_EQ(animations.SecondReadList().GetCount(), 1);
    EXPECT_EQ(animations.WriteList().GetCount(), 0);
    // Nothing was appended after the first swap, so both read lists are now empty: a record can be
    // read for one round.
    animations.SwapFiredLists();
    EXPECT_EQ(animations.ReadList().GetCount(), 0);
    EXPECT_EQ(animations.SecondReadList().GetCount(), 0);
    EXPECT_EQ(animations.GetFiredCapacity(), 512);
}

TEST_F(AnimationTest, RootEventsComeFromTheHipsTrack)
{
    Animation_Z animation;
    ASSERT_TRUE(LoadAnimation(animation, WriteAnimation(MakeWalk())));
    // Fills the bone slots before the root query, which has to find the HIPS track.
    animation.PostLink();
    FiredEventList list(8);
    // Of the events at 0, 1 and 2, the window from 0.5 to 2.0 takes the marker at 1 and, as its
    // end is the duration, the one at 2 as well.
    EXPECT_TRUE(animation.CollectRootEvents(0.5f, 2.0f, 2.0f, list, FiredEventRecord()));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list[0].code, Animation_Z::kMarkerCode);
    EXPECT_FLOAT_EQ(list[1].time, 2.0f);
    FiredEventList tail(8);
    EXPECT_EQ(BoneTrack_CollectEvents(animation.boneTracks[0], animation.pools, 1.5f, 2.0f, tail, FiredEventRecord()), 0);
    EXPECT_EQ(tail.GetCount(), 1);
}

TEST_F(AnimationTest, MaterialTracksWriteFactorsAndColoursFromTheirPools)
{
    AnimationPools pools;
    FixedScalarKey scalar{0.0f, 0, 0, 0, 0};
    KeyTrack_SetFixedValue(scalar, 9.0f);
    pools.material1.keys.Add(scalar); // a decoy before the track's range
    KeyTrack_SetFixedValue(scalar, 0.25f);
    pools.material1.keys.Add(scalar);
    KeyTrack_SetFixedValue(scalar, 0.75f);
    pools.material2.keys.Add(scalar);
    pools.material3.keys.Add(FixedVecKey(0.0f, {0.1f, 0.2f, 0.3f}));
    pools.material4.keys.Add(FixedVecKey(0.0f, {0.0f, 0.0f, 0.0f}));
    pools.material4.keys.Add(FixedVecKey(2.0f, {1.0f, 0.5f, 0.0f}));
    // The ranges do not follow the pool numbers: they are for pool 1, pool 3, pool 4, factor3
    // (empty here) and pool 2. The first, {1, 1}, starts past the decoy, so factor1 becomes 0.25
    // and not 9.
    MaterialTrack track{NameKeyOf("GLASS"), 0, {1, 1}, {0, 1}, {0, 2}, {}, {0, 1}};
    Material_Z material;
    MaterialCursor cursor;
    // Time 2.0 is that of the last key in pool 4, so the first colour takes that key's 1.0, 0.5
    // and 0.0 without blending.
    MaterialTrack_Apply(2.0f, track, pools, cursor, material);
    EXPECT_NEAR(material.factor1, 0.25f, 1e-3f);
    EXPECT_NEAR(material.factor2, 0.75f, 1e-3f);
    EXPECT_FLOAT_EQ(material.factor3, 0.0f) << "an empty range leaves its field";
    EXPECT_NEAR(material.colour2[2], 0.3f, 1e-3f) << "pool 3 is the second colour";
    EXPECT_NEAR(material.colour[0], 1.0f, 1e-3f) << "pool 4 is the first colour";
    EXPECT_NEAR(material.colour[1], 0.5f, 1e-3f);
}

/// A material that counts its refreshes.
class CountingMaterial : public Material_Z {
public:
    void UpdateFlags() override
    {
        // The base refresh still runs, so the material behaves as usual while its refreshes are
        // counted.
        Material_Z::UpdateFlags();
        ++refreshes;
    }
    int refreshes = 0;
};

TEST_F(AnimationTest, ChannelSamplingMovesEachCursorInChannelOrderAndRefreshesOnce)
{
    AnimationPools pools;
    FixedScalarKey scalar{0.0f, 0, 0, 0, 0};
    for (float t : {0.0f, 1.0f, 2.0f}) {
        scalar.time = t;
        // The values are 0, 0.25 and 0.5 at times 0, 1 and 2, so a sample at 1.5 lies halfway
        // between the last two: 0.375.
        KeyTrack_SetFixedValue(scalar, t / 4);
        pools.material1.keys.Add(scalar);
    }
    pools.material3.keys.Add(FixedVecKey(0.0f, {0.1f, 0.2f, 0.3f}));
    for (float t : {0.0f, 1.0f, 2.0f})
        pools.material4.keys.Add(FixedVecKey(t, {t, 0.0f, 0.0f}));
    // Scalar A 3 keys, vector B 1 key, vector A 3 keys, scalar C none, scalar B none.
    MaterialTrack channels{NameKeyOf("GLASS"), 0, {0, 3}, {0, 1}, {0, 3}, {}, {}};
    CountingMaterial target;
    // A value that none of the keys holds, so a write to this channel without keys would show.
    target.factor2 = 5.0f;
    MaterialCursor cursors;
    AnimChannels_Sample(1.5f, pools, channels, cursors, target);
    EXPECT_EQ(target.refreshes, 1);
    EXPECT_NEAR(target.factor1, 0.375f, 1e-3f);
    EXPECT_FLOAT_EQ(target.factor2, 5.0f) << "a channel of no keys is skipped";
    EXPECT_NEAR(target.colour[0], 1.5f, 1e-3f);
    EXPECT_NEAR(target.colour2[0], 0.1f, 1e-3f);
    // The cursors are ordered scalar A, scalar B, vector A, vector B, scalar C, which is not the
    // order of the ranges in the track. At 1.5 the channels of three keys point to key 2, the end
    // of the current span, and the skipped ones read 1.
    EXPECT_EQ(cursors.index[0], 2);   // scalar A moved on
    EXPECT_EQ(cursors.index[1], 1);   // scalar B skipped
    EXPECT_EQ(cursors.index[2], 2);   // vector A, the fourth pool, third in order
    EXPECT_EQ(cursors.index[3], 1);   // vector B, one key
    EXPECT_EQ(cursors.index[4], 1);
}

} // namespace
