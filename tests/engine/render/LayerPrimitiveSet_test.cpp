/*
 * Checks how finished meshes enter the per-layer draw lists, move into pooled vertex and index
 * buffers, and leave again. The fixture puts two pools into gData; its Add builds a one-triangle
 * primitive and hands it to the set, and Listed turns a layer's list into a vector so that the
 * order can be compared. A primitive starts with its packed data in a heap block, which the upload
 * replaces with ranges in the pools. Index 0 means "none" for primitives and list nodes alike. The
 * last test follows one mesh from its build to the renderer's log.
 */
#include "engine/kernel/Globals.h"
#include "engine/render/LayerPrimitiveSet.h"
#include "engine/render/MeshShaping.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/PrimitiveBuffersPool_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kMeshes = static_cast<uint16_t>(WorldLayer::Meshes);

// A finished primitive of one triangle in format 42, as a builder hands it over.
WorldPrimitive Finished(uint16_t layer, uint16_t materialKey, uint16_t firstTexture)
{
    PrimitiveBuild build;
    for (int i = 0; i < 3; ++i) {
        const uint16_t v = build.mesh.vertices.Take();
        build.mesh.vertices[v].position[0] = static_cast<float>(i);
    }
    const uint16_t t = build.mesh.triangles.Take();
    // Build vertices are numbered from 1 here, while the finished block counts from 0: the same
    // triangle is expected to give a maxIndex of 2 after its upload.
    build.mesh.triangles[t].index[0] = 1;
    build.mesh.triangles[t].index[1] = 2;
    build.mesh.triangles[t].index[2] = 3;
    FinishPrimitiveBuild(build, build.mesh, 42, layer, materialKey, nullptr);
    // A plain copy shares the block pointer with the build. Without the Reset below, the build
    // would still refer to that block when it is destroyed on return.
    WorldPrimitive out = build.primitive;
    build.primitive.Reset();   // the copy owns the block now
    // FinishPrimitiveBuild is given no texture key, so the one that decides the place in the list
    // is set on the finished copy.
    out.textureKeys[0] = firstTexture;
    return out;
}

class LayerSet : public ::testing::Test {
protected:
    PrimitiveBuffersPool_Z vertexPool;
    PrimitiveBuffersPool_Z indexPool;
    // Members are destroyed in reverse order, so the set goes first, while the renderer, the slots
    // and the pools still exist. Keep the pools declared before the slots that point at them.
    ScopedSlot<PrimitiveBuffersPool_Z> vertexSlot{gData.primitivePool1, &vertexPool};
    ScopedSlot<PrimitiveBuffersPool_Z> indexSlot{gData.primitivePool2, &indexPool};
    NullRenderer_Z renderer;
    LayerPrimitiveSet set;

    uint16_t Add(uint16_t materialKey, uint16_t firstTexture, uint16_t layer = kMeshes)
    {
        WorldPrimitive p = Finished(layer, materialKey, firstTexture);
        const uint16_t index = set.AddPrimitive(p);
        // A refused primitive still belongs to the caller, so its block is freed here. After a
        // success the set owns the block and this copy must not touch it.
        if (index == 0)
            std::free(p.block);
        return index;
    }

    std::vector<uint16_t> Listed(uint16_t layer = kMeshes) const
    {
        std::vector<uint16_t> order;
        const SlotPool<LayerNode>& list = set.LayerList(layer);
        // The links join list nodes, not primitives. A node names its primitive, and node 0 ends
        // the walk.
        for (uint16_t n = list.GetHead(); n != 0; n = list.Next(n))
            order.push_back(list[n].primitive);
        return order;
    }
};

} // namespace

// A textured primitive goes in front of the first entry whose key is not lower than its own. With
// 5, 7 and 9 listed, a new 7 passes the 5, stops at the old 7 and lands before it.
TEST_F(LayerSet, TextureKeysListInAscendingOrderAndATwinGoesFirst)
{
    const uint16_t k9 = Add(0, 9);
    const uint16_t k5 = Add(0, 5);
    const uint16_t k7 = Add(0, 7);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{k5, k7, k9}));
    const uint16_t twin = Add(0, 7);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{k5, twin, k7, k9}));
}

// With a first texture key of 255 the material key decides. Keys 3 and 8 find no equal and go to
// the front; the second 3 passes the 8 and goes just before the first 3.
TEST_F(LayerSet, MaterialKeysGoFrontThenBeforeTheirFirstTwin)
{
    const uint16_t textured = Add(0, 5);
    const uint16_t first = Add(3, 255);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{first, textured}));
    const uint16_t other = Add(8, 255);
    const uint16_t second = Add(3, 255);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{other, second, first, textured}));
}

