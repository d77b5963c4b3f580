/*
 * Feeds made-up riding data to the reaction rules and checks which reaction is forced, which track
 * it may take and which animation it maps to. The fixture ties one state record, a recording track
 * player and a fixed cycle of random values to one rules object. Tests either step that object
 * frame by frame or fill a track by hand and ask about a single placement. Inputs stay as set
 * between steps and the state carries over, so tests that walk a table of cases reset the state
 * for each one.
 */
#include "game/vehicles/PilotReactions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

/// Three tracks that keep what was started on them; every animation lasts one second.
class RecordingPilotTracks : public PilotTrackPlayer {
public:
    // The third argument is ignored and the weight counts at once: it stays until the next Start,
    // SetWeight or Stop, as nothing fades here.
    void Start(int32_t track, int32_t animation, float, float weight) override
    {
        animations[track] = animation;
        weights[track] = weight;
        ++starts;
    }
    float GetWeight(int32_t track) const override { return weights[track]; }
    void SetWeight(int32_t track, float weight) override { weights[track] = weight; }
    void Stop(int32_t track) override
    {
        animations[track] = -1;
        weights[track] = 0.0f;
    }
    void SetTrackFlag(int32_t track, uint16_t flag) override { flags[track] = flag; }
    void StopAll() override
    {
        // Empties animations and weights; the flags and the count of starts stay as they were.
        for (int32_t t = 0; t < kPilotReactionTracks; ++t)
            Stop(t);
    }
    float GetLength(int32_t) const override { return length; }

    // One -1 for each track. If kPilotReactionTracks grew, the added entries would start at 0 and
    // look like a running animation 0.
    int32_t animations[kPilotReactionTracks] = {-1, -1, -1};
    float weights[kPilotReactionTracks] = {};
    uint16_t flags[kPilotReactionTracks] = {};
    int starts = 0;
    float length = 1.0f;
};

/// A fixed cycle of random values in [0, 1).
float CyclingPilotRandom()
{
    static const float values[] = {0.1f, 0.7f, 0.4f, 0.95f, 0.0f, 0.5f, 0.3f, 0.8f};
    // The position lasts for the whole process, so what a test draws depends on the tests run
    // before it. Expectations on random picks are therefore ranges, such as 14 to 16, and not
    // single ids.
    static size_t next = 0;
    return values[next++ % std::size(values)];
}

class PilotReactionTest : public ::testing::Test {
protected:
    PilotReactionTest()
    {
        // Kind 2 gives every reaction its own animation but for the base pose's.
        FillPilotReactionAnimations(2, state.animations);
        in.dt = 0.1f;
        in.category = 1;
        // The same kind that the animation table was filled for.
        in.animKind = 2;
        in.topSpeed = 100.0f;
    }
    PilotReactionOutcome Step() { return rules.Update(in); }

    PilotReactionState state;
    RecordingPilotTracks tracks;
    // Declared after state and tracks, so that both are constructed before the rules are built
    // from them.
    PilotReactions rules{state, tracks, &CyclingPilotRandom};
    PilotReactionInputs in;
};

TEST_F(PilotReactionTest, AStandingBikeRiderLooksAroundAfterFiveSecondsThenIdlesWithoutRepeats)
{
    // Holds changes only: a reaction forced for ten frames in a row is one entry. Two equal
    // neighbours in the filtered list further down thus mean that kNoReaction came between them.
    std::vector<int32_t> forced;
    float lookedAt = -1.0f;
    for (int frame = 0; frame < 300; ++frame) {
        Step();
        if (forced.empty() || forced.back() != state.forced) {
            forced.push_back(state.forced);
            // Frames count from 0, so frame 50 gives 5.0 s.
            if (state.forced == 9)
                lookedAt = 0.1f * static_cast<float>(frame);
        }
    }
    std::vector<int32_t> played;
    for (int32_t id : forced)
        if (id != kNoReaction)
            played.push_back(id);
    ASSERT_GE(played.size(), 6u);
    EXPECT_EQ(played.front(), 8);
    EXPECT_GE(lookedAt, 5.0f);
    const auto look = std::find(played.begin(), played.end(), 9);
    ASSERT_NE(look, played.end());
    ASSERT_NE(look + 1, played.end());
    EXPECT_EQ(*(look + 1), 10);
    // Once the rider has looked around, neither 8 nor 9 may come back; only the variations 10 to
    // 12 follow.
    for (auto it = look + 1; it != played.end(); ++it) {
        EXPECT_GE(*it, 10);
        EXPECT_LE(*it, 12);
        if (it + 1 != played.end()) {
            EXPECT_NE(*it, *(it + 1)) << "a variation never repeats the previous one";
        }
    }
}

