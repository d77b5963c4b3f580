/*
 * Tests sampling keyed tracks at a given time and reading them from bytes. A sample call takes the
 * cursor from the previous call and returns the one for the next, so a caller whose time moves
 * forward need not search from the start. The cases cover interpolated, stepped and empty tracks,
 * then complete, truncated and oversized stored ones.
 */
#include "engine/geometry/ParticleKeyTrack.h"

#include "engine/kernel/ByteWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

KeyTrack<ParticleKey<2>> TwoValueTrack()
{
    KeyTrack<ParticleKey<2>> track;
    track.keys.Add({0.0f, {0.0f, 10.0f}});
    track.keys.Add({1.0f, {1.0f, 20.0f}});
    track.keys.Add({3.0f, {5.0f, 0.0f}});
    return track;
}

} // namespace

TEST(ParticleKeyTrack, SamplesForwardFromTheCursor)
{
    const KeyTrack<ParticleKey<2>> track = TwoValueTrack();
    struct Case {
        // The cursor is the index of the key that ends the current segment: 1 lies between keys 0
        // and 1, and 3, the key count, means past the last key.
        uint32_t cursor;
        float t;
        float a, b;
        uint32_t next;
    };
    // In the third case, time 2 moves the cursor to the segment from 1 to 3. Halfway along, the
    // values are 1 + 0.5 * 4 = 3 and 20 - 0.5 * 20 = 10.
    const Case cases[] = {
        {1, 0.5f, 0.5f, 15.0f, 1},
        {1, 1.0f, 1.0f, 20.0f, 2},          // a key's time belongs to the segment it starts
        {1, 2.0f, 3.0f, 10.0f, 2},
        {2, 0.5f, 1.0f, 20.0f, 2},          // before the cursor's segment: its first key
        {1, 3.0f, 5.0f, 0.0f, 3},
        {3, 0.0f, 5.0f, 0.0f, 3},
        {0, 0.5f, 0.5f, 15.0f, 1},          // outside cursors are brought inside
        {9, 0.5f, 5.0f, 0.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        float out[2];
        EXPECT_EQ(KeyTrack_SampleVec2(c.cursor, out, track, c.t), c.next);
        EXPECT_FLOAT_EQ(out[0], c.a);
        EXPECT_FLOAT_EQ(out[1], c.b);
    }
}

TEST(ParticleKeyTrack, StepTracksHoldAndEmptyTracksGiveZero)
{
    KeyTrack<ParticleKey<2>> track = TwoValueTrack();
    track.flags = kKeyTrackStep;
    float out[2];
    // Time 0.9 is nearly at the second key, yet a step track still gives the first key's values.
    KeyTrack_SampleVec2(1, out, track, 0.9f);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 10.0f);

    const KeyTrack<ParticleKey<4>> empty;
    // Filled with ones so that the zero has to come from the call.
    float four[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(KeyTrack_SampleVec4(1, four, empty, 0.5f), 0u);
    EXPECT_FLOAT_EQ(four[3], 0.0f);
}

TEST(ParticleKeyTrack, ReadsAStoredTrackOrLeavesItAlone)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU16(8);
    w.WriteU32(2);
    // Each key is its time followed by its three values, so these eight floats make two keys, at
    // times 0 and 1.
    for (float v : {0.0f, 1.0f, 2.0f, 3.0f, 1.0f, 4.0f, 5.0f, 6.0f})
        w.WriteF32(v);

    KeyTrack<ParticleKey<3>> track;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(ReadKeyTrack(cursor, track));
    EXPECT_EQ(track.flags, 8u);
    ASSERT_EQ(track.keys.GetCount(), 2u);
    EXPECT_FLOAT_EQ(track.keys[1].values[2], 6.0f);

    // The track still holds the two keys read above, and each failed read must leave them there.
    for (size_t size = 0; size < bytes.size(); ++size) {
        ByteReader shortCursor(bytes.data(), size);
        EXPECT_FALSE(ReadKeyTrack(shortCursor, track));
        EXPECT_EQ(track.keys.GetCount(), 2u);
    }
    std::vector<uint8_t> tooMany = bytes;
    // Bytes 2 to 5 hold the key count, after the 16-bit flags. This makes it far larger than the
    // 32 bytes of key data can supply, so the read must fail.
    tooMany[2] = tooMany[3] = tooMany[4] = 0xFF;
    tooMany[5] = 0;
    ByteReader many(tooMany.data(), tooMany.size());
    EXPECT_FALSE(ReadKeyTrack(many, track));
}
