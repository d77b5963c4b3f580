/*
 * Chooses and blends the pilot's body animations from the vehicle's motion: leaning, steering,
 * sliding, jumping, landing and standing idle. Update runs once a frame; it gathers weighted
 * candidates and perhaps one forced reaction, and Apply hands two of them to Blend, which moves
 * the weights on the player's tracks. Track 0 holds the base pose, tracks 1 and 2 the reactions on
 * top. A table per rider kind turns a reaction number into an animation, so several reactions may
 * share one. The state's track list must stay in step with the player, so change tracks through
 * the methods here.
 */
#include "game/vehicles/PilotReactions.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by reaction number. CanPlay reads level and mode to settle which reactions may share the
// tracks; SortTracks reads order.
constexpr PilotReactionRule kPilotReactionRules[kPilotReactionCount] = {
    {0, 1, 2},                                              // 0 base pose
    {1, 2, 2},   {1, 2, 2},                                 // 1, 2 lean
    {6, 3, 1},   {6, 3, 1},                                 // 3, 4 hard steering
    {5, 5, 1},   {5, 5, 1},                                 // 5, 6 sliding
    {12, 9, 1},                                             // 7 reversing
    {3, 3, 2},                                              // 8 settling
    {3, 3, 0},                                              // 9 look around
    {3, 2, 0},   {3, 2, 0},   {3, 2, 0},                    // 10 to 12 idle
    {7, 4, 1},                                              // 13 airborne
    {10, 7, 0},  {10, 7, 0},  {10, 7, 0},                   // 14 to 16 big jump
    {8, 4, 1},   {8, 4, 1},   {8, 4, 1},   {8, 4, 1},       // 17 to 20 in the air
    {9, 6, 1},   {9, 6, 1},   {9, 6, 1},   {9, 6, 1},   {9, 6, 1},   {9, 6, 1},   {9, 6, 1},   {9, 6, 1},
    {9, 6, 1},   {9, 6, 1},   {9, 6, 1},   {9, 6, 1},   {9, 6, 1},   {9, 6, 1},   {9, 6, 1},   {9, 6, 1},
    {14, 10, 1}, {16, 10, 1}, {15, 10, 1}, {17, 10, 1},     // 37 to 40
    {6, 3, 1},   {6, 3, 1},                                 // 41, 42 hard steering at top speed
    {4, 3, 1},                                              // 43 bumpy ground
    {4, 3, 2},                                              // 44 top speed
    {14, 9, 0},                                             // 45 landing
    {13, 9, 0},                                             // 46 hit
};

constexpr PilotReactionRule kNoReactionRule = {0, 0, 0};

/// Kinds 0, 1, 6, 9 and 10: the light riders.
void FillLightRiderAnimations(int32_t base, int32_t leanOffset, int32_t (&table)[kPilotReactionCount])
{
    // Reactions without an animation of their own get the base pose's, which Blend recognises and
    // does not start on an upper track.
    std::fill(std::begin(table), std::end(table), base);
    for (int32_t i = 0; i <= 4; ++i)
        table[i] = base + i;
    for (int32_t i : {5, 17, 41})
        table[i] = base + 3;
    for (int32_t i : {6, 18, 42})
        table[i] = base + 4;
    // For kind 0 (base 18, offset 5) reactions 37 to 40 become animations 23 to 26.
    for (int32_t i = 37; i <= 40; ++i)
        table[i] = base + leanOffset + (i - 37);
}

