/*
 * Checks how the device renderer hands out, fills, recycles and binds its vertex and index
 * buffers. Device calls end up as text lines in the recorder, and the tests hold those lines or
 * the renderer's own bookkeeping against what is expected. Buffers come as wrappers from pools,
 * and a wrapper may or may not hold a device buffer. SetUp creates the device first and then
 * empties the recorder, so a test sees only the calls it causes itself.
 */
#include "tests/platform/device/NullDeviceRendererTest.h"

#include <vector>

class DeviceBuffers : public NullDeviceRendererTest {
protected:
    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        ASSERT_TRUE(Create());
        recorder.ClearLines();
    }

    static host::GfxVertexBuffer* DeviceBufferOf(VertexBuffer_Z* buffer)
    {
        // The cast is unchecked, so the argument must be a buffer of the device renderer. The
        // result is null for a wrapper that holds no device buffer.
        return static_cast<D3DTnL_VertexBuffer_Z*>(buffer)->Buffer();
    }
};

TEST_F(DeviceBuffers, ASecondBlockComesWithTheBuffer1025)
{
    // The three rings hold six vertex buffers already, the built-in primitives (the occlusion
    // query's square, the radial grid and the unit quad) three more.
    const int32_t ringBuffers = renderer->GetVertexPool().InUse();
    EXPECT_EQ(ringBuffers, 9);
    EXPECT_EQ(renderer->GetVertexPool().Capacity(), 1024);
    std::vector<VertexBuffer_Z*> buffers;
    // Counting from the 9 in use up to 1024 makes 1016 buffers. The last is the 1025th, one more
    // than the first block of 1024 holds, which doubles the capacity.
    for (int i = ringBuffers; i < 1025; ++i)
        buffers.push_back(renderer->CreateVertexBuffer(16, 0x22));
    EXPECT_EQ(renderer->GetVertexPool().Capacity(), 2048);
    EXPECT_EQ(renderer->GetVertexPool().Peak(), 1025);
    for (VertexBuffer_Z* buffer : buffers)
        renderer->ReleaseVertexBuffer(buffer);
    EXPECT_EQ(renderer->GetVertexPool().InUse(), ringBuffers);
    EXPECT_EQ(renderer->GetVertexPool().Peak(), 1025);
    EXPECT_EQ(renderer->GetVertexPool().Capacity(), 2048);
}

TEST_F(DeviceBuffers, AReleasedWrapperIsTheNextHandedOut)
{
    VertexBuffer_Z* first = renderer->CreateVertexBuffer(64, 0x22);
    renderer->ReleaseVertexBuffer(first);
    // The size differs from the first request, so it is the wrapper that is recycled, whatever
    // buffer it held before.
    EXPECT_EQ(renderer->CreateVertexBuffer(32, 0x22), first);
    IndexBuffer_Z* indices = renderer->CreateIndexBuffer(8, 0x22);
    renderer->ReleaseIndexBuffer(indices);
    EXPECT_EQ(renderer->CreateIndexBuffer(8, 0x22), indices);
    renderer->ReleaseVertexBuffer(nullptr);
    renderer->ReleaseIndexBuffer(nullptr);
}

