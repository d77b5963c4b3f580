/*
 * Drives the particle drawer through its whole cycle: particles go into batches of up to 32, an
 * update ages the batches and retires the dead, and a draw submits records that the recording
 * renderer keeps. Each batch is a ring over its own vertex buffer, so the tests look at ring
 * start, count and clock as well as at the submitted vertex ranges. The drawer and the effects
 * manager are reached through global handles, which have to be set before use and cleared before
 * the objects are deleted. The batch sort is checked by itself at the end.
 */
#include "game/weather/FXParticlesDraw_G.h"

#include "engine/render/VertexBuffer_Z.h"
#include "game/weather/FxVertex.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "tests/game/weather/EffectsFixture.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

/// An emitter of the least base: it never lets its particles share a batch.
class LoneEmitter : public SpecialEffectsBaseEmitter_G {
public:
    // Both calls are empty because this object is only passed to AddParticle, where the base's
    // answer on sharing is what matters.
    void Update(float) override {}
    void Draw(SpecialEffectsManager_G&) override {}
};

/// The drawer and the effects manager as the game module makes them, in their handles, on a
/// recording renderer with the camera at the origin looking along +z.
class DrawerTest : public ::testing::Test {
protected:
    // Declared before the slot that points at it: members are destroyed in reverse order, so the
    // slot goes first.
    RecordingRenderer renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    CameraOnlyPlayer player;
    TestClassManager classes;
    // Borrowed pointers: the class manager owns both objects and deletes them in TearDown.
    SpecialEffectsManager_G* manager = nullptr;
    FXParticlesDraw_G* drawer = nullptr;
    SpecialEffectsEmitter_G<SpecialEffectsParticle_G> sharing;
    LoneEmitter lone;
    DrawContext view;

    void SetUp() override
    {
        gFxDebugFlags = FxDebugFlags{};
        classes->RegisterClass(nullptr, "SpecialEffectsManager_G", &Construct<SpecialEffectsManager_G>);
        classes->RegisterClass(nullptr, "FXParticlesDraw_G", &Construct<FXParticlesDraw_G>);
        const Handle_Z effects = classes->NewObjectAutoName("SpecialEffectsManager_G");
        const Handle_Z draw = classes->NewObjectAutoName("FXParticlesDraw_G");
        // The hand-over test gives the drawer to neither its emitter nor the manager, so these
        // handles must be in place before a test body runs.
        SetSpecialEffectsManagerHandle(effects);
        SetParticlesDrawHandle(draw);
        manager = classes.Get<SpecialEffectsManager_G>(effects);
        drawer = classes.Get<FXParticlesDraw_G>(draw);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
        // pointer.
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(drawer, nullptr);
    }
    void TearDown() override
    {
        // The handles outlive the test, so they are emptied before the objects go; otherwise the
        // next test would start with handles to deleted objects.
        SetSpecialEffectsManagerHandle(Handle_Z());
        SetParticlesDrawHandle(Handle_Z());
        classes.DeleteAll();
        gFxDebugFlags = FxDebugFlags{};
    }
    static SpecialEffectsParticle_G Particle(Vec3f at, float life = 10.0f)
    {
        SpecialEffectsParticle_G p;
        p.position = at;
        p.life = life;
        p.size = 1.0f;
        return p;
    }
    // A failed ASSERT_TRUE leaves only this helper; the calling test is marked as failed but
    // carries on.
    void Add(Vec3f at, float life = 10.0f) { ASSERT_TRUE(drawer->AddParticle(Particle(at, life), sharing)); }
    /// The records the drawer submitted in one draw.
    std::vector<RecordingRenderer::Submitted> Drawn()
    {
        // Without this the result would also hold the records of earlier draws.
        renderer.submitted.clear();
        drawer->Draw(view);
        return renderer.submitted;
    }
};

TEST_F(DrawerTest, NearParticlesShareABatchOfThirtyTwoAndTheTwoHundredAndFiftySeventhBatchIsNotMade)
{
    for (int i = 0; i < 33; ++i)
        Add({0.0f, 0.0f, 20.0f + 0.1f * static_cast<float>(i)});
    Add({0.0f, 0.0f, 35.0f});   // farther than 10 from both batches' centres
    EXPECT_EQ(drawer->UsedBatchCount(), 3);
    EXPECT_EQ(drawer->batches[0].count, 32);
    EXPECT_EQ(drawer->batches[1].count, 1);
    EXPECT_EQ(drawer->batches[2].count, 1);

    // An emitter that does not share makes a batch of every particle, even at one spot.
    for (int i = 3; i < FXParticlesDraw_G::kBatchCount; ++i)
        EXPECT_TRUE(drawer->AddParticle(Particle({0.0f, 0.0f, 20.0f}), lone));
    // The 3 batches from above and 253 lone particles fill all 256 slots; highestBatch is an index
    // and so ends at 255.
    EXPECT_EQ(drawer->UsedBatchCount(), 256);
    EXPECT_EQ(drawer->highestBatch, 255);
    const int32_t before = drawer->ParticleCount();
    // A refused particle must leave the count alone: 32 + 1 + 1 + 253 = 287 before and after.
    EXPECT_FALSE(drawer->AddParticle(Particle({0.0f, 0.0f, 500.0f}), lone));
    EXPECT_EQ(drawer->ParticleCount(), before);
    // A near batch with room still takes a sharing emitter's particle.
    EXPECT_TRUE(drawer->AddParticle(Particle({0.0f, 0.0f, 35.0f}), sharing));
    EXPECT_EQ(drawer->batches[2].count, 2);
}