/// Kinds 2 to 5, 7 and 8: the riders with the full set.
void FillFullRiderAnimations(int32_t base, bool sharedSteering, int32_t (&table)[kPilotReactionCount])
{
    for (int32_t i = 0; i <= 6; ++i)
        table[i] = base + i;
    table[7] = base + 8;
    table[8] = base + 10;
    table[9] = base + 9;
    for (int32_t i = 10; i <= 12; ++i)
        table[i] = base + 11 + (i - 10);
    table[13] = base + 7;
    for (int32_t i = 14; i <= 16; ++i)
        table[i] = base + i;
    table[17] = base + 40;
    table[18] = base + 41;
    table[19] = base + 38;
    table[20] = base + 39;
    for (int32_t i : {21, 25, 29, 33})
        table[i] = base;
    for (int32_t i = 22; i <= 24; ++i)
        table[i] = base + 17 + (i - 22);
    for (int32_t i = 26; i <= 28; ++i)
        table[i] = base + 20 + (i - 26);
    for (int32_t i = 30; i <= 32; ++i)
        table[i] = base + 23 + (i - 30);
    for (int32_t i = 34; i <= 45; ++i)
        table[i] = base + 26 + (i - 34);
    // The highest offset in the table. Kinds 2 to 5 take 43 animations each, so kind 2 covers 38
    // to 80 and kind 3 begins at 81.
    table[46] = base + 42;
    // Sliding and top-speed steering reuse the plain steering animations here, and 43 to 45 move
    // down by two: 43 becomes base + 33 instead of base + 35. This overwrites entries set above,
    // so it must come last.
    if (sharedSteering) {
        table[5] = table[41] = base + 3;
        table[6] = table[42] = base + 4;
        for (int32_t i = 43; i <= 45; ++i)
            table[i] = base + 33 + (i - 43);
    }
}

/// w(x) = clamp((|x| − 0.5) × 2, 0, 1).
float PilotReactionWeight(float x)
{
    // Starts from 0 at the 0.5 threshold, so a lean does not jump in: 0.75 gives 0.5, and a steer
    // of 0.95 gives 0.9.
    return std::clamp((std::fabs(x) - 0.5f) * 2.0f, 0.0f, 1.0f);
}

/// The hard-steering rate of the pilot animation kind (others keep theirs).
float PilotSteeringRate(int32_t kind, float rate)
{
    switch (kind) {
    case 2: return 2.0f;
    case 3: return 1.75f;
    case 4: return 1.5f;
    case 5: return 1.75f;
    default: return rate;
    }
}

bool PilotRidesBikeOrQuad(int32_t category)
{
    return category == 1 || category == 3;
}

/// Weight toward target by rate × dt (rate −1: at once), never past it.
float PilotMoveWeight(float weight, float target, float rate, float dt)
{
    if (rate < 0.0f)
        return target;
    // From 0.5 toward 1 at rate 3 and a dt of 0.1 the weight becomes 0.8; the limits keep a long
    // frame from overshooting and swinging back.
    const float step = rate * dt;
    if (weight > target)
        return std::max(target, weight - step);
    return std::min(target, weight + step);
}

} // namespace

const PilotReactionRule& GetPilotReactionRule(int32_t reaction)
{
    if (reaction < 0 || reaction >= kPilotReactionCount)
        return kNoReactionRule;
    return kPilotReactionRules[reaction];
}

void FillPilotReactionAnimations(int32_t kind, int32_t (&table)[kPilotReactionCount])
{
    switch (kind) {
    case 0: FillLightRiderAnimations(18, 5, table); break;
    case 1: FillLightRiderAnimations(28, 5, table); break;
    case 6: FillLightRiderAnimations(306, 9, table); break;
    case 9: FillLightRiderAnimations(320, 9, table); break;
    case 10: FillLightRiderAnimations(292, 9, table); break;
    case 2: FillFullRiderAnimations(38, false, table); break;
    case 3: FillFullRiderAnimations(81, false, table); break;
    case 4: FillFullRiderAnimations(124, false, table); break;
    case 5: FillFullRiderAnimations(167, false, table); break;
    case 7: FillFullRiderAnimations(210, true, table); break;
    case 8: FillFullRiderAnimations(251, true, table); break;
    // An unknown kind leaves the table as the caller filled it.
    default: break;
    }
}

