/*
 * Strips of triangles are packed into fixed vertex buffers and handed to the renderer. A strip of
 * n triangles takes n + 2 vertices of a buffer that has 512. BeginStrip finds the room and adds a
 * record, the setters write into that room, and Flush draws the records and switches to the other
 * of two buffer sets. A null renderer that keeps a log lets the tests read what was drawn.
 */
#include "engine/world/UserObject3DPc_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/scene/Material_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class UserObjectTest : public ::testing::Test {
protected:
    UserObjectTest()
    {
        renderer.Init(640, 480);
        renderer.SetSplitType(1);
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
    }
    ~UserObjectTest() override { renderer.Close(); }

    std::vector<std::string> Records() const
    {
        std::vector<std::string> out;
        // With position 0, rfind can match at the start of the line and nowhere else, so this is a
        // prefix test.
        for (const std::string& line : renderer.GetLog().LastFrameLines())
            if (line.rfind("record ", 0) == 0)
                out.push_back(line);
        return out;
    }

    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    // Without system data there is no default material, which the test of SetMaterial with null
    // relies on.
    ScopedSlot<SystemDatas_Z> systemSlot{gData.systemDatas, nullptr};
    UserObject3DPc_Z user;
};

} // namespace

TEST_F(UserObjectTest, AStripOfFiveHundredTenTrianglesFillsABufferAndTheNextStripTakesTheNext)
{
    // 510 triangles take 512 vertices, the whole buffer, so even the 3 vertices of the next strip
    // need a new one.
    ASSERT_TRUE(user.BeginStrip(510, 0, 1.0f));
    EXPECT_EQ(user.Buffers(0).GetCount(), 1u);
    ASSERT_TRUE(user.BeginStrip(1, 0, 1.0f));
    EXPECT_EQ(user.Buffers(0).GetCount(), 2u);
    EXPECT_EQ(user.GetLockedIndex(), 1);
    EXPECT_EQ(user.Records(0)[1].primitive.vertexStart, 0u);
    EXPECT_EQ(user.Records(0)[1].primitive.vertexBuffer, user.Buffers(0)[1]);
    EXPECT_EQ(user.Records(0)[0].primitive.vertexCount, 512u);
}

TEST_F(UserObjectTest, AStripThatDoesNotFitStartsAtTheFirstVertexOfTheNextBuffer)
{
    ASSERT_TRUE(user.BeginStrip(300, 0, 1.0f));
    ASSERT_TRUE(user.BeginStrip(100, 0, 1.0f));
    EXPECT_EQ(user.Records(0)[1].primitive.vertexStart, 302u);
    // The first strips use 302 and 102 vertices, up to 404. This one needs 202, which would reach
    // 606, so it starts at 0 in a second buffer, and the start vertex then stands at 202, ready
    // for the next strip.
    ASSERT_TRUE(user.BeginStrip(200, 0, 1.0f));
    EXPECT_EQ(user.Records(0)[2].primitive.vertexStart, 0u);
    EXPECT_EQ(user.Records(0)[2].primitive.vertexBuffer, user.Buffers(0)[1]);
    EXPECT_EQ(user.GetStartVertex(), 202u);
}

TEST_F(UserObjectTest, StripsLongerThanABufferAreRefused)
{
    // 511 triangles would need 513 vertices. A refusal must leave neither a buffer nor a record
    // behind.
    EXPECT_FALSE(user.BeginStrip(511, 0, 1.0f));
    EXPECT_FALSE(user.BeginStrip(0, 0, 1.0f));
    EXPECT_EQ(user.Records(0).GetCount(), 0u);
    EXPECT_EQ(user.Buffers(0).GetCount(), 0u);
}

TEST_F(UserObjectTest, FramesOneTwoAndThreeUseSetsABAndA)
{
    std::vector<VertexBuffer_Z*> used;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(user.GetCurrentSet(), frame % 2);
        ASSERT_TRUE(user.BeginStrip(2, 0, 1.0f));
        used.push_back(user.Records(user.GetCurrentSet())[0].primitive.vertexBuffer);
        user.Flush(0);
    }
    EXPECT_NE(used[0], used[1]);
    EXPECT_EQ(used[0], used[2]);
    EXPECT_EQ(user.Buffers(0).GetCount(), 1u);
    EXPECT_EQ(user.Buffers(1).GetCount(), 1u);
    // The flushed set keeps its records for the renderer until it comes round again.
    EXPECT_EQ(user.Records(0).GetCount(), 1u);
    // The third flush made set 1 current again and dropped the record left from the second frame.
    EXPECT_EQ(user.Records(1).GetCount(), 0u);
}