TEST_F(DrawerTest, RetirementStopsAtTheFirstLivingParticleAndAnEmptiedBatchFreesItsBufferInThatUpdate)
{
    for (const float life : {1.0f, 3.0f, 0.5f})
        Add({0.0f, 0.0f, 20.0f}, life);
    const FxDrawerBatch& batch = drawer->batches[0];
    drawer->Update(1.0f);
    // A particle whose life equals the clock is already dead: the first one, with life 1, goes at
    // exactly 1.0.
    EXPECT_EQ(batch.ringStart, 1);
    EXPECT_EQ(batch.count, 2);   // the third is past its life, but the second still lives
    EXPECT_NE(batch.vertexBuffer, nullptr);
    drawer->Update(2.0f);
    // At 3.0 the second particle reaches its life and no longer shields the third, so both go in
    // one update.
    EXPECT_EQ(batch.count, 0);
    EXPECT_EQ(batch.vertexBuffer, nullptr);
    EXPECT_EQ(batch.key, nullptr);
    EXPECT_EQ(drawer->UsedBatchCount(), 0);
    EXPECT_FLOAT_EQ(drawer->drawerClock, 3.0f);
    EXPECT_TRUE(Drawn().empty());
    // The freed slot is the first one a new batch takes.
    Add({0.0f, 0.0f, 100.0f});
    EXPECT_EQ(drawer->batches[0].count, 1);
    // The batch clock starts again from 0 with the new batch, while the drawer's own clock stands
    // at 3.
    EXPECT_FLOAT_EQ(drawer->batches[0].batchClock, 0.0f);
}

TEST_F(DrawerTest, ARingWrapsAfterThirtyTwoParticlesAndIsThenDrawnInTwoRanges)
{
    for (int i = 0; i < 32; ++i)
        Add({0.0f, 0.0f, 20.0f}, i < 5 ? 1.0f : 10.0f);
    drawer->Update(1.0f);
    const SpecialEffectsParticle_G newest = Particle({1.0f, 2.0f, 23.0f});
    // Five particles have gone and 27 remain from slot 5 on, so the new ones land in (5 + 27) mod
    // 32 = 0, then in 1 and 2.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(drawer->AddParticle(i == 0 ? newest : Particle({0.0f, 0.0f, 20.0f}), sharing));
    const FxDrawerBatch& batch = drawer->batches[0];
    EXPECT_EQ(batch.ringStart, 5);
    EXPECT_EQ(batch.count, 30);
    // Ring slot 0 holds the first particle given after the wrap; its death time is on the batch clock.
    const auto* slot0 = static_cast<const FxDrawerVertex*>(batch.vertexBuffer->Lock(0, 448, 0));
    ASSERT_NE(slot0, nullptr);
    // The 448 locked bytes are one particle's four vertices of 112 bytes, and index 3 is the last
    // of them. Only the newest particle has z 23; the others stand at 20.
    EXPECT_FLOAT_EQ(slot0[3].position.z, 23.0f);
    batch.vertexBuffer->Unlock();
    // Batch clock 1 plus life 10.
    EXPECT_FLOAT_EQ(batch.deathTime[0], 11.0f);

    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    struct Range { uint32_t start, vertices, triangles; };
    // Slots 5 to 31 come first: start 5 x 4 = 20, with 27 particles of four vertices and two
    // triangles. The wrapped slots 0 to 2 follow from vertex 0.
    const Range expected[] = {{20, 27 * 4, 27 * 2}, {0, 3 * 4, 3 * 2}};
    for (size_t i = 0; i < 2; ++i) {
        // The renderer kept only a pointer, so this reads the record after the draw has ended; the
        // two ranges therefore need a record each.
        const PrimitiveRecord& p = *drawn[i].primitive;
        EXPECT_EQ(p.vertexStart, expected[i].start);
        EXPECT_EQ(p.vertexCount, expected[i].vertices);
        EXPECT_EQ(p.primitiveCount, expected[i].triangles);
        EXPECT_EQ(p.stride, 112);
        EXPECT_EQ(p.vertexBuffer, batch.vertexBuffer);
        EXPECT_EQ(p.indexBuffer, manager->quadIndexBuffer);
        EXPECT_EQ(drawn[i].layer, FXParticlesDraw_G::kDrawLayer);
    }
}