// Resets the record alone: the player is not told and the animation table is kept. The next Blend
// stops leftover weight on the upper tracks and, as track 0 no longer reads 0, starts the base
// pose again.
void PilotReactionState::Reset()
{
    for (int32_t& track : tracks)
        track = kNoTrackReaction;
    takenOver = lastRandom = forced = kNoReaction;
    // -1 marks a forced reaction whose length is not known yet.
    forcedTimeLeft = -1.0f;
    standClock = 0.0f;
    bigJump = highAir = 0;
    // 4 stands for not standing still; RunGroundRules moves on from it.
    standState = 4;
    reactionsOff = 0;
    hipsRotation = Quat();
}

int32_t PilotReactions::AnimationOf(int32_t reaction) const
{
    return reaction >= 0 && reaction < kPilotReactionCount ? state.animations[reaction] : -1;
}

// A reaction counts as playing until its weight has faded out and its track is emptied; the base
// track is left out.
bool PilotReactions::IsPlaying(int32_t reaction) const
{
    return state.tracks[1] == reaction || state.tracks[2] == reaction;
}

// Makes one of count reactions, from first on, the forced one; Apply starts it later. The small
// subtraction keeps a random value of 1 inside the range: with count 3 and first 14, 2.9999 floors
// to 2 and gives 16. A random number is drawn even for a count of 1, so dropping such a call would
// shift the draws after it.
void PilotReactions::PlayRandom(int32_t count, int32_t first, bool allowRepeat)
{
    int32_t id = first + static_cast<int32_t>(std::floor(random() * (static_cast<float>(count) - 0.0001f)));
    // A repeat moves to the next number and wraps: 16 again becomes 14.
    if (!allowRepeat && id == state.lastRandom)
        id = id + 1 > first + count - 1 ? first : id + 1;
    state.forced = state.lastRandom = id;
}

void PilotReactions::PlayOnBase(int32_t reaction)
{
    // Asking again for the running reaction must not restart it. Blend puts reaction 0 back on
    // this track when it next runs.
    if (state.tracks[0] == reaction)
        return;
    player.Start(0, AnimationOf(reaction), 0.1f, 1.0f);
    state.tracks[0] = reaction;
}

void PilotReactions::StartOnTrack(int32_t track, int32_t reaction, float weight)
{
    player.Start(track, AnimationOf(reaction), 0.1f, weight);
    state.tracks[track] = reaction;
}

void PilotReactions::EmptyTrack(int32_t track)
{
    player.Stop(track);
    // The taken-over mark lasts until the fading reaction leaves its track; after that it may be
    // chosen again.
    if (state.tracks[track] == state.takenOver)
        state.takenOver = kNoReaction;
    state.tracks[track] = kNoTrackReaction;
}

// The reaction is started on its new track at full weight, whatever weight it had before.
void PilotReactions::MoveTrack(int32_t from, int32_t to)
{
    const int32_t reaction = state.tracks[from];
    StartOnTrack(to, reaction, 1.0f);
    player.Stop(from);
    // Cleared directly rather than through EmptyTrack, so that a taken-over mark on the moved
    // reaction survives.
    state.tracks[from] = kNoTrackReaction;
}

void PilotReactions::SortTracks()
{
    int32_t top = -1;
    int32_t topOrder = 0;
    for (int32_t t = 0; t < kPilotReactionTracks; ++t) {
        if (state.tracks[t] < 0)
            continue;
        const int32_t order = GetPilotReactionRule(state.tracks[t]).order;
        // Strictly greater, so that of two equal orders the lower track keeps the top place.
        if (top < 0 || order > topOrder) {
            top = t;
            topOrder = order;
        }
    }
    for (int32_t t = 0; t < kPilotReactionTracks; ++t)
        if (state.tracks[t] >= 0)
            player.SetTrackFlag(t, t == top ? 0 : 1);
}