TEST_F(PilotReactionTest, ABigJumpPicksOneOfThreeOnceAndTheLandingPlays45)
{
    in.speed = 15.0f;
    in.airborneClock = 0.5f;
    in.height = 3.0f;
    in.verticalSpeed = 9.0f;
    in.playerVehicle = true;
    in.lean = -1.0f;
    // The inputs stay the same for the next five steps, so it is the state that keeps the jump
    // from being counted twice.
    EXPECT_TRUE(Step().countJump);
    const int32_t jump = state.forced;
    EXPECT_GE(jump, 14);
    EXPECT_LE(jump, 16);
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FALSE(Step().countJump);
        EXPECT_FALSE(rules.IsPlaying(20)) << "no airborne candidate for the rest of the flight";
    }
    // Height and vertical speed keep their flight values; the clock going back to 0 is enough to
    // make this a landing.
    in.airborneClock = 0.0f;
    Step();
    EXPECT_EQ(state.forced, 45);
    EXPECT_EQ(state.bigJump, 0);
}

TEST_F(PilotReactionTest, NearTopSpeedOnlyTopSpeedAndHardSteeringReactionsAreAdded)
{
    struct Case {
        float lean;
        float steer;
        bool contact;
        int32_t expected;   // kNoReaction: only 44
    };
    const Case cases[] = {
        {-1.0f, 0.0f, true, kNoReaction},   // leaning back: no 2
        {0.0f, -1.0f, true, kNoReaction},   // hard steering with the wheels down: no 3
        {0.0f, 1.0f, true, kNoReaction},    // nor 4
        {0.0f, -1.0f, false, 41},
        {0.0f, 1.0f, false, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lean " << c.lean << " steer " << c.steer << " contact " << c.contact);
        // The animation table is filled again after the reset, so a case does not depend on what
        // Reset does to it.
        state.Reset();
        FillPilotReactionAnimations(2, state.animations);
        tracks.StopAll();
        // Comes to about 21.74, nine tenths of the 24.15 that the first three factors give.
        in.speed = 100.0f * 0.8695652f * 0.2777778f * 0.9f;
        in.lean = c.lean;
        in.steer = c.steer;
        in.enoughWheelContact = c.contact;
        for (int frame = 0; frame < 3; ++frame)
            Step();
        std::set<int32_t> playing;
        // Track 0 is left out, and a negative entry is an empty track.
        for (int32_t t = 1; t < kPilotReactionTracks; ++t)
            if (state.tracks[t] >= 0)
                playing.insert(state.tracks[t]);
        // A hard-steering reaction takes 44's place over the frames; nothing else ever plays.
        const int32_t wanted = c.expected != kNoReaction ? c.expected : 44;
        EXPECT_EQ(playing.count(wanted), 1u);
        for (int32_t id : playing)
            EXPECT_TRUE(id == 44 || id == c.expected) << id;
    }
}

TEST_F(PilotReactionTest, AForcedReactionEndsWithAtMostOneFrameLeft)
{
    // A car's rider settling at a standstill: 8 is forced and lasts one second.
    in.category = 0;
    in.dt = 0.3f;
    state.standState = 0;
    // One second less 0.3 s a step. The first value is already 0.7, so the step that forces the
    // reaction also takes its own frame off the time.
    const float left[] = {0.7f, 0.4f, 0.1f};
    for (float expected : left) {
        Step();
        ASSERT_EQ(state.forced, 8);
        EXPECT_NEAR(state.forcedTimeLeft, expected, 1e-5f);
    }
    Step();
    EXPECT_EQ(state.forced, kNoReaction) << "0.1 s left, less than a frame: it ends";
    // The time is set to exactly -1 and not counted down to 0.1 - 0.3 = -0.2.
    EXPECT_EQ(state.forcedTimeLeft, -1.0f);
}

TEST_F(PilotReactionTest, ReactionsTakeTracksByLevelAndMode)
{
    struct Case {
        int32_t other;      // reaction on track 1
        int32_t incoming;
        bool allowed;
        int32_t track;      // where the incoming one plays
        int32_t otherAfter; // what track 1 holds afterwards
    };
    const Case cases[] = {
        {8, 7, true, 2, 8},                      // mode 1 over a lower level: taken over, not moved
        {44, 1, true, 1, 1},                     // lower level under a mode 2: 44 moves up to track 2
        {7, 1, false, -1, 7},                    // lower level under mode 1: refused
        {8, 45, true, 1, 45},                    // mode 0: replaces it
        {8, 44, true, 2, 8},                     // mode 2 on track 2 stays there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.incoming << " over " << c.other);
        state.Reset();
        state.tracks[1] = c.other;
        int32_t onTrack = -1;
        // CanPlay does more than answer: it makes room by moving or clearing what is on the track.
        // It does not enter the newcomer, which is why track 1 reads as empty after 45 is allowed
        // over 8.
        EXPECT_EQ(rules.CanPlay(c.incoming, 2, onTrack), c.allowed);
        if (c.allowed) {
            EXPECT_EQ(onTrack, c.track);
        }
        // Only the row with 1 over 44 comes here, the one where the old reaction moves up. The
        // next branch takes the row with 45 over 8; in the other three, the refused one included,
        // track 1 is unchanged.
        if (c.track == 1 && c.otherAfter == 1)
            EXPECT_EQ(state.tracks[2], c.other);
        else if (c.allowed && c.otherAfter == c.incoming)
            EXPECT_EQ(state.tracks[1], kNoTrackReaction) << "emptied for the newcomer";
        else
            EXPECT_EQ(state.tracks[1], c.other);
    }
    // The first row once more, for what the loop does not look at: 8 stays on track 1 but is noted
    // as taken over.
    state.Reset();
    state.tracks[1] = 8;
    int32_t onTrack = -1;
    ASSERT_TRUE(rules.CanPlay(7, 2, onTrack));
    EXPECT_EQ(state.takenOver, 8);
}

TEST(PilotReactionAnimations, FollowTheKindsBaseAndOffsets)
{
    struct Case {
        int32_t kind;
        int32_t reaction;
        int32_t animation;
    };
    // Ids need not be unique within a kind: in kind 0 the reactions 0 and 13 both map to 18.
    const Case cases[] = {
        {0, 0, 18},   {0, 5, 21},    {0, 42, 22},   {0, 38, 24},  {0, 13, 18},  {1, 3, 31},
        {6, 37, 315}, {10, 40, 304}, {2, 7, 46},    {2, 8, 48},   {2, 9, 47},   {2, 12, 51},
        {3, 13, 88},  {4, 17, 164},  {5, 33, 167},  {2, 45, 75},  {2, 46, 80},  {7, 41, 213},
        {8, 42, 255}, {7, 43, 243},  {8, 45, 286},  {7, 34, 236},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " reaction " << c.reaction);
        // Starts at zero, which no row expects, so an entry that was not filled in fails the
        // comparison.
        int32_t table[kPilotReactionCount] = {};
        FillPilotReactionAnimations(c.kind, table);
        EXPECT_EQ(table[c.reaction], c.animation);
    }
}

} // namespace
