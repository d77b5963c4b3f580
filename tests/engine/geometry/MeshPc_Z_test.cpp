/*
 * Builds a mesh payload byte by byte and checks how MeshPc_Z reads it, refuses it and gives back
 * its render buffers. Payload writes the stream in the order the loader consumes it, with
 * PayloadShape choosing the variations. LoadPayload is handed its renderer and name table, whereas
 * Load is given only the cursor and fails while gData.renderer is null. The tests track ownership
 * through the renderer's vertex buffer count, so each local Renderer_Z has to outlive the buffers
 * created in it.
 */
#include "engine/geometry/MeshPc_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/AnimNameTable.h"
#include "tests/engine/geometry/MeshBlocks.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The defaults give a payload that loads. A trianglePoint of 2 with two packed points, or 1 with a
// single one, puts an index just past the end.
struct PayloadShape {
    bool animatedKeys = false;
    uint16_t trianglePoint = 1;     ///< a packed-point index of the triangle
    uint32_t packedPoints = 2;
};

/// A mesh payload: two points, a pair, a float triple, one vertex group, one group list, two
/// materials, a leaf over one triangle, one edge, a geometry block with a triangle, a channel
/// block with one channel and the packed points.
std::vector<uint8_t> Payload(const PayloadShape& shape)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(2);
    for (int i = 0; i < 6; ++i)
        w.WriteF32(static_cast<float>(i));
    w.WriteU32(0);
    w.WriteU32(1);
    w.WriteU32(5);
    w.WriteU32(6);
    w.WriteU32(1);
    for (float v : {7.0f, 8.0f, 9.0f})
        w.WriteF32(v);
    w.WriteU32(1);
    w.WriteU32(2);
    w.WriteU16(0);
    w.WriteU16(1);
    w.WriteU32(NameKeyOf("ARM"));
    w.WriteU32(33);
    // This key exists in the stream only when the mesh carries kFlagAnimatedGroups. Writer and
    // mesh flag must agree, or every later field is read four bytes off.
    if (shape.animatedKeys)
        w.WriteU32(NameKeyOf("LEG"));
    w.WriteU32(1);
    w.WriteU32(1);
    w.WriteU32(1);
    w.WriteU32(2);
    w.WriteU32(2);
    w.WriteU32(NameKeyOf("PAINT"));
    w.WriteU32(NameKeyOf("GLASS"));
    WriteTestNodes(w, {{0, 0, 1u << 16}});
    w.WriteU32(1);
    for (uint16_t v : {uint16_t{0}, shape.trianglePoint, uint16_t{0}, uint16_t{1}})
        w.WriteU16(v);
    w.WriteU32(1);
    for (int i = 0; i < 4; ++i)
        w.WriteF32(1.0f);
    w.WriteU32(0x1);
    w.WriteU32(0x3);
    w.WriteU16(0);
    w.WriteU16(1);
    w.WriteU32(0);
    WriteTestGeometry(w, {{0, 0, 0, 1, 0, 0, 0, 1, 0}}, {{0, 1, 2}}, 0, {{0, 0, 0, 0}});
    WriteTestChannelBlock(w, {}, {{"Smile", 0, 1, {}, {}}});
    w.WriteU32(shape.packedPoints);
    // Coordinates are stored at 1024 steps per unit, so two points become (0, 1, 2) and (3, 4, 5).
    for (uint32_t i = 0; i < shape.packedPoints * 3; ++i)
        w.WriteU16(static_cast<uint16_t>(i * 1024));
    return bytes;
}

} // namespace