TEST_F(DeviceBuffers, CreationFlagsChooseThePoolAndUsage)
{
    struct Case {
        uint32_t flags;
        const char* line;   // the device's record of the buffer, null when none is made
    };
    // In these rows 0x10 adds usage 4 and 0x20 adds usage 8, so 0x31 gives c. The low four bits
    // choose the pool, and the lowest one set decides: 0x03 gives Default, while 0x02 without 0x01
    // gives Managed. With none of the four set, no device buffer is made.
    const Case cases[] = {
        {0x03, "CreateVertexBuffer #%u 64 usage=0 Default"},
        {0x22, "CreateVertexBuffer #%u 64 usage=8 Managed"},
        {0x0C, "CreateVertexBuffer #%u 64 usage=0 SystemMem"},
        {0x18, "CreateVertexBuffer #%u 64 usage=4 Scratch"},
        {0x31, "CreateVertexBuffer #%u 64 usage=c Default"},
        {0x20, nullptr},
        {0x00, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        recorder.ClearLines();
        VertexBuffer_Z* buffer = renderer->CreateVertexBuffer(64, c.flags);
        ASSERT_NE(buffer, nullptr);
        host::GfxVertexBuffer* made = DeviceBufferOf(buffer);
        if (c.line == nullptr) {
            EXPECT_EQ(made, nullptr);
            EXPECT_TRUE(recorder.Lines().empty());
        } else {
            ASSERT_NE(made, nullptr);
            char expected[128];
            std::snprintf(expected, sizeof expected, c.line, made->Id());
            ASSERT_EQ(recorder.Lines().size(), 1u);
            EXPECT_EQ(recorder.Lines()[0], expected);
        }
        renderer->ReleaseVertexBuffer(buffer);
    }
}

TEST_F(DeviceBuffers, AWrapperWithoutADeviceBufferFailsItsLockAndFillCleanly)
{
    VertexBuffer_Z* vertices = renderer->CreateVertexBuffer(64, 0x20);
    IndexBuffer_Z* indices = renderer->CreateIndexBuffer(16, 0x20);
    const uint8_t bytes[16] = {1, 2, 3};
    EXPECT_EQ(vertices->Lock(0, 16, 0), nullptr);
    EXPECT_EQ(indices->Lock(0, 16, 0), nullptr);
    // Fill has to notice that its lock gave null and copy nothing, and Unlock has to accept a
    // buffer that was never locked.
    vertices->Fill(0, sizeof bytes, bytes, 0);
    indices->Fill(0, sizeof bytes, bytes, 0);
    vertices->Unlock();
    indices->Unlock();
    EXPECT_TRUE(recorder.Lines().empty());
}

TEST_F(DeviceBuffers, FillCopiesThroughAPlainLock)
{
    VertexBuffer_Z* buffer = renderer->CreateVertexBuffer(16, 0x22);
    const uint8_t bytes[4] = {9, 8, 7, 6};
    // Offset 4 and size 4 fill bytes 4 to 7 of the 16. Fill locks and unlocks by itself, which is
    // why the buffer is found unlocked below.
    buffer->Fill(4, sizeof bytes, bytes, kFillLockFlags);
    const std::vector<uint8_t>& stored = DeviceBufferOf(buffer)->Bytes();
    EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 4, stored.begin() + 8), std::vector<uint8_t>(bytes, bytes + 4));
    EXPECT_FALSE(DeviceBufferOf(buffer)->IsLocked());
}

TEST_F(DeviceBuffers, TheQuadIndexBufferHoldsTwoTrianglesPerQuad)
{
    const ParticleVertexRing& particles = renderer->GetParticleRing();
    const QuadRingBuffers& world = renderer->GetSecondRing();
    const D3DTnL_IndexBuffer_Z* worldQuads = world.quadIndices;
    const auto* particleQuads = static_cast<const D3DTnL_IndexBuffer_Z*>(particles.quadIndices);
    for (const D3DTnL_IndexBuffer_Z* quads : {worldQuads, particleQuads}) {
        ASSERT_NE(quads, nullptr);
        const std::vector<uint8_t>& bytes = quads->Buffer()->Bytes();
        // 0x6000 bytes are 12288 indices of 16 bits, or 2048 quads of six. With four vertices each
        // they reach 8192 vertices, so the last index is 8191.
        ASSERT_EQ(bytes.size(), 0x6000u);
        std::vector<uint16_t> indices(bytes.size() / 2);
        std::memcpy(indices.data(), bytes.data(), bytes.size());
        EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 12),
                  (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
        EXPECT_EQ(std::vector<uint16_t>(indices.end() - 6, indices.end()),
                  (std::vector<uint16_t>{8188, 8189, 8190, 8190, 8191, 8188}));
    }
    for (uint8_t bank : {0, 1}) {
        ASSERT_EQ(world.lists[bank].GetCount(), 1u);
        ASSERT_EQ(particles.BufferCount(bank), 1u);
    }
    // 0x50000 bytes come to 40 for each of the 8192 vertices the indices reach, and 0x58000 to 44.
    EXPECT_EQ(world.lists[0][0]->Buffer()->Size(), 0x50000u);
    EXPECT_EQ(static_cast<D3DTnL_VertexBuffer_Z*>(particles.lists[1][0])->Buffer()->Size(), 0x58000u);
}

TEST_F(DeviceBuffers, ASecondCreateRingBuffersCreatesNothing)
{
    const QuadRingBuffers& ring = renderer->GetSecondRing();
    const D3DTnL_IndexBuffer_Z* quads = ring.quadIndices;
    renderer->CreateRingBuffers();
    renderer->CreateParticleRingBuffers();
    EXPECT_TRUE(recorder.Lines().empty());
    EXPECT_EQ(ring.quadIndices, quads);
    EXPECT_EQ(ring.lists[0].GetCount(), 1u);
}