// Decides whether reaction a may join what the other upper track plays, and already makes room for
// it: it can move or empty a track or mark a reaction as taken over, so a caller that gets true
// must start a on onTrack. emptyTrack must be 1 or 2 and be empty.
bool PilotReactions::CanPlay(int32_t a, int32_t emptyTrack, int32_t& onTrack)
{
    const int32_t other = emptyTrack == 1 ? 2 : 1;
    const int32_t c = state.tracks[other];
    if (c < 0) {
        onTrack = 1;
        return true;
    }
    const PilotReactionRule& ra = GetPilotReactionRule(a);
    const PilotReactionRule& rc = GetPilotReactionRule(c);
    if (ra.level < rc.level) {
        // A reaction of lower level gets in only beside one of mode 2, which then sits on track 2:
        // a lean (1) may join top speed (44), but not hard steering (3).
        if (rc.mode != 2)
            return false;
        if (emptyTrack == 2)
            MoveTrack(1, 2);
        onTrack = 1;
        return true;
    }
    switch (ra.mode) {
    case 0:
        // a replaces c on its track.
        EmptyTrack(other);
        onTrack = other;
        return true;
    case 1:
        // c keeps its track, but Blend now treats it as unwanted, so it fades while a comes in;
        // hard steering does this to a lean.
        state.takenOver = c;
        onTrack = emptyTrack;
        return true;
    case 2:
        // A mode 2 reaction takes track 2 itself, so c must be on track 1 first.
        if (emptyTrack == 1) {
            MoveTrack(2, 1);
            onTrack = 2;
        } else {
            onTrack = 2;
        }
        return true;
    default:
        return false;
    }
}

// Brings the tracks one frame closer to the wanted reactions a and b, a having first claim on a
// free track, and returns the forced reaction's remaining time. Weights are moved before new
// reactions start, so a track that fades out here can be filled again in the same call.
float PilotReactions::Blend(int32_t a, int32_t b, float weightA, float weightB, float rateA, float rateB, float dt,
                            bool forcedTimeKnown)
{
    const int32_t baseAnimation = AnimationOf(0);
    const auto usable = [&](int32_t reaction, float weight) {
        // A weight of 0 asks for nothing and a taken-over reaction is on its way out; a track
        // still playing either one fades.
        if (reaction < 0 || reaction >= kNoReaction || reaction == state.takenOver || weight == 0.0f)
            return -1;
        const int32_t animation = AnimationOf(reaction);
        return animation == baseAnimation ? -1 : animation;
    };
    const int32_t animA = usable(a, weightA);
    int32_t animB = usable(b, weightB);
    // Two reactions may share an animation, as 3 and 5 do for light riders; it must not run on
    // both tracks.
    if (animB == animA)
        animB = -1;
    bool changed = false;
    if (state.tracks[0] != 0) {
        state.tracks[0] = 0;
        player.Start(0, baseAnimation, 0.1f, 1.0f);
        changed = true;
    }
    for (int32_t t = 1; t < kPilotReactionTracks; ++t) {
        const int32_t reaction = state.tracks[t];
        const float weight = player.GetWeight(t);
        if (reaction < 0) {
            if (weight > 0.0f)
                player.Stop(t);
            continue;
        }
        const int32_t animation = AnimationOf(reaction);
        // Compared by animation, not by number: where 3 and 5 share one, a slide carries on the
        // track that hard steering started.
        if (animA >= 0 && animation == animA) {
            player.SetWeight(t, PilotMoveWeight(weight, weightA, rateA, dt));
        } else if (animB >= 0 && animation == animB) {
            player.SetWeight(t, PilotMoveWeight(weight, weightB, rateB, dt));
        } else {
            // Unwanted reactions lose 1.5 a second, so full weight is gone after about 0.67 s.
            const float faded = std::max(0.0f, weight - 1.5f * dt);
            player.SetWeight(t, faded);
            if (faded <= 0.0f) {
                EmptyTrack(t);
                changed = true;
            }
        }
    }
    float result = state.forcedTimeLeft;
    // The forced reaction may already be on a track, and then no start below would report its
    // length; -1 tells that it still has to be asked for.
    if (!forcedTimeKnown && state.forced != kNoReaction) {
        for (int32_t t = 1; t < kPilotReactionTracks; ++t)
            if (state.tracks[t] == state.forced)
                result = state.forcedTimeLeft == -1.0f ? player.GetLength(AnimationOf(state.forced)) : state.forcedTimeLeft;
    }
    const auto playing = [&](int32_t animation) {
        for (int32_t t = 1; t < kPilotReactionTracks; ++t)
            if (state.tracks[t] >= 0 && AnimationOf(state.tracks[t]) == animation)
                return true;
        return false;
    };
    for (int32_t t = 1; t < kPilotReactionTracks; ++t) {
        if (state.tracks[t] >= 0)
            continue;
        int32_t reaction = -1;
        float rate = 0.0f;
        if (animA >= 0 && !playing(animA)) {
            reaction = a;
            rate = rateA;
        } else if (animB >= 0 && !playing(animB)) {
            reaction = b;
            rate = rateB;
        }
        int32_t onTrack = t;
        if (reaction < 0 || !CanPlay(reaction, t, onTrack))
            continue;
        // A negative rate shows the reaction at full weight at once; otherwise it starts at 0 and
        // the next frame's call raises it.
        StartOnTrack(onTrack, reaction, rate < 0.0f ? 1.0f : 0.0f);
        changed = true;
        if (reaction == state.forced)
            result = player.GetLength(AnimationOf(reaction));
    }
    if (changed)
        SortTracks();
    return result;
}

