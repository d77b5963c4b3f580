/*
 * Checks how the renderer serves vertex and index requests from shared pools, creates buffers when
 * no range fits and releases idle ones. The fixture places two empty pools in the global slots and
 * uses the null renderer, whose log tells which buffers were created or released, in what order
 * and how large. Ranges go back by buffer and offset, after which minimizing can drop buffers
 * without any taken range. The last tests use buffers directly, for locking, ownership and range
 * limits.
 */
#include "engine/kernel/Globals.h"
#include "engine/render/FakeVertexBuffer_Z.h"
#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/PrimitiveBuffersPool_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The null back end with the kernel's two pools in their slots.
class PooledBuffers : public ::testing::Test {
protected:
    PrimitiveBuffersPool_Z vertexPool;
    PrimitiveBuffersPool_Z indexPool;
    ScopedSlot<PrimitiveBuffersPool_Z> vertexSlot{gData.primitivePool1, &vertexPool};
    ScopedSlot<PrimitiveBuffersPool_Z> indexSlot{gData.primitivePool2, &indexPool};
    // Declared last, so it is destroyed first, while the pools and their slots are still there.
    NullRenderer_Z renderer;

    // The sizes of the buffers created so far, as the log shows them.
    std::vector<std::string> Created()
    {
        // Keeps the log's order, so back() is the newest buffer. Only the last frame is read, and
        // the tests calling this open no frame of their own.
        std::vector<std::string> lines;
        for (const std::string& line : renderer.GetLog().LastFrameLines())
            if (line.find("created") != std::string::npos)
                lines.push_back(line);
        return lines;
    }
};

} // namespace

TEST_F(PooledBuffers, ClassBuffersGrowByHalfUpTo524288Bytes)
{
    const uint32_t expected[] = {65536, 98304, 147456, 221184, 331776, 497664, 524288, 524288};
    for (uint32_t size : expected) {
        // Starts at a value no request returns here, so the zero below must have been written by
        // the call.
        uint32_t offset = 99;
        // Asking for exactly the default size leaves no free byte, which forces the next request
        // to open a new buffer.
        ASSERT_NE(renderer.TakePooledVertexBuffer(0, size, offset), nullptr);
        EXPECT_EQ(offset, 0u) << "each request fills a new buffer";
    }
    std::vector<std::string> lines = Created();
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(", " + std::to_string(expected[i]) + " bytes"), std::string::npos) << lines[i];
}

TEST_F(PooledBuffers, SmallRequestsShareABufferAndABigOneGetsItsOwn)
{
    uint32_t a = 0, b = 0, big = 0;
    VertexBuffer_Z* first = renderer.TakePooledVertexBuffer(2, 1000, a);
    VertexBuffer_Z* second = renderer.TakePooledVertexBuffer(2, 1000, b);
    EXPECT_EQ(first, second);
    EXPECT_EQ(b, 1000u);
    // 800000 is beyond even the 524288 limit for default sizes, so the new buffer is made as large
    // as the request.
    EXPECT_NE(renderer.TakePooledVertexBuffer(2, 800000, big), first);
    const std::vector<std::string> lines = Created();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "vertex buffer 1 created, 65536 bytes");
    EXPECT_EQ(lines[1], "vertex buffer 2 created, 800000 bytes");
}

TEST_F(PooledBuffers, ARequestThatDoesNotFitOpensTheNextSize)
{
    uint32_t offset = 0;
    VertexBuffer_Z* first = renderer.TakePooledVertexBuffer(0, 1000, offset);
    // After the first 1000 bytes only 65536 - 1000 = 64536 are free, just short of 65000.
    VertexBuffer_Z* second = renderer.TakePooledVertexBuffer(0, 65000, offset);
    EXPECT_NE(first, second);
    EXPECT_EQ(Created().back(), "vertex buffer 2 created, 98304 bytes");
}

TEST_F(PooledBuffers, ReturnedRangesMergeAndAreTakenAgain)
{
    uint32_t a = 0, b = 0, c = 0, again = 0;
    VertexBuffer_Z* buffer = renderer.TakePooledVertexBuffer(0, 100, a);
    renderer.TakePooledVertexBuffer(0, 100, b);
    renderer.TakePooledVertexBuffer(0, 100, c);
    renderer.ReturnPooledVertexBuffer(buffer, a);
    renderer.ReturnPooledVertexBuffer(buffer, b);
    // The merged hole 0 to 200 is an exact fit and wins over the long free tail that starts at
    // 300. Two ranges are then in use, this one and c.
    EXPECT_EQ(renderer.TakePooledVertexBuffer(0, 200, again), buffer);
    EXPECT_EQ(again, 0u) << "the two freed neighbours became one range";
    EXPECT_EQ(vertexPool.GetUsedRangeCount(), 2u);
    EXPECT_FALSE(vertexPool.Release(buffer, 7)) << "no range starts there";
}

