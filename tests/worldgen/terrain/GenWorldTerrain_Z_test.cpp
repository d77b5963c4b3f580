/*
 * Takes a generated world from construction through loading, linking and finalizing to live
 * queries, collisions and stopping. Payloads are written to bytes and read back by Load, which
 * applies all of a payload or none of it; LinkHandles, PostLink and Finalize then connect images,
 * layers and the scene node to the two contexts. Queries give neutral answers until
 * MakeLiveForTesting has made the world live around a point. Small noise images made in the tests
 * supply the ground, so heights and slopes can be reasoned about.
 */
#include "tests/worldgen/terrain/GenWorldFixture.h"

#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/MathsExpect.h"
#include "tests/support/ScopedSlot.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>

namespace {

// A small format-6 base image: a gentle slope, so heights differ from point to point.
TestImage SlopeImage()
{
    // The texel at x = 3, z = 5 holds 13. The two axes rise at different rates, so heights read
    // with x and z swapped would differ.
    return MakeImage(64, 64, 6, [](int32_t x, int32_t z) { return static_cast<float>(x + 2 * z); });
}

} // namespace

// The two contexts start with opposite switches: decor and forms are on for the thread context and
// off for the main one, so code that works on either context can't take them for granted.
TEST_F(GenWorldTest, ConstructionCreatesLightsAndSetsTheContextSwitches)
{
    GenWorldTerrain_Z& world = MakeWorld();
    EXPECT_EQ(world.type, 22);
    EXPECT_EQ(GenWorldTerrain_Z::LastCreated(), &world);
    auto* sun = classes.Get<LightData_Z>(world.sunLight);
    auto* sky = classes.Get<LightData_Z>(world.skyLight);
    auto* node = classes.Get<Node_Z>(world.sunLightNode);
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(sun->GetNameKey(), NameKeyOf("GenWorldSunLight"));
    EXPECT_EQ(sky->GetNameKey(), NameKeyOf("GenWorldSkyLight"));
    EXPECT_EQ(node->GetNameKey(), NameKeyOf("GenWorldSunLightNode"));
    EXPECT_EQ(sun->GetFlags() & 0x400000u, 0x400000u);
    EXPECT_EQ(sky->GetFlags() & 0x400000u, 0x400000u);
    // The node points at the sun's data directly, so both have to exist before they are joined.
    EXPECT_EQ(node->lightData, sun);
    EXPECT_FALSE(world.MainContext().DecorEnabled());
    EXPECT_FALSE(world.MainContext().FormsEnabled());
    EXPECT_FALSE(world.MainContext().CacheSwitch());
    EXPECT_TRUE(world.ThreadContext().DecorEnabled());
    EXPECT_TRUE(world.ThreadContext().FormsEnabled());
    EXPECT_TRUE(world.ThreadContext().MirrorRequests());
    EXPECT_EQ(world.Kind(), 0);
}

// LastCreated is a plain static pointer, so the destructor must clear it or it would outlive the
// world. The reference world must not be used after the delete either.
TEST_F(GenWorldTest, DestroyingTheWorldClearsTheCreatedWorld)
{
    GenWorldTerrain_Z& world = MakeWorld();
    classes->Delete(world.GetHandle(), false);
    EXPECT_EQ(GenWorldTerrain_Z::LastCreated(), nullptr);
}

// Registers 0, 2, 3, 5 and 7 are compared exactly, so a change to one of these default values has
// to be made here as well.
TEST_F(GenWorldTest, WaterConstantsHoldTheShaderTableUnderTheWorldParameters)
{
    const WaterConstant_Z& water = MakeWorld().Water();
    EXPECT_EQ(water.reg[0], (Float4{0.5f, 0.75f, 0.65f, 1.0f}));
    EXPECT_EQ(water.reg[2], (Float4{-0.01f, 0.2567f, -0.12f, 0.0f}));
    EXPECT_EQ(water.reg[3], (Float4{0.25f, 0.4f, 1.0f, 0.0f}));
    EXPECT_EQ(water.reg[5], (Float4{0.015f, 0.25f, 100.0f, 0.2f}));
    EXPECT_EQ(water.reg[7], (Float4{0.65f, 70.0f, 3.0f, 0.0f}));
}

