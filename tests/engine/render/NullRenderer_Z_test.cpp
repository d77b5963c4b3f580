/*
 * Drives NullRenderer_Z through whole or partial frames and compares the text lines, draw lists
 * and packet slots it leaves behind. The fixture opens a frame on viewport 0 before each test, so
 * tests can allocate packets and queue records at once, and later frames begin with their own
 * BeginRender. Draw records take the packet state at the moment they are queued, while the execute
 * and draw lines appear when EndRender runs. Most expectations read the log of the latest frame,
 * so the order of calls in a test matters.
 */
#include "engine/kernel/Globals.h"
#include "engine/maths/Mat4x4.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

class NullRendererTest : public ::testing::Test {
protected:
    NullRenderer_Z renderer;

    // The order matters: the renderer is sized and split before the frame begins, and the viewport
    // is chosen inside the open frame. This BeginRender counts as frame 1 for the tests that look
    // at frame numbers.
    void SetUp() override
    {
        renderer.Init(1280, 720);
        renderer.SetSplitType(1);
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
    }

    // The lines of the current frame that start with prefix.
    Lines LinesStarting(const std::string& prefix)
    {
        Lines found;
        // Searching backwards from position 0 can only match at the start of the line, so a prefix
        // found later in a line does not count.
        for (const std::string& line : renderer.GetLog().LastFrameLines())
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }
};

} // namespace

