/*
 * Feeds draw records to the device renderer and checks which device calls come out and what the
 * renderer remembers of them. A record is a copy of the current draw state with a primitive
 * attached, so a test sets the material, state bits and packets first and builds the record after.
 * SetUp opens a frame on viewport 0 and then empties the recorder. Some tests skip the records and
 * call the state functions directly, or look at the primitives made along with the device.
 */
#include "tests/platform/device/NullDeviceRendererTest.h"

#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/scene/Material_Z.h"

#include <string>
#include <vector>

namespace {

class DeviceExecute : public NullDeviceRendererTest {
protected:
    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        ASSERT_TRUE(Create());
        renderer->BeginRender();
        renderer->SetCurrentViewport(0);
        recorder.ClearLines();
    }

    /// The template as a record, with the primitive and shader mode.
    DrawRecord MakeRecord(PrimitiveRecord* primitive, uint8_t shaderMode)
    {
        // The copy is taken now, so later changes to the draw state do not reach the record. The
        // primitive is kept by pointer and must outlive it.
        DrawRecord record = renderer->GetDrawState();
        record.primitive = primitive;
        record.drawOption = shaderMode;
        record.previousRecord = record.nextRecord = -1;
        return record;
    }

    std::vector<std::string> Calls() const
    {
        std::vector<std::string> out;
        // Only the call is kept, without the result after the arrow. A line that has no arrow is
        // kept whole, because find then gives npos.
        for (const std::string& line : recorder.Lines())
            out.push_back(line.substr(0, line.find(" -> ")));
        return out;
    }
};

} // namespace

TEST_F(DeviceExecute, ARecordWithoutVerticesDrawsNothingButAppliesItsPackets)
{
    // The clear travels in the draw state's packets, so it has to be queued before MakeRecord
    // copies them.
    renderer->QueueClear(0, 0, 8, 8, nullptr, 1.0f, 9, 1);
    PrimitiveRecord empty;      // geometry class 46
    empty.primitiveCount = 2;
    EXPECT_TRUE(renderer->ExecuteDrawRecord(MakeRecord(&empty, 0)));
    EXPECT_EQ(LinesStarting("Clear ").size(), 1u);
    EXPECT_TRUE(LinesStarting("Draw").empty());
}

TEST_F(DeviceExecute, APrimitivesOwnPacketIsUploadedForItsOwnTypeBeforeTheDraw)
{
    struct {
        Float4 reg[28];
    } patch{};
    int32_t typeNumber = 20;
    PrimitiveRecord mesh;
    mesh.declaration = 0;
    mesh.primitiveCount = 2;
    mesh.reference1 = &patch;
    mesh.reference2 = &typeNumber;
    renderer->DrawRecordPrimitive(MakeRecord(&mesh, 2));
    EXPECT_EQ(LinesStarting("SetVertexConstants 125 28").size(), 1u);

    // A packet of type -1 (a pool packet, a height-field tile) uploads nothing of its own.
    recorder.ClearLines();
    // The primitive points at typeNumber, so changing the variable is enough to change the type
    // that the next draw reads.
    typeNumber = -1;
    renderer->DrawRecordPrimitive(MakeRecord(&mesh, 2));
    EXPECT_TRUE(LinesStarting("SetVertexConstants").empty());
}

TEST_F(DeviceExecute, BuffersOnlyModeBindsTheBuffersAndDrawsNothing)
{
    PrimitiveRecord mesh;
    mesh.declaration = 0;
    // Flags 0 make a wrapper without a device buffer. The binding calls are still sent for it, and
    // they are all this test needs.
    mesh.vertexBuffer = renderer->CreateVertexBuffer(256, 0);
    mesh.indexBuffer = renderer->CreateIndexBuffer(12, 0);
    mesh.stride = 32;
    mesh.primitiveCount = 4;
    const DrawRecord record = MakeRecord(&mesh, 2);
    EXPECT_FALSE(renderer->DrawRecordPrimitive(record));
    EXPECT_EQ(LinesStarting("SetStreamSource 0").size(), 1u);
    // The numbers looked for are the offset 0 and the stride 32.
    EXPECT_NE(LinesStarting("SetStreamSource 0")[0].find(" 0 32 "), std::string::npos);
    EXPECT_EQ(LinesStarting("SetIndices").size(), 1u);
    EXPECT_TRUE(LinesStarting("Draw").empty());
}

