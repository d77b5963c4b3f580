/*
 * Checks how curved surface patches become vertex grids and how a surface draws them through the
 * slot cache. The tessellation tests call SurfacePc_Z's static functions on one hand-built patch
 * and compare the bytes with points and colours worked out separately. The draw tests put that
 * patch on a node, install a recording renderer and a cache in the globals, call Draw, and read
 * back the recorded queue and the slot each patch holds. Tests of ageing call the cache's Update
 * between draws, because entries age by updates and not by draws.
 */
#include "platform/resources/SurfacePc_Z.h"

#include "engine/geometry/SurfacePatch.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/ColorPack.h"
#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/WaterHeightMap_Z.h"
#include "platform/resources/PatchConstant_Z.h"
#include "platform/resources/PatchSlotCache.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

BaseObject_Z* ConstructSurface()
{
    return new SurfacePc_Z();
}

BaseObject_Z* ConstructMaterial()
{
    return new Material_Z();
}

/// A bumped patch over the square (0..3, 0..3) in x and z whose edge 2 is stored from its far end,
/// with four distinct corners of every attribute.
void MakeBumpedPatch(Surface_Z& s, uint16_t flags = 1 << 3)
{
    // The points run round the border: 0, 3, 6 and 9 are the corners, and the pairs between them
    // are the inner control points of the edges. Their heights vary, so an edge read backwards or
    // swapped with another moves the surface.
    const Vec3f points[] = {
        {0, 0, 0}, {1, 0.5f, 0}, {2, -0.5f, 0}, {3, 0, 0}, {3, 1, 1}, {3, -1, 2},
        {3, 0, 3}, {2, 0.75f, 3}, {1, 0.25f, 3}, {0, 0, 3}, {0, 0.5f, 2}, {0, 1, 1},
    };
    for (const Vec3f& p : points)
        s.points.Add(p);
    s.corners.Add(SurfaceEdge{0, 3, 1, 2});
    s.corners.Add(SurfaceEdge{3, 6, 4, 5});
    // Going round the border this edge would run from 6 to 9. Stored as 9 to 6 with inner points 8
    // and 7, it has to be walked backwards for corner 2 to be point 6.
    s.corners.Add(SurfaceEdge{9, 6, 8, 7});
    s.corners.Add(SurfaceEdge{9, 0, 10, 11});
    for (const Vec3f& n : {Vec3f(0, 1, 0), Vec3f(1, 0, 0), Vec3f(0, 0, -1), Vec3f(-0.6f, 0.8f, 0)})
        s.normals.Add(n);
    for (const Vec3f& c : {Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), Vec3f(1, 1, 1)})
        s.colours.Add(c);
    for (const Vec2f& uv : {Vec2f(0, 0), Vec2f(1, 0), Vec2f(1, 1), Vec2f(0, 1), Vec2f(4, 2)})
        s.texCoords.Add(uv);
    SurfaceFace face;
    face.flags = flags;
    for (uint16_t k = 0; k < 4; ++k) {
        face.edges[k] = k;
        face.normals[k] = k;
        face.colours[k] = k;
        face.texCoords[k] = k;
        // The second set differs from the first at corner 2 alone, (4, 2) instead of (1, 1), so a
        // mix-up of the two sets shows there.
        face.texCoords2[k] = static_cast<uint16_t>(k == 2 ? 4 : k);
    }
    // The corners lie about 2.12 from the centre, so a radius of 2.5 encloses them. The draw
    // distances expected further down are built on these numbers.
    face.sphere = {Vec3f(1.5f, 0, 1.5f), 2.5f};
    face.normalCone[3] = 10001.0f;
    s.faces.Add(face);
}

// One vertex decoded from its 40 bytes: position at 0, three normal bytes at 16 in the order z, y,
// x, the two texture pairs at 20 and 28, and the packed colour at 36.
struct TessVertex {
    Vec3f position;
    uint8_t normal[3];
    Vec2f first;
    Vec2f second;
    uint32_t colour;
};

TessVertex VertexAt(const std::vector<uint8_t>& bytes, int index)
{
    const uint8_t* v = bytes.data() + static_cast<size_t>(index) * SurfacePc_Z::kVertexBytes;
    TessVertex out;
    float f[3];
    std::memcpy(f, v, 12);
    out.position = {f[0], f[1], f[2]};
    std::memcpy(out.normal, v + 16, 3);
    std::memcpy(&out.first, v + 20, 8);
    std::memcpy(&out.second, v + 28, 8);
    std::memcpy(&out.colour, v + 36, 4);
    return out;
}

std::vector<uint8_t> Tessellate(const Surface_Z& s, int n)
{
    // The 0xCD fill marks bytes that the tessellation does not write, which is how the attribute
    // test sees that 12 to 15 and 19 stay untouched.
    std::vector<uint8_t> bytes(static_cast<size_t>((n + 1) * (n + 1)) * SurfacePc_Z::kVertexBytes, 0xCD);
    SurfacePc_Z::TessellatePatch(s.faces[0], s, n, bytes.data());
    return bytes;
}