TEST_F(GenWorldTest, FinalizeAttachesOneSubRootUnderTheParentNode)
{
    Node_Z& parent = classes.Make<Node_Z>("Node_Z", "GENPARENT");
    GenWorldPayload payload;
    payload.parentNodeKey = NameKeyOf("GENPARENT");
    GenWorldTerrain_Z& world = LoadWorld(payload);
    auto* subRoot = classes.Get<Node_Z>(world.subRootNode);
    ASSERT_NE(subRoot, nullptr);
    EXPECT_EQ(subRoot->GetNameKey(), NameKeyOf("GenWorldSubRoot"));
    EXPECT_EQ(subRoot->flags & 0x100u, 0x100u);
    EXPECT_EQ(subRoot->parent, &parent);
    const Handle_Z first = world.subRootNode;
    // LoadWorld has already finalized once. A second pass must find the existing sub-root and keep
    // it; a lone first child without a sibling shows that no second node was attached.
    world.Finalize();
    EXPECT_EQ(world.subRootNode, first);
    EXPECT_EQ(parent.firstChild, subRoot);
    EXPECT_EQ(subRoot->nextSibling, nullptr);
}

// When the parent key can't be resolved, Finalize still makes the sub-root but leaves it without a
// parent. The start of generation looks for the parent again, so the late node is found without
// another Finalize.
TEST_F(GenWorldTest, AParentNodeReadAfterTheWorldTakesTheSubRootWhenGenerationStarts)
{
    // The level's big file, which holds the parent node, is read after the generated world's.
    GenWorldPayload payload;
    payload.parentNodeKey = NameKeyOf("LATEPARENT");
    GenWorldTerrain_Z& world = LoadWorld(payload);
    auto* subRoot = classes.Get<Node_Z>(world.subRootNode);
    ASSERT_NE(subRoot, nullptr);
    EXPECT_EQ(subRoot->parent, nullptr);
    Node_Z& parent = classes.Make<Node_Z>("Node_Z", "LATEPARENT");
    world.SetThreadStart([] { return true; });
    world.StartPaused();
    EXPECT_EQ(subRoot->parent, &parent);
    EXPECT_EQ(parent.firstChild, subRoot);
    world.SetThreadWait([] { return Thread_Z::kWaitEnded; });
    world.Stop();
}

// The switch belongs to the class manager and is read during the load passes, so it is set before
// LoadWorld. It is turned off again before the fixture takes the objects down.
TEST_F(GenWorldTest, FinalizeMakesNoSubRootWhileBigFilesAreWritten)
{
    classes->SetBigFileWrite(true);
    GenWorldTerrain_Z& world = LoadWorld(GenWorldPayload());
    EXPECT_TRUE(world.subRootNode.IsNull());
    classes->SetBigFileWrite(false);
}

TEST_F(GenWorldTest, APayloadWithoutNoiseKeysLeavesEveryMachineUnset)
{
    GenWorldTerrain_Z& world = LoadWorld(GenWorldPayload());
    for (GenWorldContext* context : {&world.ThreadContext(), &world.MainContext()}) {
        EXPECT_FALSE(context->Altitude().Source().BaseField().IsValid());
        // Slot 0 is the altitude's base field, checked above, so the machines are counted from 1.
        for (int m = 1; m < GenWorldTerrain_Z::kNoiseSlots; ++m)
            EXPECT_FALSE(context->Parameters().MachineAt(m).IsValid()) << m;
    }
}

