/*
 * Checks how particle batches reserve vertices in a ring of buffers, return the unused ones and
 * become draw records. BeginParticleBatch reserves room and CloseParticleBatch takes the number
 * really written, so the two calls come in pairs. The tests read the ring's counters directly and
 * the resulting records from the log. Buffers belong to one of two banks, and the bank changes
 * from one frame to the next.
 */
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/ParticleVertexRing.h"

#include <gtest/gtest.h>

namespace {

class ParticleRingTest : public ::testing::Test {
protected:
    ParticleRingTest()
    {
        renderer.Init(640, 480);
        renderer.SetSplitType(1);
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
    }
    ~ParticleRingTest() override { renderer.Close(); }

    // Sets only the vertex count; the other request fields keep their defaults until a test
    // changes them.
    static ParticleBatchRequest Quads(int32_t vertices)
    {
        ParticleBatchRequest request;
        request.vertexCount = vertices;
        return request;
    }

    /// The record lines of the frame so far.
    std::vector<std::string> Records() const
    {
        std::vector<std::string> out;
        for (const std::string& line : renderer.GetLog().LastFrameLines())
            if (line.rfind("record ", 0) == 0)
                out.push_back(line);
        return out;
    }

    const ParticleVertexRing& Ring() const { return renderer.GetParticleRing(); }

    NullRenderer_Z renderer;
};

} // namespace

