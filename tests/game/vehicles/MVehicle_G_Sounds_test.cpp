/*
 * Checks the engine's sound from its tuning to the tracks, along with arming, the switches, the
 * backfire and the debug display. UpdateSounds arms the channels on its first call; the engine
 * speed and load then give each layer a target volume and pitch through curves spread over the
 * speed range. The backfire tests call UpdateBackfire directly and therefore arm by hand. Two
 * switches are global and not part of a vehicle, the debug flags and the suspension of vehicle
 * sounds, so the tests that change them set them back.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/render/Renderer_Z.h"
#include "tests/game/vehicles/VehicleSoundFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

/// A model whose engine layers sit at 1000 rpm steps over a sound range from 1000 to 7000 rpm.
class EngineSoundTest : public VehicleSoundTest {
protected:
    EngineSoundTest()
    {
        // Layer i has its reference speed at 1000 x (i + 1). Pitches are ratios of these speeds,
        // so even steps make the expected numbers easy to work out.
        for (int32_t i = 0; i < 7; ++i)
            vehicle.params[635 + i] = 1000.0f * static_cast<float>(i + 1);
        vehicle.params[643] = 0.9f;
        vehicle.params[648] = 0.9f;
        vehicle.params[323] = 7000.0f;
        vehicle.params[324] = 1000.0f;
        parameters.values[2008] = 1000.0f;
        parameters.values[2009] = 0.5f;
        parameters.values[2152] = 0.4f;
    }
    /// The target volumes of sounds 2..7 and 9..13.
    std::vector<float> EngineTargets()
    {
        // The index in the result is the channel number. Channel 6 has no sound but keeps its
        // place, so that layer i stays at i off load and at 6 + i on load.
        std::vector<float> out;
        for (int32_t c = 0; c < 12; ++c)
            out.push_back(vehicle.soundChannels[c].targetVolume);
        return out;
    }
};

TEST_F(EngineSoundTest, ArmingGivesEveryChannelItsSoundAndFadeRates)
{
    vehicle.UpdateSounds(0.0f);
    ASSERT_EQ(vehicle.soundsArmed, 1);
    struct Case {
        int32_t channel;
        int32_t sound;
        float fadeIn;
        float fadeOut;
    };
    // A rate of -1 makes the volume take its target at once, as the engine and the bangs do; the
    // others move by the rate each second. Sound numbers do not simply follow channel numbers:
    // channel 83 has sound 97 and channel 84 has sound 91, so a sound's channel has to be searched
    // for.
    const Case cases[] = {
        {0, 2, -1, -1},   {5, 7, -1, -1},     {6, -1, -1, -1},  {7, 9, -1, -1},    {11, 13, -1, -1},
        {12, 14, 1, 1},   {28, 30, 1, 1},     {29, 32, 1, 2},   {62, 65, 1, 0.3f}, {63, 66, 10, 3},
        {68, 71, 10, 2.5f}, {72, 75, 10, 3},  {79, 90, 100, 0.5f}, {80, 94, -1, -1}, {83, 97, -1, -1},
        {84, 91, -1, -1}, {86, 93, -1, -1},   {87, 98, -1, -1}, {88, 76, -1, -1},  {95, 83, -1, -1},
        // Without a body skeleton no wheel has a bone: the suspension channels keep no sound.
        {73, -1, 10, 0}, {78, -1, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        const SoundChannel& channel = vehicle.soundChannels[c.channel];
        EXPECT_EQ(channel.soundIndex, c.sound);
        EXPECT_FLOAT_EQ(channel.fadeInRate, c.fadeIn);
        EXPECT_FLOAT_EQ(channel.fadeOutRate, c.fadeOut);
    }
    EXPECT_EQ(vehicle.FindSoundChannel(93), &vehicle.soundChannels[86]);
    // No channel has sound 8, and the search answers with null, which a caller must expect.
    EXPECT_EQ(vehicle.FindSoundChannel(8), nullptr);
    EXPECT_EQ(vehicle.absorberKeys[6], NameKeyOf("ABSORBER_7"));
    EXPECT_EQ(vehicle.impactTimer, 1000.0f);
    EXPECT_FLOAT_EQ(vehicle.gravelThreshold, 0.4f);
    EXPECT_EQ(body->userFloat0, 50.0f);
    EXPECT_EQ(body->userFloat1, 350.0f);
}

TEST_F(EngineSoundTest, NothingArmsOrSoundsWithoutABank)
{
    MVehicle_G bare;
    // Without a bank the update leaves the vehicle unarmed and starts no sound, rather than arming
    // channels that have nothing to play.
    bare.UpdateSounds(0.1f);
    EXPECT_EQ(bare.soundsArmed, 0);
    EXPECT_TRUE(sounds.plays.empty());
}

TEST_F(EngineSoundTest, EveryCurvePointsVolumesAddUpToTheTotalEngineVolume)
{
    vehicle.BuildEngineCurves();
    EXPECT_FLOAT_EQ(vehicle.engineCurves[0].volume[0], 0.9f) << "point 0 lies in no other layer's band";
    EXPECT_FLOAT_EQ(vehicle.engineCurves[0].pitch[0], 1.0f);
    // The idle layer's pitch climbs from 1 toward 2000 / 1000 = 2 over its 15 points, so point 5
    // has 1 + 5/15.
    EXPECT_FLOAT_EQ(vehicle.engineCurves[0].pitch[5], 1.0f + 1.0f / 3.0f);
    for (int32_t p = 0; p < MVehicle_G::kCurvePoints; ++p) {
        float sum = 0.0f;
        for (const MVehicle_G::EngineCurve& curve : vehicle.engineCurves)
            sum += curve.volume[p];
        SCOPED_TRACE(p);
        // A point where no layer sounds has nothing to scale to the total and is left out of the
        // check.
        if (sum > 0.0f) {
            EXPECT_NEAR(sum, 0.9f, 1e-5f);
        }
    }
    // Layer 1 spans the points 2 to 32 or 33; at its centre it plays at its own pitch, toward its top end
    // at nearly its upper neighbour's ratio (3000 / 2000).
    EXPECT_NEAR(vehicle.engineCurves[1].pitch[18], 1.0f, 0.07f);
    EXPECT_NEAR(vehicle.engineCurves[1].pitch[32], 1.455f, 0.03f);
    EXPECT_EQ(vehicle.engineCurves[1].volume[40], 0.0f);
    // A model whose reference speeds are 0 gets flat pitches rather than numbers that are not.
    vehicle.params[636] = 0.0f;
    // Entry 636 is the reference speed of layer 1 and a divisor of its pitch ratios. The curves do
    // not follow a changed entry by themselves and must be built again.
    vehicle.BuildEngineCurves();
    for (const MVehicle_G::EngineCurve& curve : vehicle.engineCurves)
        for (float pitch : curve.pitch)
            ASSERT_TRUE(std::isfinite(pitch));
}

TEST_F(EngineSoundTest, TheEngineSpeedResponseAndTheCurveLookupFollowTheirShapes)
{
    struct Response {
        float a;
        float c;
        float x;
        float expected;
    };
    // With both entries at 0 the speed passes through unchanged. The first one lifts the middle of
    // the range, 0.5 to 2/3; a value of 3 in the second lowers it, 0.5 to 0.25. In the last row
    // the top of the range stays at 1, even with both set.
    const Response responses[] = {
        {1.0f, 0.0f, 0.5f, 2.0f / 3.0f}, {0.0f, 1.0f, 0.5f, 0.5f}, {0.0f, 3.0f, 0.5f, 0.25f}, {0.0f, 0.0f, 0.3f, 0.3f},
        {2.0f, 3.0f, 1.0f, 1.0f},
    };
    for (const Response& r : responses) {
        vehicle.params[646] = r.a;
        vehicle.params[647] = r.c;
        EXPECT_NEAR(vehicle.MapEngineSpeed(r.x), r.expected, 1e-6f) << r.a << " " << r.c << " " << r.x;
    }
    float ramp[MVehicle_G::kCurvePoints];
    // Each point holds its own index, so the lookup returns the place it read: 0.255 x 100 = 25.5,
    // halfway between the points 25 and 26. Past the last point it stays at 99, while below 0 it
    // runs on to -1 and does not stop at point 0.
    std::iota(std::begin(ramp), std::end(ramp), 0.0f);
    const std::pair<float, float> lookups[] = {{0.255f, 25.5f}, {0.0f, 0.0f}, {0.985f, 98.5f},
                                               {0.995f, 99.0f}, {1.5f, 99.0f}, {-0.01f, -1.0f}};
    for (const auto& [x, expected] : lookups)
        EXPECT_NEAR(MVehicle_G::EngineCurveAt(ramp, x), expected, 1e-3f) << x;
}

TEST(EngineSoundSpeed, TheEngineVolumeFallsWithSpeedToItsFloorOfThreeQuarters)
{
    // The factor is 1 - speed / 35 down to 0.75: 3.5 gives 0.9, and the floor is reached at 8.75.
    const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {3.5f, 0.9f}, {8.75f, 0.75f}, {26.25f, 0.75f}, {40.0f, 0.75f}};
    for (const auto& [speed, factor] : cases)
        EXPECT_NEAR(EngineSoundSpeedFactor(speed), factor, 1e-6f) << speed;
}

TEST_F(EngineSoundTest, AtTheBottomOfTheRangeOnlyTheIdleLayerSoundsAndOthersHearItAtFourFifths)
{
    struct Case {
        uint8_t player;
        float idle;
    };
    // 0.9 is the total engine volume, and 0.9 x 0.8 = 0.72 is what remains of it for a vehicle
    // that is not the player's.
    for (const Case c : {Case{1, 0.9f}, Case{0, 0.72f}}) {
        SCOPED_TRACE(c.player);
        vehicle.isPlayerVehicle = c.player;
        vehicle.engineSpeed = 1000.0f;
        // Neither of the mix's resting states would show who wrote it, so the test starts from
        // 0.5: the player's vehicle puts it back to 1 and another vehicle leaves it alone.
        mixer.mix.e[2] = 0.5f;
        vehicle.UpdateSounds(0.05f);
        const std::vector<float> targets = EngineTargets();
        EXPECT_NEAR(targets[0], c.idle, 1e-5f);
        for (size_t i = 1; i < targets.size(); ++i)
            EXPECT_EQ(targets[i], 0.0f) << "channel " << i;
        // The volume equals its target after only 0.05 s, because the engine channels do not fade.
        EXPECT_NEAR(vehicle.soundChannels[0].volume, c.idle, 1e-5f);
        EXPECT_TRUE(vehicle.soundChannels[0].IsPlaying(sounds));
        // Only the player's vehicle asks for ducking and runs the other groups.
        EXPECT_EQ(mixer.mix.e[2], c.player != 0 ? 1.0f : 0.5f);
    }
}

TEST_F(EngineSoundTest, InsideABandTheOffLoadAndOnLoadChannelsShareTheLayerByTheSmoothedLoad)
{
    vehicle.engineLoad = 0.3f;
    for (float speed : {2500.0f, 3900.0f, 5200.0f}) {
        SCOPED_TRACE(speed);
        vehicle.engineSpeed = speed;
        vehicle.UpdateSounds(0.05f);
        // This is 0.825, so the on-load channel takes 82.5 % of its layer and the off-load channel
        // the rest.
        const float load = 0.3f * 1.1f / 0.4f;
        EXPECT_FLOAT_EQ(vehicle.smoothedLoad, load);
        const std::vector<float> targets = EngineTargets();
        // The idle layer has no on-load channel, so it enters the total alone and the loop starts
        // at layer 1.
        float total = targets[0];
        int layersSounding = 0;
        for (int32_t i = 1; i < MVehicle_G::kEngineLayers; ++i) {
            const float off = targets[i];
            const float on = targets[6 + i];
            total += off + on;
            if (off + on > 0.0f) {
                ++layersSounding;
                EXPECT_NEAR(on / (off + on), load, 1e-4f) << "layer " << i;
                // The two channels of a layer sound together and must keep the same pitch, or the
                // blend would be heard as two engines.
                EXPECT_FLOAT_EQ(vehicle.soundChannels[i].pitch, vehicle.soundChannels[6 + i].pitch);
            }
        }
        EXPECT_GE(layersSounding, 1);
        EXPECT_NEAR(total, 0.9f, 1e-4f) << "the layers crossfade at the total engine volume";
    }
}

TEST_F(EngineSoundTest, TheSwitchesStopTheirGroupsAndASilencedGameSoundsNothing)
{
    vehicle.engineSpeed = 1000.0f;
    vehicle.UpdateSounds(0.05f);
    ASSERT_TRUE(vehicle.soundChannels[0].IsPlaying(sounds));
    gGameDebugFlags.soundLayers[0] = 0;
    vehicle.UpdateSounds(0.05f);
    EXPECT_FALSE(vehicle.soundChannels[0].IsPlaying(sounds));
    EXPECT_EQ(vehicle.soundChannels[0].volume, 0.0f);

    // The flag is global: left at 0 it would mute the engine in the tests that run after this one.
    gGameDebugFlags.soundLayers[0] = 1;
    services.silenced = true;
    vehicle.UpdateSounds(0.05f);
    // The one start counted is from the first update; a silenced game adds none. The next update
    // starts the idle layer again, which makes two.
    EXPECT_EQ(sounds.plays.size(), 1u);
    services.silenced = false;
    vehicle.UpdateSounds(0.05f);
    EXPECT_EQ(sounds.plays.size(), 2u);
}

TEST_F(EngineSoundTest, StoppingSilencesEveryChannelAndReleasingDisarmsThem)
{
    vehicle.engineSpeed = 1000.0f;
    vehicle.UpdateSounds(0.05f);
    SuspendVehicleSounds(true);
    EXPECT_TRUE(AreVehicleSoundsSuspended());
    // The suspension holds for all vehicles. It is lifted before going on, since the updates below
    // expect sound.
    SuspendVehicleSounds(false);
    vehicle.StopSounds();
    EXPECT_FALSE(vehicle.soundChannels[0].IsPlaying(sounds));
    // Stopping keeps the channels armed, so the next update plays again without setting them up.
    // Releasing also disarms them and leaves no track of the idle sample behind.
    EXPECT_EQ(vehicle.soundsArmed, 1);
    vehicle.UpdateSounds(0.05f);
    ASSERT_TRUE(vehicle.soundChannels[0].IsPlaying(sounds));
    vehicle.ReleaseSounds();
    EXPECT_EQ(vehicle.soundsArmed, 0);
    EXPECT_EQ(sounds.CountTracksOf(samples[2]), 0);
}

/// The backfire's tuning: at most load 0.2, from a third of the range, a deceleration below -2000
/// rpm a second, every 0.5 s at least.
class BackfireTest : public EngineSoundTest {
protected:
    BackfireTest()
    {
        vehicle.params[652] = 0.2f;
        vehicle.params[653] = 0.3f;
        vehicle.params[645] = -2000.0f;
        vehicle.params[644] = 0.5f;
        // The tests call UpdateBackfire alone, without the full update that would otherwise arm
        // the channels.
        vehicle.ArmSoundChannels();
    }
    /// One backfire update of 0.1 s in which the engine falls from 5000 by drop rpm.
    void Decelerate(float drop, float load = 0.0f)
    {
        // Both speeds are set on every call, so the result does not depend on an earlier update.
        // Over 0.1 s the acceleration is ten times the drop: 400 rpm gives -4000 rpm a second.
        vehicle.engineLoad = load;
        vehicle.prevEngineSpeed = 5000.0f;
        vehicle.engineSpeed = 5000.0f - drop;
        vehicle.UpdateBackfire(0.1f, 0.8f);
    }
    float BangTargets() const
    {
        // Adds up all four bang channels because the test does not fix which of them takes the
        // bang.
        float sum = 0.0f;
        for (int32_t c = 80; c < 84; ++c)
            sum += vehicle.soundChannels[c].targetVolume;
        return sum;
    }
};

TEST_F(BackfireTest, ABangNeedsLowLoadARevvingEngineAFastDropAndTheCooldownSpent)
{
    struct Case {
        const char* name;
        float drop;
        float load;
        float cooldown;
        bool bangs;
    };
    // Each of the other rows breaks one condition. A drop of 150 is -1500 a second and does not
    // reach -2000. A cooldown of 0.2 still has 0.1 left after the step. A drop of 3500 leaves the
    // engine at 1500, below 1000 + 6000 / 3 = 3000.
    const Case cases[] = {
        {"all hold", 400.0f, 0.1f, 0.0f, true},
        {"load above the limit", 400.0f, 0.3f, 0.0f, false},
        {"a drop too slow", 150.0f, 0.0f, 0.0f, false},
        {"the cooldown not spent", 400.0f, 0.0f, 0.2f, false},
        {"the engine below the range's third", 3500.0f, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vehicle is shared by all rows, so the targets, vibrations, level and cooldown of the
        // row before are cleared first.
        for (int32_t ch = 80; ch < 84; ++ch)
            vehicle.soundChannels[ch].targetVolume = 0.0f;
        services.vibrations.clear();
        vehicle.backfireLevel = 0.0f;
        vehicle.backfireCooldown = c.cooldown;
        Decelerate(c.drop, c.load);
        EXPECT_FLOAT_EQ(vehicle.engineAccel, -c.drop * 10.0f);
        if (!c.bangs) {
            EXPECT_EQ(BangTargets(), 0.0f);
            EXPECT_EQ(vehicle.backfireLevel, 0.0f);
            EXPECT_TRUE(services.vibrations.empty());
            continue;
        }
        // Strength (-4000 + 2000) / -2000 = 1, at the level 0.8.
        EXPECT_FLOAT_EQ(BangTargets(), 0.8f);
        EXPECT_EQ(vehicle.backfireLevel, 1.0f);
        // The new wait varies between the tuned 0.5 s and one and a half times that, so only its
        // bounds are checked.
        EXPECT_GE(vehicle.backfireCooldown, 0.5f);
        EXPECT_LE(vehicle.backfireCooldown, 0.75f);
        ASSERT_EQ(services.vibrations.size(), 1u);
        EXPECT_EQ(services.vibrations[0].effect, NameKeyOf("CLUTCH"));
        EXPECT_EQ(services.vibrations[0].mode, 1);
        EXPECT_EQ(services.vibrations[0].strength, 1.0f);
    }
}

TEST_F(BackfireTest, WhenEveryBangChannelStaysBusyNothingPlaysButTheCooldownRestarts)
{
    // Marks the samples as looping, so that the channels started below stay busy throughout the
    // test.
    sounds.looping.assign(std::begin(samples), std::end(samples));
    for (int32_t ch = 80; ch < 84; ++ch) {
        SoundChannel& channel = vehicle.soundChannels[ch];
        channel.SelectSound(sounds, vehicle.GetSoundBankObject(), true);
        channel.SetTargetVolume(0.1f);
        channel.Update(sounds, 0.1f);
        ASSERT_TRUE(channel.IsPlaying(sounds));
    }
    vehicle.backfireLevel = 0.5f;
    vehicle.backfireCooldown = -1.0f;
    Decelerate(400.0f);
    // Still the 4 x 0.1 set above: no busy channel was taken over for the bang.
    EXPECT_FLOAT_EQ(BangTargets(), 0.4f);
    // Down by 0.2 in 0.1 s, a decay of 2 a second; a bang would have set it to 1.
    EXPECT_FLOAT_EQ(vehicle.backfireLevel, 0.3f) << "it only decays";
    EXPECT_GE(vehicle.backfireCooldown, 0.5f);
    EXPECT_TRUE(services.vibrations.empty());
}

TEST_F(BackfireTest, AStepOfNoTimeKeepsTheLastEngineAcceleration)
{
    // The full load keeps this drop from banging, so the call only records an acceleration of
    // -4000.
    Decelerate(400.0f, 1.0f);
    vehicle.engineSpeed = 9000.0f;
    vehicle.UpdateBackfire(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(vehicle.engineAccel, -4000.0f);
    // The speed is remembered even when no time passes, so the next acceleration is measured from
    // 9000 and not from the older value.
    EXPECT_EQ(vehicle.prevEngineSpeed, 9000.0f);
}

} // namespace

namespace {

/// Writes down the screen shapes drawn: strings with their place and colour, rectangles, lines.
class ScreenRecorder : public Renderer_Z {
public:
    struct Text {
        std::string text;
        Vec2f at;
        Float4 colour;
    };
    struct Line {
        Vec2f from;
        Vec2f to;
        Float4 colour;
    };
    void DrawString(const Vec2f& position, const char* text, const Float4& colour, float, float, int32_t) override
    {
        texts.push_back({text, position, colour});
    }
    void DrawRect2D(const Vec2f& topLeft, const Vec2f& bottomRight, const Vec2f&, const Vec2f&, const Float4&,
                    const Float4&, float, int32_t) override
    {
        rects.emplace_back(topLeft, bottomRight);
    }
    void DrawLine2D(const Vec2f& from, const Vec2f& to, const Float4& colour, float) override
    {
        lines.push_back({from, to, colour});
    }
    // Returns the first string with exactly this text, or null if none was drawn. The pointer
    // leads into the vector, so it must not be kept across another DrawString.
    const Text* Find(const std::string& text) const
    {
        for (const Text& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    std::vector<Text> texts;
    std::vector<std::pair<Vec2f, Vec2f>> rects;
    std::vector<Line> lines;
};

TEST_F(EngineSoundTest, TheDebugDisplayShowsTheBarsTheChannelsTheCurvesAndTheMarkers)
{
    ScreenRecorder screen;
    // The display works in fractions of the screen, so this size fixes the expected pixels: a bar
    // of 0.08 x 500 is 40 high.
    screen.Init(1000, 500);
    vehicle.engineSpeed = 4000.0f;
    // Arms the channels and fills the curves; drawn before this, the channels would have no
    // samples and no labels.
    vehicle.UpdateSounds(0.05f);
    vehicle.DrawSoundDebug(screen);
    struct Label {
        const char* text;
        float x;
        float y;
    };
    // Labels stand under their bars (0.08 of the height tall).
    for (const Label& l : {Label{"LOAD", 10.0f, 300.0f}, Label{"RPM", 40.0f, 300.0f}, Label{"BRK", 40.0f, 225.0f},
                           Label{"12", 100.0f, 5.0f}, Label{"13", 122.0f, 5.0f}, Label{"0", 100.0f, 300.0f},
                           Label{"7", 122.0f, 350.0f}, Label{"80", 800.0f, 275.0f}, Label{"95", 954.0f, 140.0f}}) {
        const ScreenRecorder::Text* text = screen.Find(l.text);
        ASSERT_NE(text, nullptr) << l.text;
        EXPECT_NEAR(text->at.x, l.x, 0.5f) << l.text;
        // The table gives the top of each bar; its label stands 40 lower for the bar plus a gap of
        // 2.
        EXPECT_NEAR(text->at.y, l.y + 40.0f + 2.0f, 0.5f) << l.text;
    }
    // The bangs are picked with the restart flag, the slides without.
    EXPECT_EQ(screen.Find("80")->colour, (Float4{1.0f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(screen.Find("12")->colour, (Float4{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(screen.Find("73"), nullptr) << "an unarmed channel has no sample and no label";
    EXPECT_EQ(screen.Find("6"), nullptr);
    // The idle layer's curves in dark red, the markers from the bottom to a fifth of the height.
    int idleSegments = 0;
    int markers = 0;
    for (const ScreenRecorder::Line& line : screen.lines) {
        // Curve segments are told apart by colour. Lines that begin at the bottom edge, 500, are
        // left out because the markers start there.
        idleSegments += line.colour == Float4{0.5f, 0.0f, 0.0f, 1.0f} && line.from.y != 500.0f ? 1 : 0;
        markers += line.from.x == line.to.x && line.from.y == 500.0f && line.to.y == 100.0f ? 1 : 0;
    }
    EXPECT_EQ(idleSegments, 2 * 14) << "a volume and a pitch segment for each idle point after the first";
    EXPECT_EQ(markers, 3);
}

TEST_F(EngineSoundTest, AChannelsBarsNeedABankAndWithoutASampleShowOneFullBar)
{
    ScreenRecorder screen;
    screen.Init(1000, 500);
    SoundChannel channel;
    // Without a bank nothing is drawn, not even the frame.
    channel.DrawDebug(screen, 4, 0.1f, 0.1f);
    EXPECT_TRUE(screen.rects.empty());
    // The bank has no sample for this number, so the channel knows its bank and still has nothing
    // to play.
    channel.soundIndex = 99;
    channel.SelectSound(sounds, vehicle.GetSoundBankObject(), false);
    ASSERT_FALSE(channel.sample);
    channel.DrawDebug(screen, 4, 0.1f, 0.1f);
    EXPECT_TRUE(screen.texts.empty());
    ASSERT_EQ(screen.rects.size(), 2u) << "the frame and a full bar";
    // The second rectangle is the bar. It fills the whole height, from 0.1 x 500 = 50 to 50 + 40 =
    // 90.
    EXPECT_FLOAT_EQ(screen.rects[1].first.y, 50.0f);
    EXPECT_FLOAT_EQ(screen.rects[1].second.y, 90.0f);
}

} // namespace