TEST_F(LayerSet, HideAndShowAreIdempotentAndShowGoesToTheFront)
{
    const uint16_t a = Add(0, 5);
    const uint16_t b = Add(0, 7);
    set.HidePrimitive(b);
    // The first call has set listNode to 0, so the repeat has no node to take out and must leave
    // the list alone.
    set.HidePrimitive(b);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{a}));
    EXPECT_EQ(set.Primitive(b).listNode, 0);
    // Showing does not sort: b has key 7 and was listed behind a, yet comes back in front of it.
    // The repeated call must not give b a second node.
    set.ShowPrimitive(b);
    set.ShowPrimitive(b);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{b, a}));
    // The list node holds a sphere of its own, so the setter has to follow listNode and write
    // there for a shown primitive.
    set.SetPrimitiveSphere(b, 1.0f, 2.0f, 3.0f, 4.0f);
    const LayerNode& node = set.LayerList(kMeshes)[set.Primitive(b).listNode];
    EXPECT_EQ((std::vector<float>(node.sphere, node.sphere + 4)), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(LayerSet, AFullPoolRefusesAndLeavesTheSourceUntouched)
{
    for (int i = 0; i < LayerPrimitiveSet::kMaxPrimitives; ++i)
        ASSERT_NE(Add(0, 0), 0);
    WorldPrimitive source = Finished(kMeshes, 0, 0);
    // A bytewise copy, so the memcmp below also notices a changed block pointer. The caller can
    // free the block only because the refusal left it in place.
    WorldPrimitive before = source;
    // Read before the refused add, which still counts 3 vertices of 36 bytes and 3 indices of 2
    // bytes, 114 bytes in all.
    const uint32_t bytes = set.ByteTotal();
    EXPECT_EQ(set.AddPrimitive(source), 0);
    EXPECT_EQ(std::memcmp(&before, &source, sizeof(source)), 0);
    EXPECT_NE(source.block, nullptr);
    EXPECT_EQ(set.ByteTotal(), bytes + 3 * 36 + 6) << "counted even when refused";
    std::free(source.block);
}

TEST_F(LayerSet, UploadHappensOnceAndFillsTheRecord)
{
    // The upload takes the declaration from the layer's configuration, so the table must be filled
    // first. The builder was given format 42, but the record ends up with 41.
    InitLayerConfigs();
    const uint16_t index = Add(0, 0, static_cast<uint16_t>(WorldLayer::Rocher));
    ASSERT_TRUE(set.UploadPrimitive(renderer, index));
    const PrimitiveRecord& r = set.Primitive(index).record;
    EXPECT_EQ(set.Primitive(index).block, nullptr);
    EXPECT_EQ(r.stride, 36);
    EXPECT_EQ(r.vertexCount, 3u);
    EXPECT_EQ(r.primitiveCount, 1u);
    EXPECT_EQ(r.maxIndex, 2);
    EXPECT_EQ(r.declaration, 41) << "the layer's configured format";
    // The sum over both pools shows whether the second upload takes another range in either of
    // them. That call still returns true, as the primitive is already uploaded.
    const uint32_t used = vertexPool.GetUsedRangeCount() + indexPool.GetUsedRangeCount();
    EXPECT_TRUE(set.UploadPrimitive(renderer, index));
    EXPECT_EQ(vertexPool.GetUsedRangeCount() + indexPool.GetUsedRangeCount(), used);
}

TEST_F(LayerSet, ARemovedPrimitiveKeepsItsRangesForOneReleaseCycle)
{
    const uint16_t index = Add(0, 0);
    ASSERT_TRUE(set.UploadPrimitive(renderer, index));
    // Removal empties the list at once but only queues the ranges. The first ReleasePending keeps
    // them and the second gives them back, so data that was just removed stays in place for one
    // more cycle.
    set.RemovePrimitive(index);
    EXPECT_EQ(set.PrimitiveCount(), 0);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(vertexPool.GetUsedRangeCount(), 1u);
    set.ReleasePending(renderer);
    EXPECT_EQ(vertexPool.GetUsedRangeCount(), 1u);
    EXPECT_EQ(indexPool.GetUsedRangeCount(), 1u);
    set.ReleasePending(renderer);
    EXPECT_EQ(vertexPool.GetUsedRangeCount(), 0u);
    EXPECT_EQ(indexPool.GetUsedRangeCount(), 0u);
}

TEST_F(LayerSet, StaleAndZeroIndicesDoNothing)
{
    const uint16_t kept = Add(0, 5);
    const uint16_t removed = Add(0, 7);
    set.RemovePrimitive(removed);
    // Had the second removal freed the slot again, the count would drop to 0 and the slot could be
    // handed out twice. The Add below gets the slot back and brings the count to 2.
    set.RemovePrimitive(removed);
    set.ShowPrimitive(removed);
    set.RemovePrimitive(0);
    set.HidePrimitive(0);
    EXPECT_EQ(set.PrimitiveCount(), 1);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{kept}));
    EXPECT_EQ(Add(0, 9), removed) << "the freed slot is reused once";
    EXPECT_EQ(set.PrimitiveCount(), 2);
}