// The vertices without the bytes that the tessellation leaves alone.
std::vector<uint8_t> WrittenBytes(std::vector<uint8_t> bytes)
{
    // A vertex buffer holds arbitrary values at these offsets, so both sides of a comparison get
    // zeros there. The vector is taken by value, which leaves the caller's copy as it was.
    for (size_t at = 0; at + SurfacePc_Z::kVertexBytes <= bytes.size(); at += SurfacePc_Z::kVertexBytes) {
        for (size_t b = 12; b < 16; ++b)
            bytes[at + b] = 0;
        bytes[at + 19] = 0;
    }
    return bytes;
}

// The patch point by de Casteljau's curves: along u on each row, then along v.
Vec3f BernsteinPoint(const Surface_Z& s, float u, float v)
{
    PatchControlNet net;
    // The net is read as four rows of four points. u runs inside a row and v across the rows,
    // which matches vertex i * (n + 1) + j standing for u = j / n and v = i / n.
    s.GetPatchControlNet(s.faces[0], net);
    ControlPoint column[4];
    for (int i = 0; i < 4; ++i) {
        const ControlPoint row[4] = {net.points[4 * i], net.points[4 * i + 1], net.points[4 * i + 2],
                                     net.points[4 * i + 3]};
        column[i] = SurfacePatch::BezierPoint(row, u);
    }
    return SurfacePatch::BezierPoint(column, v).Xyz();
}

} // namespace

// Vertices may be off by 1e-5 of rounding, but the corners are compared exactly: patches that meet
// at a point would show a crack if each rounded it in its own way.
TEST(SurfaceTessellationTest, LevelThreeFollowsTheBernsteinPatchAndKeepsTheCornersExact)
{
    SurfacePc_Z s;
    MakeBumpedPatch(s);
    for (int n : {3, 8}) {
        const std::vector<uint8_t> bytes = Tessellate(s, n);
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const Vec3f expected = BernsteinPoint(s, static_cast<float>(j) / n, static_cast<float>(i) / n);
                const Vec3f got = VertexAt(bytes, i * (n + 1) + j).position;
                EXPECT_NEAR(got.x, expected.x, 1e-5) << n << ": " << i << ", " << j;
                EXPECT_NEAR(got.y, expected.y, 1e-5) << n << ": " << i << ", " << j;
                EXPECT_NEAR(got.z, expected.z, 1e-5) << n << ": " << i << ", " << j;
            }
        // Corner k is the start of edge k: edge 2 is walked from its end B (point 6).
        const int corners[4] = {0, n, n * (n + 1) + n, n * (n + 1)};
        const int points[4] = {0, 3, 6, 9};
        for (int k = 0; k < 4; ++k) {
            const Vec3f corner = VertexAt(bytes, corners[k]).position;
            EXPECT_EQ(corner.x, s.points[points[k]].x) << n << ": corner " << k;
            EXPECT_EQ(corner.y, s.points[points[k]].y) << n << ": corner " << k;
            EXPECT_EQ(corner.z, s.points[points[k]].z) << n << ": corner " << k;
        }
    }
}