// A noise key's position in the list is its slot: the first becomes the base field and the fourth
// machine 3, while the zeros between them leave their machines unset. Both contexts must be bound,
// as each evaluates the ground itself.
TEST_F(GenWorldTest, LinkedNoiseImagesBindBothContextsAndLayersAreFoundByKey)
{
    const TestImage image = SlopeImage();
    MakeBlock("BASEIMAGE", image.bytes);
    MakeBlock("FIELD3", image.bytes);
    Object_Z& tree = classes.Make<Object_Z>("Object_Z", "TREE_A");
    GenWorldPayload payload;
    payload.seed = 77;
    payload.noiseKeys = {NameKeyOf("BASEIMAGE"), 0, 0, NameKeyOf("FIELD3")};
    // A key that finds no object stays in the layer as a null handle, so positions match the file
    // and users of a layer must expect nulls.
    payload.layers.push_back({5, "TREES", {NameKeyOf("TREE_A"), NameKeyOf("NOT_THERE")}});
    GenWorldTerrain_Z& world = LoadWorld(payload);
    for (GenWorldContext* context : {&world.ThreadContext(), &world.MainContext()}) {
        EXPECT_EQ(context->Seed(), 77);
        EXPECT_TRUE(context->Altitude().Source().BaseField().IsValid());
        EXPECT_TRUE(context->Parameters().MachineAt(3).IsValid());
        EXPECT_FALSE(context->Parameters().MachineAt(1).IsValid());
    }
    const GenWorldTerrain_Z::ObjectLayer* layer = world.FindLayer("trees");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->value, 5u);
    ASSERT_EQ(layer->objects.size(), 2u);
    EXPECT_EQ(layer->objects[0], tree.GetHandle());
    EXPECT_TRUE(layer->objects[1].IsNull());
}

// Load has to check the whole payload before it stores a part of it. Each case spoils one thing,
// and the seed and the layer, good in themselves, must not show up in the world.
TEST_F(GenWorldTest, RefusedPayloadsLeaveTheWorldAsItWas)
{
    struct Case {
        const char* what;
        void (*spoil)(GenWorldPayload&);
    };
    const Case cases[] = {
        {"32 noise keys", [](GenWorldPayload& p) { p.noiseKeys.assign(32, 0); }},
        {"41 material keys", [](GenWorldPayload& p) { p.materialKeys.assign(41, 0); }},
        {"256-byte layer name", [](GenWorldPayload& p) { p.layers.push_back({0, std::string(256, 'A'), {}}); }},
        {"edge to a missing point", [](GenWorldPayload& p) { p.zones.AddEdge(0, 1); }},
        {"zone with a missing edge", [](GenWorldPayload& p) { p.zones.AddZone("LOST", {0}); }},
    };
    // One world serves all cases, so anything a refused load left behind would also show in the
    // next case.
    GenWorldTerrain_Z& world = MakeWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenWorldPayload payload;
        payload.seed = 9;
        payload.layers.push_back({1, "BUSHES", {}});
        c.spoil(payload);
        const std::vector<uint8_t> bytes = Bytes(payload);
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_FALSE(world.Load(reader));
        // -1 is the seed of a world that has loaded nothing, so 9 here would mean a half-applied
        // payload.
        EXPECT_EQ(world.ThreadContext().Seed(), -1);
        EXPECT_TRUE(world.Layers().empty());
    }
    GenWorldPayload whole;
    whole.flats.resize(2);
    const std::vector<uint8_t> bytes = Bytes(whole);
    // The data is cut near the start, further in and one byte before the end. The last cut is the
    // strictest, since nearly everything has been read by then and still nothing may be kept.
    for (size_t cut : {size_t(3), size_t(30), bytes.size() - 1}) {
        ByteReader reader(bytes.data(), cut);
        EXPECT_FALSE(world.Load(reader)) << cut;
        EXPECT_TRUE(world.Flats().empty());
    }
}

// Before the world is live, heights and random values are 0 and the normal is not written at all,
// so a caller has to set it beforehand. Afterwards the normal has unit length and leans, since the
// image slopes.
TEST_F(GenWorldTest, QueriesAreNeutralUntilTheWorldIsLive)
{
    MakeBlock("BASEIMAGE", SlopeImage().bytes);
    GenWorldPayload payload;
    payload.noiseKeys = {NameKeyOf("BASEIMAGE")};
    GenWorldTerrain_Z& world = LoadWorld(payload);
    Vec3f normal(7.0f, 8.0f, 9.0f);
    EXPECT_EQ(world.GetAltitude({100.0f, 0.0f, 50.0f}), 0.0f);
    world.GetGroundNormal({100.0f, 0.0f, 50.0f}, normal, 1.0f);
    EXPECT_EQ(normal.x, 7.0f);
    EXPECT_EQ(normal.y, 8.0f);
    EXPECT_EQ(normal.z, 9.0f);
    EXPECT_EQ(world.GetGroundRandom({1.0f, 0.0f, 2.0f}), 0.0f);

    world.MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    const float height = world.GetAltitude({100.0f, 0.0f, 50.0f});
    EXPECT_NE(height, 0.0f);
    // Both entry points must give exactly the same height, with no tolerance, for the same x and
    // z.
    EXPECT_EQ(world.ComputeTerrainAltitude(100.0f, 50.0f), height);
    world.GetGroundNormal({100.0f, 0.0f, 50.0f}, normal, 1.0f);
    EXPECT_NEAR(std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z), 1.0f, 1e-5f);
    EXPECT_LT(normal.y, 1.0f);
}