TEST_F(PooledBuffers, MinimizeReleasesOnlyIdleBuffers)
{
    uint32_t kept = 0, freed = 0, index = 0;
    // Fills the first buffer completely, so the 1000 bytes that follow must come from a second
    // one.
    VertexBuffer_Z* busy = renderer.TakePooledVertexBuffer(0, 65536, kept);
    VertexBuffer_Z* idle = renderer.TakePooledVertexBuffer(0, 1000, freed);
    IndexBuffer_Z* indices = renderer.TakePooledIndexBuffer(64, index);
    ASSERT_NE(busy, idle);
    renderer.ReturnPooledVertexBuffer(idle, freed);
    renderer.ReturnPooledIndexBuffer(indices, index);
    EXPECT_TRUE(renderer.MinimizePoolBuffer());
    EXPECT_EQ(vertexPool.GetBufferCount(), 1u);
    EXPECT_EQ(indexPool.GetBufferCount(), 0u);
    EXPECT_EQ(renderer.GetVertexBufferCount(), 1u);
    EXPECT_EQ(renderer.GetIndexBufferCount(), 0u);
    const std::vector<std::string> lines = renderer.GetLog().LastFrameLines();
    // Index buffers are released before vertex buffers. Both kinds share one numbering, which
    // makes the index buffer number 3.
    EXPECT_EQ(lines[lines.size() - 2], "index buffer 3 released");
    EXPECT_EQ(lines.back(), "vertex buffer 2 released");
}

TEST_F(PooledBuffers, IndexRequestsAreWholeIndices)
{
    uint32_t offset = 0;
    ASSERT_NE(renderer.TakePooledIndexBuffer(70001, offset), nullptr);
    // An index takes two bytes, so the odd 70001 is rounded up to 70002. That exceeds the default
    // 65536, and the buffer gets the rounded size.
    EXPECT_EQ(Created().back(), "index buffer 1 created, 70002 bytes");
    EXPECT_EQ(renderer.TakePooledIndexBuffer(0, offset), nullptr);
}

TEST_F(PooledBuffers, NoPoolNoRange)
{
    // Empties the vertex slot for this test; the renderer must answer null and not create a buffer
    // outside a pool.
    ScopedSlot<PrimitiveBuffersPool_Z> none{gData.primitivePool1, nullptr};
    uint32_t offset = 0;
    EXPECT_EQ(renderer.TakePooledVertexBuffer(0, 10, offset), nullptr);
}

TEST_F(PooledBuffers, FillsLockAndUnlockInPairs)
{
    uint32_t offset = 0;
    VertexBuffer_Z* vertices = renderer.TakePooledVertexBuffer(0, 64, offset);
    // Overwrites offset, but both ranges are the first in their pool, so 0 is right for either
    // buffer.
    IndexBuffer_Z* indices = renderer.TakePooledIndexBuffer(12, offset);
    const unsigned char bytes[64] = {1, 2, 3};
    vertices->Fill(offset, 64, bytes, 0);
    indices->Fill(0, 12, bytes, 0);
    EXPECT_TRUE(renderer.GetLockStats().IsBalanced());
    EXPECT_EQ(renderer.GetLockStats().locks, 2);

    renderer.BeginRender();
    // Left open across the end of the frame on purpose, which the log must report.
    ASSERT_NE(vertices->Lock(0, 16, 0), nullptr);
    renderer.EndRender(0.0f);
    EXPECT_EQ(renderer.GetLog().LastFrameLines().back(), ">? 1 buffer locks still open");
    vertices->Unlock();
    // The first call closes the open lock; this one has no partner and is counted as stray.
    vertices->Unlock();
    EXPECT_EQ(renderer.GetLockStats().strayUnlocks, 1);
}

TEST(RendererBuffers, ReleaseLeavesForeignBuffersAlone)
{
    Renderer_Z renderer;
    // Not created by the renderer, so releasing it there must leave its storage alone.
    FakeVertexBuffer_Z foreign(16);
    renderer.ReleaseVertexBuffer(&foreign);
    EXPECT_TRUE(foreign.HasStorage());
    renderer.ReleaseIndexBuffer(nullptr);

    VertexBuffer_Z* own = renderer.CreateVertexBuffer(32, 0);
    EXPECT_EQ(renderer.GetVertexBufferCount(), 1u);
    renderer.ReleaseVertexBuffer(own);
    EXPECT_EQ(renderer.GetVertexBufferCount(), 0u);
}

TEST(RendererBuffers, FakeBuffersRefuseRangesPastTheirEnd)
{
    FakeVertexBuffer_Z buffer(16);
    EXPECT_NE(buffer.Lock(8, 8, 0), nullptr);
    EXPECT_EQ(buffer.Lock(8, 9, 0), nullptr);
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps round to 16, exactly the buffer's size, so comparing the
    // plain sum with the end would let this range through.
    EXPECT_EQ(buffer.Lock(0xFFFFFFF0u, 0x20, 0), nullptr);
    const unsigned char bytes[32] = {};
    // Twice the buffer's size: the fill has to return without writing, as does the last one, made
    // after the storage is gone.
    buffer.Fill(0, 32, bytes, 0);
    buffer.Release();
    EXPECT_EQ(buffer.Lock(0, 1, 0), nullptr);
    buffer.Fill(0, 1, bytes, 0);
}
