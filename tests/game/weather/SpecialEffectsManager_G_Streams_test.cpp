/*
 * Drives the effects manager with more geometry than one buffer or record can hold and checks how
 * that geometry is reserved, merged, split and submitted. The helper tanks and the ribbon emitter
 * below supply quads and strips; a test hands them to the manager, runs a frame, and then reads
 * either the records in setA at the current frame slot or what the renderer received. The shared
 * limits are 8192 vertices to a stream buffer and 24576 indices, or 4096 quads, to an index range.
 * A quad costs four vertices and two triangles, and the expected counts of the quad tests follow
 * from that.
 */
#include "engine/render/VertexBuffer_Z.h"
#include "game/weather/FxVertex.h"
#include "game/weather/SpecialEffectsRibbon_G.h"
#include "game/weather/SpecialEffectsTank_G.h"
#include "tests/game/weather/EffectsFixture.h"

#include <cstring>
#include <memory>

namespace {

/// A tank that draws itself from a buffer of its own, 128 bytes a particle.
class OwnBufferTank : public SpecialEffectsTank_G {
public:
    void BuildVertexBuffer(Renderer_Z& r) override
    {
        // Four vertices of the 32-byte stride set below make the 128 bytes, so a capacity of 10
        // asks for 1,280 bytes.
        vertexBuffer = r.CreateVertexBuffer(static_cast<uint32_t>(capacity) * 128, 34);
        primitiveRecord->vertexBuffer = vertexBuffer;
        primitiveRecord->stride = 32;
        rebuild = 0;
    }
};

/// A tank whose particles the manager writes into the shared stream.
class SharedTank : public SpecialEffectsTank_G {
public:
    // The vector is sized in the initialiser list, before Start runs, so GetParticles already has
    // storage for the full count by then.
    explicit SharedTank(int32_t count) : particles(static_cast<size_t>(count))
    {
        ownBuffer = 0;
        Start(count);
    }
    // The pointer is good only while the vector keeps its size; it is sized once, in the
    // constructor.
    void* GetParticles() override { return particles.data(); }
    std::vector<SpecialEffectsParticle_G> particles;
};

/// An emitter that draws a row of ribbons.
class RibbonEmitter : public SpecialEffectsBaseEmitter_G {
public:
    // Inside the constructor, count means the parameter, which hides the member. The array size
    // therefore does not depend on the member count, which is declared after ribbons and
    // initialised later.
    RibbonEmitter(int32_t count, int32_t points) : ribbons(new SpecialEffectsRibbon_G[static_cast<size_t>(count)]), count(count)
    {
        for (int32_t r = 0; r < count; ++r) {
            ribbons[static_cast<size_t>(r)].size = 0.1f;   // the half width
            // A new ribbon already holds four points, which would otherwise come before the ones
            // laid here.
            ribbons[static_cast<size_t>(r)].points.Clear();
            // Ribbon r runs along x at y = r, one unit between points, so the second ribbon lies
            // at y = 1.
            for (int32_t i = 0; i < points; ++i)
                ribbons[static_cast<size_t>(r)].points.Add({static_cast<float>(i), static_cast<float>(r), 0.0f});
        }
    }
    void Update(float) override {}
    void Draw(SpecialEffectsManager_G& manager) override { manager.AppendRibbons(ribbons.get(), count, drawLayer, 4, 0); }
    std::unique_ptr<SpecialEffectsRibbon_G[]> ribbons;
    int32_t count;
};

TEST_F(EffectsTest, ReservationThatWouldCross8192VerticesOpensTheNextBuffer)
{
    // 9,000 vertices: 4096 + 4096 fill buffer 0 exactly; the last 808 open buffer 1.
    struct Step { int32_t n; int32_t buffersUsed; int32_t writtenBefore; };
    // writtenBefore is the fill seen just after a reservation. In the third step 8192 + 808 = 9000
    // passes the limit, so a second buffer opens and the fill starts again at 0.
    const Step steps[] = {{4096, 1, 0}, {4096, 1, 4096}, {808, 2, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.n);
        ASSERT_NE(manager.ReserveQuadVertices(s.n), nullptr);
        EXPECT_EQ(manager.CurrentContext().aBuffersUsed, s.buffersUsed);
        EXPECT_EQ(manager.CurrentContext().aWritten, s.writtenBefore);
        // Reserving does not move the fill mark. The caller adds what it wrote, and without this
        // line the next step would see the old fill.
        manager.CurrentContext().aWritten += s.n;
    }
    EXPECT_EQ(manager.CurrentContext().streamA.GetCount(), 2u);
    EXPECT_EQ(manager.ReserveQuadVertices(8193), nullptr) << "no request is larger than a buffer";
}

TEST_F(EffectsTest, ConsecutiveBatchesOfOneMaterialLayerAndDepthMakeOneRecord)
{
    struct Case { const char* what; int32_t secondLayer; int32_t secondMaterial; uint32_t firstVertices; };
    // Three particles give 12 vertices and two give 8, so a merged record has 20 and a separate
    // first record has 12.
    const Case cases[] = {{"same", 31, 3, 20}, {"other material", 31, 4, 12}, {"other layer", 12, 3, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A manager of its own for each case keeps the emitters of the previous case out of the
        // counts.
        SpecialEffectsManager_G m;
        m.Init();
        // Ten units away against one for the other emitter, so this one is drawn first and its
        // vertices open set[0].
        auto* a = new LoggingEmitter("a", 31, {0.0f, 0.0f, 10.0f});
        auto* b = new LoggingEmitter("b", c.secondLayer, {0.0f, 0.0f, 1.0f});
        b->material = c.secondMaterial;
        a->particles.resize(3);
        b->particles.resize(2);
        m.AddEmitter(true, a);
        m.AddEmitter(true, b);
        m.Update(0.1f);
        m.Draw(view);
        const auto& set = m.setA[m.frameSlot];
        ASSERT_EQ(set.GetCount(), c.firstVertices == 20 ? 1u : 2u);
        EXPECT_EQ(set[0].primitive.vertexCount, c.firstVertices);
        // Two triangles for every four vertices: 20 vertices are 5 quads and 10 triangles.
        EXPECT_EQ(set[0].primitive.primitiveCount, c.firstVertices / 2);
    }
}

TEST_F(EffectsTest, SelfDrawnTankOfTwelveThousandParticlesSplitsIntoFullIndexBuffers)
{
    auto* tank = new OwnBufferTank;
    tank->Start(12000);
    manager.AddTank(tank);
    Frame();
    const auto records = renderer.OfKind(SpecialEffectsManager_G::kEffectPass);
    // 72,000 / 24,576 is a little under 3, hence two full ranges and a shorter one.
    ASSERT_EQ(records.size(), 3u);
    // 72,000 indices: two full buffers for the last 8192 quads, the first 3808 quads last.
    const uint32_t bases[] = {(72000 - 24576) / 6 * 4, (72000 - 2 * 24576) / 6 * 4, 0};
    // A full range of 24,576 indices is 8192 triangles; the remaining 3808 quads give 7616. The
    // matching first vertices work out as 31616, 15232 and 0.
    const uint32_t triangles[] = {8192, 8192, 7616};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].primitive->vertexStart, bases[i]);
        EXPECT_EQ(records[i].primitive->primitiveCount, triangles[i]);
        // Each record states the vertex count of the whole tank, 12,000 x 4, and not that of its
        // own range.
        EXPECT_EQ(records[i].primitive->vertexCount, 48000u);
        // All three records share one index buffer, so only vertexStart tells their quads apart.
        EXPECT_EQ(records[i].primitive->indexBuffer, manager.quadIndexBuffer);
    }
}

