/*
 * Checks how shapes drawn directly in world space become draw records that point into shared ring
 * buffers. Each shape reserves vertices at the ring's current position, and the record keeps the
 * buffer, the start and the counts. A begin and end pair may reserve more than it uses and gives
 * the rest back. The vertices reach the device's buffer when the rings are closed, by an explicit
 * call or at the end of the frame. Particles have a ring of their own, with one list of buffers
 * for each of two banks.
 */
#include "tests/platform/device/ImmediateDrawingTest.h"

namespace {

class WorldRingDrawing : public ImmediateDrawingTest {
protected:
    // Puts each vertex's index into its first value, so that a vertex can be recognised in the
    // buffer, and the alpha into value 7.
    static std::vector<ImmediateVertex> Strip(int32_t count, float alpha = 1.0f)
    {
        std::vector<ImmediateVertex> out(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            out[i].values[0] = static_cast<float>(i);
            out[i].values[7] = alpha;
        }
        return out;
    }
};

} // namespace

TEST_F(WorldRingDrawing, AStripWithATranslucentVertexIsBlendedInItsOwnPass)
{
    struct Case {
        uint32_t materialFlags;
        float lastAlpha;
        uint8_t kind;
        uint16_t bits;
    };
    // Compared with the first row, an alpha of 0.99 changes the kind from 15 to 19 and swaps bit
    // 0x02 for 0x10 (0x8F to 0x9D). Flag 0x10000 makes that kind 18, and flag 0x20 blends even at
    // full alpha. Flag 0x8000 drops bit 0x80, and the value 11 drops bits 0x0C.
    const Case cases[] = {
        {0, 1.0f, 15, 0x8F},        {0, 0.99f, 19, 0x9D},      {0x10000, 0.99f, 18, 0x9D},
        {0x20, 1.0f, 19, 0x9D},     {0x8000, 1.0f, 15, 0x0F},  {11, 1.0f, 15, 0x83},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        char name[16];
        std::snprintf(name, sizeof name, "W%d", i++);
        renderer->SetMaterial(&MakeMaterial(name, c.materialFlags));
        // A strip of n triangles needs n + 2 vertices, so 5 make the 3 drawn below.
        std::vector<ImmediateVertex> strip = Strip(5);
        // Only the middle vertex gets the alpha: one translucent vertex anywhere is enough to
        // blend the whole strip.
        strip[2].values[7] = c.lastAlpha;
        const int32_t before = Records().Count();
        renderer->DrawTriangleStrip(strip.data(), 3);
        ASSERT_EQ(Records().Count(), before + 1);
        const DrawRecord& record = Records()[before];
        EXPECT_EQ(record.drawKind, c.kind);
        EXPECT_EQ(record.renderStateMask, c.bits);
        // Direct3D numbers a triangle strip 5 and a triangle list 4. The stride of 40 is ten
        // floats for each vertex.
        EXPECT_EQ(record.primitive->primitiveType, 5);
        EXPECT_EQ(record.primitive->primitiveCount, 3u);
        EXPECT_EQ(record.primitive->declaration, 15);
        EXPECT_EQ(record.primitive->stride, 40);
    }
}

TEST_F(WorldRingDrawing, TheOverlayStripAndTrianglesKeepTheirKindsAndTheRendererMasks)
{
    // The first mask adds bits and the second keeps bits: (0x8F | 0x0100) & 0xFFFD = 0x018D, the
    // value expected of the overlay strip.
    renderer->SetRenderStateMasks(0x0100, 0xFFFD);
    const std::vector<ImmediateVertex> strip = Strip(4);
    renderer->DrawStripOverlay3D(strip.data(), 2);
    renderer->DrawTriangle(strip[0], strip[1], strip[2]);
    ASSERT_EQ(Records().Count(), 2);
    EXPECT_EQ(Records()[0].drawKind, 24);
    EXPECT_EQ(Records()[0].renderStateMask, 0x018D);
    EXPECT_EQ(Records()[1].drawKind, 15);
    EXPECT_EQ(Records()[1].primitive->primitiveType, 4);
    EXPECT_EQ(Records()[1].primitive->primitiveCount, 1u);
    // The strip's two triangles used vertices 0 to 3.
    EXPECT_EQ(Records()[1].primitive->vertexStart, 4u);
}