TEST_F(LayerSet, AttachedObjectsAreHandedBackWhenHidden)
{
    std::vector<uint32_t> released;
    set.SetAttachedObjectRelease([&](uint32_t handle) { released.push_back(handle); });
    const uint16_t index = Add(0, 0);
    set.Primitive(index).AttachObject(0x101);
    set.Primitive(index).AttachObject(0x202);
    // Hiding passes the handles on in the order they were attached and clears the count, so a
    // later hide has none left to hand back.
    set.HidePrimitive(index);
    EXPECT_EQ(released, (std::vector<uint32_t>{0x101, 0x202}));
    EXPECT_EQ(set.Primitive(index).attachedCount, 0u);
}

TEST_F(LayerSet, UnsortedAddsBuildAndGoToTheFront)
{
    const uint16_t sorted = Add(0, 5);
    // The build goes in unfinished, and AddPrimitiveUnsorted makes the block itself and leaves the
    // build's mesh empty. The vertices get no positions, so the radius is the layer's margin
    // alone. Sorting would also put this primitive first, as its texture key is not set here.
    PrimitiveBuild build;
    for (int i = 0; i < 3; ++i)
        build.mesh.vertices.Take();
    const uint16_t t = build.mesh.triangles.Take();
    build.mesh.triangles[t].index[0] = 1;
    build.mesh.triangles[t].index[1] = 2;
    build.mesh.triangles[t].index[2] = 3;
    const uint16_t unsorted = set.AddPrimitiveUnsorted(build, kMeshes, 0, 42, nullptr);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{unsorted, sorted}));
    EXPECT_NE(set.Primitive(unsorted).block, nullptr);
    EXPECT_FLOAT_EQ(set.Primitive(unsorted).sphere[3], 20.0f) << "MESHES adds a margin of 20";
    EXPECT_EQ(build.mesh.vertices.GetUsedCount(), 0);
}

TEST(WorldLayer, ConfigurationTable)
{
    EXPECT_STREQ(WorldLayerName(0), "CLOSELEAVES");
    EXPECT_STREQ(WorldLayerName(25), "SKYSUN");
    InitLayerConfigs();
    const LayerConfig& grass = GetLayerConfig(2);
    EXPECT_EQ(grass.format, 40);
    EXPECT_EQ(grass.group, 4);
    EXPECT_EQ(grass.stateMask, 79);
    const LayerConfig& sky = GetLayerConfig(24);
    EXPECT_EQ(sky.group, 11);
    EXPECT_EQ(sky.stateMask, 0xFFFF) << "left at the default";
    EXPECT_EQ(GetLayerConfig(17).group, 1);
    EXPECT_FLOAT_EQ(WorldLayerRadiusMargin(21), 10.0f);
}

TEST_F(LayerSet, ARockIsUploadedAndRecordedByTheNullRenderer)
{
    uint8_t noise[256];
    // 167 is odd, so the products modulo 256 run through each byte value once: 0, 167, 78 and so
    // on. The noise is varied but the same on every run.
    for (int i = 0; i < 256; ++i)
        noise[i] = static_cast<uint8_t>(i * 167);
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    PrimitiveBuild build;
    BuildMesh box;
    BuildMesh once;
    BuildRockBox(box, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {}, noise, colour, 63);
    // A box has 12 triangles and one subdivision splits each into 4, which gives the 48 primitives
    // expected below.
    SubdivideMesh(once, box);
    CopyBuildMesh(once, build.mesh);
    FinishPrimitiveBuild(build, build.mesh, 42, kMeshes, 0, &renderer);
    // Copied now because the upload drops the block, and the comparison with the device's bytes
    // comes after it.
    const std::vector<uint8_t> packed(build.primitive.block, build.primitive.block + 36 * build.primitive.vertexCount);
    WorldPrimitive finished = build.primitive;
    build.primitive.Reset();
    const uint16_t index = set.AddPrimitive(finished);
    ASSERT_NE(index, 0);

    renderer.Init(640, 480);
    renderer.SetSplitType(1);
    renderer.BeginRender();
    renderer.SetCurrentViewport(0);
    // Uploading and recording both happen between BeginRender and EndRender, and the counts below
    // are taken from the lines of that frame.
    ASSERT_TRUE(set.UploadPrimitive(renderer, index));
    PrimitiveRecord& record = set.Primitive(index).record;
    renderer.BeginDrawRecord(&record, 0);
    renderer.EndRender(1.0f / 60.0f);

    const auto* uploaded = static_cast<const uint8_t*>(
        record.vertexBuffer->Lock(record.vertexStart * record.stride, static_cast<uint32_t>(packed.size()), 0));
    ASSERT_NE(uploaded, nullptr);
    EXPECT_TRUE(std::equal(packed.begin(), packed.end(), uploaded)) << "the device holds the packed block";
    record.vertexBuffer->Unlock();
    EXPECT_EQ(record.primitiveCount, 48u);
    int created = 0, recorded = 0;
    for (const std::string& line : renderer.GetLog().LastFrameLines()) {
        // A comparison adds 1 or 0. A line counts as a creation only if it holds both words.
        created += line.find("buffer") != std::string::npos && line.find("created") != std::string::npos;
        recorded += line.find("primitive=set") != std::string::npos;
    }
    EXPECT_EQ(created, 2) << "one vertex and one index buffer";
    EXPECT_EQ(recorded, 1);
}