TEST_F(EffectsTest, FramePassesCarryTheirPassBytesStateFlagsAndDepthKeys)
{
    AddEmitter("a")->particles.resize(1);
    auto* additive = new OwnBufferTank;
    additive->Start(10);
    // The sign picks the pass, and the value reaches the renderer as a depth key of 7.
    additive->drawBias = -7.0f;
    manager.AddTank(additive);
    Frame();
    ASSERT_EQ(renderer.submitted.size(), 2u);
    const auto& sprite = renderer.submitted[0];
    EXPECT_EQ(sprite.drawKind, SpecialEffectsManager_G::kEffectPass);
    EXPECT_EQ(sprite.stateFlags, 0x1d);
    EXPECT_FLOAT_EQ(sprite.depth, 0.0f);
    const auto& tank = renderer.submitted[1];
    EXPECT_EQ(tank.drawKind, 2) << "a negative depth draws the tank in the additive pass";
    EXPECT_EQ(tank.passValue, 40);
    EXPECT_FLOAT_EQ(tank.depth, 7.0f);
    // The draw state is left in the projection pass, although the last record submitted was the
    // tank's.
    EXPECT_EQ(renderer.GetDrawState().drawKind, SpecialEffectsManager_G::kProjectionPass);
}

TEST_F(EffectsTest, RibbonsJoinIntoOneStripWithDegenerateCopies)
{
    auto* e = new RibbonEmitter(2, 3);
    manager.AddEmitter(true, e);
    Frame();
    ASSERT_EQ(manager.setA[manager.frameSlot].GetCount(), 1u);
    const PrimitiveRecord& p = manager.setA[manager.frameSlot][0].primitive;
    EXPECT_EQ(p.primitiveType, PrimitiveRecord::kTriangleStrip);
    // Vertices 0 to 5 are the first ribbon, 6 repeats 5, 7 repeats 8, and 8 to 13 are the second.
    // Every triangle that spans the gap holds an equal pair, so it has no area and draws nothing.
    ASSERT_EQ(p.vertexCount, 14u);
    auto* v = static_cast<FxQuadVertex*>(p.vertexBuffer->Lock(0, 14 * 32, 0));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::memcmp(&v[6], &v[5], sizeof v[5]), 0) << "the first ribbon ends with a copy of its last vertex";
    EXPECT_EQ(std::memcmp(&v[7], &v[8], sizeof v[8]), 0) << "the second begins with a copy of its first";
    // The ribbon's y of 1 plus the half width of 0.1.
    EXPECT_NEAR(v[8].position.y, 1.1f, 1e-5f) << "the left side of a ribbon along x facing z is +y";
    p.vertexBuffer->Unlock();
}

TEST_F(EffectsTest, OversizedRequestsAreLeftOutInsteadOfOverrunningTheirBuffer)
{
    // A ribbon of 4096 points needs 8194 vertices: more than one buffer.
    manager.AddEmitter(true, new RibbonEmitter(1, 4096));
    // A shared-stream tank of 3000 particles draws its first 2048 (one buffer).
    manager.AddTank(new SharedTank(3000));
    Frame();
    // The single record is the tank's, 2048 x 4 = 8192 vertices; the ribbon adds none.
    ASSERT_EQ(manager.setA[manager.frameSlot].GetCount(), 1u);
    EXPECT_EQ(manager.setA[manager.frameSlot][0].primitive.vertexCount, 8192u);
}

} // namespace