TEST(SurfaceTessellationTest, AttributesAreBilinearOverThePatchAndPackedAsTheVertexFormatSays)
{
    SurfacePc_Z s;
    MakeBumpedPatch(s);
    // Level 4 has 5 vertices a row, which puts corner 1 at index 4, corner 2 at 24 and (0.25, 0.5)
    // at 2 * 5 + 1 = 11.
    const std::vector<uint8_t> bytes = Tessellate(s, 4);
    // Corner 1 (u = 1, v = 0): normal (1, 0, 0), green, first pair (1, 0).
    const TessVertex c1 = VertexAt(bytes, 4);
    // A component c packs as 127 x c + 128, rounded: 0 gives 128 and 1 gives 255.
    EXPECT_EQ(c1.normal[0], 128);      // z
    EXPECT_EQ(c1.normal[1], 128);      // y
    EXPECT_EQ(c1.normal[2], 255);      // x
    EXPECT_EQ(c1.colour, PackColorARGB(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(c1.first.x, 1.0f);
    // Corner 2 (u = v = 1) takes the second set's own pair.
    const TessVertex c2 = VertexAt(bytes, 24);
    EXPECT_FLOAT_EQ(c2.second.x, 4.0f);
    EXPECT_FLOAT_EQ(c2.second.y, 2.0f);
    EXPECT_EQ(c2.normal[0], 1);        // round(127 x -1 + 128)
    // (u, v) = (0.25, 0.5): c0 + u(c1 - c0) + v(c3 - c0) + uv(c0 + c2 - c1 - c3).
    const float u = 0.25f, v = 0.5f;
    // The corners go round the patch, so b lies along u from a, d along v, and c opposite. For
    // second.x this gives 0.25 + 0 + 0.125 x (4 - 1) = 0.625.
    auto bilinear = [&](float a, float b, float c, float d) {
        return a + u * (b - a) + v * (d - a) + u * v * (a + c - b - d);
    };
    const TessVertex mid = VertexAt(bytes, 2 * 5 + 1);
    EXPECT_NEAR(mid.first.x, bilinear(0, 1, 1, 0), 1e-6);
    EXPECT_NEAR(mid.second.x, bilinear(0, 1, 4, 0), 1e-6);
    EXPECT_NEAR(mid.second.y, bilinear(0, 0, 2, 1), 1e-6);
    // nx is 0.25 - 0.3 - 0.05 = -0.1, which packs as round(115.3) = 115. The blended value is used
    // as it is: bringing the normal back to length one first would give another byte.
    const float nx = bilinear(0, 1, 0, -0.6f);
    EXPECT_EQ(mid.normal[2], static_cast<uint8_t>(std::lround(127.0f * nx + 128.0f)));
    EXPECT_EQ(mid.colour, PackColorARGB(bilinear(1, 0, 0, 1), bilinear(0, 1, 0, 1), bilinear(0, 0, 1, 1), 1.0f));
    // Bytes 12 to 15 and 19 are left as they were.
    EXPECT_EQ(bytes[12], 0xCD);
    EXPECT_EQ(bytes[19], 0xCD);
}

// The limit applies to the packed value: 127 x -2 + 128 = -126 becomes 0, whereas limiting the
// component to -1 first would give 1. A component that is not a number gets 128, the byte of zero.
TEST(SurfaceTessellationTest, NormalsPackClampedAndADamagedComponentAsZero)
{
    uint8_t bytes[3] = {};
    SurfacePc_Z::PackNormal(Vec3f(std::nanf(""), 2.0f, -2.0f), bytes);
    EXPECT_EQ(bytes[0], 0);      // z, clamped
    EXPECT_EQ(bytes[1], 255);    // y, clamped
    EXPECT_EQ(bytes[2], 128);    // x: not a number
}

// The two patches differ in the triangle flag alone. Whole buffers are compared, filler bytes
// included, so the flag must not change what is written or where.
TEST(SurfaceTessellationTest, APatchStoredAsATriangleIsStillBuiltWithFourEdges)
{
    SurfacePc_Z quad;
    MakeBumpedPatch(quad);
    SurfacePc_Z triangle;
    MakeBumpedPatch(triangle, (1 << 3) | SurfaceFace::kTriangle);
    EXPECT_EQ(Tessellate(quad, 3), Tessellate(triangle, 3));
}

// All levels go into one entry, level n into records[8 - n]. The checks after the loop read
// records 0 and 5 again, so filling one level must not disturb another.
TEST(SurfaceTessellationTest, EveryLevelFillsItsOwnRecordWithItsVerticesAndStripPrimitives)
{
    Renderer_Z renderer;
    SurfacePc_Z s;
    MakeBumpedPatch(s);
    PatchGrids grids;
    PatchElement entry;
    PatchConstant_Z::Init(entry, grids);
    for (int n = 1; n <= 8; ++n) {
        SurfacePc_Z::FillPatchLevel(entry, n, s, s.faces[0], renderer);
        const PrimitiveRecord& record = entry.records[8 - n];
        ASSERT_NE(record.vertexBuffer, nullptr) << n;
        const uint32_t size = 40u * (n + 1) * (n + 1);
        // One byte more than the level needs must be refused and exactly that much granted, which
        // pins the buffer to 40 x (n + 1) x (n + 1) bytes, 640 at level 3.
        EXPECT_EQ(record.vertexBuffer->Lock(0, size + 1, 0), nullptr) << n << ": the buffer holds the level exactly";
        EXPECT_EQ(record.vertexCount, static_cast<uint32_t>((n + 1) * (n + 1))) << n;
        // n rows of 2(n + 1) strip indices joined by 2 extra indices between rows make 2n(n + 2) -
        // 2 indices, and a strip has two primitives fewer than indices. Level 3 gives 26, level 8
        // gives 156.
        EXPECT_EQ(record.primitiveCount, static_cast<uint32_t>(2 * n * (n + 2) - 4)) << n;
        auto* memory = static_cast<const uint8_t*>(record.vertexBuffer->Lock(0, size, 0));
        ASSERT_NE(memory, nullptr) << n;
        // Copied out while the buffer is locked, because the pointer must not be read after
        // Unlock.
        const std::vector<uint8_t> written(memory, memory + size);
        record.vertexBuffer->Unlock();
        EXPECT_EQ(WrittenBytes(written), WrittenBytes(Tessellate(s, n))) << n;
    }
    EXPECT_EQ(entry.records[0].vertexCount, 81u);
    EXPECT_EQ(entry.records[0].primitiveCount, 156u);
    EXPECT_EQ(entry.records[5].vertexCount, 16u);
    EXPECT_EQ(entry.records[5].primitiveCount, 26u);
}

namespace {

/// A renderer that keeps every record, its state, distance and argument, the materials made
/// current, the water packets and the vertex buffers made.
class PatchRecordingRenderer : public Renderer_Z {
public:
    // The state is copied when a record is queued, since a second pass of the same patch changes
    // the shared draw state. The record itself stays a pointer, so a test can tell which cache
    // entry was drawn.
    struct Queued {
        const PrimitiveRecord* record;
        uint8_t kind;
        uint16_t state;
        uint8_t argument;
        float distance;
    };

    // The base version is not called, so a record is noted here and goes no further.
    int32_t BeginDrawRecord(PrimitiveRecord* primitive, uint8_t option) override
    {
        const DrawState& s = GetDrawState();
        queued.push_back({primitive, s.drawKind, s.renderStateMask, option, drawDistance});
        return static_cast<int32_t>(queued.size()) - 1;
    }
    // Counts a call even if the material is already current, so materialChanges shows whether the
    // caller leaves out repeats.
    void SetMaterial(Material_Z* material) override
    {
        GetDrawState().material = material;
        ++materialChanges;
    }
    ObjConstant_Z* AllocPacket(PacketType type) override
    {
        if (type != PacketType::WaterHeightMap)
            return Renderer_Z::AllocPacket(type);
        // Each packet is an allocation of its own, so a pointer handed out earlier stays valid
        // when the vector grows, and the packet can still be read after Draw returns.
        waterPackets.push_back(std::make_unique<WaterHeightMapConstant_Z>());
        return waterPackets.back().get();
    }
    VertexBuffer_Z* CreateVertexBuffer(uint32_t size, uint32_t flags) override
    {
        ++buffersMade;
        return Renderer_Z::CreateVertexBuffer(size, flags);
    }

    std::vector<Queued> queued;
    int materialChanges = 0;
    int buffersMade = 0;
    std::vector<std::unique_ptr<WaterHeightMapConstant_Z>> waterPackets;
};

/// A surface of the class manager on a node 10 units ahead of the camera, drawn through a patch
/// cache of its own with a recording renderer.
class SurfaceDrawTest : public testing::Test {
protected:
    SurfaceDrawTest()
    {
        classes->RegisterClass(nullptr, "Material_Z", &ConstructMaterial);
        classes->RegisterClass(nullptr, "Surface_Z", &ConstructSurface);
        surface = &classes.Make<SurfacePc_Z>("Surface_Z", "CURVED");
        MakeBumpedPatch(*surface);
        // 0x100 is a base bit that reappears in the expected states, as in 0x1AF.
        renderer.SetRenderStateMasks(0x100, 0x7FFF);
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(Vec3f(0.0f, 0.0f, 10.0f));
        node.SetWorldMatrix(matrix);
        node.object = surface;
        context.currentNode = &node;
        // The camera sits at the origin without rotation, so the node's world matrix serves as the
        // world-view matrix as well.
        context.worldViewMatrix = matrix;
    }
    // This body runs before any member is destroyed, so the surface goes while the cache is still
    // there to take its slots back. The node lets go of the surface first and is not left pointing
    // at a deleted object.
    ~SurfaceDrawTest() override
    {
        node.object = nullptr;
        classes.DeleteAll();
    }

    Material_Z& MakeMaterial(const char* name, uint32_t flags)
    {
        Material_Z& material = classes.Make<Material_Z>("Material_Z", name);
        material.flags = flags;
        return material;
    }

    /// n patches, all drawn with the material.
    void UsePatches(uint32_t n, Material_Z* material)
    {
        // Taken by value, because Free empties the array it comes from. The copies refer to the
        // same edges and points, so the patches share one shape.
        const SurfaceFace first = surface->faces[0];
        surface->faces.Free();
        for (uint32_t i = 0; i < n; ++i) {
            surface->faces.Add(first);
            surface->faces[i].material = material;
        }
    }

    void Draw()
    {
        // The queue alone starts afresh. materialChanges, buffersMade and waterPackets run on from
        // draw to draw, so a test that draws repeatedly has to compare them with an earlier count.
        renderer.queued.clear();
        surface->Draw(context, nullptr);
    }

    TestClassManager classes;
    // The order of these members matters, as they are destroyed in reverse: the cache uses the
    // renderer and so follows it, and each slot follows the object it points to and ends before
    // that object does.
    PatchRecordingRenderer renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    PatchSlotCache cache{renderer};
    ScopedSlot<void> cacheSlot{gData.platformObject1, &cache};
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    Node_Z node;
    DrawContext context;
    SurfacePc_Z* surface = nullptr;
};

} // namespace

// Each row draws one patch and lists its records in queue order. Rows that differ by one flag show
// what it does: 0x8000 takes 0x80 out of the last record's state (0x1AF to 0x12F), 0x10000 lowers
// the kind by one (0x13 to 0x12), and 0x40 drops the first of the two opaque records.
TEST_F(SurfaceDrawTest, EachMaterialKindQueuesItsRecordsStatesAndDistances)
{
    struct Record {
        uint8_t kind;
        uint16_t state;     // with the renderer's base bits 0x100
        uint8_t argument;
    };
    struct Row {
        const char* what;
        uint32_t flags;
        std::vector<Record> records;
        bool distance;      // the records sort by the patch's distance
        int level;
    };
    const Row rows[] = {
        {"kind 1", 1, {{2, 0x1AF, 0}}, false, 3},
        {"kind 1 keeping depth unwritten", 1 | 0x8000, {{2, 0x12F, 0}}, false, 3},
        {"kind 8", 8, {{0x15, 0x11D, 8}}, true, 3},
        {"water", 7, {{2, 0x18F, 0}}, false, 8},
        {"blended water", 7 | 0x20, {{0x13, 0x11D, 0}}, true, 8},
        {"kind 13", 13, {{0x13, 0x103, 0}, {0x15, 0x10D, 5}}, false, 3},
        {"blended", 0x20, {{0x13, 0x19D, 0}}, true, 3},
        {"blended, unsorted", 0x20 | 0x10000, {{0x12, 0x19D, 0}}, true, 3},
        {"blended late", 0x20 | 0x40000, {{0xD, 0x19F, 0}}, true, 3},
        {"blended late, unsorted", 0x20 | 0x40000 | 0x10000, {{0xC, 0x19F, 0}}, true, 3},
        {"opaque", 0, {{2, 0x183, 2}, {2, 0x18F, 0}}, false, 3},
        {"opaque kind 5", 5, {{2, 0x183, 2}, {2, 0x18F, 0}}, false, 3},
        {"opaque without the first pass", 0x40, {{2, 0x18F, 0}}, false, 3},
        {"opaque keeping depth unwritten", 0x8000, {{2, 0x183, 2}, {2, 0x10F, 0}}, false, 3},
    };
    int index = 0;
    for (const Row& row : rows) {
        // The running index gives each material its own name, since those of earlier rows stay in
        // the class manager until the fixture ends.
        Material_Z& material = MakeMaterial(("KIND" + std::to_string(index++)).c_str(), row.flags);
        UsePatches(1, &material);
        // No patch here lies at distance -1, so finding it again in a record proves that the draw
        // left drawDistance alone.
        renderer.drawDistance = -1.0f;
        const size_t waterBefore = renderer.waterPackets.size();
        Draw();
        ASSERT_EQ(renderer.queued.size(), row.records.size()) << row.what;
        const uint16_t slot = surface->SlotOf(0);
        ASSERT_NE(slot, SurfaceSlotOwner::kNoSlot) << row.what;
        // Level 3 is records[5] and level 8 is records[0]. Where a material queues two records,
        // both must point at this one level, so the two passes share their vertices.
        const PrimitiveRecord* level = &cache.List().PayloadOf(slot).records[8 - row.level];
        for (size_t r = 0; r < row.records.size(); ++r) {
            const auto& got = renderer.queued[r];
            EXPECT_EQ(got.record, level) << row.what << " record " << r;
            EXPECT_EQ(got.kind, row.records[r].kind) << row.what << " record " << r;
            EXPECT_EQ(got.state, row.records[r].state) << row.what << " record " << r;
            EXPECT_EQ(got.argument, row.records[r].argument) << row.what << " record " << r;
            // The view depth of the patch's sphere (11.5) plus its radius (2.5).
            EXPECT_FLOAT_EQ(got.distance, row.distance ? 14.0f : -1.0f) << row.what << " record " << r;
        }
        // The low five bits of the flags hold the kind, so 7 | 0x20 still counts as water.
        const bool water = (row.flags & 0x1F) == 7;
        EXPECT_EQ(renderer.waterPackets.size(), waterBefore + (water ? 1 : 0)) << row.what;
        if (water) {
            // UpdateFlags is not called on this material, unlike in the height map test below. The
            // packet is still made, with a null buffer in it.
            EXPECT_EQ(renderer.waterPackets.back()->heightMap, nullptr) << row.what;
        }
    }
}

// The patches use first, first, second: three records, but one material change for each run of
// equal materials.
TEST_F(SurfaceDrawTest, ConsecutivePatchesOfOneMaterialMakeItCurrentOnce)
{
    Material_Z& first = MakeMaterial("FIRST", 1);
    Material_Z& second = MakeMaterial("SECOND", 1);
    UsePatches(3, &first);
    surface->faces[2].material = &second;
    Draw();
    EXPECT_EQ(renderer.queued.size(), 3u);
    EXPECT_EQ(renderer.materialChanges, 2);
}

// Hiding a patch this way does not give up its slot, so a material switched on again soon can find
// the old tessellation.
TEST_F(SurfaceDrawTest, ASwitchedOffMaterialSkipsItsPatchWhichKeepsItsEntry)
{
    Material_Z& material = MakeMaterial("SHOWN", 1);
    UsePatches(1, &material);
    Draw();
    ASSERT_EQ(renderer.queued.size(), 1u);
    const uint16_t slot = surface->SlotOf(0);
    material.flags |= SurfacePc_Z::kMaterialOff;
    Draw();
    EXPECT_TRUE(renderer.queued.empty());
    EXPECT_EQ(surface->SlotOf(0), slot);
}

TEST_F(SurfaceDrawTest, ConditionListsHidePatchesOnlyWhenEveryListedBitIsSet)
{
    Material_Z& material = MakeMaterial("SHOWN", 1);
    UsePatches(2, &material);
    // Word 0 is never a list; list 1 has no bits, list 3 has bits 3 and 40.
    for (uint16_t word : {0, 0, 2, 3, 40})
        surface->conditions.Add(word);
    // conditionList is an index into conditions, where a count is followed by that many bit
    // numbers. Index 1 reads the count 0; index 2 reads the count 2 and then bits 3 and 40.
    surface->faces[0].conditionList = 1;
    surface->faces[1].conditionList = 2;
    Draw();
    EXPECT_EQ(renderer.queued.size(), 2u) << "no condition bits: every patch draws";

    // Bit 3 is in word 0 and bit 40 in word 1, at 40 - 32 = 8. The empty list hides its patch
    // because none of its bits is clear.
    uint32_t bits[2] = {1u << 3, 0};
    context.conditionBits = bits;
    context.conditionWordCount = 2;
    Draw();
    EXPECT_EQ(renderer.queued.size(), 1u) << "the empty list hides its patch; bit 40 is clear";
    bits[1] = 1u << 8;
    Draw();
    EXPECT_TRUE(renderer.queued.empty()) << "both of the second list's bits are set";
    // bits[1] still has bit 40 set, but with a count of one word it must not be looked at, so the
    // second patch shows again.
    context.conditionWordCount = 1;
    Draw();
    EXPECT_EQ(renderer.queued.size(), 1u) << "a bit past the context's words reads as clear";
}

TEST_F(SurfaceDrawTest, APatchWhoseNormalConeHoldsTheEyeIsSkipped)
{
    Material_Z& material = MakeMaterial("SHOWN", 1);
    UsePatches(2, &material);
    // The camera is at the origin: 10 units behind the surface's node, at z = -10 in its space.
    const float towardsEye[8] = {1.5f, 0, 1.5f, 1.0f, 0, 0, -1, 0.9f};
    const float awayFromEye[8] = {1.5f, 0, 1.5f, 1.0f, 0, 0, 1, 0.9f};
    std::copy(std::begin(towardsEye), std::end(towardsEye), surface->faces[0].normalCone);
    std::copy(std::begin(awayFromEye), std::end(awayFromEye), surface->faces[1].normalCone);
    Draw();
    ASSERT_EQ(renderer.queued.size(), 1u);
    // A patch dropped by its cone does not reach the cache, so it takes no slot and costs no
    // tessellation.
    EXPECT_EQ(surface->SlotOf(0), SurfaceSlotOwner::kNoSlot);
    EXPECT_NE(surface->SlotOf(1), SurfaceSlotOwner::kNoSlot);
}

TEST_F(SurfaceDrawTest, TheCacheKeepsATessellationUntilItAgesOutAndThenMakesTheSameAgain)
{
    Material_Z& material = MakeMaterial("SHOWN", 1);
    UsePatches(1, &material);
    // Counted from here, so that buffers made while the fixture was set up do not matter.
    const int buffers = renderer.buffersMade;
    Draw();
    const uint16_t slot = surface->SlotOf(0);
    ASSERT_NE(slot, SurfaceSlotOwner::kNoSlot);
    EXPECT_EQ(renderer.buffersMade, buffers + 1) << "one level of one entry";
    // Record 5 is level 3, whose 16 vertices of 40 bytes are what the reads below cover.
    PrimitiveRecord& record = cache.List().PayloadOf(slot).records[5];
    auto read = [&] {
        auto* memory = static_cast<const uint8_t*>(record.vertexBuffer->Lock(0, 16 * 40, 0));
        std::vector<uint8_t> bytes(memory, memory + 16 * 40);
        record.vertexBuffer->Unlock();
        return bytes;
    };
    const std::vector<uint8_t> first = read();
    std::vector<uint8_t> scribbled(16 * 40, 0);
    // The zeros act as a probe: as long as they are still there, nobody has tessellated into this
    // buffer again.
    record.vertexBuffer->Fill(0, 16 * 40, scribbled.data(), 0);
    for (int frame = 0; frame < 5; ++frame) {
        cache.Update();
        Draw();
        EXPECT_EQ(surface->SlotOf(0), slot);
    }
    EXPECT_EQ(read(), scribbled) << "drawn every frame, the patch is not tessellated again";
    // Three updates in a row without a draw age the entry out. In the loop above a Draw followed
    // each Update and kept it alive.
    for (int frame = 0; frame < 3; ++frame)
        cache.Update();
    EXPECT_EQ(surface->SlotOf(0), SurfaceSlotOwner::kNoSlot);
    Draw();
    ASSERT_NE(surface->SlotOf(0), SurfaceSlotOwner::kNoSlot);
    PrimitiveRecord& again = cache.List().PayloadOf(surface->SlotOf(0)).records[5];
    auto* memory = static_cast<const uint8_t*>(again.vertexBuffer->Lock(0, 16 * 40, 0));
    // The bytes the tessellation leaves alone hold what the buffer held before: a new buffer's
    // first time, the scribble's now.
    EXPECT_EQ(WrittenBytes(std::vector<uint8_t>(memory, memory + 16 * 40)), WrittenBytes(first));
    again.vertexBuffer->Unlock();
}

// Running out of slots must not make a patch vanish: it is tessellated into a spare element that
// lasts until the next Update.
TEST_F(SurfaceDrawTest, WithEverySlotTakenAPatchIsDrawnUncachedAndTakesASlotOnceOneIsFree)
{
    // Owners are told when a slot is taken from them. This one holds thousands of slots and has
    // nothing to forget.
    struct SilentOwner : SurfaceSlotOwner {
        void ForgetSlot(uint32_t, uint16_t) override {}
    } others;
    // 65000 entries fill 65 blocks of 1000, and the draw below must not add another block.
    for (uint32_t i = 0; i < 65000; ++i)
        cache.List().Take(&others, static_cast<uint16_t>(i % 1000));
    Material_Z& material = MakeMaterial("SHOWN", 1);
    UsePatches(1, &material);
    Draw();
    ASSERT_EQ(renderer.queued.size(), 1u) << "drawn all the same";
    EXPECT_EQ(surface->SlotOf(0), SurfaceSlotOwner::kNoSlot);
    EXPECT_EQ(cache.List().BlockCount(), 65u);
    EXPECT_EQ(cache.UncachedInUse(), 1u);
    ASSERT_NE(renderer.queued[0].record, nullptr);
    EXPECT_NE(renderer.queued[0].record->vertexBuffer, nullptr) << "tessellated into the uncached element";
    cache.Update();
    EXPECT_EQ(cache.UncachedInUse(), 0u);
    // This is now the one free slot, so the next draw has to pick exactly 4321 and needs no
    // uncached element.
    cache.List().Release(4321);
    Draw();
    EXPECT_EQ(surface->SlotOf(0), 4321u);
    EXPECT_EQ(cache.UncachedInUse(), 0u);
}

// A surface must return its slots both when it is minimized and when it is deleted, or the cache
// would hold entries of an owner that no longer exists.
TEST_F(SurfaceDrawTest, MinimizeAndDestructionGiveEveryEntryBack)
{
    Material_Z& material = MakeMaterial("SHOWN", 1);
    UsePatches(3, &material);
    Draw();
    ASSERT_EQ(cache.List().BlockCount(), 1u);
    // Three patches take three slots of one block, even though their shapes are equal: entries
    // belong to a patch, not to a shape.
    EXPECT_EQ(cache.List().Block(0).FreeCount(), PatchSlotCache::kBlockSize - 3);
    surface->Minimize();
    EXPECT_TRUE(cache.List().Block(0).IsAllFree());
    // The cache's ageing after the payload went writes into nothing freed (run under ASan).
    for (int frame = 0; frame < 4; ++frame)
        cache.Update();

    SurfacePc_Z& other = classes.Make<SurfacePc_Z>("Surface_Z", "OTHER");
    MakeBumpedPatch(other);
    other.faces[0].material = &material;
    node.object = &other;
    other.Draw(context, nullptr);
    ASSERT_EQ(cache.List().BlockCount(), 1u);
    EXPECT_FALSE(cache.List().Block(0).IsAllFree());
    // other must not be used after this call. The last Update then checks that ageing does not
    // call back into the deleted surface.
    classes->Delete(other.GetHandle(), false);
    EXPECT_TRUE(cache.List().Block(0).IsAllFree());
    cache.Update();
}

TEST_F(SurfaceDrawTest, BoxTestModeOneDropsAPatchWhoseSphereCrossesASideButWhoseBoxLiesOutside)
{
    Material_Z& material = MakeMaterial("SHOWN", 1);
    UsePatches(2, &material);
    // The camera at the origin looks along +z with a 90-degree view; the node is 10 ahead. Both
    // spheres cross the right side (x = z); patch 0's thin box lies wholly right of it, patch 1's
    // reaches inside.
    ViewVolume volume;
    BuildFrustum(volume, Mat4x4::Identity(), 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1000.0f, -1.0f);
    context.view = &volume;
    context.clipBits = kClipSide;
    // The last row holds half sizes. With the node at z = 10 this box spans x from 11.9 to 12.1
    // and z from 9.9 to 10.1, all with x > z and so outside; a half size of 4 starts at x = 8 and
    // reaches inside.
    const float outside[16] = {1, 0, 0, 12, 0, 1, 0, 0, 0, 0, 1, 0, 0.1f, 3, 0.1f, 0};
    const float reaching[16] = {1, 0, 0, 12, 0, 1, 0, 0, 0, 0, 1, 0, 4, 3, 0.1f, 0};
    for (int i = 0; i < 2; ++i) {
        // The centre comes to (12, 0, 10), which is (12 - 10) / 1.414 = 1.41 outside the right
        // plane, less than the radius 4, so the sphere alone cannot rule the patch out.
        surface->faces[i].sphere = {Vec3f(12, 0, 0), 4};
        std::copy(std::begin(i == 0 ? outside : reaching), std::end(i == 0 ? outside : reaching),
                  surface->faces[i].box);
    }
    Draw();
    EXPECT_EQ(renderer.queued.size(), 2u) << "without the box test both spheres are in view";
    context.boxTestMode = 1;
    Draw();
    ASSERT_EQ(renderer.queued.size(), 1u);
    EXPECT_EQ(renderer.queued[0].record, &cache.List().PayloadOf(surface->SlotOf(1)).records[5]);
    // A sphere wholly outside is dropped whatever the mode.
    surface->faces[1].sphere = {Vec3f(40, 0, 0), 4};
    // The sphere at x = 40 is about 21 outside the plane, far more than its radius. Patch 0 is
    // still dropped by its box, so nothing is left.
    Draw();
    EXPECT_TRUE(renderer.queued.empty());
}

TEST_F(SurfaceDrawTest, TheLevelValueRunsFromTheMaximumAtTheSurfaceToTheMinimumAtTheFarDistance)
{
    Material_Z& material = MakeMaterial("SHOWN", 1);
    UsePatches(1, &material);
    context.minLodLevel = 2.0f;
    context.maxLodLevel = 8.0f;
    context.lodFarDistance = 100.0f;
    struct Case {
        float radius;      // of the surface's sphere, 10 from the camera
        int32_t level;
    };
    // The value falls in a line from 8 to 2 over 100 units, measured from the sphere's surface.
    // Radius 10 puts the camera on it: 8. Radius 0 gives 8 - 6 x 0.1 = 7.4, so 7. Radius -95 makes
    // the distance 105, past the far end, and the level stops at 2.
    for (const Case& c : {Case{10.0f, 8}, Case{0.0f, 7}, Case{-95.0f, 2}}) {
        surface->bounds[3] = c.radius;
        Draw();
        EXPECT_EQ(context.lodLevel, c.level) << c.radius;
    }
}

TEST_F(SurfaceDrawTest, WaterCarriesItsHeightMapsCurrentBufferMovedOnOnceAFrame)
{
    MaterialManager_Z materials;
    ScopedSlot<MaterialManager_Z> materialSlot{gData.materialManager, &materials};
    Material_Z& water = MakeMaterial("LAKE", 7);
    water.UpdateFlags();
    auto* map = dynamic_cast<WaterHeightMap_Z*>(water.GetUser());
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->GetBuffer(0), nullptr);
    UsePatches(1, &water);
    // The counter is global and shared with other tests, so its value is kept here and put back at
    // the end.
    const uint32_t frame = gData.frameCounter;
    gData.frameCounter = frame + 1;
    Draw();
    ASSERT_FALSE(renderer.waterPackets.empty());
    const VertexBuffer_Z* first = renderer.waterPackets.back()->heightMap;
    EXPECT_EQ(first, map->GetCurrentBuffer());
    Draw();
    EXPECT_EQ(renderer.waterPackets.back()->heightMap, first) << "the same frame keeps the buffer";
    // A new frame number lets the map move on to another buffer. Without the per-frame check, the
    // second draw above would already have moved it.
    gData.frameCounter = frame + 2;
    Draw();
    EXPECT_NE(renderer.waterPackets.back()->heightMap, first);
    EXPECT_EQ(renderer.waterPackets.back()->heightMap, map->GetCurrentBuffer());
    gData.frameCounter = frame;
}
