/*
 * Draws a generated world on the null renderer and reads back the frame log, draw lists, packets
 * and statistics. Items enter through the thread context's draw queue; a frame updates the world
 * and then draws it layer by layer, and the tests count what was entered, visible and recorded.
 * The later tests follow the time of day and the weather through the main context's light record
 * into light objects, sun point and fog parameters. The fixture installs its renderer and buffer
 * pools in the global data before the world is made, and restores the global time afterwards.
 */
#include "tests/worldgen/terrain/GenWorldFixture.h"
#include "tests/worldgen/terrain/TestPrimitive.h"

#include "engine/render/DrawContext.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/PrimitiveBuffersPool_Z.h"
#include "engine/render/WorldLayer.h"
#include "tests/support/ScopedSlot.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldDaylight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace {

/// A generated world drawn on the null device by a camera at (0, 10, 0) looking along +z; draw
/// items are made by queued draw commands, as the decor makes them.
class GenWorldDrawTest : public GenWorldTest {
protected:
    GenWorldDrawTest()
    {
        renderer.Init(640, 480);
        renderer.SetSplitType(1);
        Mat4x4 camera = Mat4x4::Identity();
        camera.SetTranslation({0.0f, 10.0f, 0.0f});
        BuildFrustum(view, camera, 1.0f, 1.0f, 1.1f, 1.1f, 1.0f, 5000.0f, -1.0f);
        context->view = &view;
        context->cameraPosition = {0.0f, 10.0f, 0.0f, 1.0f};
        context->viewport = &renderer.GetViewport(0);
    }
    ~GenWorldDrawTest() override { gData.totalTime = savedTime; }

    // Posts the create (which shows) and a show of a primitive of the layer at (x, y, z) and
    // applies them.
    uint16_t QueueItem(WorldLayer layer, float x, float y, float z, float radius = 5.0f)
    {
        DrawCommandQueue& queue = world.ThreadContext().DrawQueue();
        TestPrimitive primitive(static_cast<uint16_t>(layer), x, y, z, radius);
        // The slot from PostCreate names the item in the queue; SlotItem turns it into the item's
        // index in the store, which is what callers get. The lookup waits for ConsumeDrawCommands
        // because that call applies the create.
        const uint16_t slot = queue.PostCreate(*primitive);
        {
            // NewCommand is called with the queue's lock held, and the block gives it up before
            // ConsumeDrawCommands, so that call is free to take the lock itself.
            std::lock_guard<std::mutex> hold(queue.Lock());
            queue.NewCommand(DrawCommandQueue::Kind::Show, slot);
        }
        queue.ConsumeDrawCommands();
        return queue.SlotItem(slot);
    }

    void Frame()
    {
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
        world.Update(*context);
        world.Draw(*context, nullptr);
    }

    // A negative packetType matches any type, so the default counts each entry with the event. The
    // log's last frame is read, so call this after Frame.
    int CountEvents(RenderEvent event, int packetType = -1) const
    {
        int count = 0;
        for (const RenderLogEntry& e : renderer.GetLog().LastFrame()->entries)
            if (e.event == event && (packetType < 0 || e.packetType == packetType))
                ++count;
        return count;
    }

    // Gives the state numbers, held in ints[1] of the Record entries, in the order they were
    // logged, so one comparison checks both the layer order and the number of draws.
    std::vector<int32_t> RecordKinds() const
    {
        std::vector<int32_t> kinds;
        for (const RenderLogEntry& e : renderer.GetLog().LastFrame()->entries)
            if (e.event == RenderEvent::Record)
                kinds.push_back(e.ints[1]);
        return kinds;
    }

    // Read as the member initialises, before a test changes the global time, so the destructor can
    // restore it for later tests.
    float savedTime = gData.totalTime;
    // The primitives upload into pooled buffers as they are first drawn.
    PrimitiveBuffersPool_Z vertexPool;
    PrimitiveBuffersPool_Z indexPool;
    ScopedSlot<PrimitiveBuffersPool_Z> vertexSlot{gData.primitivePool1, &vertexPool};
    ScopedSlot<PrimitiveBuffersPool_Z> indexSlot{gData.primitivePool2, &indexPool};
    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    // Members initialise in the order declared, so the pools and the renderer are already in gData
    // when the world is made; moving this line up would make the world without them.
    GenWorldTerrain_Z& world = MakeWorld();
    ViewVolume view;
    std::unique_ptr<DrawContext> context = std::make_unique<DrawContext>();
};

