/*
 * Allocates constant packets, applies them and compares the text of the device calls recorded on
 * the way. AllocPacket puts a packet into its slot of the template block and raises the block's
 * version. ApplyPacketState compares that block with the one applied last and sends the packets
 * that differ, so a second apply without changes records nothing. Values must therefore be written
 * between the allocation and the apply, and the recorder cleared before the calls under test.
 */
#include "tests/platform/device/NullDeviceRendererTest.h"

#include <string>
#include <vector>

namespace {

class DevicePackets : public NullDeviceRendererTest {
protected:
    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        ASSERT_TRUE(Create());
        // Every frame starts with four packets; they are sent before each test's own.
        renderer->ResetPacketFrame();
        Apply();
        recorder.ClearLines();
    }

    // T must be the struct that belongs to the given type. The reference points at the packet now
    // in the slot, so writes through it are what the next Apply sends.
    template <class T>
    T& Alloc(PacketType type)
    {
        return renderer->AllocPacketAs<T>(type);
    }

    void Apply() { renderer->ApplyPacketState(renderer->GetPacketTemplate(), nullptr, nullptr); }

    /// The recorded lines after the last ClearLines, without the result.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> out;
        // A line without an arrow is kept whole, since find then returns npos and substr runs to
        // the end.
        for (const std::string& line : recorder.Lines())
            out.push_back(line.substr(0, line.find(" -> ")));
        return out;
    }
};

} // namespace

TEST_F(DevicePackets, AllocPacketMakesThePacketCurrentAndCountsTheChange)
{
    const PacketStateBlock& block = renderer->GetPacketTemplate();
    const uint32_t version = block.version;
    ObjConstant_Z* packet = renderer->AllocPacket(PacketType::ObjectMatrix);
    EXPECT_EQ(block.Slot(PacketType::ObjectMatrix), packet);
    EXPECT_EQ(block.version, version + 1);
    // Stamps count changes per group. The version stands at 5 here and this group at 4, so three
    // of the frame's four starting packets also fell into it.
    EXPECT_EQ(block.groupStamps[3], 4u);
    // Both types hand out the same packet, yet each call counts as a change of its own, in its own
    // group.
    EXPECT_EQ(renderer->AllocPacket(PacketType::Patch), renderer->AllocPacket(PacketType::Spare34));
    EXPECT_EQ(block.version, version + 3);
    EXPECT_EQ(block.groupStamps[5], 1u);
    EXPECT_EQ(block.groupStamps[8], 1u);
}

TEST_F(DevicePackets, InvalidateOverlappingForgetsOnlyPacketsSharingRegisters)
{
    const PacketType held[] = {PacketType::User,       PacketType::Water,   PacketType::TargetMorph,
                               PacketType::Particle,   PacketType::RotShape, PacketType::BlendMatrices,
                               PacketType::VizQuery,   PacketType::Volume,  PacketType::Morph,
                               PacketType::Flare};
    for (PacketType type : held)
        renderer->AllocPacket(type);
    // A copy, because the template block itself changes in the next call.
    const PacketStateBlock before = renderer->GetPacketTemplate();
    renderer->InvalidateOverlapping(PacketType::Water);
    const PacketStateBlock& after = renderer->GetPacketTemplate();
    for (PacketType type : held) {
        const bool kept = type == PacketType::User || type == PacketType::Water;
        EXPECT_EQ(after.Slot(type) != nullptr, kept) << PacketIndex(type);
    }
    // Ten packets were held and two stay, so eight slots are emptied and each adds one to the
    // version. User survives because its registers, 114 to 121, are not shared with Water.
    EXPECT_EQ(after.version, before.version + 8);

    for (PacketType none : {PacketType::Clear, PacketType::ClipPlane}) {
        // Puts a packet in place first, so that a wrongly forgotten slot would be noticed.
        renderer->AllocPacket(PacketType::Water);
        const PacketStateBlock unchanged = renderer->GetPacketTemplate();
        renderer->InvalidateOverlapping(none);
        EXPECT_EQ(renderer->GetPacketTemplate().version, unchanged.version);
        EXPECT_EQ(renderer->GetPacketTemplate().Slot(PacketType::Water), unchanged.Slot(PacketType::Water));
    }
}

