/*
 * Checks how a mesh's buffers and draw records are read from bytes, tied together and given back.
 * Geometry writes a block, Read turns it into buffers of the renderer and draws that point at
 * them, and the renderer's counts show what exists. Without pools in gData a mesh makes buffers of
 * its own, marked by a poolOffset of -1. With pools it takes ranges of shared buffers, and its
 * draws are moved to where those ranges start. Release must be given the renderer the buffers came
 * from.
 */
#include "engine/render/MeshGeometry.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/render/FakeIndexBuffer_Z.h"
#include "engine/render/FakeVertexBuffer_Z.h"
#include "engine/render/PrimitiveBuffersPool_Z.h"
#include "engine/render/Renderer_Z.h"
#include "tests/engine/geometry/MeshBlocks.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Geometry(const std::vector<std::vector<float>>& vbs, const std::vector<std::vector<uint16_t>>& ibs,
                              uint32_t surfaces, const std::vector<TestDraw>& draws)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteTestGeometry(w, vbs, ibs, surfaces, draws);
    return bytes;
}

// Three vertices of three floats each: 12 bytes a vertex and 36 bytes in all, the sizes expected
// below.
const std::vector<float> kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

} // namespace

TEST(MeshGeometryTest, EmptyBlockIsFourZeroCounts)
{
    Renderer_Z renderer;
    // Four 32-bit counts of zero make a complete block. Read must use up all 16 bytes and succeed
    // without making a buffer.
    const uint8_t bytes[16] = {};
    MeshGeometry geometry;
    ByteReader cursor(bytes, sizeof(bytes));
    ASSERT_TRUE(geometry.Read(cursor, renderer));
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_EQ(geometry.vertexBuffers.GetCount(), 0u);
    EXPECT_EQ(geometry.indexBuffers.GetCount(), 0u);
    EXPECT_EQ(geometry.adSurfaces.GetCount(), 0u);
    EXPECT_TRUE(geometry.draws.empty());
    EXPECT_EQ(renderer.GetVertexBufferCount(), 0u);
    EXPECT_EQ(renderer.GetIndexBufferCount(), 0u);
}

TEST(MeshGeometryTest, MakesFilledBuffersAndResolvesDrawRecords)
{
    Renderer_Z renderer;
    const std::vector<uint8_t> bytes =
        Geometry({kTriangle, kTriangle}, {{0, 1, 2}}, 2, {{1, 0, 0, 1}, {0, 0xFFFFFFFF, 2, 0}});
    MeshGeometry geometry;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(geometry.Read(cursor, renderer));
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_EQ(renderer.GetVertexBufferCount(), 2u);
    EXPECT_EQ(renderer.GetIndexBufferCount(), 1u);

    const MeshVertexBuffer& vb = geometry.vertexBuffers[1];
    EXPECT_EQ(vb.poolOffset, -1);
    EXPECT_EQ(vb.vertexCount, 3u);
    EXPECT_EQ(vb.stride, 12u);
    EXPECT_EQ(vb.format, 0x102u);
    auto* fake = static_cast<FakeVertexBuffer_Z*>(vb.buffer);
    ASSERT_EQ(fake->GetSize(), 36u);
    float stored[9];
    // Element 3 is the second vertex's x and element 7 the third vertex's y, the two ones in
    // kTriangle.
    std::memcpy(stored, fake->Lock(0, 36, 0), sizeof(stored));
    fake->Unlock();
    EXPECT_FLOAT_EQ(stored[3], 1.0f);
    EXPECT_FLOAT_EQ(stored[7], 1.0f);
    EXPECT_EQ(geometry.indexBuffers[0].indexCount, 3u);

    ASSERT_EQ(geometry.draws.size(), 2u);
    const MeshDrawRecord& first = geometry.draws[0];
    EXPECT_EQ(first.vertexBuffer, geometry.vertexBuffers[1].buffer);
    EXPECT_EQ(first.indexBuffer, geometry.indexBuffers[0].buffer);
    EXPECT_EQ(first.words[0], 1u) << "the stored word is kept";
    EXPECT_EQ(first.words[2], 77u);
    EXPECT_EQ(geometry.AdSurfaceOf(first), nullptr) << "a fourth word of 0 refers to no record";
    EXPECT_EQ(first.subEntries.size(), 1u);
    const MeshDrawRecord& second = geometry.draws[1];
    EXPECT_EQ(second.indexBuffer, nullptr);
    ASSERT_NE(geometry.AdSurfaceOf(second), nullptr);
    EXPECT_EQ(geometry.AdSurfaceOf(second), &geometry.adSurfaces[1]);
    EXPECT_EQ(second.words[3], 2u);
    EXPECT_EQ(second.words[7], 5u) << "own buffers add no pool offset";

    geometry.Release(renderer);
    EXPECT_EQ(renderer.GetVertexBufferCount(), 0u);
    EXPECT_EQ(renderer.GetIndexBufferCount(), 0u);
    EXPECT_TRUE(geometry.draws.empty());
}