TEST_F(ParticleRingTest, ClosingGivesBackTheUnwrittenVerticesAndShrinksTheRecord)
{
    struct Case {
        uint16_t kind;
        int32_t reserved;
        int32_t written;
        const char* record;
    };
    // The record counts primitives from the 12 vertices written, not from those reserved. Kind 200
    // gives two for each four vertices, so 6; kind 4 gives 12 / 3 = 4; kind 5 gives 12 - 2 = 10.
    const Case cases[] = {
        {200, 40, 12, "primitive=set vertices=12 primitives=6"},
        {4, 30, 12, "primitive=set vertices=12 primitives=4"},
        {5, 30, 12, "primitive=set vertices=12 primitives=10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ParticleBatchRequest request = Quads(c.reserved);
        request.primitiveKind = c.kind;
        // Both counters are read before the batch because they carry over from one case to the
        // next.
        const int32_t left = Ring().verticesLeft;
        const uint32_t total = Ring().totalWritten;
        ASSERT_NE(renderer.BeginParticleBatch(request), nullptr);
        renderer.CloseParticleBatch(c.written);
        const std::vector<std::string> records = Records();
        ASSERT_FALSE(records.empty());
        EXPECT_NE(records.back().find(c.record), std::string::npos) << records.back();
        EXPECT_EQ(Ring().totalWritten, total + static_cast<uint32_t>(c.written));
        // With no vertices left beforehand the batch has to open a buffer, so the earlier count is
        // no base for the subtraction.
        if (left > 0) {
            EXPECT_EQ(Ring().verticesLeft, left - c.written);
        }
    }
}

TEST_F(ParticleRingTest, ABatchWithNothingWrittenQueuesNoRecord)
{
    ASSERT_NE(renderer.BeginParticleBatch(Quads(400)), nullptr);
    renderer.CloseParticleBatch(0);
    EXPECT_TRUE(Records().empty());
    // All 400 reserved vertices come back, so the opened buffer is whole again.
    EXPECT_EQ(Ring().verticesLeft, ParticleVertexRing::kBufferVertices);
}

TEST_F(ParticleRingTest, BlendedBatchesAreSortedRecordsWithTheBlendState)
{
    struct Case {
        bool blended;
        uint32_t materialFlags;
        const char* record;
    };
    // Blending turns state 0x8f into 0x9d: bit 0x10 is set and bit 0x02 cleared. Flag 0x10000
    // moves a blended record from kind 19 to 18. Material flags can also give kind 19 without the
    // blended switch, and flags 11 clear bits 0x0c, leaving 0x83.
    const Case cases[] = {
        {true, 0, "kind=19 pass=0 option=0 state=0x9d"},
        {true, 0x10000, "kind=18 pass=0 option=0 state=0x9d"},
        {false, 0, "kind=15 pass=0 option=0 state=0x8f"},
        {false, 0x8000 | 0x20, "kind=19 pass=0 option=0 state=0x1d"},
        {false, 11, "kind=15 pass=0 option=0 state=0x83"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        ParticleBatchRequest request = Quads(4);
        request.blended = c.blended;
        request.materialFlags = c.materialFlags;
        ASSERT_NE(renderer.BeginParticleBatch(request), nullptr);
        renderer.CloseParticleBatch(4);
        EXPECT_NE(Records().back().find(c.record), std::string::npos) << Records().back();
    }
}

TEST_F(ParticleRingTest, ABatchThatDoesNotFitTakesTheNextBufferMadeWhenTheBankHasNone)
{
    constexpr int32_t kWhole = ParticleVertexRing::kBufferVertices;
    // Leaves 100 vertices in buffer 0, too few for the next batch of 400. That batch must move to
    // buffer 1 as a whole instead of being split, which leaves kWhole - 400 there.
    ASSERT_NE(renderer.BeginParticleBatch(Quads(kWhole - 100)), nullptr);
    renderer.CloseParticleBatch(kWhole - 100);
    EXPECT_EQ(Ring().openBuffer, 0);
    ASSERT_NE(renderer.BeginParticleBatch(Quads(400)), nullptr);
    renderer.CloseParticleBatch(400);
    EXPECT_EQ(Ring().openBuffer, 1);
    EXPECT_EQ(Ring().BufferCount(Ring().bank), 2u);
    EXPECT_EQ(Ring().verticesLeft, kWhole - 400);
    // An ask past one buffer is cut to one whole buffer, which its writer fills and asks again.
    ASSERT_NE(renderer.BeginParticleBatch(Quads(3 * kWhole)), nullptr);
    EXPECT_EQ(Ring().OpenCount(), kWhole);
    // Buffer 1 has already lost 400 vertices, so a whole buffer's worth only fits in a fresh one.
    EXPECT_EQ(Ring().openBuffer, 2);
    renderer.CloseParticleBatch(kWhole);
    EXPECT_EQ(Records().size(), 3u);
}

TEST_F(ParticleRingTest, TwoFramesWriteIntoTheTwoBanksAndEachBankKeepsItsBuffers)
{
    const uint8_t first = Ring().bank;
    ASSERT_NE(renderer.BeginParticleBatch(Quads(8)), nullptr);
    renderer.CloseParticleBatch(8);
    renderer.EndRender(0.02f);
    EXPECT_TRUE(renderer.GetLog().LastFrameLines().back().find("locks") == std::string::npos) << "unlocked at the end";

    renderer.BeginRender();
    renderer.SetCurrentViewport(0);
    // The second frame writes to the other bank, so it does not touch the buffers the previous
    // frame used. Each bank then owns one buffer, and the two are different objects.
    EXPECT_NE(Ring().bank, first);
    ASSERT_NE(renderer.BeginParticleBatch(Quads(8)), nullptr);
    renderer.CloseParticleBatch(8);
    EXPECT_EQ(Ring().BufferCount(0), 1u);
    EXPECT_EQ(Ring().BufferCount(1), 1u);
    EXPECT_NE(Ring().lists[0][0], Ring().lists[1][0]);
    renderer.EndRender(0.02f);

    // A new viewport takes the next buffer of the bank: the records of the first still draw.
    renderer.BeginRender();
    renderer.SetCurrentViewport(0);
    ASSERT_NE(renderer.BeginParticleBatch(Quads(8)), nullptr);
    renderer.CloseParticleBatch(8);
    renderer.SetCurrentViewport(1);
    ASSERT_NE(renderer.BeginParticleBatch(Quads(8)), nullptr);
    renderer.CloseParticleBatch(8);
    EXPECT_EQ(Ring().openBuffer, 1);
    // The third frame is back on the first bank and reuses its existing buffer for viewport 0.
    // Viewport 1 adds one more, so the count is 2 and not 3.
    EXPECT_EQ(Ring().BufferCount(first), 2u);
}