TEST_F(UserObjectTest, AFlushWithoutStripsStillSwitchesSets)
{
    user.Flush(0);
    EXPECT_EQ(user.GetCurrentSet(), 1);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(user.GetLockedIndex(), -1);
}

TEST_F(UserObjectTest, TheStripStateComesFromItsFlagsOrTheMaterialsDefault)
{
    struct Case {
        uint32_t materialFlags;
        uint32_t stripFlags;
        uint16_t state;
    };
    // With strip flags of 0 the state comes from the material: 11 gives 3, or 17 with 0x20, and 0
    // gives 15, or 29 with 0x20. Other strip flags override the material, so 0x20 with strip flags
    // of 1 gives 1.
    const Case cases[] = {
        {11, 0, 3}, {11 | 0x20, 0, 17}, {0, 0, 15}, {0x20, 0, 29},
        {0, 4, 12}, {0x20, 1, 1}, {0, 2, 2}, {0, 8, 16}, {0, 0xF, 31},
    };
    Material_Z material;
    for (const Case& c : cases) {
        material.flags = c.materialFlags;
        EXPECT_EQ(user.SetMaterial(&material), c.materialFlags);
        ASSERT_TRUE(user.BeginStrip(1, c.stripFlags, 2.0f));
        const UserStripRecord& record = user.Records(0)[user.Records(0).GetCount() - 1];
        EXPECT_EQ(record.state, c.state) << c.materialFlags << " " << c.stripFlags;
        EXPECT_EQ(record.material, &material);
    }
    user.Flush(0);
    EXPECT_EQ(Records().size(), std::size(cases));
    // Record 4 is the case with strip flags 4: state 12 is 0xc, and one triangle has 3 vertices.
    EXPECT_NE(Records()[4].find("kind=1 pass=0 option=0 state=0xc primitive=set vertices=3 primitives=1"),
              std::string::npos)
        << Records()[4];
}

TEST_F(UserObjectTest, NoMaterialWithoutASystemDefaultLeavesNoMaterialAndStateFifteen)
{
    Material_Z material;
    material.flags = 0x20;
    // This material gives state 29, so the 15 below proves that a null material resets it.
    user.SetMaterial(&material);
    EXPECT_EQ(user.SetMaterial(nullptr), 0u);
    EXPECT_EQ(user.GetMaterial(), nullptr);
    EXPECT_EQ(user.GetDefaultState(), 15);
}

TEST_F(UserObjectTest, TheSettersWriteTheVertexLayoutAndNeverPastTheStrip)
{
    // The first set's buffer, cleared, comes back after two flushes.
    ASSERT_TRUE(user.BeginStrip(1, 0, 1.0f));
    user.Flush(0);
    user.Buffers(0)[0]->Fill(0, UserObject3DPc_Z::kBufferBytes, std::vector<uint8_t>(UserObject3DPc_Z::kBufferBytes).data(), 0);
    user.Flush(0);
    ASSERT_TRUE(user.BeginStrip(1, 0, 1.0f));
    const float position[3] = {1.0f, 2.0f, 3.0f};
    const float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float uv[2] = {0.5f, 0.75f};
    const float w = 9.0f;
    // The strip has room for 3 vertices; the writes of rounds 4 and 5, and of vertex 7 after them,
    // must be dropped.
    for (int v = 0; v < 5; ++v) {
        user.SetPosition(position);
        user.SetPositionW(w);
        user.SetColor(colour);
        user.SetTexCoord(uv);
        user.NextVertex();
    }
    user.SetVertex(7);
    user.SetPosition(position);
    user.Flush(0);
    VertexBuffer_Z* buffer = user.Buffers(0)[0];
    const auto* bytes = static_cast<const uint8_t*>(buffer->Lock(0, UserObject3DPc_Z::kBufferBytes, 0));
    ASSERT_NE(bytes, nullptr);
    // Ten floats make a vertex: three of position, w, four of colour and two of texture
    // coordinates. Vertex 2 is the strip's last and vertex 3 the first beyond it, which must still
    // hold the zeros from Fill.
    float vertex[10];
    std::memcpy(vertex, bytes + 2 * UserObject3DPc_Z::kVertexBytes, sizeof vertex);
    EXPECT_EQ(std::vector<float>(vertex, vertex + 10),
              (std::vector<float>{1.0f, 2.0f, 3.0f, 9.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.75f}));
    std::memcpy(vertex, bytes + 3 * UserObject3DPc_Z::kVertexBytes, sizeof vertex);
    EXPECT_EQ(std::vector<float>(vertex, vertex + 10), std::vector<float>(10, 0.0f)) << "past the strip's end";
    buffer->Unlock();
}