TEST_F(DeviceExecute, TwoIdenticalRecordsInARowSendNothingTheSecondTime)
{
    Material_Z material;
    material.flags = 0x1000;
    renderer->SetMaterial(&material);
    renderer->GetDrawState().renderStateMask = 0x0095;
    renderer->QueueClear(0, 0, 8, 8, nullptr, 1.0f, 3, 1);
    PrimitiveRecord mesh;
    mesh.vertexBuffer = renderer->CreateVertexBuffer(256, 0);
    mesh.indexBuffer = renderer->CreateIndexBuffer(12, 0);
    mesh.stride = 24;
    const DrawRecord record = MakeRecord(&mesh, 0);
    recorder.ClearLines();
    renderer->ExecuteDrawRecord(record);
    EXPECT_FALSE(recorder.Lines().empty());
    recorder.ClearLines();
    // The second run must leave out the clear packet too, and also the stream call, which
    // SetVertexStream by itself would send each time.
    renderer->ExecuteDrawRecord(record);
    EXPECT_EQ(recorder.Lines(), std::vector<std::string>{});
}

TEST_F(DeviceExecute, QueriesTurnVisiblePixelsIntoAVisibilityValue)
{
    ASSERT_NE(renderer->GetOcclusionQuery(), nullptr);
    PrimitiveRecord query;
    query.declaration = 18;
    struct Case {
        uint32_t pixels;
        bool handled;
        float visibility;
    };
    // The first two rows agree with a share of 1024 pixels capped at 1: 512 / 1024 gives 0.5, and
    // 2048 gives 1. Zero pixels make the record report false, and then no packet value is checked.
    for (const Case& c : {Case{2048, true, 1.0f}, Case{512, true, 0.5f}, Case{0, false, 0.0f}}) {
        recorder.querySamples = c.pixels;
        EXPECT_EQ(renderer->ExecuteDrawRecord(MakeRecord(&query, 0)), c.handled) << c.pixels;
        const auto* packet =
            static_cast<const VizQueryConstant_Z*>(renderer->GetExecutionPackets().Slot(PacketType::VizQuery));
        if (c.handled) {
            ASSERT_NE(packet, nullptr);
            EXPECT_FLOAT_EQ(packet->reg[1].x, c.visibility) << c.pixels;
        }
    }
}

TEST_F(DeviceExecute, WithoutOcclusionQueriesEveryQueryRecordReportsFalse)
{
    renderer->capabilities.occlusionQueries = 0;
    PrimitiveRecord query;
    query.declaration = 18;
    // With this many pixels a query would report true, so the false below can only come from the
    // missing capability.
    recorder.querySamples = 4096;
    EXPECT_FALSE(renderer->ExecuteDrawRecord(MakeRecord(&query, 0)));
    EXPECT_TRUE(LinesStarting("IssueQuery").empty());
}