TEST_F(DeviceBuffers, ReleasedRingsCanBeMadeAgain)
{
    renderer->ReleaseRingBuffers();
    EXPECT_EQ(renderer->GetSecondRing().quadIndices, nullptr);
    EXPECT_EQ(renderer->GetSecondRing().lists[0].GetCount(), 0u);
    EXPECT_EQ(LinesStarting("Release #").size(), 1u);   // the quad indices; the wrappers stay handed out
    renderer->CreateRingBuffers();
    EXPECT_NE(renderer->GetSecondRing().quadIndices, nullptr);
}

TEST_F(DeviceBuffers, TheIndexBindingIsSentOnlyOnChangeAndTheStreamAlways)
{
    IndexBuffer_Z* a = renderer->CreateIndexBuffer(6, 0x22);
    IndexBuffer_Z* b = renderer->CreateIndexBuffer(6, 0x22);
    VertexBuffer_Z* v = renderer->CreateVertexBuffer(64, 0x22);
    recorder.ClearLines();
    renderer->SetIndexBuffer(a);
    renderer->SetIndexBuffer(a);
    renderer->SetIndexBuffer(b);
    renderer->SetIndexBuffer(nullptr);
    EXPECT_EQ(renderer->GetCurrentIndexBuffer(), nullptr);
    renderer->SetIndexBuffer(b);
    // The three calls are a, b and b again. The repeated a is skipped, and null only clears the
    // remembered buffer without a call, which makes the last b count as a change.
    EXPECT_EQ(LinesStarting("SetIndices").size(), 3u);
    renderer->SetVertexStream(v, 16);
    renderer->SetVertexStream(v, 16);
    renderer->SetVertexStream(nullptr, 16);
    // A stream is not held against the one set before: the repeated and the null buffer are sent
    // too, and after the null the slot still counts as known.
    EXPECT_EQ(LinesStarting("SetStreamSource").size(), 3u);
    EXPECT_TRUE(renderer->IsStreamKnown(0));
}

TEST_F(DeviceBuffers, AReleasedBoundIndexBufferIsBoundAgainWhenHandedOutAgain)
{
    IndexBuffer_Z* a = renderer->CreateIndexBuffer(6, 0x22);
    renderer->SetIndexBuffer(a);
    renderer->ReleaseIndexBuffer(a);
    IndexBuffer_Z* again = renderer->CreateIndexBuffer(6, 0x22);
    // The new buffer has the same address as the one bound before. If the release did not drop the
    // remembered binding, the call below would look like a repeat and not be sent.
    ASSERT_EQ(again, a);
    recorder.ClearLines();
    renderer->SetIndexBuffer(again);
    EXPECT_EQ(LinesStarting("SetIndices").size(), 1u);
}

TEST_F(DeviceBuffers, ForgettingTheBindingsUnbindsStreamZero)
{
    IndexBuffer_Z* a = renderer->CreateIndexBuffer(6, 0x22);
    renderer->SetIndexBuffer(a);
    recorder.ClearLines();
    renderer->ForgetStreamBindings();
    // The index binding is forgotten in the renderer only; unbinding stream 0 is the one call that
    // reaches the device.
    EXPECT_EQ(recorder.Lines(), std::vector<std::string>{"SetStreamSource 0 #0 0 0 -> Ok"});
    EXPECT_EQ(renderer->GetCurrentIndexBuffer(), nullptr);
    for (int slot = 1; slot < D3D_Renderer_Z::kStreamSlots; ++slot)
        EXPECT_FALSE(renderer->IsStreamKnown(slot));
    renderer->SetIndexBuffer(a);
    EXPECT_EQ(LinesStarting("SetIndices").size(), 1u);
}

TEST_F(DeviceBuffers, MinimizingKeepsEveryRingBuffer)
{
    // The ring's list has its one buffer and no spare, so nothing is released and the result is
    // false.
    EXPECT_FALSE(renderer->MinimizePoolBuffer());
    EXPECT_EQ(renderer->GetSecondRing().lists[0].GetCount(), 1u);
    EXPECT_EQ(renderer->GetSecondRing().lists[0].GetSpare(), 0u);
    EXPECT_TRUE(LinesStarting("Release").empty());
}