TEST(MeshPcTest, ReadsTheWholePayload)
{
    Renderer_Z renderer;
    AnimNameTable names;
    MeshPc_Z mesh;
    const std::vector<uint8_t> bytes = Payload({});
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(mesh.LoadPayload(cursor, renderer, &names));
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_EQ(mesh.points.GetCount(), 2u);
    EXPECT_EQ(mesh.pairs[0].words[1], 6u);
    EXPECT_EQ(mesh.GetElementCount(), 1u);
    ASSERT_EQ(mesh.groups.size(), 1u);
    EXPECT_EQ(mesh.groups[0].indices.GetCount(), 2u);
    EXPECT_EQ(mesh.groups[0].animationKey, NameKeyOf("ARM"));
    EXPECT_EQ(mesh.groups[0].value, 33u);
    EXPECT_EQ(mesh.groupLists.size(), 1u);
    ASSERT_EQ(mesh.materials.GetCount(), 2u);
    EXPECT_EQ(mesh.materials[0].Value(), NameKeyOf("PAINT")) << "materials keep their stored order";
    EXPECT_EQ(mesh.triangles.GetCount(), 1u);
    EXPECT_EQ(mesh.edges[0].pointB, 1);
    EXPECT_EQ(mesh.geometry.vertexBuffers.GetCount(), 1u);
    EXPECT_EQ(mesh.geometry.draws.size(), 1u);
    ASSERT_EQ(mesh.primitives.size(), 1u) << "each stored draw becomes a primitive record";
    const PrimitiveRecord& primitive = mesh.primitives[0];
    EXPECT_EQ(primitive.vertexBuffer, mesh.geometry.vertexBuffers[0].buffer);
    EXPECT_EQ(primitive.primitiveType, PrimitiveRecord::kTriangleList);
    EXPECT_EQ(primitive.declaration, MeshPc_Z::kMorphFormat);
    EXPECT_EQ(primitive.vertexCount, 3u);
    EXPECT_EQ(primitive.indexStart, 5u);
    EXPECT_EQ(primitive.primitiveCount, 1u);
    EXPECT_EQ(primitive.vertexStart, 9u) << "an indexed draw starts at its base vertex";
    EXPECT_EQ(primitive.stride, 12u);
    EXPECT_EQ(primitive.materialIndex, 0);
    ASSERT_EQ(mesh.channels.channels.size(), 1u);
    EXPECT_EQ(mesh.channels.channels[0].nameIndex, 0);
    EXPECT_EQ(names.GetCount(), 1u);
    EXPECT_EQ(mesh.packedPoints.GetCount(), 2u);
    // The edge joins the two packed points, which differ by 3 on each axis: the square root of 9 +
    // 9 + 9 is the expected length.
    Vec3f point;
    EXPECT_FLOAT_EQ(mesh.CurveLengthAt(Mat4x4::Identity(), 0, 1.0f, &point), std::sqrt(27.0f));

    // Buffers can be released only through gData.renderer. This first call must leave the mesh
    // still able to release its buffer, because the second call brings the count to 0.
    mesh.Minimize();
    EXPECT_EQ(renderer.GetVertexBufferCount(), 1u) << "without a renderer in gData the buffers stay";
    {
        ScopedSlot<Renderer_Z> slot{gData.renderer, &renderer};
        mesh.Minimize();
    }
    EXPECT_EQ(renderer.GetVertexBufferCount(), 0u);
    EXPECT_EQ(mesh.points.GetCount(), 0u);
    EXPECT_TRUE(mesh.primitives.empty());
    EXPECT_EQ(mesh.triangles.GetCount(), 0u);
}

TEST(MeshPcTest, AnimatedGroupsTakeTheirTrailingKeys)
{
    Renderer_Z renderer;
    MeshPc_Z mesh;
    // The flag has to be set before loading, since it decides whether a trailing key is read. That
    // key replaces the stored one, so LEG wins over ARM.
    mesh.flags |= Mesh_Z::kFlagAnimatedGroups;
    const std::vector<uint8_t> bytes = Payload({true});
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(mesh.LoadPayload(cursor, renderer, nullptr));
    EXPECT_EQ(mesh.groups[0].animationKey, NameKeyOf("LEG"));
    EXPECT_EQ(mesh.channels.channels[0].nameIndex, -1);
    ScopedSlot<Renderer_Z> slot{gData.renderer, &renderer};
    mesh.Minimize();
}

TEST(MeshPcTest, RefusedPayloadLeavesTheMeshAndNoBuffers)
{
    Renderer_Z renderer;
    ScopedSlot<Renderer_Z> slot{gData.renderer, &renderer};
    MeshPc_Z mesh;
    const std::vector<uint8_t> good = Payload({});
    ByteReader first(good.data(), good.size());
    ASSERT_TRUE(mesh.Load(first));
    ASSERT_EQ(renderer.GetVertexBufferCount(), 1u);

    // Tries every proper prefix, from no bytes to one byte short. Late cuts fall after the
    // geometry block, so the buffer count checked below also covers loads that fail far into the
    // stream.
    for (size_t size = 0; size < good.size(); ++size) {
        ByteReader cursor(good.data(), size);
        ASSERT_FALSE(mesh.Load(cursor)) << size;
    }
    // Both payloads have complete bytes but an index out of range. The packed points come last in
    // the stream, so an index can be judged only after everything before it has been read.
    for (const PayloadShape shape : {PayloadShape{false, 2, 2}, PayloadShape{false, 1, 1}}) {
        const std::vector<uint8_t> bad = Payload(shape);
        ByteReader cursor(bad.data(), bad.size());
        EXPECT_FALSE(mesh.Load(cursor));
    }
    EXPECT_EQ(renderer.GetVertexBufferCount(), 1u);
    EXPECT_EQ(mesh.points.GetCount(), 2u);
    EXPECT_EQ(mesh.packedPoints.GetCount(), 2u);

    // Even good bytes are refused without a renderer. This slot is destroyed before the mesh, as
    // locals go in reverse order.
    ScopedSlot<Renderer_Z> none{gData.renderer, nullptr};
    ByteReader cursor(good.data(), good.size());
    EXPECT_FALSE(mesh.Load(cursor));
}