constexpr int kMain = GenWorldTerrain_Z::kMainPass;
int L(WorldLayer layer) { return static_cast<int>(layer); }

} // namespace

TEST_F(GenWorldDrawTest, AFrameRecordsTheWorldPacketsAndOneDrawRecordPerVisibleItemLayerByLayer)
{
    QueueItem(WorldLayer::Sky, 0.0f, 10.0f, 300.0f);
    QueueItem(WorldLayer::WaterLake, 10.0f, 0.0f, 200.0f);
    QueueItem(WorldLayer::Ground, 0.0f, 0.0f, 100.0f);
    QueueItem(WorldLayer::Ground, 0.0f, 0.0f, -500.0f);     // behind the camera
    QueueItem(WorldLayer::Grass, 0.0f, 0.0f, 50.0f);
    QueueItem(WorldLayer::Grass, 0.0f, 0.0f, 300.0f);       // in view, past the grass's reach
    QueueItem(WorldLayer::Meshes, 0.0f, 0.0f, 80.0f);       // drawn by its placed objects
    Frame();

    EXPECT_EQ(CountEvents(RenderEvent::Packet, static_cast<int>(PacketType::Ground)), 10);
    EXPECT_EQ(CountEvents(RenderEvent::Packet, static_cast<int>(PacketType::Water)), 1);
    // Grass (state 4), ground (5), water (17), sky (1), in layer order.
    EXPECT_EQ(RecordKinds(), (std::vector<int32_t>{4, 5, 17, 1}));

    EXPECT_EQ(world.LayerEntries(L(WorldLayer::Ground), kMain), 2u);
    EXPECT_EQ(world.LayerVisible(L(WorldLayer::Ground), kMain), 1u);
    // Visible counts items that pass the view test. Both grass items pass it, yet the record list
    // holds a single 4, because the one at 300 is dropped later for its distance.
    EXPECT_EQ(world.LayerEntries(L(WorldLayer::Grass), kMain), 2u);
    EXPECT_EQ(world.LayerVisible(L(WorldLayer::Grass), kMain), 2u);
    EXPECT_EQ(world.LayerVisible(L(WorldLayer::Meshes), kMain), 1u);
    EXPECT_EQ(world.LayerEntries(L(WorldLayer::CloseLeaves), kMain), 0u);
    EXPECT_STREQ(WorldLayerName(0), "CLOSELEAVES");
    EXPECT_STREQ(WorldLayerName(25), "SKYSUN");

    // The layer's state is undone after the world: no ground or water packet stays bound.
    const DrawState& state = renderer.GetDrawState();
    EXPECT_EQ(state.packets.Slot(PacketType::Ground), nullptr);
    EXPECT_EQ(state.packets.Slot(PacketType::Water), nullptr);
    EXPECT_EQ(state.renderStateMask, 0x8F);

    // The next frame clears the statistics and records the same again.
    Frame();
    // Statistics that were not cleared would read 4 here, after two frames with 2 entries.
    EXPECT_EQ(world.LayerEntries(L(WorldLayer::Ground), kMain), 2u);
    EXPECT_EQ(CountEvents(RenderEvent::Record), 4);
}

TEST_F(GenWorldDrawTest, EachVisibleSkyPrimitiveRecordsItselfInTheRenderersLightingMode)
{
    // The sky's shaders exist only in the scattering lighting modes, which the game draws with.
    renderer.lightingType = 7;
    const uint16_t tile = QueueItem(WorldLayer::Sky, 0.0f, 10.0f, 300.0f);
    QueueItem(WorldLayer::Sky, 0.0f, 10.0f, -500.0f);     // behind the camera
    const uint16_t sun = QueueItem(WorldLayer::SkySun, 0.0f, 100.0f, 300.0f);
    Frame();
    LayerPrimitiveSet& store = world.ThreadContext().DrawQueue().Store();
    std::vector<const PrimitiveRecord*> drawn;
    for (const DrawRecord& record : renderer.GetDrawList(0, renderer.GetFrameListIndex())) {
        EXPECT_EQ(record.lightingMode, 7);
        EXPECT_EQ(record.drawKind, 1);
        drawn.push_back(record.primitive);
    }
    // Comparing addresses shows that the draw records point at the stored primitives themselves,
    // the sky tile before the sun, with the tile behind the camera left out.
    EXPECT_EQ(drawn, (std::vector<const PrimitiveRecord*>{&store.Primitive(tile).record, &store.Primitive(sun).record}));
}