TEST_F(DevicePackets, ResetPacketFrameEmptiesTheAppliedBlock)
{
    Alloc<UserConstant_Z>(PacketType::User);
    Apply();
    EXPECT_NE(renderer->GetAppliedPackets().version, 0u);
    renderer->ResetPacketFrame();
    EXPECT_EQ(renderer->GetAppliedPackets().version, 0u);
    EXPECT_EQ(renderer->GetAppliedPackets().Slot(PacketType::User), nullptr);
    // The applied block is back at 0 while the template already counts the frame's four starting
    // packets, so the next apply sends them again.
    EXPECT_EQ(renderer->GetPacketTemplate().version, 4u);
}

TEST_F(DevicePackets, EachChangedPacketUploadsItsRangeOnceAndAnUnchangedBlockNothing)
{
    renderer->ResetPacketFrame();
    Apply();
    // The frame's four packets: default, material, light, fog, by slot order.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetVertexConstants 108 6", "SetVertexConstants 56 7",
                                                 "SetVertexConstants 63 7", "SetVertexConstants 70 2"}));
    recorder.ClearLines();
    Apply();
    EXPECT_TRUE(recorder.Lines().empty());

    Alloc<MatPosConstant_Z>(PacketType::ObjectMatrix);
    Alloc<BlendMatPacket_Z>(PacketType::BlendMatrices);
    Alloc<OmniConstant_Z>(PacketType::Omni2);
    Apply();
    // Each pair is the first register and the number of registers: 29 5 covers 29 to 33, and 125
    // 126 covers 125 to 250.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetVertexConstants 29 5", "SetVertexConstants 125 126",
                                                 "SetVertexConstants 96 12"}));
}
TEST_F(DevicePackets, TheTraceShowsTheValuesOfEachUploadedUserPacket)
{
    // A skeleton's shade fills the first float4 of its user packet; the other 28 values stay 0.
    std::string zeros;
    for (int i = 0; i < 28; ++i)
        zeros += " 0";
    // Both shades are exact in binary, so they print in full and the equality test below can be
    // relied on.
    for (const float shade : {0.25f, 0.5f}) {
        SCOPED_TRACE(shade);
        recorder.ClearLines();
        Alloc<UserConstant_Z>(PacketType::User).reg[0] = {shade, shade, shade, shade};
        Apply();
        const std::string v = shade == 0.25f ? " 0.25" : " 0.5";
        // Eight registers of four floats make 32 values: the shade four times, then 28 zeros.
        EXPECT_EQ(Calls(), (std::vector<std::string>{"SetVertexConstants 114 8", "UserConstant 114" + v + v + v + v + zeros}));
        recorder.ClearLines();
        Apply();
        EXPECT_TRUE(recorder.Lines().empty()) << "an unchanged packet is not uploaded again";
    }
}


TEST_F(DevicePackets, ASlotForgottenByAnOverlapUploadsNothing)
{
    Alloc<VizQueryConstant_Z>(PacketType::VizQuery);
    Apply();
    recorder.ClearLines();
    renderer->InvalidateOverlapping(PacketType::Water);
    Apply();
    EXPECT_TRUE(recorder.Lines().empty());
    // The forgotten slot is carried over as empty, so the applied block does not go on claiming
    // that its registers are loaded.
    EXPECT_EQ(renderer->GetAppliedPackets().Slot(PacketType::VizQuery), nullptr);
}