// Candidates take the slots in call order, and one that finds no free slot is dropped, so the
// order of the rules is their priority.
void PilotReactions::AddCandidate(int32_t id, float weight, float rate)
{
    if (weight <= 0.0f)
        return;
    for (Candidate& slot : candidates) {
        if (slot.id != kNoReaction)
            continue;
        slot = Candidate{id, weight, rate};
        return;
    }
}

PilotReactionOutcome PilotReactions::Update(const PilotReactionInputs& in)
{
    PilotReactionOutcome out;
    candidates[0] = candidates[1] = Candidate{};
    float rate = 3.0f;
    float forcedRate = 3.0f;
    out.upright = in.category == 3;
    // Apply still runs in these early exits, so that fades and the forced time go on without new
    // candidates.
    if (in.levelState != 0) {
        Apply(forcedRate, in.dt);
        return out;
    }
    if (in.missionState == 3 || in.missionState == 4) {
        PlayRandom(1, 8, true);
        state.standClock = 0.0f;
        state.standState = 4;
        out.upright = false;
        Apply(forcedRate, in.dt);
        return out;
    }
    if (in.missionState == 6 || in.missionState == 7) {
        state.bigJump = state.highAir = 0;
        state.standState = 4;
        Apply(forcedRate, in.dt);
        return out;
    }
    // Here Apply is skipped as well, so the tracks and the forced time stand still for the frame.
    if (!in.hasMover)
        return out;
    // Moving off ends the standing sequence and releases its forced reaction, so an idle does not
    // run on into the ride.
    if (state.standState != 4 && in.speed > 1.0f) {
        state.forced = kNoReaction;
        state.standClock = 0.0f;
        state.standState = 4;
    }
    if (in.airborneClock > 0.1f) {
        out.upright = false;
        // bigJump closes this branch until it is cleared again, so one flight picks one jump
        // reaction and counts once; highAir is left for the landing.
        if (in.height > 0.8f && state.bigJump == 0) {
            state.highAir = 1;
            if (in.height > 2.0f && in.verticalSpeed > 8.0f && in.animKind != 3 && in.category != 6) {
                PlayRandom(3, 14, false);
                state.bigJump = 1;
                forcedRate = 5.0f;
                out.countJump = in.playerVehicle && PilotRidesBikeOrQuad(in.category);
            } else {
                if (in.lean < -0.5f)
                    AddCandidate(20, PilotReactionWeight(in.lean), rate);
                else if (in.lean > 0.5f)
                    AddCandidate(19, PilotReactionWeight(in.lean), rate);
                if (in.steer < -0.5f)
                    AddCandidate(17, PilotReactionWeight(in.steer), 4.0f);
                else if (in.steer > 0.5f)
                    AddCandidate(18, PilotReactionWeight(in.steer), 4.0f);
                // Neither lean nor steer passed its threshold, so the plain airborne reaction
                // takes over from a forced one.
                if (candidates[0].id == kNoReaction) {
                    state.forced = kNoReaction;
                    AddCandidate(13, std::clamp(2.0f * in.height, 0.0f, 1.0f), 4.0f);
                }
            }
        }
    } else {
        RunGroundRules(in, rate, forcedRate, out);
    }
    Apply(forcedRate, in.dt);
    return out;
}