TEST_F(GenWorldDrawTest, TheMainViewsSkyGoesBeforeTheScenesPassesAndTheGroundStaysInThem)
{
    QueueItem(WorldLayer::Sky, 0.0f, 10.0f, 300.0f);
    QueueItem(WorldLayer::SkySun, 0.0f, 100.0f, 300.0f);
    QueueItem(WorldLayer::Ground, 0.0f, 0.0f, 100.0f);
    constexpr uint8_t kScene = 40;
    struct Case { const char* what; uint32_t passFlags; uint8_t skyPass; };
    const Case cases[] = {{"main view", 0, DrawState::kEnvironmentPassValue}, {"cube face", DrawContext::kPassCube, kScene}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The steps of Frame are written out here because the scene's pass value is set between
        // BeginRender and the draw.
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
        renderer.GetDrawState().passValue = kScene;
        context->passFlags = c.passFlags;
        world.Update(*context);
        world.Draw(*context, nullptr);
        int sky = 0;
        for (const DrawRecord& record : renderer.GetDrawList(0, renderer.GetFrameListIndex())) {
            const bool isSky = record.drawKind == 1;
            sky += isSky ? 1 : 0;
            // A draw kind of 1 marks the sky's records. In the main view they take the environment
            // pass value, in a cube face they keep 40, and the ground's record keeps 40 in both.
            EXPECT_EQ(record.passValue, isSky ? c.skyPass : kScene) << int(record.drawKind);
        }
        EXPECT_EQ(sky, 2);
        // The draw must put the scene's pass value back, or whatever is drawn next would go into
        // the sky's pass.
        EXPECT_EQ(renderer.GetDrawState().passValue, kScene);
    }
}

TEST_F(GenWorldDrawTest, ALayerWithEntriesButNothingVisibleCountsItsEntriesAndDrawsNothing)
{
    QueueItem(WorldLayer::FarGround, 0.0f, 0.0f, -300.0f);
    QueueItem(WorldLayer::FarGround, 100.0f, 0.0f, -900.0f);
    // The pass kind picks the set of statistics, so the counts land under the shadow pass while
    // those of the main pass stay 0.
    world.passKind = GenWorld_Z::kShadowPass;
    Frame();
    EXPECT_EQ(world.LayerEntries(L(WorldLayer::FarGround), GenWorld_Z::kShadowPass), 2u);
    EXPECT_EQ(world.LayerVisible(L(WorldLayer::FarGround), GenWorld_Z::kShadowPass), 0u);
    EXPECT_EQ(world.LayerEntries(L(WorldLayer::FarGround), kMain), 0u);
    EXPECT_EQ(CountEvents(RenderEvent::Record), 0);

    // A layer left out of the mask is not even counted.
    QueueItem(WorldLayer::FarGround, 0.0f, 0.0f, 300.0f);
    // Bit n of the mask stands for layer n. The third item is in front of the camera, so the 0
    // entries come from the cleared bit and not from culling.
    world.terrainLayerMask = ~(1u << L(WorldLayer::FarGround));
    Frame();
    EXPECT_EQ(world.LayerEntries(L(WorldLayer::FarGround), GenWorld_Z::kShadowPass), 0u);
    EXPECT_EQ(CountEvents(RenderEvent::Record), 0);
}