TEST_F(NullRendererTest, RecordsCarryTheirPacketsAndExecuteInOrder)
{
    PrimitiveRecord primitive;
    Mat4x4 camera = Mat4x4::Identity();
    camera.SetTranslation({10.0f, 0.0f, 0.0f});
    renderer.SetViewPosition(camera);
    Mat4x4 object = Mat4x4::Identity();
    object.SetTranslation({12.0f, 1.0f, 0.0f});
    renderer.SetObjectMatrix(object, nullptr);
    // The object is at (12, 1, 0) and the view at (10, 0, 0), so the stored translation is (2, 1,
    // 0). Because the matrix is transposed, the offsets sit in the w component of successive
    // registers.
    const auto* objectPacket =
        static_cast<const MatPosConstant_Z*>(renderer.GetDrawState().packets.Slot(PacketType::ObjectMatrix));
    EXPECT_FLOAT_EQ(objectPacket->reg[0].w, 2.0f) << "relative to the view position, transposed";
    EXPECT_FLOAT_EQ(objectPacket->reg[1].w, 1.0f);
    EXPECT_EQ(renderer.BeginDrawRecord(&primitive, 3), 0);
    // A new object matrix between the two records makes the second one differ from the first in
    // one packet only. That is why its draw line applies ObjectMatrix alone, while the first draw
    // applies everything that is set.
    renderer.SetObjectMatrixPlain(object);
    EXPECT_EQ(renderer.BeginDrawRecord(&primitive, 0), 1);
    EXPECT_EQ(renderer.GetRecordCount(), 2);
    renderer.EndRender(0.016f);

    const Lines lines = renderer.GetLog().LastFrameLines();
    // The whole frame is compared as one list, which fixes the order as well as the contents.
    // Packets and records are logged as they are issued, and the execute, draw and present lines
    // follow EndRender.
    const Lines expected = {
        "BeginRender",
        "packet View",
        "packet ObjectMatrix",
        "record v0 #0 kind=1 pass=0 option=3 state=0x8f primitive=set vertices=0 primitives=0",
        "packet ObjectMatrix",
        "record v0 #1 kind=1 pass=0 option=0 state=0x8f primitive=set vertices=0 primitives=0",
        "EndRender dt=0.0160",
        "execute v0 list 0: 2 records",
        "draw v0 #0 kind=1 pass=0 applies View,Default,ObjectMatrix,Material,Light,Fog",
        "draw v0 #1 kind=1 pass=0 applies ObjectMatrix",
        "present",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(NullRendererTest, TheFrameOpensWithTheDefaultPacketsAndEmptyLists)
{
    // Queue and finish a frame first, so the checks below see what BeginRender resets and not just
    // a fresh renderer.
    renderer.BeginDrawRecord(nullptr, 0);
    renderer.EndRender(0.0f);
    renderer.BeginRender();
    EXPECT_EQ(renderer.GetRecordCount(), 0);
    const PacketStateBlock& packets = renderer.GetDrawState().packets;
    for (int t = 0; t < kPacketTypeCount; ++t) {
        // These four slots are the default, material, light and fog packets. Setting each once
        // brings the version to 4; the other slots must be null.
        const bool isDefault = t == 7 || t == 13 || t == 14 || t == 15;
        EXPECT_EQ(packets.slots[t] != nullptr, isDefault) << kPacketTypeNames[t];
    }
    EXPECT_EQ(packets.version, 4u);
}

TEST_F(NullRendererTest, PacketsKeepTheirAddressesFromFrameToFrame)
{
    ObjConstant_Z* first = renderer.AllocPacket(PacketType::User);
    // Many allocations between the two User packets put pressure on the packet storage. Writing to
    // the last register of the late packet then touches its memory, and the next frame must hand
    // out the first User address again.
    for (int i = 0; i < 2000; ++i)
        renderer.AllocPacket(PacketType::BlendMatrices);
    ObjConstant_Z* late = renderer.AllocPacket(PacketType::User);
    auto& user = *static_cast<UserConstant_Z*>(late);
    user.reg[7] = {1.0f, 2.0f, 3.0f, 4.0f};
    renderer.BeginRender();
    EXPECT_EQ(renderer.AllocPacket(PacketType::User), first);
    EXPECT_EQ(renderer.AllocPacket(PacketType::Patch), renderer.AllocPacket(PacketType::Spare34));
}

TEST_F(NullRendererTest, ClearsAndTheGBufferTargetAreLogged)
{
    // Three records are queued: two share declaration 4 but have pass values 40 and 30, and one
    // has declaration 46. The G-buffer pass copies one of them, so the list grows from 3 to 4 and
    // the log says 1 of 3.
    PrimitiveRecord deferred;
    deferred.declaration = 4;
    PrimitiveRecord other;
    other.declaration = 46;
    DrawState& state = renderer.GetDrawState();
    state.passValue = 40;
    state.renderStateMask = 0x8f;
    renderer.BeginDrawRecord(&deferred, 0);
    renderer.BeginDrawRecord(&other, 0);
    state.passValue = 30;
    renderer.BeginDrawRecord(&deferred, 0);
    renderer.BeginGBufferPass();
    EXPECT_EQ(state.passValue, 30) << "the draw state is restored";
    // The render target packet belongs to the copied record and not to the draw state, which is
    // why the slot is null here but set in list[3].
    EXPECT_EQ(state.packets.Slot(PacketType::RenderTarget), nullptr);

    const std::vector<DrawRecord>& list = renderer.GetDrawList(0, 0);
    // The checks below index list[3], so a shorter list must stop the test here.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3].passValue, DrawState::kGBufferPassValue);
    EXPECT_EQ(list[3].primitive, &deferred);
    EXPECT_NE(list[3].packets.Slot(PacketType::RenderTarget), nullptr);
    EXPECT_EQ(LinesStarting("target"), Lines{"target 2"});
    EXPECT_EQ(LinesStarting("clear"), Lines{"clear flags=0x3 rect=(0,0,1280,720) colour=(0.5,0.5,0.5,1) z=1 stencil=0"});
    EXPECT_EQ(LinesStarting("gbuffer"), Lines{"gbuffer v0 copied 1 of 3 records"});

    const Float4 black{0.0f, 0.0f, 0.0f, 1.0f};
    // A depth-only clear logs flags 0x2 where the pass above logged 0x3. The rectangle, depth and
    // stencil are printed as passed, and back() picks this clear because it was queued last.
    renderer.QueueClear(10, 20, 30, 40, &black, 0.5f, 7, ClearConstant_Z::kZBuffer);
    EXPECT_EQ(LinesStarting("clear").back(), "clear flags=0x2 rect=(10,20,30,40) colour=(0,0,0,1) z=0.5 stencil=7");
}

TEST_F(NullRendererTest, InvalidatingIsLoggedWithWhatItForgot)
{
    // Water overlaps VizQuery but not User, so only the first slot is emptied. The log names the
    // forgotten types that were actually set, not the whole overlapping range.
    renderer.AllocPacket(PacketType::VizQuery);
    renderer.AllocPacket(PacketType::User);
    renderer.InvalidateOverlapping(PacketType::Water);
    EXPECT_EQ(LinesStarting("invalidate"), Lines{"invalidate Water forgot VizQuery"});
    EXPECT_NE(renderer.GetDrawState().packets.Slot(PacketType::User), nullptr);
}

TEST_F(NullRendererTest, TheLogKeepsTheLastFrames)
{
    renderer.GetLog().SetKeptFrames(2);
    // The fixture opened frame 1, so these five are frames 2 to 6. Keeping two leaves 5 and 6,
    // with the oldest at index 0 and first in the text.
    for (int i = 0; i < 5; ++i) {
        renderer.BeginRender();
        renderer.EndRender(0.0f);
    }
    const RenderLog& log = renderer.GetLog();
    ASSERT_EQ(log.GetFrameCount(), 2u);
    EXPECT_EQ(log.GetFrame(1).number, 6u);
    EXPECT_EQ(log.Text().rfind("frame 5\n  BeginRender\n", 0), 0u) << log.Text();
}

TEST_F(NullRendererTest, TwoDimensionalShapesAreLoggedAsAsked)
{
    renderer.SetCurrentViewport(5);
    renderer.DrawRect2D({10.0f, 20.0f}, {30.0f, 40.0f}, {0.0f, 0.0f}, {1.0f, 0.5f}, {1.0f, 0.0f, 0.0f, 1.0f},
                        {0.0f, 0.0f, 1.0f, 0.5f}, 0.1f, 1);
    const Vec2f corners[4] = {{0.0f, 0.0f}, {8.0f, 0.0f}, {8.0f, 4.0f}, {0.0f, 4.0f}};
    const Vec2f uv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const Vec3f colours[4] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}};
    renderer.DrawQuad2D(corners, nullptr, colours, uv, 0.05f, 0.5f, 0);
    const Vec2f triangle[3] = {{1.0f, 2.0f}, {3.0f, 4.0f}, {5.0f, 6.0f}};
    renderer.DrawTriangle2D(triangle, {0.0f, 1.0f, 0.0f, 1.0f}, 0.2f);
    renderer.DrawLine2D({0.0f, 0.0f}, {-4.5f, 2.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, 2.0f);

    // Each line must show viewport 5 and the values exactly as given, without clipping or scaling;
    // the line even keeps its negative end point of -4.5.
    const Lines expected = {
        "rect2d v5 (10,20)-(30,40) uv=(0,0)-(1,0.5) top=(1,0,0,1) bottom=(0,0,1,0.5) depth=0.1 flag=1 material=none",
        "quad2d v5 (0,0) (8,0) (8,4) (0,4) uv=(0,0) (1,0) (1,1) (0,1) rgb=(1,1,1) (1,1,1) (0,0.5,0) (0,0.5,0) "
        "alpha=0.5 depth=0.05 flag=0 bitmap=none material=none",
        "triangle2d v5 (1,2) (3,4) (5,6) colour=(0,1,0,1) depth=0.2 material=none",
        "line2d v5 (0,0)-(-4.5,2) colour=(1,1,0,1) width=2",
    };
    EXPECT_EQ(LinesStarting("rect2d"), Lines{expected[0]});
    EXPECT_EQ(LinesStarting("quad2d"), Lines{expected[1]});
    EXPECT_EQ(LinesStarting("triangle2d"), Lines{expected[2]});
    EXPECT_EQ(LinesStarting("line2d"), Lines{expected[3]});

    const RenderLog::Frame& frame = *renderer.GetLog().LastFrame();
    ASSERT_EQ(frame.shapes.size(), 4u);
    EXPECT_EQ(frame.shapes[1].event, RenderEvent::Quad2D);
    // The quad gets its colours as three components and one alpha for all corners. The stored
    // shape joins them, so corner 2 becomes (0, 0.5, 0) with alpha 0.5.
    EXPECT_EQ(frame.shapes[1].colours[2], (Float4{0.0f, 0.5f, 0.0f, 0.5f}));

    // A kept frame's storage is reused without its shapes.
    renderer.GetLog().SetKeptFrames(1);
    renderer.BeginRender();
    EXPECT_TRUE(renderer.GetLog().LastFrame()->shapes.empty());
    EXPECT_TRUE(LinesStarting("rect2d").empty());
}

TEST_F(NullRendererTest, TwoDimensionalPrimitivesAreLoggedWithTheirFirstVertexAndStripsRaiseTheirDepth)
{
    renderer.SetCurrentViewport(4);
    const Vertex2D first{10.0f, 20.0f, 0.06f, 0x80FF0000u, 0.25f, 0.5f};
    // The first vertex is passed ahead of the data and supplies the position, depth, colour and
    // texture coordinates of the log line. The returned pointer is then filled by the caller and
    // handed back to EndPrimitive2D with the number written.
    Vertex2D* out = renderer.BeginPrimitive2D(first, 3, true, 5, 7);
    ASSERT_NE(out, nullptr);
    out[0] = first;
    out[1] = Vertex2D{30.0f, 20.0f, 0.06f, 0xFFFFFFFFu, 1.0f, 0.0f};
    out[2] = Vertex2D{10.0f, 40.0f, 0.06f, 0xFFFFFFFFu, 0.0f, 1.0f};
    renderer.EndPrimitive2D(out, 3);
    EXPECT_EQ(renderer.GetLastPrimitive2D().size(), 3u);
    const Vec2f strip[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    // The strip asks for depth 0.01 but is logged at 0.05, whereas the primitive above keeps its
    // 0.06. The count argument of 2 covers all four points.
    renderer.DrawColoredStrip2D(strip, 2, {1.0f, 1.0f, 1.0f, 1.0f}, 0.01f);
    EXPECT_EQ(LinesStarting("primitive2d"),
              Lines{"primitive2d v4 count=3 blend=1 type=5 layer=7 material=none first=(10,20),0.06 "
                    "colour=0x80ff0000 uv=(0.25,0.5)"});
    EXPECT_EQ(LinesStarting("strip2d"), Lines{"strip2d v4 count=4 first=(0,0) colour=(1,1,1,1) depth=0.05"});
}