// Tries landing, shock and standing in that order for a forced reaction, then collects candidates.
// Reversing and rough ground are added before sliding, and sliding before top speed, leaning and
// steering, so the later ones drop out when the slots are taken.
void PilotReactions::RunGroundRules(const PilotReactionInputs& in, float& rate, float& forcedRate,
                                    PilotReactionOutcome& out)
{
    // Taken before the rules below can force something: most standing steps wait for the previous
    // reaction to finish.
    const bool noneForced = state.forced == kNoReaction;
    // Clearing highAir makes the landing play once per high flight.
    if (state.highAir != 0) {
        PlayRandom(1, 45, true);
        forcedRate = -1.0f;
        state.highAir = state.bigJump = 0;
    } else if (in.shock > 4.0f) {
        PlayRandom(1, 46, true);
        forcedRate = -1.0f;
        state.bigJump = 0;
    } else if (in.speed <= 1.0f) {
        // Standing goes from 4 to 0 (settling), 1 (look around) and 2 (idles), with 3 as a short
        // settling when the player touches the pedals. After 5 s in state 0 bikes and quads go on
        // to 1; other vehicles stay and repeat the settling.
        switch (state.standState) {
        case 0:
            if (state.standClock >= 5.0f && PilotRidesBikeOrQuad(in.category)) {
                if (noneForced) {
                    forcedRate = -1.0f;
                    state.standState = 1;
                    PlayRandom(1, 9, true);
                }
            } else {
                forcedRate = 1.0f;
                state.standClock += in.dt;
                if (noneForced)
                    PlayRandom(1, 8, true);
            }
            break;
        case 1:
            forcedRate = -1.0f;
            if (noneForced) {
                state.standState = 2;
                PlayRandom(1, 10, true);
            }
            break;
        case 2:
            if (in.playerVehicle && in.pedals) {
                forcedRate = 1.0f;
                state.standState = 3;
                PlayRandom(1, 8, true);
                state.standClock = 0.0f;
            } else {
                forcedRate = -1.0f;
                if (noneForced)
                    PlayRandom(3, 10, false);
            }
            break;
        case 3:
            if (in.playerVehicle && !in.pedals) {
                state.standState = 0;
                state.standClock = 0.0f;
            } else if (state.standClock > 0.5f) {
                state.forced = kNoReaction;
                state.forcedTimeLeft = -1.0f;
                state.standState = 0;
                state.standClock = 0.0f;
            } else {
                forcedRate = 1.0f;
                if (noneForced)
                    PlayRandom(1, 8, true);
                state.standClock += in.dt;
            }
            break;
        default:
            forcedRate = 1.0f;
            state.standState = 0;
            PlayRandom(1, 8, true);
            break;
        }
    } else {
        state.standClock = 0.0f;
        if (in.reverseGear) {
            state.forced = kNoReaction;
            AddCandidate(7, 1.0f, 4.0f);
            out.upright = in.category != 1;
        }
        // Full weight needs both a roughness of 0.02 and a speed of 25; a roughness of 0.01 at
        // speed 10 gives 0.5 × 0.4 = 0.2.
        if (in.airborneClock < 0.1f)
            AddCandidate(43, std::min(50.0f * in.roughness, 1.0f) * std::min(0.04f * in.speed, 1.0f), 3.0f);
    }

    // While hard steering is still on a track, a slide comes in at a third of the usual rate. The
    // steering rules below use this rate too, unless the rider kind sets its own.
    rate = IsPlaying(3) || IsPlaying(4) ? 1.0f : 3.0f;
    if (in.enoughWheelContact) {
        // A slide needs sideways motion opposite in sign to the steering, and waits until the
        // other slide has left its track.
        if (in.localVelocity.x > 0.2f && in.steer < -0.5f && !IsPlaying(6)) {
            AddCandidate(5, 1.0f, rate);
            out.upright = true;
        } else if (in.localVelocity.x < -0.2f && in.steer > 0.5f && !IsPlaying(5)) {
            AddCandidate(6, 1.0f, rate);
            out.upright = true;
        }
    }
    // P618 is in shown km/h: back to true metres per second.
    const float topSpeed = in.topSpeed * 0.8695652f * 0.2777778f;
    // A shown 207 km/h is 180 true, or 50 m/s, so near holds from 42.5 m/s on. The first test
    // keeps a top speed of 0 out of the division.
    const bool near = topSpeed > 0.0f && std::clamp(in.speed / topSpeed, 0.0f, 1.0f) >= 0.85f;
    // While the standing sequence runs, the lean adds reaction 0, which Blend filters out as the
    // base pose: the slot is used but nothing is shown.
    if (in.lean > 0.5f || (near && !IsPlaying(43))) {
        if (near)
            AddCandidate(44, 1.0f, 3.0f);
        else
            AddCandidate(state.standState == 4 ? 1 : 0, PilotReactionWeight(in.lean), 3.0f);
    }
    // Hard steering that is still playing skips this block, so the rules below can renew it
    // instead of being cut off by the return.
    if (near && !IsPlaying(43) && !IsPlaying(4) && !IsPlaying(3)) {
        rate = PilotSteeringRate(in.animKind, rate);
        if (state.standState == 4 && !in.enoughWheelContact) {
            if (in.steer < -0.95f) {
                AddCandidate(41, 1.0f, rate);
                out.upright = false;
            } else if (in.steer > 0.95f) {
                AddCandidate(42, 1.0f, rate);
                out.upright = false;
            }
        }
        return;
    }
    // Leaning back must not mix with the landing reaction while that is forced.
    if (in.lean < -0.5f && state.forced != 45)
        AddCandidate(state.standState == 4 ? 2 : 0, PilotReactionWeight(in.lean), 3.0f);
    rate = PilotSteeringRate(in.animKind, rate);
    // Bikes and quads add the steering reactions only outside the standing sequence; other
    // vehicles add them during it too.
    if (!PilotRidesBikeOrQuad(in.category) || state.standState == 4) {
        if (in.steer < -0.95f)
            AddCandidate(3, PilotReactionWeight(in.steer), rate);
        else if (in.steer > 0.95f)
            AddCandidate(4, PilotReactionWeight(in.steer), rate);
    }
}