TEST_F(DeviceExecute, StateBitsSendOnlyTheStatesOfTheBitsThatChanged)
{
    struct Case {
        uint16_t from;
        uint16_t to;
        std::vector<std::string> calls;
    };
    // Each row lists, in order, the calls for the bits that differ. From 0x008F to 0x0099 these
    // are 0x02, 0x04 and 0x10: losing 0x02 stops depth writes, 0x10 turns blending on, and the
    // colour mask becomes 8 because 0x08 stays while 0x04 goes. Losing both 0x04 and 0x08, as in
    // 0x0083, gives mask 0. Switching off the stencil bit 0x0800 also resets the two-sided mode.
    const Case cases[] = {
        {0x008F, 0x008F, {}},
        {0x008F, 0x0083, {"SetRenderState ColorWriteEnable 0"}},
        {0x008F, 0x010F, {"SetRenderState CullMode 2"}},
        {0x008F, 0x000F, {"SetRenderState CullMode 1"}},
        {0x008F, 0x08AF, {"SetRenderState AlphaTestEnable 0", "SetRenderState StencilEnable 1"}},
        {0x088F, 0x008F, {"SetRenderState StencilEnable 0", "SetRenderState TwoSidedStencilMode 0"}},
        {0x008F, 0x20CF, {"SetRenderState AlphaRef 128", "SetRenderState ZFunc 7"}},
        {0x008F, 0x0099, {"SetRenderState ZWriteEnable 0", "SetRenderState ColorWriteEnable 8",
                          "SetRenderState AlphaBlendEnable 1"}},
    };
    for (const Case& c : cases) {
        // This sets a known start whatever the previous row left. Its calls are cleared away so
        // that only those of the change remain.
        renderer->ApplyStateBits(c.from);
        recorder.ClearLines();
        renderer->ApplyStateBits(c.to);
        EXPECT_EQ(Calls(), c.calls) << std::hex << c.from << " -> " << c.to;
        EXPECT_EQ(renderer->GetAppliedStateBits(), c.to);
    }
}

TEST_F(DeviceExecute, MaterialBlendFollowsTheFirstBlendFlagOfTheMaterial)
{
    struct Case {
        uint32_t flags;
        const char* op;
        const char* source;
        const char* destination;
    };
    // 0x3000 carries both 0x1000 and 0x2000 and gets the result of 0x1000 alone, so 0x1000 has to
    // win over 0x2000.
    const Case cases[] = {
        {0x1000, "1", "5", "2"}, {0x4000, "1", "7", "2"}, {0x2000, "3", "5", "2"},
        {0x0000, "1", "5", "6"}, {0x3000, "1", "5", "2"},
    };
    for (const Case& c : cases) {
        // These flags match no row, so the renderer cannot take the next call for a repeat and has
        // to send all three states.
        renderer->ApplyMaterialBlend(0xFFFF0000u);
        recorder.ClearLines();
        renderer->ApplyMaterialBlend(c.flags);
        EXPECT_EQ(Calls(), (std::vector<std::string>{std::string("SetRenderState BlendOp ") + c.op,
                                                     std::string("SetRenderState SrcBlend ") + c.source,
                                                     std::string("SetRenderState DestBlend ") + c.destination}))
            << std::hex << c.flags;
        recorder.ClearLines();
        renderer->ApplyMaterialBlend(c.flags);
        EXPECT_TRUE(recorder.Lines().empty());
    }
}

TEST_F(DeviceExecute, ABlendedMaterialSetTwiceMakesOneUnfoggedCopy)
{
    auto& fog = renderer->AllocPacketAs<FogConstant_Z>(PacketType::Fog);
    fog.reg[0] = {0.0f, 1.0f, 0.0f, -2.0f};
    fog.reg[1] = {0.2f, 0.3f, 0.4f, 1.0f};
    Material_Z additive;
    additive.flags = 0x1000;
    renderer->SetMaterial(&additive);
    const auto* copy = static_cast<const FogConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::Fog));
    // The fog packet allocated above must keep its values. Only the copy gets 0 in reg[1].w, and
    // the other values are carried over.
    ASSERT_NE(copy, &fog);
    EXPECT_EQ(copy->reg[1].w, 0.0f);
    EXPECT_EQ(copy->reg[1].y, 0.3f);
    EXPECT_EQ(copy->reg[0].w, -2.0f);
    const uint32_t version = renderer->GetPacketTemplate().version;
    renderer->SetMaterial(&additive);
    // Setting the material again must find the copy already in place. Another copy would change
    // the slot and the version for nothing.
    EXPECT_EQ(renderer->GetPacketTemplate().Slot(PacketType::Fog), copy);
    EXPECT_EQ(renderer->GetPacketTemplate().version, version);
    Material_Z plain;
    renderer->SetMaterial(&plain);
    const auto* fogged = static_cast<const FogConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::Fog));
    EXPECT_EQ(fogged->reg[1].w, 1.0f);
}