// A point is rounded to whole units and the result is the cache key, so nearby points share one
// computed height. Points beyond the window around the focus are still answered but not stored.
TEST_F(GenWorldTest, HeightsInsideTheWindowAreCachedOncePerKey)
{
    MakeBlock("BASEIMAGE", SlopeImage().bytes);
    GenWorldPayload payload;
    payload.noiseKeys = {NameKeyOf("BASEIMAGE")};
    GenWorldTerrain_Z& world = LoadWorld(payload);
    world.MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    AltitudeCache& cache = world.MainContext().Altitude();
    EXPECT_EQ(cache.TableSize(), 4096u);
    // 1000.5 rounds up to 1001, the last key inside the window here; 1001.5 below becomes 1002 and
    // falls outside.
    const float near = world.GetAltitude({1000.5f, 0.0f, 0.0f});
    EXPECT_TRUE(cache.Holds({1001, 0, 0, 1}));
    // 1000.9 rounds to 1001 and 0.2 to 0, the same key as before, so the stored height comes back
    // unchanged.
    EXPECT_EQ(world.GetAltitude({1000.9f, 0.0f, 0.2f}), near);
    world.GetAltitude({1001.5f, 0.0f, 0.0f});
    EXPECT_FALSE(cache.Holds({1002, 0, 0, 1}));
    EXPECT_TRUE(cache.Holds({1001, 0, 0, 1}));
    // Halves round upwards on the negative side too: -0.5 + 0.5 gives 0, while -0.6 + 0.5 = -0.1
    // goes down to -1. Cutting off the fraction would merge cells around zero.
    EXPECT_EQ(AltitudeCache::QuantizeAltitudePoint({-0.5f, 0.0f, 0.0f}).x, 0);
    EXPECT_EQ(AltitudeCache::QuantizeAltitudePoint({-0.6f, 0.0f, 0.0f}).x, -1);
}

TEST_F(GenWorldTest, GroundRandomRepeatsOnlyThroughItsEightBitIndex)
{
    GenWorldPayload payload;
    payload.seed = 1234;
    GenWorldTerrain_Z& world = LoadWorld(payload);
    world.MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    const Permutation256& table = world.MainContext().Permutation();
    // x = 1 gives the sum 12.317513: index 12; x = 1 + 256 / 12.317513 adds 256 to the sum.
    EXPECT_FLOAT_EQ(world.GetGroundRandom({1.0f, 0.0f, 0.0f}), table[12] / 255.0f);
    // The sum becomes about 268.3, whose whole part 268 keeps only its low eight bits: 268 - 256 =
    // 12, the same table entry as before.
    EXPECT_FLOAT_EQ(world.GetGroundRandom({1.0f + 256.0f / 12.317513f, 0.0f, 0.0f}), table[12] / 255.0f);
    EXPECT_FLOAT_EQ(world.GetGroundRandom({0.0f, 0.0f, 1.0f}), table[10] / 255.0f);
}

// Mark returns true only the first time an object is reached. The tree's false therefore proves
// that marking the world has already reached it, and the world's own second call stops at once,
// which also ends cycles.
TEST_F(GenWorldTest, MarkingReachesWhatTheWorldLinks)
{
    Object_Z& tree = classes.Make<Object_Z>("Object_Z", "TREE_A");
    GenWorldPayload payload;
    payload.layers.push_back({0, "TREES", {NameKeyOf("TREE_A")}});
    GenWorldTerrain_Z& world = LoadWorld(payload);
    EXPECT_TRUE(world.Mark());
    EXPECT_FALSE(tree.Mark());
    EXPECT_FALSE(world.Mark());
}

