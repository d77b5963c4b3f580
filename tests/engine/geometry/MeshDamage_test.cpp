/*
 * Runs MeshDamage::Apply on a small hand-built tree and reads back the vertex stream it fills.
 * Apply looks for vertices inside a sphere, takes their offsets from a damage record and writes
 * them to the stream entries listed for each vertex. The stream pointer starts null, is set by the
 * first call that moves something and is passed in again afterwards. The static damage set key is
 * shared by all calls, so the fixture puts it back to 0.
 */
#include "engine/geometry/MeshDamage.h"

#include "engine/geometry/MeshDamageData.h"
#include "engine/render/FakeVertexBuffer_Z.h"
#include "engine/render/Renderer_Z.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

/// Two leaves under a root: vertex 0 at (1, 0, 0) and vertex 1 at (2, 0, 0) in the first, vertex
/// 2 at (10, 0, 0) in the second. Vertex v has stream entries 2v and 2v + 1; offsets (v + 1) / 4096
/// along x, one damage level of key 7 over 6 entries.
MeshDamageData MakeData()
{
    // The root's link packs two 1-based node numbers, 2 in the high half and 3 in the low, for
    // nodes 1 and 2. Each leaf ends with its first vertex and vertex count: 0 and 2, then 2 and 1.
    MeshDamageData d;
    d.tree.Add(DamageBoxNode{{0, -1, -1}, 2u << 16 | 3u, {11, 1, 1}, 0, 0});
    d.tree.Add(DamageBoxNode{{0, -1, -1}, 0, {3, 1, 1}, 0, 2});
    d.tree.Add(DamageBoxNode{{9, -1, -1}, 0, {11, 1, 1}, 2, 1});
    // Positions are in steps of 1/1024: 10240 stands for x = 10.
    for (int16_t x : {1024, 2048, 10240})
        d.positions.Add(QuantizedPoint{x, 0, 0});
    for (uint16_t v = 0; v < 3; ++v) {
        d.vertexSlots.Add(DamageVertexSlots{static_cast<uint16_t>(2 * v), 2});
        d.slots.Add(static_cast<uint16_t>(2 * v));
        d.slots.Add(static_cast<uint16_t>(2 * v + 1));
    }
    MeshDamageRecord& record = d.records.emplace_back();
    record.key = 7;
    record.vertexFormat = 0x40;
    // Counts stream entries, not mesh vertices: three vertices with two entries each.
    record.vertexCount = 6;
    for (int16_t v = 0; v < 3; ++v)
        record.offsets.Add(QuantizedPoint{static_cast<int16_t>(v + 1), 0, 0});
    return d;
}

std::vector<float> Entries(VertexBuffer_Z* stream)
{
    auto* fake = static_cast<FakeVertexBuffer_Z*>(stream);
    std::vector<float> out(fake->GetSize() / 4);
    std::memcpy(out.data(), fake->Lock(0, fake->GetSize(), 0), fake->GetSize());
    fake->Unlock();
    return out;
}

class MeshDamageTest : public ::testing::Test {
protected:
    ~MeshDamageTest() override
    {
        // The destructor body runs before the members are destroyed, so the renderer is still
        // there to take its buffer back.
        renderer.ReleaseVertexBuffer(stream);
        MeshDamage::currentDamageSetKey = 0;
    }

    Renderer_Z renderer;
    VertexBuffer_Z* stream = nullptr;
    MeshDamageData data = MakeData();
};

} // namespace

// The sphere spans x from 0.5 to 2.0. Vertex 0 is 0.25 from the centre and moves; vertex 1 is
// exactly 0.75 away. Six entries of three floats make 72 bytes, and floats 0 to 5 belong to vertex
// 0.
TEST_F(MeshDamageTest, MovesTheVerticesStrictlyInsideTheSphere)
{
    // Vertex 1 lies exactly on the sphere: it stays.
    EXPECT_EQ(MeshDamage::Apply(renderer, stream, data, Sphere{Vec3f(1.25f, 0, 0), 0.75f}), 1);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(static_cast<FakeVertexBuffer_Z*>(stream)->GetSize(), 72u);
    const std::vector<float> e = Entries(stream);
    EXPECT_FLOAT_EQ(e[0], 1.0f / 4096.0f);
    EXPECT_FLOAT_EQ(e[3], 1.0f / 4096.0f);
    for (size_t i = 6; i < e.size(); ++i)
        EXPECT_FLOAT_EQ(e[i], 0.0f) << i;

    // The stream made once is kept and written again.
    VertexBuffer_Z* made = stream;
    EXPECT_EQ(MeshDamage::Apply(renderer, stream, data, Sphere{Vec3f(10, 0, 0), 0.5f}), 1);
    EXPECT_EQ(stream, made);
    // Vertex 2 owns entries 4 and 5, so its first x is float 12.
    EXPECT_FLOAT_EQ(Entries(stream)[12], 3.0f / 4096.0f);
    EXPECT_EQ(renderer.GetVertexBufferCount(), 1u);
}

TEST_F(MeshDamageTest, AnswersForMissingLevelsKeysAndTrees)
{
    EXPECT_EQ(MeshDamage::Apply(renderer, stream, data, Sphere{Vec3f(5, 0, 0), 0.1f}), 0) << "nothing inside";
    EXPECT_EQ(stream, nullptr);

    // No record has key 8, so nothing moves even though the sphere covers vertices. Key 7 matches
    // the record.
    MeshDamage::currentDamageSetKey = 8;
    EXPECT_EQ(MeshDamage::Apply(renderer, stream, data, Sphere{Vec3f(1, 0, 0), 5.0f}), 0);
    MeshDamage::currentDamageSetKey = 7;
    EXPECT_EQ(MeshDamage::Apply(renderer, stream, data, Sphere{Vec3f(1, 0, 0), 5.0f}), 1);

    // Records without a tree give 0; data with no records at all gives -1.
    MeshDamageData noTree = MakeData();
    noTree.tree.Free();
    EXPECT_EQ(MeshDamage::Apply(renderer, stream, noTree, Sphere{Vec3f(1, 0, 0), 5.0f}), 0);
    const MeshDamageData none;
    EXPECT_EQ(MeshDamage::Apply(renderer, stream, none, Sphere{Vec3f(1, 0, 0), 5.0f}), -1);
}

TEST_F(MeshDamageTest, IgnoresEntriesAndLinksOutsideTheTables)
{
    // The stream has entries 0 to 5, so 6 is the first one outside.
    data.slots[1] = 6;                      // past the stream
    data.tree[0].childLink = 9u << 16 | 2u; // the first child names no node
    EXPECT_EQ(MeshDamage::Apply(renderer, stream, data, Sphere{Vec3f(1, 0, 0), 0.5f}), 1);
    const std::vector<float> e = Entries(stream);
    EXPECT_FLOAT_EQ(e[0], 1.0f / 4096.0f);
    // Entry 1 stays zero because vertex 0 no longer lists it. Entry 0 is still written, as the
    // root's second link leads to the leaf of vertex 0.
    EXPECT_FLOAT_EQ(e[3], 0.0f);
}
