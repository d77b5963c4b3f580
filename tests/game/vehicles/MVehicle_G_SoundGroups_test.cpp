/*
 * Checks which sounds a vehicle plays for its tyres, water, wind, collisions, splashes, gravel and
 * suspension, and how loud. The fixture tests write the state of the vehicle and its mover by
 * hand, run the update of one sound group and read the target volumes of the channels; volumes and
 * tracks follow when the channels themselves are updated, as UpdateSounds does. Channels must be
 * armed first, which the base fixture does. Channel numbers and sound numbers differ: channel 63
 * plays sound 66. Some targets, timers and mix values outlast an update, so tests that repeat a
 * case put them back by hand.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/MovingAgent_Z.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/SurfaceSoundTable.h"
#include "tests/game/vehicles/VehicleSoundFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

constexpr int32_t kTarmac = 0;
constexpr int32_t kFlatRock = 5;
constexpr int32_t kBigStones = 8;
constexpr int32_t kFlatSand = 9;
constexpr int32_t kSoftSnow = 17;

/// The sound fixture's vehicle with four wheels, armed, standing on one surface, and a mover (no
/// contacts: its tyres slide only while the vehicle counts as braking fully, which a drowned
/// mover does, by entry 633 at speeds of 2 and more).
class SoundGroupTest : public VehicleSoundTest {
protected:
    // The classes are registered before Make asks for them by name. The vehicle reaches the mover
    // in two hops, from physicsNode to the holder and from there to its move, so both links must
    // be set. Arming comes before any test because it gives the channels the sound numbers the
    // tests look them up by.
    SoundGroupTest()
    {
        classes->RegisterClass("Agent_Z", "MovingAgent_Z", &Construct<MovingAgent_Z>);
        classes->RegisterClass("BaseObject_Z", "IT_Dyn_VehicleMove_G", &Construct<IT_Dyn_VehicleMove_G>);
        auto& holder = classes.Make<MovingAgent_Z>("MovingAgent_Z", "PHYSICS");
        mover = &classes.Make<IT_Dyn_VehicleMove_G>("IT_Dyn_VehicleMove_G", "MOVER");
        holder.SetMove(mover->GetHandle());
        vehicle.physicsNode = holder.GetHandle();
        vehicle.wheelCount = 4;
        vehicle.ArmSoundChannels();
        StandOn(kTarmac);
    }
    // Gives every wheel its whole share on one surface. The old shares are cleared first, or an
    // earlier surface would still count. The compression of 0.1 puts the wheels on the ground: at
    // 0 they hang in the air and make no rolling sound.
    void StandOn(int32_t kind)
    {
        for (auto& shares : vehicle.wheelSurfaceShares) {
            std::fill(std::begin(shares), std::end(shares), 0.0f);
            shares[kind] = 1.0f;
        }
        std::fill(std::begin(vehicle.wheelCompression), std::end(vehicle.wheelCompression), 0.1f);
    }
    float Target(int32_t sound) { return Channel(sound).targetVolume; }
    /// The sounds of a group's channels whose target is above 0, with their targets.
    std::map<int32_t, float> Sounding(int32_t firstChannel, int32_t lastChannel)
    {
        // The range is in channel numbers while the keys of the result are sound numbers. Two
        // channels with the same sound would share one entry, and the later channel would win.
        std::map<int32_t, float> out;
        for (int32_t c = firstChannel; c <= lastChannel; ++c)
            if (vehicle.soundChannels[c].targetVolume > 0.0f)
                out[vehicle.soundChannels[c].soundIndex] = vehicle.soundChannels[c].targetVolume;
        return out;
    }

    IT_Dyn_VehicleMove_G* mover = nullptr;
};

TEST(SurfaceSounds, TheDominantSurfaceIsTheFirstLargestPositiveShare)
{
    float shares[kSurfaceKinds] = {};
    EXPECT_EQ(DominantSurfaceKind(shares), -1) << "no positive share, no surface";
    // Kinds 3 and 7 tie at 0.4 and the lower index wins; kind 12 then takes over with a strictly
    // larger share. A negative share counts for nothing.
    shares[3] = 0.4f;
    shares[7] = 0.4f;
    shares[1] = -2.0f;
    EXPECT_EQ(DominantSurfaceKind(shares), 3);
    shares[12] = 0.5f;
    EXPECT_EQ(DominantSurfaceKind(shares), 12);
}

TEST_F(SoundGroupTest, SlidingWheelsDriftBySurfaceButAWheelInWaterNeverDrifts)
{
    vehicle.params[633] = 0.4f;
    vehicle.velocity = {0.0f, 0.0f, 10.0f};
    mover->record.drowned = 1;
    StandOn(kFlatRock);
    // A depth of 0.05 already counts as standing in water, which takes this wheel out of the drift
    // although it slides like the others.
    vehicle.wheelWaterDepth[1] = 0.05f;
    parameters.values[2221] = 0.5f;
    vehicle.UpdateDriftSounds(0.5f);
    // Three sliding wheels of four, each sliding by 0.4: drift 19 at 0.3 times the level.
    EXPECT_FLOAT_EQ(Target(19), 0.15f);
    EXPECT_EQ(Sounding(12, 28).size(), 1u);
    // Three wheels at 0.4 x 0.6 make 0.72. The level of 0.5 passed to the update does not scale
    // the gravel, only the sound.
    EXPECT_FLOAT_EQ(vehicle.slideGravel, 3 * 0.4f * 0.6f) << "flat rock throws gravel at 0.6";
    EXPECT_FLOAT_EQ(mixer.mix.e[7], 1.0f - 0.3f * 0.5f) << "the drifts duck the mix";

    std::fill(std::begin(vehicle.wheelWaterDepth), std::end(vehicle.wheelWaterDepth), 0.1f);
    // Put back by hand, since UpdateGravelSounds, which sets it to 0 after use, does not run in
    // this test. Otherwise the 0.72 from above could be mistaken for new gravel.
    vehicle.slideGravel = 0.0f;
    vehicle.UpdateDriftSounds(0.5f);
    EXPECT_TRUE(Sounding(12, 28).empty());
    EXPECT_FLOAT_EQ(vehicle.slideGravel, 0.0f);
    EXPECT_FLOAT_EQ(mixer.mix.e[7], 1.0f);
}

TEST_F(SoundGroupTest, ADriftRisesInPitchWithSpeedUpToItsSurfacesCap)
{
    vehicle.params[633] = 0.4f;
    vehicle.params[634] = 2.0f;
    mover->record.drowned = 1;
    parameters.values[2210] = 1.1f;
    parameters.values[2212] = 2.0f;
    struct Case {
        int32_t surface;
        float speed;
        int32_t sound;
        float pitch;
    };
    // The rises of the four wheels add up before the caps apply. Tarmac at 7 gives 4 x 0.25 = 1,
    // cut to 0.1. Big stones at 3 give 4 x 0.05 = 0.2, which stays; at 30 they give 4 x 1.4 = 5.6,
    // cut to 1 by the surface and then to a pitch of 1.3 by the limit for all drifts.
    const Case cases[] = {
        {kTarmac, 2.0f, 14, 1.0f},      // no faster than the offset: no rise
        {kTarmac, 7.0f, 14, 1.1f},      // (7 - 2) / 20 a wheel, capped at 1.1 - 1 in all
        {kBigStones, 3.0f, 22, 1.2f},   // (3 - 2) / 20 a wheel, under its cap of 1
        {kBigStones, 30.0f, 22, 1.3f},  // the cap 2.0 - 1 lets it rise, but no drift tops 1.3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        StandOn(c.surface);
        vehicle.velocity = {0.0f, 0.0f, c.speed};
        vehicle.UpdateDriftSounds(1.0f);
        EXPECT_NEAR(Channel(c.sound).pitch, c.pitch, 1e-5f);
        // All four wheels slide by 0.4 and give 0.4, where three of four gave 0.3 in the test
        // before: the volume is the mean over the wheels. Speed changes the pitch and not the
        // volume.
        EXPECT_NEAR(Target(c.sound), 0.4f, 1e-6f);
    }
}

TEST_F(SoundGroupTest, RollingWheelsSoundTheirSurfaceOrTheWaterBySpeed)
{
    struct Case {
        const char* name;
        int32_t surface;
        float speed;
        int32_t wheelsInWater;
        std::map<int32_t, float> sounds;
    };
    // Each surface is weighted by its share of the wheels, then split between a slow and a fast
    // sound. On tarmac the split runs from 4 to 40: at 11 the fast sound has (11 - 4) / 36 = 7/36,
    // at 22 it has half, and at 50 all. Water is split evenly at 11 and wholly fast at 20. At 2
    // the total is only half, so a vehicle coming to rest fades out.
    const Case cases[] = {
        {"four wheels in water at 20", kTarmac, 20.0f, 4, {{37, 1.0f}}},
        {"two wheels in water at 11",
         kTarmac,
         11.0f,
         2,
         {{36, 0.25f}, {37, 0.25f}, {44, 0.5f * 29.0f / 36.0f}, {45, 0.5f * 7.0f / 36.0f}}},
        {"tarmac at 2", kTarmac, 2.0f, 0, {{44, 0.5f}}},
        {"tarmac at 22", kTarmac, 22.0f, 0, {{44, 0.5f}, {45, 0.5f}}},
        {"tarmac at 50", kTarmac, 50.0f, 0, {{45, 1.0f}}},
        {"soft snow", kSoftSnow, 10.0f, 0, {}},
        {"big stones at 2", kBigStones, 2.0f, 0, {{41, 0.5f}}},
        {"big stones at 30", kBigStones, 30.0f, 0, {{41, 1.0f}}},
        {"flat sand at 50", kFlatSand, 50.0f, 0, {{41, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandOn(c.surface);
        std::fill(std::begin(vehicle.wheelWaterDepth), std::end(vehicle.wheelWaterDepth), 0.0f);
        for (int32_t i = 0; i < c.wheelsInWater; ++i)
            vehicle.wheelWaterDepth[i] = 0.3f;
        // The velocity points sideways here and forward in other tests: the rolling sounds go by
        // its length, not its direction.
        vehicle.velocity = {c.speed, 0.0f, 0.0f};
        vehicle.UpdateRollingSounds(1.0f);
        std::map<int32_t, float> surfaces = Sounding(29, 60);
        // The sizes are compared first because the lookup below adds a missing sound as 0.
        // Together the two checks allow no sound beyond the expected ones.
        ASSERT_EQ(surfaces.size(), c.sounds.size());
        for (const auto& [sound, volume] : c.sounds)
            EXPECT_NEAR(surfaces[sound], volume, 1e-5f) << "sound " << sound;
    }
}

TEST_F(SoundGroupTest, FourWheelsInWaterAt20PlayOnlyTheFastWaterSound)
{
    std::fill(std::begin(vehicle.wheelWaterDepth), std::end(vehicle.wheelWaterDepth), 0.3f);
    vehicle.velocity = {0.0f, 0.0f, 20.0f};
    vehicle.params[633] = 0.4f;
    mover->record.drowned = 1;    // every tyre slides
    // The full update is needed here, since tracks are counted and not just targets. One second at
    // a fade of 1 a second brings the volume all the way to 1.
    vehicle.UpdateSounds(1.0f);   // the rolling channels rise by 1 a second
    ASSERT_EQ(sounds.CountTracksOf(samples[37]), 1);
    EXPECT_EQ(sounds.CountTracksOf(samples[36]), 0);
    // Searches all tracks because the test does not depend on which one the sound manager picked.
    for (int t = 0; t < SoundManager_Z::kTrackCount; ++t)
        if (sounds.Track(t).inUse != 0 && sounds.Track(t).sound == samples[37]) {
            EXPECT_FLOAT_EQ(sounds.Track(t).ownVolume, 1.0f);
        }
    for (int32_t sound = 14; sound <= 30; ++sound)
        EXPECT_EQ(sounds.CountTracksOf(samples[sound]), 0) << "sliding in water is no drift";
}

TEST_F(SoundGroupTest, WindFollowsTheSpeedAndTheWhineTheEngine)
{
    vehicle.params[649] = 0.5f;
    vehicle.engineRpmNorm = 0.8f;
    vehicle.velocity = {0.0f, 0.0f, 14.0f};
    // Wheels off the ground keep the rolling group silent, while the wind and the whine, which
    // need no contact, go on.
    std::fill(std::begin(vehicle.wheelCompression), std::end(vehicle.wheelCompression), 0.0f);
    vehicle.UpdateRollingSounds(0.5f);
    EXPECT_FLOAT_EQ(Target(64), 0.4f * 0.5f);
    // The whine's volume carries the level already; the channel's target takes it again.
    EXPECT_FLOAT_EQ(Target(65), 0.5f * 0.8f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(Channel(65).pitch, 1.4f);
    EXPECT_TRUE(Sounding(29, 60).empty()) << "wheels in the air roll on nothing";
}

/// Hits of the sizes 1 to 10 and 10 to 20 are small and medium; the previous frame's hit sounds
/// when this frame's is weaker.
class ImpactSoundTest : public SoundGroupTest {
protected:
    // The entries 2150 and 2151 are the upper sizes of a small and a medium hit. Entry 2002 scales
    // the vertical hit, 4 x 0.05 = 0.2, and 2220 is the value the mix drops to while a hit sounds.
    ImpactSoundTest()
    {
        parameters.values[2001] = 0.5f;
        parameters.values[2002] = 0.05f;
        parameters.values[2003] = 1000.0f;
        parameters.values[2150] = 10.0f;
        parameters.values[2151] = 20.0f;
        parameters.values[2220] = 0.3f;
    }
    /// One frame of dt whose step recorded the hit (none: the zero vector).
    void Frame(float dt, const Vec3f& hit = Vec3f())
    {
        mover->record.impactFirst = Vec4f(hit, 0.0f);
        mover->record.largestImpulse = hit.Length();
        vehicle.UpdateImpactSounds(dt, 1.0f);
    }
    /// Every impact channel's target back to 0.
    void Silence()
    {
        for (int32_t c = 63; c <= 72; ++c)
            vehicle.soundChannels[c].targetVolume = 0.0f;
        mixer.mix.e[2] = 1.0f;
        services.vibrations.clear();
    }
};

TEST_F(ImpactSoundTest, AHorizontalHitSoundsByItsSizeAndDirection)
{
    // Vibrations come only with damage; the test below leaves this at its default and expects
    // none.
    mover->record.collisionDamage = 0.1f;
    struct Case {
        float size;
        int32_t frontSound;
        int32_t sideSound;
        const char* vibration;
        int32_t mode;
    };
    // The size picks the samples and not the volume. The front sound has a step for each size,
    // while the side sound is 69 for both small and medium hits.
    const Case cases[] = {
        {5.0f, 66, 69, "IMPACT_SMALL", 1},
        {15.0f, 67, 69, "IMPACT_MEDIUM", 2},
        {25.0f, 68, 70, "IMPACT_HIGH", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vibration);
        Silence();
        // From ahead and to the left, 3 : 4, slightly from below.
        Frame(1.0f, Vec3f(0.6f, 0.1f, 0.8f) * c.size);
        EXPECT_TRUE(Sounding(63, 72).empty()) << "the hit may still grow";
        EXPECT_EQ(mover->record.largestImpulse, 0.0f) << "the step's impact record is read and cleared";
        // A frame without a hit is weaker than the last one, which shows that the hit has peaked
        // and lets it sound.
        Frame(1.0f);
        const std::map<int32_t, float> sounding = Sounding(63, 72);
        ASSERT_EQ(sounding.size(), 2u);
        // The volumes are the parts of the horizontal direction, 0.8 ahead and 0.6 to the side.
        // The small vertical part must stay out of the length: dividing by the full 1.005 would
        // give 0.796.
        EXPECT_NEAR(sounding.at(c.frontSound), 0.8f, 1e-5f);
        EXPECT_NEAR(sounding.at(c.sideSound), 0.6f, 1e-5f);
        EXPECT_FLOAT_EQ(mixer.mix.e[2], 0.3f);
        ASSERT_EQ(services.vibrations.size(), 1u);
        EXPECT_EQ(services.vibrations[0].effect, NameKeyOf(c.vibration));
        EXPECT_EQ(services.vibrations[0].mode, c.mode);
    }
}

TEST_F(ImpactSoundTest, AHorizontalHitSoundsAtMostOnceAQuarterSecondAVerticalOneAlways)
{
    // Each hit needs a second, empty frame to sound. The two sounds are (apart - 0.02) + 0.01
    // seconds apart, so 0.2 and 0.3 mean 0.19 and 0.29, on either side of a quarter second. The
    // opening frame of one second makes sure that the wait from an earlier pair is over.
    const auto hitTwice = [this](const Vec3f& hit, float apart) {
        Silence();
        Frame(1.0f, hit);
        Frame(0.01f);
        const bool first = !Sounding(63, 72).empty();
        Silence();
        Frame(apart - 0.02f, hit);
        Frame(0.01f);
        return std::make_pair(first, !Sounding(63, 72).empty());
    };
    const Vec3f side(5.0f, 0.0f, 0.0f);
    EXPECT_EQ(hitTwice(side, 0.2f), std::make_pair(true, false));
    EXPECT_EQ(hitTwice(side, 0.3f), std::make_pair(true, true));
    // The vertical part of 4 outweighs the sideways 1, so this counts as a vertical hit and
    // repeats after only 0.04 seconds.
    const Vec3f below(1.0f, 4.0f, 0.0f);
    EXPECT_EQ(hitTwice(below, 0.05f), std::make_pair(true, true));
    EXPECT_FLOAT_EQ(Target(72), 0.2f) << "4 x 0.05";
    EXPECT_FLOAT_EQ(mixer.mix.e[2], 0.3f);
    EXPECT_TRUE(services.vibrations.empty()) << "no damage, no vibration";
}

TEST_F(ImpactSoundTest, AHitIsTurnedIntoTheVehiclesFrame)
{
    // Turned a quarter about up: a hit along world x comes from ahead.
    mover->state.orientation = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), 1.5707964f);
    // The small hit of 5 must come out wholly as the front sound 66. Read in the world's frame, it
    // would be the side sound 69.
    Frame(1.0f, Vec3f(5.0f, 0.0f, 0.0f));
    Frame(1.0f);
    EXPECT_NEAR(Target(66), 1.0f, 1e-5f);
    EXPECT_NEAR(Target(69), 0.0f, 1e-5f);
}

TEST_F(ImpactSoundTest, ASplashSoundsOnceUntilEveryWheelHasLeftTheWater)
{
    parameters.values[2154] = -2.0f;
    parameters.values[2155] = 3.0f;
    parameters.values[2156] = 0.2f;
    vehicle.velocity = {0.0f, -4.0f, 4.0f};
    mover->state.velocity = Vec4f(vehicle.velocity, 0.0f);
    const auto splashes = [this](float depth0, float depth1) {
        // Clears the last splash's target, so that a value above 0 can only come from this frame.
        Channel(75).targetVolume = 0.0f;
        vehicle.wheelWaterDepth[0] = depth0;
        vehicle.wheelWaterDepth[1] = depth1;
        Frame(0.1f);
        return Target(75) > 0.0f;
    };
    EXPECT_FALSE(splashes(0.1f, 0.0f)) << "not deep enough";
    EXPECT_TRUE(splashes(0.3f, 0.0f));
    // The flag is 1 once a splash has sounded and blocks the next one; it returns to 0 when no
    // wheel is in the water any more. A depth of 0.02 still counts as in the water, 0.005 does
    // not.
    EXPECT_EQ(vehicle.splashArmed, 1);
    EXPECT_FALSE(splashes(0.3f, 0.0f));
    EXPECT_FALSE(splashes(0.0f, 0.02f)) << "one wheel still in the water";
    EXPECT_EQ(vehicle.splashArmed, 1);
    EXPECT_FALSE(splashes(0.0f, 0.005f)) << "out of the water: the splash re-arms";
    EXPECT_EQ(vehicle.splashArmed, 0);
    EXPECT_TRUE(splashes(0.3f, 0.3f));
    // Only the mover's velocity changes, not the vehicle's, so the fall speed must come from the
    // mover: -1 does not pass the limit of -2. The flag is cleared below so that it cannot be what
    // blocks the splash.
    mover->state.velocity = Vec4f(0.0f, -1.0f, 4.0f, 0.0f);
    vehicle.splashArmed = 0;
    EXPECT_FALSE(splashes(0.3f, 0.3f)) << "not falling fast enough";
}

TEST_F(SoundGroupTest, GravelHitsComeAsTheSlidesGravelAddsUpOnAFreeChannel)
{
    parameters.values[2152] = 0.5f;
    // Arming has already taken the threshold from the tuning entry, so a changed entry has no
    // effect here and the field is set directly.
    vehicle.gravelThreshold = 0.5f;
    const auto frame = [this] {
        // Each frame adds 2 / 4 wheels x 0.5 s = 0.25. The sum is 0.25, then 0.5, which only
        // equals the threshold, then 0.75, which exceeds it: one hit sounds and the sum returns to
        // 0.
        vehicle.slideGravel = 2.0f;   // half a unit a wheel
        vehicle.UpdateGravelSounds(0.5f, 0.8f);
        EXPECT_EQ(vehicle.slideGravel, 0.0f) << "the slides' gravel is the frame's";
        return Sounding(88, 95);
    };
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(frame().empty()) << "0.5 does not yet exceed the interval";
    const std::map<int32_t, float> hit = frame();
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_FLOAT_EQ(hit.begin()->second, 0.4f);
    EXPECT_EQ(vehicle.gravelAccumulator, 0.0f);

    // Every gravel channel busy: no hit, and the gravel keeps adding up.
    const Handle_Z bank = vehicle.GetSoundBankObject();
    for (int32_t c = 88; c <= 95; ++c) {
        SoundChannel& channel = vehicle.soundChannels[c];
        channel.SelectSound(sounds, bank, true);
        channel.SetTargetVolume(1.0f);
        channel.Update(sounds, 0.1f);
        // The channel goes on playing while its target is 0, so Sounding would list it only if a
        // new hit had taken it.
        channel.targetVolume = 0.0f;
        ASSERT_TRUE(channel.IsPlaying(sounds));
    }
    vehicle.gravelAccumulator = 1.0f;
    EXPECT_TRUE(frame().empty());
    // 1 + 0.25: the sum is over the threshold but is kept, so the hit is put off and not lost.
    EXPECT_FLOAT_EQ(vehicle.gravelAccumulator, 1.25f);
}

/// Suspension knocks at a knock gain of 1 over a threshold of 0.5 units a second.
class AbsorberSoundTest : public SoundGroupTest {
protected:
    // The wheels start at rest, with timers of 2 seconds, more than the one second that must pass
    // between knocks of a wheel. Entry 667, the compression speed that shakes the pad, is set out
    // of reach so that these tests hear knocks only.
    AbsorberSoundTest()
    {
        vehicle.params[650] = 0.5f;
        vehicle.params[651] = 1.0f;
        vehicle.params[667] = 100.0f;
        parameters.values[2011] = 1.0f;
        std::fill(std::begin(vehicle.wheelCompression), std::end(vehicle.wheelCompression), 0.0f);
        std::fill(std::begin(vehicle.absorberTimer), std::end(vehicle.absorberTimer), 2.0f);
    }
    /// One frame of 0.1 s in which the wheels' compressions move to the given ones.
    void Compress(const float (&to)[4], float level = 1.0f)
    {
        // The old compression is saved before it is overwritten; their difference over 0.1 s is
        // the speed, so a step of 0.1 means 1 a second.
        for (int32_t i = 0; i < 4; ++i) {
            vehicle.wheelPrevCompression[i] = vehicle.wheelCompression[i];
            vehicle.wheelCompression[i] = to[i];
        }
        vehicle.UpdateAbsorberSounds(0.1f, level);
    }
    float Knock(int32_t wheel) { return vehicle.soundChannels[73 + wheel].targetVolume; }
    float AllKnock() { return vehicle.soundChannels[79].targetVolume; }
};

TEST_F(AbsorberSoundTest, AWheelKnocksOnceItsCompressionHasPassedItsPeak)
{
    Compress({0.1f, 0.0f, 0.0f, 0.0f});      // rising at 1 a second
    EXPECT_EQ(Knock(0), 0.0f);
    Compress({0.15f, 0.0f, 0.0f, 0.0f});     // slower: the peak was 1 a second
    // (1 - 0.5) over four wheels, times 4.
    EXPECT_FLOAT_EQ(Knock(0), 0.5f);
    EXPECT_EQ(vehicle.absorberTimer[0], 0.0f);
    EXPECT_FLOAT_EQ(AllKnock(), 1.0f) << "one knock of 0.5 is more than 0.25";

    vehicle.soundChannels[73].targetVolume = 0.0f;
    // The speed rises to 3.5 and drops to 0.5, so the peak is passed again, but only 0.2 seconds
    // after the last knock. The target was cleared above to make a new knock visible.
    Compress({0.5f, 0.0f, 0.0f, 0.0f});
    Compress({0.55f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Knock(0), 0.0f) << "a wheel knocks at most once a second";
}

TEST_F(AbsorberSoundTest, TheWholeSuspensionKnocksOnlyWithAKnockThisFrameAndEnoughOfThem)
{
    vehicle.params[651] = 0.1f;
    // Wheels 0 and 1 knock at 0.05 (4 x 0.1 x 0.5 / 4): 0.1 in all.
    Compress({0.1f, 0.1f, 0.0f, 0.0f});
    Compress({0.12f, 0.12f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(Knock(0), 0.05f);
    EXPECT_EQ(AllKnock(), 0.0f);
    // Still sounding, the earlier knocks add up over 0.25, but nothing knocked this frame.
    vehicle.soundChannels[75].targetVolume = 0.3f;
    Compress({0.12f, 0.12f, 0.0f, 0.0f});
    EXPECT_EQ(AllKnock(), 0.0f);
    // Wheel 3 knocks now, at the level 0.6: 0.05 + 0.05 + 0.3 + 0.03.
    Compress({0.12f, 0.12f, 0.0f, 0.1f});
    // The speed of wheel 3 drops from 1 to 0.2, so it knocks at 4 x 0.1 x 0.5 / 4 x 0.6 = 0.03.
    // The sum is 0.43, over the limit of 0.25.
    Compress({0.12f, 0.12f, 0.0f, 0.12f}, 0.6f);
    EXPECT_FLOAT_EQ(Knock(3), 0.03f);
    // The common knock plays at the level itself, 0.6, and not at the sum of 0.43 that set it off.
    EXPECT_FLOAT_EQ(AllKnock(), 0.6f);
}

TEST_F(AbsorberSoundTest, FastCompressionsShakeThePadByWheel)
{
    vehicle.params[667] = 2.0f;
    vehicle.params[668] = 0.5f;
    // The size of the speed counts, not its sign: 3 and -3 pass the limit of 2, and 1 does not.
    // The effect names count wheels from 1, and the strength of 0.5 is divided by the four wheels.
    Compress({0.3f, -0.3f, 0.1f, 0.0f});   // 3, -3 and 1 a second
    ASSERT_EQ(services.vibrations.size(), 2u);
    EXPECT_EQ(services.vibrations[0].effect, NameKeyOf("ABSORBER_1"));
    EXPECT_EQ(services.vibrations[1].effect, NameKeyOf("ABSORBER_2"));
    EXPECT_FLOAT_EQ(services.vibrations[1].strength, 0.5f / 4.0f);
    EXPECT_EQ(services.vibrations[0].mode, 1);

    services.vibrations.clear();
    // With no time passed there is no speed to compute. Taking it as 0 would look like a peak just
    // passed at 3 and would set off a knock.
    vehicle.UpdateAbsorberSounds(0.0f, 1.0f);
    EXPECT_EQ(vehicle.absorberPrevSpeed[0], 3.0f) << "a frame of no time keeps the last speed";
    EXPECT_EQ(Knock(0), 0.0f);
}

} // namespace