TEST_F(WorldRingDrawing, AQuadListDrawsThroughTheSharedIndicesAndGivesBackItsSpareVertices)
{
    const std::vector<ImmediateVertex> strip = Strip(3);
    renderer->DrawTriangle(strip[0], strip[1], strip[2]);
    // Reserves 12 vertices after the triangle's 3, so the ring stands at 15. Ending with 8 gives 4
    // back, and the next shape starts at 11.
    float* out = renderer->BeginPrimitive(200, 0, 12, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(renderer->GetWorldRing().nextIndex, 15);
    renderer->EndPrimitive(8);
    EXPECT_EQ(renderer->GetWorldRing().nextIndex, 11);
    EXPECT_EQ(renderer->GetWorldRing().verticesLeft, 8192 - 11);
    ASSERT_EQ(Records().Count(), 2);
    const PrimitiveRecord& quads = *Records()[1].primitive;
    EXPECT_EQ(quads.indexBuffer, renderer->GetWorldRingBuffers().quadIndices);
    EXPECT_EQ(quads.vertexStart, 3u);
    EXPECT_EQ(quads.vertexCount, 8u);
    // Eight vertices are two quads, each drawn as two triangles. The shared indices start at 0 for
    // any list, because vertexStart moves them to the right place.
    EXPECT_EQ(quads.primitiveCount, 4u);
    EXPECT_EQ(quads.primitiveType, 4);
    EXPECT_EQ(quads.indexStart, 0u);
    // A list of which nothing was written records nothing.
    ASSERT_NE(renderer->BeginPrimitive(4, 0, 6, 0), nullptr);
    renderer->EndPrimitive(0);
    EXPECT_EQ(Records().Count(), 2);
    EXPECT_EQ(renderer->GetWorldRing().nextIndex, 11);
}

TEST_F(WorldRingDrawing, FillingABufferExactlyLeavesNoneAndTheNextShapeOpensANewBuffer)
{
    const size_t before = renderer->GetWorldRingBuffers().lists[renderer->GetWorldRingBuffers().bank].GetCount();
    ASSERT_NE(renderer->BeginPrimitive(4, 0, 8189, 0), nullptr);
    renderer->EndPrimitive(8189);
    ASSERT_NE(renderer->BeginPrimitive(5, 0, 3, 0), nullptr);
    renderer->EndPrimitive(3);
    // 8189 + 3 fills the 8192 vertices exactly. The full buffer stays the open one; a new one is
    // opened only when the next shape asks for room.
    EXPECT_EQ(renderer->GetWorldRing().verticesLeft, 0);
    EXPECT_EQ(renderer->GetWorldRingBuffers().openBuffer, 0);
    const std::vector<ImmediateVertex> strip = Strip(3);
    renderer->DrawTriangle(strip[0], strip[1], strip[2]);
    EXPECT_EQ(renderer->GetWorldRingBuffers().openBuffer, 1);
    EXPECT_EQ(renderer->GetWorldRing().verticesLeft, 8189);
    const auto& list = renderer->GetWorldRingBuffers().lists[renderer->GetWorldRingBuffers().bank];
    EXPECT_EQ(list.GetCount(), before + 1);
    ASSERT_EQ(Records().Count(), 3);
    EXPECT_EQ(Records()[2].primitive->vertexStart, 0u);
    EXPECT_EQ(Records()[2].primitive->vertexBuffer, list[1]);
}

TEST_F(WorldRingDrawing, AShapeLargerThanABufferIsRefusedInsteadOfOpeningBuffersForEver)
{
    // 10000 vertices can never fit in a buffer of 8192, so the answer is null, which a caller must
    // check before writing. The EndPrimitive that follows then records nothing.
    EXPECT_EQ(renderer->BeginPrimitive(4, 0, 10000, 0), nullptr);
    renderer->EndPrimitive(10000);
    const std::vector<ImmediateVertex> strip = Strip(10000);
    renderer->DrawTriangleStrip(strip.data(), 9998);
    EXPECT_EQ(Records().Count(), 0);
    // Type 7 is refused although three vertices would fit, so size is not the only reason for a
    // null.
    EXPECT_EQ(renderer->BeginPrimitive(7, 0, 3, 0), nullptr);
    // The ring still works afterwards.
    renderer->DrawTriangle(strip[0], strip[1], strip[2]);
    EXPECT_EQ(Records().Count(), 1);
}

TEST_F(WorldRingDrawing, TheVerticesAreWrittenIntoTheOpenBuffer)
{
    std::vector<ImmediateVertex> strip = Strip(4);
    strip[3].values[8] = 0.75f;
    renderer->DrawTriangleStrip(strip.data(), 2);
    // The rings have to be closed first; until then the vertices have not reached the bytes read
    // below.
    renderer->CloseImmediateRings();
    const PrimitiveRecord& primitive = *Records()[0].primitive;
    const auto& bytes = static_cast<D3DTnL_VertexBuffer_Z*>(primitive.vertexBuffer)->Buffer()->Bytes();
    float written[40];
    std::memcpy(written, bytes.data(), sizeof written);
    // At ten floats a vertex, vertex 3 starts at float 30, which holds its index, and its value 8
    // is float 38.
    EXPECT_FLOAT_EQ(written[30], 3.0f);
    EXPECT_FLOAT_EQ(written[38], 0.75f);
}

TEST_F(WorldRingDrawing, TwoFramesOfParticlesWriteIntoTheParticleRingsTwoBanks)
{
    ParticleBatchRequest request;
    request.vertexCount = 40;
    const ParticleVertexRing& ring = renderer->GetParticleRing();
    // Copied by value, because the ring is held by reference and its bank changes with the next
    // frame.
    const uint8_t firstBank = ring.bank;
    float* out = renderer->BeginParticleBatch(request);
    ASSERT_NE(out, nullptr);
    out[0] = 7.0f;
    // Of the 40 vertices reserved, 8 are kept: two quads, so four triangles.
    renderer->CloseParticleBatch(8);
    ASSERT_EQ(Records().Count(), 1);
    const PrimitiveRecord* first = Records()[0].primitive;
    EXPECT_EQ(first->vertexBuffer, ring.lists[firstBank][0]);
    EXPECT_EQ(first->indexBuffer, ring.quadIndices);
    EXPECT_EQ(first->declaration, 13);
    EXPECT_EQ(first->primitiveCount, 4u);
    EXPECT_EQ(Records()[0].drawKind, 0x13);
    // Fetched before the frame ends, since Records() shows the next frame's list after
    // BeginRender.
    auto* buffer = static_cast<D3DTnL_VertexBuffer_Z*>(first->vertexBuffer);
    renderer->EndRender(1.0f / 30.0f);
    float written = 0.0f;
    std::memcpy(&written, buffer->Buffer()->Bytes().data(), sizeof written);
    EXPECT_EQ(written, 7.0f) << "unlocked into the device buffer when the rings close";

    renderer->BeginRender();
    renderer->SetCurrentViewport(0);
    EXPECT_NE(ring.bank, firstBank);
    ASSERT_NE(renderer->BeginParticleBatch(request), nullptr);
    renderer->CloseParticleBatch(40);
    ASSERT_EQ(Records().Count(), 1);
    EXPECT_EQ(Records()[0].primitive->vertexBuffer, ring.lists[ring.bank][0]);
    // Each bank has its own buffer, so the second frame's particles do not overwrite the vertices
    // of the first.
    EXPECT_NE(ring.lists[0][0], ring.lists[1][0]);
    EXPECT_EQ(ring.BufferCount(0), 1u);
    EXPECT_EQ(ring.BufferCount(1), 1u);
}
