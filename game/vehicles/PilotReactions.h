#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// Reaction ids 0 to 46 of the pilot figure; 47 is none.
constexpr int32_t kPilotReactionCount = 47;
constexpr int32_t kNoReaction = 47;
constexpr int32_t kNoTrackReaction = -1;
constexpr int32_t kPilotReactionTracks = 3;

/// Who may take a track (level, mode) and which track is on top (order).
struct PilotReactionRule {
    int32_t level;
    int32_t order;
    int32_t mode;
};
const PilotReactionRule& GetPilotReactionRule(int32_t reaction);

/// The reaction animation table of a pilot animation kind (0 to 10): one animation id of the
/// pilot's bank per reaction. A kind outside 0 to 10 leaves the table as it is.
void FillPilotReactionAnimations(int32_t kind, int32_t (&table)[kPilotReactionCount]);

/// The pilot's blend player as the reactions drive it: track 0 the base pose, tracks 1 and 2
/// the reactions. Animation ids index the pilot's animation bank.
class PilotTrackPlayer {
public:
    virtual ~PilotTrackPlayer() = default;
    /// Starts the animation on the track with that blend time and weight; an id the bank does
    /// not have starts nothing.
    virtual void Start(int32_t track, int32_t animation, float blend, float weight) = 0;
    virtual float GetWeight(int32_t track) const = 0;
    virtual void SetWeight(int32_t track, float weight) = 0;
    virtual void Stop(int32_t track) = 0;
    virtual void SetTrackFlag(int32_t track, uint16_t flag) = 0;
    virtual void StopAll() = 0;
    /// The animation's length in seconds; 0 when the bank does not have it.
    virtual float GetLength(int32_t animation) const = 0;
};

/// The reaction state that the vehicle's display agent keeps for its pilot.
struct PilotReactionState {
    int32_t tracks[kPilotReactionTracks] = {kNoTrackReaction, kNoTrackReaction, kNoTrackReaction};
    int32_t takenOver = kNoReaction;
    int32_t lastRandom = kNoReaction;
    int32_t forced = kNoReaction;
    /// Seconds left of the forced reaction; -1 while not yet measured.
    float forcedTimeLeft = -1.0f;
    float standClock = 0.0f;
    uint8_t bigJump = 0;
    uint8_t highAir = 0;
    /// 0 settling, 1 look, 2 idle, 3 about to leave, 4 moving.
    int32_t standState = 4;
    uint8_t reactionsOff = 0;
    Quat hipsRotation;
    int32_t animations[kPilotReactionCount] = {};

    /// Everything but the animation table back to its reset value.
    void Reset();
};

/// What one reaction step reads of the vehicle.
struct PilotReactionInputs {
    float dt = 0.0f;
    /// The velocity in the vehicle's frame, its length and its vertical part.
    Vec3f localVelocity;
    float speed = 0.0f;
    float verticalSpeed = 0.0f;
    /// Seconds since any wheel's suspension was last compressed.
    float airborneClock = 0.0f;
    float steer = 0.0f;
    float lean = 0.0f;
    int32_t category = -1;
    int32_t animKind = -1;
    float height = 0.0f;
    bool hasMover = true;
    int32_t levelState = 0;
    int32_t missionState = 0;
    bool playerVehicle = false;
    /// Accelerator or brake pressed.
    bool pedals = false;
    bool reverseGear = false;
    /// Mean ground roughness under the wheels.
    float roughness = 0.0f;
    bool enoughWheelContact = true;
    /// The horizontal size of the mover's shock record (which the caller then clears).
    float shock = 0.0f;
    /// Entry 618 of the parameter block: the top speed in shown km/h.
    float topSpeed = 0.0f;
};

/// What the step leaves for the vehicle: the upright lean and the jump counter.
struct PilotReactionOutcome {
    bool upright = false;
    bool countJump = false;
};

/// The pilot's reactions: each frame they are chosen from the driving situation and blended in
/// and out on the blend player's tracks. The random source gives floats in [0, 1). Main thread.
class PilotReactions {
public:
    using RandomSource = float (*)();

    PilotReactions(PilotReactionState& state, PilotTrackPlayer& player, RandomSource random)
        : state(state), player(player), random(random)
    {
    }

    /// The rules of one frame, then the blend (the pilot rides; reactions are on).
    PilotReactionOutcome Update(const PilotReactionInputs& in);
    /// id = first + floor(random × (count − 0.0001)); without repeats the last random id is
    /// replaced by the next one (wrapping). The id becomes the forced reaction.
    void PlayRandom(int32_t count, int32_t first, bool allowRepeat);
    /// The reaction's animation on track 0 (blend 0.1, weight 1); nothing when it is there already.
    void PlayOnBase(int32_t reaction);
    /// Blends A and B toward their weights at their rates (-1: at once); the forced reaction's
    /// time left (its animation's length when it starts or is not yet measured).
    float Blend(int32_t a, int32_t b, float weightA, float weightB, float rateA, float rateB, float dt,
                bool forcedTimeKnown);
    /// Whether reaction a may start on the empty track (1 or 2); the track it goes to.
    bool CanPlay(int32_t a, int32_t emptyTrack, int32_t& onTrack);
    void MoveTrack(int32_t from, int32_t to);
    void SortTracks();
    /// Track 1 or 2 plays the reaction.
    bool IsPlaying(int32_t reaction) const;

private:
    struct Candidate {
        int32_t id = kNoReaction;
        float weight = 0.0f;
        float rate = 0.0f;
    };
    void AddCandidate(int32_t id, float weight, float rate);
    int32_t AnimationOf(int32_t reaction) const;
    void StartOnTrack(int32_t track, int32_t reaction, float weight);
    void EmptyTrack(int32_t track);
    void RunGroundRules(const PilotReactionInputs& in, float& rate, float& forcedRate, PilotReactionOutcome& out);
    void Apply(float forcedRate, float dt);

    PilotReactionState& state;
    PilotTrackPlayer& player;
    RandomSource random;
    Candidate candidates[2];
};