TEST(MeshGeometryTest, RefusesBadBlocksWithoutMakingBuffers)
{
    Renderer_Z renderer;
    const std::vector<uint8_t> good = Geometry({kTriangle}, {{0, 1, 2}}, 1, {{0, 0, 1, 2}});
    MeshGeometry geometry;
    ByteReader first(good.data(), good.size());
    ASSERT_TRUE(geometry.Read(first, renderer));
    VertexBuffer_Z* kept = geometry.vertexBuffers[0].buffer;

    // Every shorter length has to fail, including those where the buffers are complete and only
    // the draws are cut off. Read therefore has to check the whole block before it makes a buffer.
    for (size_t size = 0; size < good.size(); ++size) {
        ByteReader cursor(good.data(), size);
        ASSERT_FALSE(geometry.Read(cursor, renderer)) << size;
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> hugeStride = good;
    // All four bytes are 0xFF, which makes the vertex data far larger than the block in either
    // byte order.
    hugeStride[8] = hugeStride[9] = hugeStride[10] = hugeStride[11] = 0xFF;
    const Case cases[] = {
        {"vertex buffer index", Geometry({kTriangle}, {{0}}, 0, {{1, 0, 0, 0}})},
        {"index buffer index", Geometry({kTriangle}, {{0}}, 0, {{0, 1, 0, 0}})},
        {"surface index", Geometry({kTriangle}, {{0}}, 1, {{0, 0, 2, 0}})},
        {"vertex bytes past the end", hugeStride},
    };
    // The index cases are each one past the end: buffer 1 where only buffer 0 exists, and surface
    // 2 where there is one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteReader cursor(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(geometry.Read(cursor, renderer));
    }
    // The single buffer is from the good read at the top. A failed Read neither adds to it nor
    // replaces what the geometry already held.
    EXPECT_EQ(renderer.GetVertexBufferCount(), 1u);
    EXPECT_EQ(geometry.vertexBuffers[0].buffer, kept);
    geometry.Release(renderer);
}

TEST(MeshGeometryTest, GivingVertexBuffersBackKeepsIndexBuffersAndRecords)
{
    Renderer_Z renderer;
    const std::vector<uint8_t> bytes = Geometry({kTriangle, kTriangle}, {{0, 1, 2}}, 0, {{1, 0, 0, 0}});
    MeshGeometry geometry;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(geometry.Read(cursor, renderer));
    ASSERT_EQ(renderer.GetVertexBufferCount(), 2u);

    // The entries stay and only their buffer pointers are cleared, so the count is still 2. The
    // draws hold pointers of their own, which have to be cleared as well.
    geometry.ReleaseVertexBuffers(renderer);
    EXPECT_EQ(renderer.GetVertexBufferCount(), 0u);
    EXPECT_EQ(renderer.GetIndexBufferCount(), 1u);
    ASSERT_EQ(geometry.vertexBuffers.GetCount(), 2u);
    EXPECT_EQ(geometry.vertexBuffers[0].buffer, nullptr);
    EXPECT_EQ(geometry.vertexBuffers[1].buffer, nullptr);
    ASSERT_EQ(geometry.draws.size(), 1u);
    EXPECT_EQ(geometry.draws[0].vertexBuffer, nullptr) << "no draw keeps a buffer that went back";
    EXPECT_NE(geometry.draws[0].indexBuffer, nullptr);

    geometry.ReleaseVertexBuffers(renderer);   // a second time finds nothing to give
    geometry.Release(renderer);
    EXPECT_EQ(renderer.GetIndexBufferCount(), 0u);
}