TEST_F(DeviceExecute, TheBuiltinPrimitivesAreMadeWithTheDevice)
{
    // Each holds a device buffer: the device refuses dynamic buffers of the managed pool.
    for (const PrimitiveRecord* primitive : {renderer->GetQueryPrimitive(), renderer->GetRadialGrid(), renderer->GetUnitQuad()}) {
        ASSERT_NE(primitive, nullptr);
        // A wrapper can exist without a device buffer, so testing the wrapper pointer alone would
        // not be enough.
        EXPECT_NE(static_cast<D3DTnL_VertexBuffer_Z*>(primitive->vertexBuffer)->Buffer(), nullptr);
    }
    EXPECT_NE(static_cast<D3DTnL_IndexBuffer_Z*>(renderer->GetRadialGrid()->indexBuffer)->Buffer(), nullptr);
    const PrimitiveRecord* grid = renderer->GetRadialGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(grid->indexBuffer, nullptr);
    EXPECT_EQ(grid->vertexCount, 100u);
    EXPECT_EQ(grid->primitiveCount, 194u);
    EXPECT_EQ(grid->stride, 20);
    const PrimitiveRecord* quad = renderer->GetUnitQuad();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->primitiveType, PrimitiveRecord::kTriangleStrip);
    EXPECT_EQ(quad->primitiveCount, 2u);
    EXPECT_EQ(quad->stride, 40);
}

TEST_F(DeviceExecute, AScreenPrimitiveForgetsTheStreamBindingsAfterItsPasses)
{
    PrimitiveRecord primitive;
    primitive.vertexBuffer = renderer->CreateVertexBuffer(64, 0);
    primitive.stride = 16;
    DrawRecord record = MakeRecord(&primitive, 2);
    // This first run binds the buffer. The repeat at the end would therefore be skipped if the
    // screen primitive left the remembered binding in place.
    renderer->ExecuteDrawRecord(record);
    // A strip of two triangles has four vertices, here of six floats each.
    const float vertices[4 * 6] = {};
    recorder.ClearLines();
    renderer->DrawScreenPrimitive(PrimitiveRecord::kTriangleStrip, vertices, 2, 0);
    EXPECT_FALSE(LinesStarting("SetStreamSource 0 #0").empty());
    // Binding the same buffer again is sent, since the device no longer has it.
    recorder.ClearLines();
    renderer->ExecuteDrawRecord(record);
    EXPECT_EQ(LinesStarting("SetStreamSource 0").size(), 1u);
    renderer->ReleaseVertexBuffer(primitive.vertexBuffer);
}

TEST_F(DeviceExecute, TheShadowVolumePassDrawsOnlyGeometryThatItsProgramsExtrude)
{
    // A mesh queues all its primitives for the shadow-volume pass; only the volume classes (meshes
    // 1, one-bone skins 3) have programs that extrude them, so the others are passed over, the
    // run that follows them going on.
    renderer->capabilities.twoSidedStencil = 0;
    struct Case {
        uint16_t geometryClass;
        bool drawn;
    };
    for (const Case c : {Case{0, false}, Case{2, false}, Case{1, true}, Case{3, true}}) {
        SCOPED_TRACE(c.geometryClass);
        PrimitiveRecord mesh;
        mesh.declaration = c.geometryClass;
        mesh.vertexBuffer = renderer->CreateVertexBuffer(256, 0);
        mesh.stride = 24;
        mesh.primitiveCount = 2;
        DrawRecord record = MakeRecord(&mesh, 0);
        record.drawKind = 14;
        recorder.ClearLines();
        // A record that is passed over still returns true. Whether it was drawn shows only in the
        // lines, where neither the stream binding nor the stencil state may appear for a skipped
        // class.
        EXPECT_TRUE(renderer->ExecuteDrawRecord(record));
        EXPECT_EQ(LinesStarting("SetStreamSource 0").empty(), !c.drawn);
        EXPECT_EQ(LinesStarting("SetRenderState StencilZFail").empty(), !c.drawn);
        renderer->ReleaseVertexBuffer(mesh.vertexBuffer);
    }
}