// Construction sets the thread up but doesn't start it. The record carries the world as the
// thread's argument, so the world must stay at its address for as long as the thread can run.
TEST_F(GenWorldTest, ConstructionPreparesTheGenerationThreadQueuesAndRootNode)
{
    GenWorldTerrain_Z& world = MakeWorld();
    const Thread_Z& thread = world.GenerationThread();
    EXPECT_TRUE(thread.IsSetUp());
    EXPECT_EQ(thread.Record().stackSize, 0x80000u);
    EXPECT_EQ(thread.Record().processorHint, 5);
    EXPECT_EQ(thread.Record().priority, 1);
    EXPECT_STREQ(thread.Record().name, "GenWorldUpdate");
    EXPECT_EQ(thread.Record().argument, &world);
    EXPECT_EQ(thread.RunFlagCopy(), 1);
    EXPECT_EQ(world.ThreadContext().DrawQueue().DrawItemCapacity(), 5888);
    // An empty queue offers one place less than its capacity: 5888 - 1 = 5887.
    EXPECT_EQ(world.ThreadContext().DrawQueue().DrawItemRoom(), 5887);
    EXPECT_EQ(world.ThreadContext().DrawQueue().CommandLimit(), 256);
    for (GenWorldContext* context : {&world.ThreadContext(), &world.MainContext()}) {
        // Each structure must point back to its own context; an owner taken from the other context
        // would mix the data of two threads.
        EXPECT_EQ(context->DecorStructure().Owner(), context);
        EXPECT_EQ(context->DecorStructure().Capacity(), 1023);
        EXPECT_EQ(context->Params().drawItemCapacity, 5888);
    }
    EXPECT_EQ(world.RootNode().object, &world);
    ExpectNear(world.RootNode().GetWorldMatrix(), Mat4x4::Identity(), 0.0f);
    EXPECT_FLOAT_EQ(world.RootNode().invWorldScale, 1.0f);
    EXPECT_EQ(world.ItemPool().nextUnused, 1);
    EXPECT_EQ(world.ItemPool().count, 0);
    EXPECT_EQ(world.RenderPacketCount(), 0u);
    EXPECT_TRUE(world.Results().empty());
}

// Load alone, without the link passes, already applies the seed to both contexts. Seeding sets the
// decor structure up anew, so its owner is checked again here.
TEST_F(GenWorldTest, EachSeedBindsTheDecorStructureAgain)
{
    GenWorldTerrain_Z& world = MakeWorld();
    GenWorldPayload payload;
    payload.seed = 99;
    const std::vector<uint8_t> bytes = Bytes(payload);
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(world.Load(reader));
    for (GenWorldContext* context : {&world.ThreadContext(), &world.MainContext()}) {
        EXPECT_EQ(context->Seed(), 99);
        EXPECT_EQ(context->DecorStructure().Owner(), context);
    }
}

TEST_F(GenWorldTest, FinalizeKeepsTheTreeAndBushLayersAndFlatPlacements)
{
    GenWorldPayload payload;
    // The layer names the world itself, which is already registered as GENWORLD when its keys are
    // resolved, so the entry becomes the world's own handle.
    payload.layers.push_back({3u, "TREES", {NameKeyOf("GENWORLD")}});
    payload.layers.push_back({4u, "bushes", {}});
    payload.layers.push_back({5u, "Trees", {}});
    FlatPlacement flat;
    flat.radius = 12.0f;
    // The stored shape is 9, but EffectiveShape gives 6, so code that chooses by shape should ask
    // for the effective one.
    flat.shape = 9;
    payload.flats.push_back(flat);
    GenWorldTerrain_Z& world = LoadWorld(payload);
    // Finalizing again must neither drop nor double the layers and flats.
    world.Finalize();
    ASSERT_NE(world.FindLayer("trees"), nullptr);
    EXPECT_EQ(world.FindLayer("TREES")->objects.size(), 1u);
    EXPECT_EQ(world.FindLayer("TREES")->objects[0], world.GetHandle());
    ASSERT_NE(world.FindLayer("BUSHES"), nullptr);
    // Names are compared without case, so "TREES" and "Trees" are equal and the search stops at
    // index 0, never reaching index 2. An unknown or null name gives -1.
    EXPECT_EQ(world.FindWorldLayer("trees"), 0) << "the first of two equal names";
    EXPECT_EQ(world.FindWorldLayer("Bushes"), 1);
    EXPECT_EQ(world.FindWorldLayer("ROCKS"), -1);
    EXPECT_EQ(world.FindWorldLayer(nullptr), -1);
    ASSERT_EQ(world.Flats().size(), 1u);
    EXPECT_EQ(world.Flats()[0].radius, 12.0f);
    EXPECT_EQ(world.Flats()[0].EffectiveShape(), 6);
}