TEST(MeshGeometryTest, TakesItsBuffersFromThePoolsAndMovesItsDrawsToTheRanges)
{
    PrimitiveBuffersPool_Z vertexPool;
    PrimitiveBuffersPool_Z indexPool;
    // Read finds the pools through gData, vertices in primitivePool1 and indices in
    // primitivePool2. The slots are declared after the pools and so are destroyed before them.
    ScopedSlot<PrimitiveBuffersPool_Z> vertexSlot{gData.primitivePool1, &vertexPool};
    ScopedSlot<PrimitiveBuffersPool_Z> indexSlot{gData.primitivePool2, &indexPool};
    Renderer_Z renderer;
    // An indexed and an unindexed draw of a plain format; the second mesh's ranges follow the
    // first's in the same buffers (its stored first index 5, base vertex 9 and start vertex 0).
    const std::vector<uint8_t> bytes =
        Geometry({kTriangle}, {{0, 1, 2}}, 0, {{0, 0, 0, 0, 2}, {0, 0xFFFFFFFF, 0, 0, 2}});
    MeshGeometry first;
    MeshGeometry second;
    // Both meshes read the same bytes, so a difference between their draws comes from where their
    // ranges lie.
    for (MeshGeometry* geometry : {&first, &second}) {
        ByteReader cursor(bytes.data(), bytes.size());
        ASSERT_TRUE(geometry->Read(cursor, renderer));
    }
    EXPECT_EQ(renderer.GetVertexBufferCount(), 1u) << "one pool buffer serves both meshes";
    EXPECT_EQ(renderer.GetIndexBufferCount(), 1u);
    EXPECT_EQ(vertexPool.GetUsedRangeCount(), 2u);
    EXPECT_EQ(indexPool.GetUsedRangeCount(), 2u);
    EXPECT_EQ(first.vertexBuffers[0].poolOffset, 0);
    EXPECT_EQ(second.vertexBuffers[0].poolOffset, 3) << "in whole vertices";
    EXPECT_EQ(second.indexBuffers[0].poolOffset, 3) << "in indices";
    EXPECT_EQ(second.vertexBuffers[0].buffer, first.vertexBuffers[0].buffer);
    const MeshDrawRecord& indexed = second.draws[0];
    // The index range starts at 3, which is added to the stored first index: 5 + 3 = 8. The vertex
    // range also starts at 3, so the base vertex becomes 9 + 3 = 12.
    EXPECT_EQ(indexed.words[MeshDrawRecord::kFirstIndexWord], 5u + 3u);
    EXPECT_EQ(indexed.words[MeshDrawRecord::kBaseVertexWord], 9u + 3u);
    const MeshDrawRecord& unindexed = second.draws[1];
    // With no indices to offset, the range's start goes into the start vertex, 0 + 3, and the base
    // vertex keeps its 9. Adding it to both would move the draw twice.
    EXPECT_EQ(unindexed.words[MeshDrawRecord::kStartVertexWord], 3u);
    EXPECT_EQ(unindexed.words[MeshDrawRecord::kBaseVertexWord], 9u) << "an unindexed draw moves its start vertex";

    // The second mesh's bytes went to its range.
    auto* shared = static_cast<FakeVertexBuffer_Z*>(second.vertexBuffers[0].buffer);
    float stored[9];
    // The offset is in bytes: 3 vertices of 12 bytes come before the second mesh's range.
    std::memcpy(stored, shared->Lock(36, 36, 0), sizeof(stored));
    shared->Unlock();
    EXPECT_EQ(std::memcmp(stored, kTriangle.data(), sizeof(stored)), 0);

    // A block drawn against a morph target keeps its own buffers.
    const std::vector<uint8_t> morph = Geometry({kTriangle}, {{0, 1, 2}}, 0, {{0, 0, 0, 0, 8}});
    MeshGeometry morphed;
    ByteReader cursor(morph.data(), morph.size());
    ASSERT_TRUE(morphed.Read(cursor, renderer));
    EXPECT_EQ(morphed.vertexBuffers[0].poolOffset, -1);
    EXPECT_EQ(morphed.indexBuffers[0].poolOffset, -1);
    // Still the two ranges of the first two meshes, so the third took none although the pools were
    // available.
    EXPECT_EQ(vertexPool.GetUsedRangeCount(), 2u);

    // Given back, the ranges merge into whole free buffers.
    first.Release(renderer);
    second.Release(renderer);
    morphed.Release(renderer);
    EXPECT_EQ(vertexPool.GetUsedRangeCount(), 0u);
    EXPECT_EQ(indexPool.GetUsedRangeCount(), 0u);
    EXPECT_TRUE(vertexPool.CheckConsistency());
    std::string description;
    indexPool.AppendDescription(description);
    // One free entry from 0 over the whole length shows that the two ranges of 3 indices joined
    // each other and the rest. Unmerged, they would be listed as separate pieces.
    EXPECT_NE(description.find("free 0 65536\n"), std::string::npos) << description;
    // The pools still hold their now empty buffers, and this call gives them back to the renderer.
    // It has to run while the pools are in gData.
    renderer.MinimizePoolBuffer();
    EXPECT_EQ(renderer.GetVertexBufferCount(), 0u);
    EXPECT_EQ(renderer.GetIndexBufferCount(), 0u);
}