TEST_F(DevicePackets, AViewportPacketSetsTheDeviceViewportOnlyWithASize)
{
    struct Case {
        PacketRect16 rect;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{8, 4, 32, 16}, {"SetVertexConstants 1 5", "SetViewport 8 4 32 16 0 1"}},
        {{8, 4, 0, 16}, {"SetVertexConstants 1 5"}},
        {{8, 4, 32, 0}, {"SetVertexConstants 1 5"}},
    };
    for (const Case& c : cases) {
        recorder.ClearLines();
        // A width or height of 0 still uploads the five registers, but the device viewport keeps
        // its previous rectangle.
        Alloc<ViewportConstant_Z>(PacketType::Viewport).SetRectangle(c.rect);
        Apply();
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(DevicePackets, ClipPlanesAreSetOnlyWhenOneIsOn)
{
    auto& off = Alloc<ClipPlaneConstant_Z>(PacketType::ClipPlane);
    off.reg[0] = {1, 0, 0, 0};
    off.reg[1] = {0, 1, 0, 0};
    off.reg[2] = {0, 0, 1, 0};
    off.reg[3] = {0, 0, 0, 1};
    off.reg[4] = {1, 0, 0, 0.0f};
    // Negative zero compares equal to zero, so this plane counts as off too.
    off.reg[5] = {0, 1, 0, -0.0f};
    Apply();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetRenderState ClipPlaneEnable 0"}));

    recorder.ClearLines();
    auto& second = Alloc<ClipPlaneConstant_Z>(PacketType::ClipPlane);
    // Reads the first packet after the second allocation, so its memory must still hold the values
    // written above.
    second = off;
    second.reg[5].w = 2.0f;
    Apply();
    // ClipPlaneEnable is a bit mask, so 2 turns on plane 1 alone, although both planes are sent.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetClipPlane 0", "SetClipPlane 1",
                                                 "SetRenderState ClipPlaneEnable 2"}));
}

TEST_F(DevicePackets, TheClearColourPacksAsAlphaRedGreenBlue)
{
    auto& clear = Alloc<ClearConstant_Z>(PacketType::Clear);
    clear.colour = {1.0f, 0.5f, 0.25f, 1.0f};
    clear.flags = ClearConstant_Z::kTarget;
    clear.x = 2;
    clear.y = 3;
    clear.width = 10;
    clear.height = 5;
    clear.z = 1.0f;
    Apply();
    // Channels are cut, not rounded: 0.5 * 255 = 127.5 gives 7f and 0.25 * 255 = 63.75 gives 3f.
    // Alpha comes first as ff.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Clear rects=1 flags=1 color=ffff7f3f z=1 stencil=0"}));
}

TEST_F(DevicePackets, MorphStreamsAreBoundOnlyWhenTheyChange)
{
    VertexBuffer_Z* buffers[4];
    for (VertexBuffer_Z*& buffer : buffers)
        buffer = renderer->CreateVertexBuffer(48, D3D_Renderer_Z::kBufferManagedPool);
    recorder.ClearLines();
    for (int round = 0; round < 2; ++round) {
        auto& morph = Alloc<MorphConstant_Z>(PacketType::Morph);
        for (int i = 0; i < 4; ++i)
            morph.streams[i] = buffers[i];
        Apply();
    }
    // The second round allocates a new packet, so its constants go up again, but the four buffers
    // are already bound and are not set twice.
    EXPECT_EQ(LinesStarting("SetStreamSource").size(), 4u);
    EXPECT_EQ(LinesStarting("SetVertexConstants 122 1").size(), 2u);

    recorder.ClearLines();
    auto& target = Alloc<TargetMorphConstant_Z>(PacketType::TargetMorph);
    target.morphTarget = buffers[0];
    Apply();
    // The morph target is buffers[0], still bound from the rounds above, so just the constants
    // appear.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetVertexConstants 125 9"}));
    recorder.ClearLines();
    Alloc<WaterHeightMapConstant_Z>(PacketType::WaterHeightMap).heightMap = buffers[2];
    Apply();
    EXPECT_EQ(LinesStarting("SetStreamSource 1 ").size(), 1u);
    EXPECT_EQ(LinesStarting("SetStreamSource 1 ")[0].find(" 0 16 -> Ok") != std::string::npos, true);
    for (VertexBuffer_Z* buffer : buffers)
        renderer->ReleaseVertexBuffer(buffer);
}

TEST_F(DevicePackets, PacketsWithoutRegistersWriteNoConstants)
{
    const PacketType types[] = {PacketType::ClipPlane, PacketType::RenderTarget, PacketType::PlainMatrix,
                                PacketType::DeferredOmni, PacketType::ThreadViewport, PacketType::Patch,
                                PacketType::Spare34};
    for (PacketType type : types)
        renderer->AllocPacket(type);
    Apply();
    // Matching by prefix leaves room for other calls, such as the render state that a clip plane
    // packet sets.
    EXPECT_TRUE(LinesStarting("SetVertexConstants").empty());
    EXPECT_TRUE(LinesStarting("SetPixelConstants").empty());
}