// Hands Blend two reactions out of up to three. With one forced, the heavier candidate joins it,
// the first on equal weights; the candidate goes ahead of the forced one only if it is the first
// of two, otherwise behind.
void PilotReactions::Apply(float forcedRate, float dt)
{
    const bool known = state.forcedTimeLeft > 0.0f;
    float result;
    if (state.forced == kNoReaction) {
        result = Blend(candidates[0].id, candidates[1].id, candidates[0].weight, candidates[1].weight,
                       candidates[0].rate, candidates[1].rate, dt, known);
    } else {
        const bool both = candidates[1].id != kNoReaction;
        const Candidate& pick = both && candidates[1].weight > candidates[0].weight ? candidates[1] : candidates[0];
        if (both && &pick == &candidates[0])
            result = Blend(pick.id, state.forced, pick.weight, 1.0f, pick.rate, forcedRate, dt, known);
        else
            result = Blend(state.forced, pick.id, 1.0f, pick.weight, forcedRate, pick.rate, dt, known);
    }
    state.forcedTimeLeft = result;
    if (state.forcedTimeLeft > 0.0f) {
        // The forced mark ends here, not the animation: with 0.05 s left and a dt of 0.1 it is
        // released now, and later calls fade its track unless a candidate wants it.
        if (state.forcedTimeLeft <= dt) {
            state.forced = kNoReaction;
            state.forcedTimeLeft = -1.0f;
        } else {
            state.forcedTimeLeft -= dt;
        }
    }
}