// The neutral answers differ by call: colours and the sphere centre stay as the caller left them,
// while the driving surface clears its shares and its depth.
TEST_F(GenWorldTest, GroundColoursAndSphereWrappersAreNeutralUntilTheWorldIsLive)
{
    MakeBlock("BASEIMAGE", SlopeImage().bytes);
    GenWorldPayload payload;
    payload.noiseKeys = {NameKeyOf("BASEIMAGE")};
    GenWorldTerrain_Z& world = LoadWorld(payload);
    const Float4 marker{7.0f, 8.0f, 9.0f, 10.0f};
    Float4 colour = marker;
    world.GetGroundColourA({1.0f, 0.0f, 1.0f}, colour);
    world.GetGroundColourB({1.0f, 0.0f, 1.0f}, colour);
    EXPECT_EQ(colour, marker);
    Vec3f centre(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(world.CollideSphereWithTerrain({0.0f, -100.0f, 0.0f, 1.0f}, centre));
    EXPECT_EQ(static_cast<GenWorld_Z&>(world).WaterDepthAt({1.0f, -100.0f, 1.0f}), 0.0f) << "not generated";
    float shares[GenWorld_Z::kDrivingSurfaces];
    // The shares start at 0.5 and the depth at 3, so the zeros below can only come from the call.
    std::fill_n(shares, GenWorld_Z::kDrivingSurfaces, 0.5f);
    float depth = 3.0f;
    static_cast<GenWorld_Z&>(world).GetDrivingSurface({1.0f, 0.0f, 1.0f}, shares, colour, depth);
    EXPECT_EQ(std::count(shares, shares + GenWorld_Z::kDrivingSurfaces, 0.0f), GenWorld_Z::kDrivingSurfaces);
    EXPECT_EQ(depth, 0.0f);
    EXPECT_EQ(colour, marker) << "left as it was";
    EXPECT_EQ(centre.x, 1.0f);

    world.MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    world.GetGroundColourA({1.0f, 0.0f, 1.0f}, colour);
    // With no other image bound, the live world writes an all-zero colour; that the marker is gone
    // shows the call now gets past the live check.
    EXPECT_EQ(colour, Float4{});
}

TEST_F(GenWorldTest, ASphereInTheGroundIsPushedOutOfTheTerrainOnly)
{
    MakeBlock("BASEIMAGE", MakeImage(64, 64, 6, [](int32_t, int32_t) { return 0.0f; }).bytes);
    GenWorldPayload payload;
    payload.noiseKeys = {NameKeyOf("BASEIMAGE")};
    GenWorldTerrain_Z& world = LoadWorld(payload);
    world.MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    const float ground = world.MainContext().Altitude().BilinearCachedHeight({10.0f, 0.0f, 10.0f});
    // The fourth value is the radius: the centre lies half a unit above the ground with a radius
    // of 2, so the sphere reaches well into it.
    const Float4 sunk{10.0f, ground + 0.5f, 10.0f, 2.0f};
    Vec3f normal;
    world.MainContext().Altitude().TerrainNormalFine({10.0f, sunk.y, 10.0f}, normal);
    Vec3f out;
    ASSERT_TRUE(world.CollideSphereWithTerrain(sunk, out));
    // The sphere moves along the ground normal, scaled to an up component of 0.6 as the push
    // measures it, by its depth under the ground.
    const Vec3f raw = normal * (0.6f / normal.y);
    // On level ground raw.y is 0.6, so the depth is 2 - 0.5 * 0.6 = 1.7 and the sphere rises by
    // 1.7 * 0.6 = 1.02, just above the 1 asked for below.
    const float depth = sunk.w + (ground - sunk.y) * raw.y;
    EXPECT_NEAR(out.x, sunk.x + raw.x * depth, 1e-3f);
    EXPECT_NEAR(out.y, sunk.y + raw.y * depth, 1e-3f);
    EXPECT_NEAR(out.z, sunk.z + raw.z * depth, 1e-3f);
    EXPECT_GT(out.y, sunk.y + 1.0f);
    // Cleared so that the last check can show that none of the misses wrote to it.
    out = {};
    // Five units up, the same sum gives 2 - 5 * 0.6 = -1 on level ground; a depth below zero means
    // no contact.
    EXPECT_FALSE(world.CollideSphereWithTerrain({10.0f, ground + 5.0f, 10.0f, 2.0f}, out));
    // Trees, bushes and water are not placed yet: nothing pushes.
    EXPECT_FALSE(world.CollideSphereWithVegetation(sunk, out));
    EXPECT_FALSE(world.CollideSphereWithWater(sunk, out));
    EXPECT_EQ(out.y, 0.0f);
}

// Rays and spheres test against triangles built for cells of the ground and kept in a cache that
// is reached through a global slot. The cells belong to this world's terrain, so stopping has to
// throw them out.
TEST_F(GenWorldTest, TheLiveTerrainCollidesAtItsHeightThroughTheTriangleCacheUntilTheWorldStops)
{
    // A hillside rising a few centimetres a unit.
    MakeBlock("BASEIMAGE", MakeImage(64, 64, 6, [](int32_t x, int32_t z) { return 0.01f * static_cast<float>(x + 2 * z); }).bytes);
    GenWorldPayload payload;
    payload.noiseKeys = {NameKeyOf("BASEIMAGE")};
    GenWorldTerrain_Z& world = LoadWorld(payload);
    world.MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    // Start-up only makes the cache: it must hold cells from then on.
    ColTriangleCache_Z cache;
    // Declared after the cache, the slot guard is destroyed first, so the global pointer never
    // refers to a dead cache.
    ScopedSlot<ColTriangleCache_Z> slot{gData.colTriangleCache, &cache};
    // The point lies off the whole-unit grid and has a negative z, so the cell lookup must also
    // round correctly below zero.
    const Vec3f at{10.3f, 0.0f, -6.7f};
    const float ground = world.GetAltitude(at);

    RayHitRecord record;
    // The ray starts 5 above the ground and runs 10 straight down, so the hit lies about halfway
    // and small height differences can't make it miss.
    ASSERT_TRUE(world.RayTest(nullptr, Segment{{at.x, ground + 5.0f, at.z}, 10.0f, {0.0f, -1.0f, 0.0f}, 0.0f}, record, 0));
    EXPECT_NEAR(record.point.y, ground, 0.05f);  // heights are sampled on the quantised lattice
    EXPECT_LT(record.normal.y, 0.9999f) << "the hillside's slope";
    EXPECT_EQ(record.kindFlags, RayHitRecord::kGeneratedGround);
    // A sphere resting on the ground, sunk a tenth into it, touches the terrain; one lifted clear does not.
    SphereContactList list;
    EXPECT_GT(world.SphereTest({{at.x, ground + 0.9f, at.z}, 1.0f}, list, 5, 0), 0u);
    ASSERT_GT(list.GetCount(), 0u);
    // The tag passed to SphereTest comes back in each contact, which lets a caller tell whose
    // contacts they are in a shared list.
    EXPECT_EQ(list[0].tag, 5u);
    EXPECT_EQ(world.SphereTest({{at.x, ground + 1.2f, at.z}, 1.0f}, list, 5, 0), 0u);
    // A stopped world leaves none of its cells to the next world.
    ASSERT_NE(cache.Find(8, -8, 0), nullptr);
    world.Stop();
    EXPECT_EQ(cache.Find(8, -8, 0), nullptr);
}