TEST_F(GenWorldDrawTest, LayersSharePacketsAndTheGrassAndLeavesPacketsCarryTheirFadesAndSway)
{
    world.SetTimeScale(0.5f);
    for (int i = 0; i < 4; ++i)
        world.skyClouds[i].w = 0.1f * static_cast<float>(i + 1);
    gData.totalTime = 10.0f;
    Frame();
    const float afterFirst = world.AnimationTime();
    // Animation time grows by the change in total time multiplied by the scale: (10 - 0) * 0.5 =
    // 5, then (12 - 10) * 0.5 = 1 more, giving 6.
    EXPECT_FLOAT_EQ(afterFirst, (10.0f - 0.0f) * 0.5f);
    gData.totalTime = 12.0f;
    Frame();
    EXPECT_FLOAT_EQ(world.AnimationTime(), afterFirst + 1.0f);

    const auto packet = [&](WorldLayer layer) { return world.LayerPacket(L(layer)); };
    EXPECT_EQ(packet(WorldLayer::NodecalGround), packet(WorldLayer::Ground));
    EXPECT_EQ(packet(WorldLayer::NodecalGround), packet(WorldLayer::NodecalFadeGround));
    EXPECT_EQ(packet(WorldLayer::NodecalGround), packet(WorldLayer::FadeGround));
    EXPECT_EQ(packet(WorldLayer::FarGround), packet(WorldLayer::NodecalFarFadeGround));
    EXPECT_EQ(packet(WorldLayer::FarGround), packet(WorldLayer::FarFadeGround));
    EXPECT_EQ(packet(WorldLayer::FarGround), packet(WorldLayer::NodecalFarGround));
    EXPECT_EQ(packet(WorldLayer::VeryFarGround), packet(WorldLayer::NodecalVeryFarGround));
    EXPECT_EQ(packet(WorldLayer::CloseLeaves), packet(WorldLayer::Leaves));
    // Layers in this list need packets of their own, since a shared one could hold the values of
    // just one of them.
    const WorldLayer own[] = {WorldLayer::Ground, WorldLayer::FarGround, WorldLayer::VeryFarGround,
                              WorldLayer::Rocher, WorldLayer::Grass, WorldLayer::FadeLeaves,
                              WorldLayer::Bois, WorldLayer::GlobalBois, WorldLayer::Leaves, WorldLayer::Sky};
    for (WorldLayer a : own) {
        ASSERT_NE(packet(a), nullptr) << L(a);
        for (WorldLayer b : own) {
            if (a != b) {
                EXPECT_NE(packet(a), packet(b)) << L(a) << " " << L(b);
            }
        }
    }
    for (WorldLayer none : {WorldLayer::WaterOcean, WorldLayer::WaterPuddle, WorldLayer::FarLeaves,
                            WorldLayer::FarBushes, WorldLayer::Meshes, WorldLayer::SkySun})
        EXPECT_EQ(packet(none), nullptr) << L(none);
    // The sky's packet: the cloud amounts towards -z, +x, -x and +z.
    const Float4& clouds = packet(WorldLayer::Sky)->reg[0];
    EXPECT_FLOAT_EQ(clouds.x, 0.1f);
    EXPECT_FLOAT_EQ(clouds.y, 0.2f);
    EXPECT_FLOAT_EQ(clouds.z, 0.3f);
    EXPECT_FLOAT_EQ(clouds.w, 0.4f);

    const GroundConstant_Z& grass = *packet(WorldLayer::Grass);
    EXPECT_FLOAT_EQ(grass.reg[0].x, 0.2f);
    EXPECT_FLOAT_EQ(grass.reg[0].y, 40.0f);
    EXPECT_FLOAT_EQ(grass.reg[0].z, 0.027027f);
    EXPECT_FLOAT_EQ(grass.reg[1].w, 0.5f);
    EXPECT_FLOAT_EQ(grass.reg[2].w, 0.5f);
    // The second sway's z takes the sine of the first angle, its x the cosine of its own.
    const float T = world.AnimationTime();
    // With T = 6 after the two frames, alpha is cos(3), about -0.990, and beta is cos(3.5), about
    // -0.936.
    const float alpha = std::cos(0.5f * T);
    const float beta = std::cos(0.5f * (T + 1.0f));
    // Multiplying crosswise checks the ratio z / x = sin(alpha) / cos(beta) without knowing the
    // sway's strength and without a division.
    EXPECT_NEAR(grass.reg[2].z * std::cos(beta), grass.reg[2].x * std::sin(alpha), 1e-7f);
    EXPECT_NEAR(grass.reg[1].z * std::cos(alpha), grass.reg[1].x * std::sin(alpha), 1e-7f);
    EXPECT_FLOAT_EQ(packet(WorldLayer::Rocher)->reg[0].x, 0.00390625f);

    const GroundConstant_Z& leaves = *packet(WorldLayer::Leaves);
    // 132.5 and 1/30 describe a fade over 30 units that ends at 162.5, the distance at which
    // leaves stop being drawn.
    EXPECT_FLOAT_EQ(leaves.reg[0].y, 132.5f);
    EXPECT_FLOAT_EQ(leaves.reg[0].z, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(leaves.reg[1].x, grass.reg[1].x);
    // The same slope with its sign turned makes this layer fade the opposite way over the same
    // length.
    EXPECT_FLOAT_EQ(packet(WorldLayer::FadeLeaves)->reg[0].z, -1.0f / 30.0f);
    EXPECT_FLOAT_EQ(packet(WorldLayer::FadeLeaves)->reg[1].x, leaves.reg[1].x);
    EXPECT_FLOAT_EQ(packet(WorldLayer::Bois)->reg[0].y, 1200.0f);
    EXPECT_FLOAT_EQ(packet(WorldLayer::GlobalBois)->reg[0].z, 1.0f / 50.0f);

    // Fade ranges scale with the distance scale of the detail mode.
    world.MainContext().Params().values[13] = 2.0f;
    // The packets take their values during a frame, so the new scale shows after this one: 132.5 *
    // 2 = 265, and the 30 units become 60.
    Frame();
    EXPECT_FLOAT_EQ(packet(WorldLayer::Leaves)->reg[0].y, 265.0f);
    EXPECT_FLOAT_EQ(packet(WorldLayer::Leaves)->reg[0].z, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(packet(WorldLayer::Bois)->reg[0].y, 2400.0f);
}

TEST_F(GenWorldDrawTest, LeavesAreDrawnUpTo162AndAHalfUnitsOrTwiceThatInTheDetailMode)
{
    // The camera looks along +z from z = 0: the depth is the item's z.
    QueueItem(WorldLayer::Leaves, 0.0f, 10.0f, 167.5f);   // 162.5 from its near side
    // With the default radius of 5, the near side is at 168 - 5 = 163, just past 162.5, while the
    // item above sits exactly on the limit and is still drawn.
    QueueItem(WorldLayer::Leaves, 0.0f, 10.0f, 168.0f);
    QueueItem(WorldLayer::CloseLeaves, 0.0f, 10.0f, 330.0f);  // 325 from its near side
    Frame();
    EXPECT_EQ(CountEvents(RenderEvent::Record), 1);
    world.MainContext().Params().values[13] = 2.0f;
    Frame();
    // The doubled reach is 325: the near sides at 162.5 and 163 fall inside it and 330 - 5 = 325
    // meets it, so three items are recorded.
    EXPECT_EQ(CountEvents(RenderEvent::Record), 3);
    // The last drawn item (LEAVES come after CLOSELEAVES) left its depth value.
    EXPECT_FLOAT_EQ(renderer.GetDrawState().depthKey, 65535.0f / 167.5f);
}

TEST_F(GenWorldDrawTest, TheLowestGroundIsTheLeastOf25BaseSamplesAndLiftsTheFog)
{
    Frame();
    EXPECT_FLOAT_EQ(world.LowestGround(), 0.0f);
    EXPECT_FLOAT_EQ(world.MainContext().daylightParameters.Get(7), 1000.0f);

    MakeBlock("BASEIMAGE", MakeImage(64, 64, 6, [](int32_t x, int32_t z) {
                               return static_cast<float>(std::abs(x - 20) + std::abs(z - 30));
                           }).bytes);
    GenWorldPayload payload;
    payload.noiseKeys = {NameKeyOf("BASEIMAGE")};
    GenWorldTerrain_Z& live = LoadWorld(payload);
    live.MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    context->cameraPosition = {300.0f, 0.0f, -200.0f, 1.0f};
    live.UpdateLowestGround(*context);
    float least = 1e30f;
    // The samples form a 5 by 5 grid, 1000 apart, centred on the camera: x runs from -1700 to 2300
    // and z from -2200 to 1800.
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            least = std::min(least, live.GetBaseFractal({300.0f + 1000.0f * i, 0.0f, -200.0f + 1000.0f * j}));
    EXPECT_FLOAT_EQ(live.LowestGround(), least);
    // Rules out a match by chance with the 0 that the world without this image reported above.
    EXPECT_NE(least, 0.0f);
}

TEST_F(GenWorldDrawTest, LightsTakeTheDaylightColoursAndTheBrightnessDivisors)
{
    GenLightRecord& record = world.MainContext().light;
    UpdateDaylight(record.daylight.state, 43200.0f, 0.0f);
    record.daylight.exposure = 2.0f;
    record.daylight.secondDivisor = 4.0f;
    // The offset is scaled by 10000 and added to the camera: 0 + 0.1 * 10000 = 1000 in x, and 10 +
    // 0 = 10 in y, as checked below.
    record.daylight.windOffset = {0.1f, 0.0f, 0.0f};
    world.SetupLights(*context);
    auto* sun = dynamic_cast<LightData_Z*>(context->lightObject);
    auto* sky = dynamic_cast<LightData_Z*>(context->skyLight);
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sun, classes.Get<LightData_Z>(world.sunLight));
    EXPECT_EQ(world.LightDataPointer(2), sun);
    const Float4 sunColour = SunColourScaled(record);
    EXPECT_FLOAT_EQ(sun->colour[0], sunColour.x);
    EXPECT_FLOAT_EQ(sun->colour[2], sunColour.z);
    // The factor is one over the product of the two divisors: 1 / (2 * 4) = 0.125.
    EXPECT_FLOAT_EQ(sun->factor, 0.125f);
    // The light's position field carries the ambient colour here, not a place in the world.
    EXPECT_FLOAT_EQ(sun->position.x, AmbientColour(record).x);
    EXPECT_FLOAT_EQ(sky->colour[1], SkyColour(record).y);
    EXPECT_FLOAT_EQ(sky->position.x, 0.0f);
    // The sky's sun point follows the camera and the wind; the viewport takes the parameters.
    EXPECT_FLOAT_EQ(world.MainContext().daylightParameters.sunPoint.x, 1000.0f);
    EXPECT_FLOAT_EQ(renderer.GetViewport(0).daylight.sunPoint.y, 10.0f);

    // Divisors of 0 must not be divided by; the factor is then 1. The sun pointer from the first
    // call is read again, so SetupLights has to refill the same light object.
    record.daylight.exposure = 0.0f;
    record.daylight.secondDivisor = 0.0f;
    world.SetupLights(*context);
    EXPECT_FLOAT_EQ(sun->factor, 1.0f);
}

TEST(GenWorldTimeOfDay, NightEndsAt0630AndBeginsAt2130)
{
    struct Case {
        float seconds;
        bool night;
    };
    // 23400 is 6.5 * 3600 and 77400 is 21.5 * 3600; the first already counts as day, the second
    // already as night. The last case wraps by a day to 43200, noon; unwrapped, 129600 would lie
    // past 77400 and count as night.
    const Case cases[] = {{23399.0f, true}, {23400.0f, false}, {77399.0f, false}, {77400.0f, true},
                          {-1.0f, true},    {0.0f, true},      {86400.0f + 43200.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsNight(c.seconds), c.night) << c.seconds;
}

TEST_F(GenWorldDrawTest, TimeOfDaySetsTheLightingFlagsAndRunsTheDaylightModel)
{
    ApplyTimeOfDay(world, &renderer, 80000.0f, 0.0f);
    EXPECT_NE(renderer.GetFlags() & kNightLightingFlag, 0u);
    EXPECT_EQ(renderer.GetFlags() & kDayLightingFlag, 0u);
    // This call starts with the night flag set, so it shows that a change of time clears the old
    // flag as well as setting the new one.
    ApplyTimeOfDay(world, &renderer, 43200.0f, 0.5f);
    EXPECT_EQ(renderer.GetFlags() & kNightLightingFlag, 0u);
    EXPECT_NE(renderer.GetFlags() & kDayLightingFlag, 0u);
    DaylightState expected;
    UpdateDaylight(expected, 43200.0f, 0.5f);
    const DaylightState& state = world.MainContext().light.daylight.state;
    EXPECT_FLOAT_EQ(state.level, expected.level);
    EXPECT_FLOAT_EQ(state.sun.direction.x, expected.sun.direction.x);
    EXPECT_NEAR(SunAngles(world.MainContext().light).zenith, state.sun.zenith, 1e-5f);
}

TEST_F(GenWorldDrawTest, TimeOfDayPointsTheLightRecordFromTheSun)
{
    // Morning, noon and a night sun below the horizon (its direction is lifted above it).
    for (const float seconds : {25000.0f, 43200.0f, 3600.0f}) {
        SCOPED_TRACE(seconds);
        ApplyTimeOfDay(world, &renderer, seconds, 0.0f);
        const GenLightRecord& record = world.MainContext().light;
        const Vec3f& sun = record.daylight.state.sun.direction;
        const Vec3f toward = world.MainContext().TowardLight();
        EXPECT_NEAR(toward.x, sun.x, 1e-5f);
        EXPECT_NEAR(toward.y, sun.y, 1e-5f);
        EXPECT_NEAR(toward.z, sun.z, 1e-5f);
        EXPECT_LT(record.lightDirection.y, 0.0f) << "the light travels down from the sun";
    }
}

TEST_F(GenWorldDrawTest, SkyWindPutsTheSunPointAtTheSunMovedByTheWind)
{
    GenLightRecord& record = world.MainContext().light;
    ApplyTimeOfDay(world, &renderer, 43200.0f, 0.0f);
    // The wind is applied after the time of day, because the sun point starts from the direction
    // that ApplyTimeOfDay has just set; SetupLights then writes the point.
    SetSkyWind(record, {0.0f, 0.0f, 0.0f});
    world.SetupLights(*context);
    const Vec3f eye(context->cameraPosition.x, context->cameraPosition.y, context->cameraPosition.z);
    const Vec3f& sun = record.daylight.state.sun.direction;
    Vec3f toSun = world.MainContext().daylightParameters.sunPoint - eye;
    EXPECT_NEAR(toSun.Length(), 10000.0f, 1.0f) << "the sun point stands at the sky's reach, not on the eye";
    toSun.SetLength(1.0f);
    EXPECT_NEAR(toSun.x, sun.x, 1e-5f);
    EXPECT_NEAR(toSun.y, sun.y, 1e-5f);

    SetSkyWind(record, {30.0f, 0.0f, -20.0f});
    world.SetupLights(*context);
    const Vec3f moved = world.MainContext().daylightParameters.sunPoint - eye;
    // The wind adds its own units after the direction is scaled by 10000, so 30 moves the point by
    // 30. The tolerance is wider because floats near 10000 are about 0.001 apart.
    EXPECT_NEAR(moved.x, sun.x * 10000.0f + 30.0f, 0.01f);
    EXPECT_NEAR(moved.z, sun.z * 10000.0f - 20.0f, 0.01f);
}

TEST_F(GenWorldDrawTest, WeatherWritesTheFogParametersFromTheLowestGround)
{
    ScatteringParams& p = world.MainContext().daylightParameters;
    world.SetWeatherParameters(0.5f, 0.5f, 100.0f, 300.0f, 50.0f, 1.0f);
    EXPECT_FLOAT_EQ(p.Get(10), 150.0f);
    EXPECT_FLOAT_EQ(p.Get(11), 300.0f);
    EXPECT_FLOAT_EQ(p.Get(9), 25.0f);
    EXPECT_FLOAT_EQ(p.Get(12), 0.9f * 0.5f * 1.5f * (1.0f - std::pow(0.5f, 8.0f)));
    // 0.0625 is 0.5 to the fourth power, so parameter 6 comes to 500 * 0.0625 + 0.7 = 31.95.
    EXPECT_FLOAT_EQ(p.Get(6), 500.0f * 0.0625f + 0.7f);
    EXPECT_FLOAT_EQ(p.Get(8), 10.0f);
    EXPECT_FLOAT_EQ(world.WeatherAmount(), 0.5f);
    EXPECT_FLOAT_EQ(world.MainContext().light.daylight.state.sun.extra, 0.5f);

    // c + L above 1500 is held at 1500; a negative b leaves the fog finite.
    world.SetWeatherParameters(0.2f, -0.5f, 2000.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.Get(10), 1500.0f);
    // A negative b has to drop the power term altogether: a bare fourth power of -0.5 would add
    // the same 31.25 as before, yet 0.7 alone is expected.
    EXPECT_TRUE(std::isfinite(p.Get(6)));
    EXPECT_FLOAT_EQ(p.Get(6), 0.7f);
}

// No frame is drawn here: making the fixture's world is enough to fill the table, which
// GetLayerConfig reads without being given a world or a renderer.
TEST_F(GenWorldDrawTest, TheWorldGivesTheRenderersLayerTableItsRenderStates)
{
    // The world's constructor filled the table: formats from the state table, its 0s left at
    // the renderer's defaults.
    EXPECT_EQ(GetLayerConfig(L(WorldLayer::CloseLeaves)).format, 39);
    EXPECT_EQ(GetLayerConfig(L(WorldLayer::CloseLeaves)).group, 3);
    EXPECT_EQ(GetLayerConfig(L(WorldLayer::FadeGround)).stateMask, 0x9F);
    EXPECT_EQ(GetLayerConfig(L(WorldLayer::Rocher)).format, 41);
    EXPECT_EQ(GetLayerConfig(L(WorldLayer::Rocher)).group, 1);
    EXPECT_EQ(GetLayerConfig(L(WorldLayer::Sky)).stateMask, 0xFFFF);
}