TEST_F(DrawerTest, OnlyBatchesWithinTheViewDepthAreDrawnFarToNearAndFxOffDrawsNone)
{
    // Depth along the view: from -radius to radius + 500, both ends left out.
    const float depths[] = {-10.5f, -9.5f, 400.0f, 509.5f, 510.5f, 100.0f};
    for (const float z : depths)
        ASSERT_TRUE(drawer->AddParticle(Particle({0.0f, 3.0f, z}), lone));
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 4u);
    std::vector<float> order;
    for (const auto& record : drawn)
        order.push_back(record.depth);
    // The height of 3 leaves no trace in these depths: they are measured along the view axis, not
    // as straight distance to the camera.
    EXPECT_EQ(order, (std::vector<float>{509.5f, 400.0f, 100.0f, -9.5f}));
    EXPECT_EQ(drawer->DrawnBatchCount(), 4);

    // A camera turned to look along -z sees the other side: depths 10.5 and 9.5.
    view.viewMatrix.m[0][0] = -1.0f;
    // Flipping x together with z keeps the matrix a half turn about y; flipping z alone would
    // mirror the view.
    view.viewMatrix.m[2][2] = -1.0f;
    EXPECT_EQ(Drawn().size(), 2u);

    gFxDebugFlags.effectsDrawn = 0;
    EXPECT_TRUE(Drawn().empty());
    drawer->Update(0.5f);
    EXPECT_FLOAT_EQ(drawer->batches[0].batchClock, 0.5f);   // the batches still age
}

TEST_F(DrawerTest, AnEmitterThatHandsOverGivesEveryNewParticleToTheDrawerAndKeepsNone)
{
    auto* emitter = new SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;
    emitter->handOver = 1;
    emitter->SetSpawnMode(SpecialEffectsEmitter_G<SpecialEffectsParticle_G>::kSpawnTimed |
                          SpecialEffectsEmitter_G<SpecialEffectsParticle_G>::kSpawnAnywhere);
    emitter->SetParticlesPerSpawn(3);
    emitter->SetIntervalRange(0.05f, 0.05f);
    emitter->SetLifeRange(2.0f, 2.0f);
    emitter->position = {0.0f, 0.0f, 30.0f};
    // The manager takes the emitter over, which is why the test does not delete it.
    manager->AddEmitter(true, emitter);
    emitter->Start();
    for (int frame = 0; frame < 4; ++frame)
        manager->Update(0.1f);
    EXPECT_EQ(emitter->ParticleCount(), 0);
    EXPECT_GT(drawer->ParticleCount(), 0);
    // The two counts can only agree while nothing has died: four frames last 0.4 s and the
    // particles live for 2.
    EXPECT_EQ(drawer->ParticleCount(), manager->handedOverCount);
    // Spawns arrive whole, three at a time. Zero would pass here too, hence the check above that
    // some arrived.
    EXPECT_EQ(drawer->ParticleCount() % 3, 0);
}

TEST(DrawerBatchSort, TheBatchSortOrdersAsStdSortDoes)
{
    std::mt19937 random(7);
    // A count of 0 passes the data pointer of an empty vector, which may be null.
    for (const int32_t count : {0, 1, 2, 7, 8, 9, 50, 256}) {
        SCOPED_TRACE(count);
        std::vector<FxDrawerBatch> batches(static_cast<size_t>(count));
        // There are only 41 possible values, so 50 or 256 batches must contain ties.
        std::uniform_int_distribution<int> depth(-20, 20);   // many equal depths
        for (FxDrawerBatch& b : batches)
            b.depth = static_cast<float>(depth(random));
        std::vector<FxDrawerBatch*> ours;
        for (FxDrawerBatch& b : batches)
            ours.push_back(&b);
        std::vector<FxDrawerBatch*> reference = ours;
        SortBatchesByDepth(ours.data(), count);
        // std::sort does not keep the order of equal elements, so the loop below compares depths
        // rather than pointers.
        std::sort(reference.begin(), reference.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
        for (size_t i = 0; i < ours.size(); ++i)
            EXPECT_EQ(ours[i]->depth, reference[i]->depth) << i;
        // Ordering both lists by address removes the freedom among ties, so they match only if
        // they hold the same batches.
        std::sort(ours.begin(), ours.end());
        std::sort(reference.begin(), reference.end());
        EXPECT_EQ(ours, reference);   // a permutation: nothing lost or doubled
    }
}

} // namespace
